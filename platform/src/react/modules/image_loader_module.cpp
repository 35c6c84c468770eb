/*
 * Settles promises about images by loading them through the ImageStore of the thread the method
 * runs on. The size and prefetch methods share LoadFor and differ in the arguments they let
 * through and in the callable that turns pixels into an answer. queryCache starts no load and asks
 * the store what it has.
 */
#include "image_loader_module.h"

#include "react/images/image_store.h"

namespace platform::react::detail {

namespace {

// Holds no state, as the methods capture nothing; it is there for the provider to return an
// object.
class ImageLoader final : public Object {};

// A missing argument reads as an empty string, so an absent address still goes to the store, and
// the promise is settled by the load's outcome.
std::string Argument(JSValueArray const& arguments, size_t i) {
    return arguments.size() > i ? arguments[i].AsString() : std::string();
}

// Loads the image the arguments name; `answer` turns its pixels into the promise's value.
void LoadFor(JSValueArray const& arguments, MethodResultCallback done, MethodResultCallback failed,
             std::function<JSValue(imaging::PixelBuffer const&)> answer) {
    ImageRequest request;
    request.uri = Argument(arguments, 0);
    // Headers come from a second argument, when there is one, as an object of names to strings.
    if (arguments.size() > 1) {
        for (auto const& [name, value] : arguments[1].AsObject()) {
            request.headers.push_back({name, value.AsString()});
        }
    }
    ImageStore::ForThisThread()->Load(
        std::move(request),
        [done = std::move(done), failed = std::move(failed),
         answer = std::move(answer)](ImageStore::Pixels pixels, std::string const& error) {
            // Null pixels mean failure, with the reason in `error`. The rejection code is the same
            // for a prefetch as for a size.
            if (pixels) {
                done({answer(*pixels)});
            } else {
                failed(RejectWith(error, "E_GET_SIZE_FAILURE"));
            }
        });
}

} // namespace

ReactModuleProvider ImageLoaderModule() {
    return [](IReactModuleBuilder& builder) {
        builder.AddMethod(
            u"getSize", MethodReturnType::Promise,
            [](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
                // Passes the first argument alone, so that LoadFor never takes a later one for
                // headers.
                LoadFor({a.empty() ? JSValue() : a[0]}, std::move(done), std::move(failed),
                        [](imaging::PixelBuffer const& p) {
                            // This answer is a pair, [640, 480] for an image of that size, where
                            // getSizeWithHeaders gives an object with width and height.
                            return JSValue(JSValueArray{int64_t(p.Width), int64_t(p.Height)});
                        });
            });
        builder.AddMethod(
            u"getSizeWithHeaders", MethodReturnType::Promise,
            [](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
                LoadFor(a, std::move(done), std::move(failed), [](imaging::PixelBuffer const& p) {
                    return JSValue(
                        JSValueObject{{"width", int64_t(p.Width)}, {"height", int64_t(p.Height)}});
                });
            });
        // Both names behave alike: the promise becomes true once the pixels are there, and further
        // arguments are dropped.
        for (auto const* name : {u"prefetchImage", u"prefetchImageWithMetadata"}) {
            builder.AddMethod(
                name, MethodReturnType::Promise,
                [](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
                    LoadFor({a.empty() ? JSValue() : a[0]}, std::move(done), std::move(failed),
                            [](imaging::PixelBuffer const&) { return JSValue(true); });
                });
        }
        builder.AddMethod(u"queryCache", MethodReturnType::Promise,
                          [](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              const auto store = ImageStore::ForThisThread();
                              JSValueObject kept;
                              for (auto const& uri : (a.empty() ? JSValue() : a[0]).AsArray()) {
                                  if (store->Has(uri.AsString())) {
                                      kept[uri.AsString()] = "memory";
                                  }
                              }
                              done({std::move(kept)});
                          });
        return std::make_shared<ImageLoader>();
    };
}

} // namespace platform::react::detail
