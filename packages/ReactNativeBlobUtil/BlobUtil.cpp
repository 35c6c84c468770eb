/*
 * Sets up the script-facing module: it publishes folder paths as constants, hands the file, stream
 * and fetch methods to their own register functions, and answers the platform-bound methods
 * itself. Those answers are fixed: some do nothing, some reject, and one reports its error through
 * a callback. PathOf turns the path forms a script may send into a plain file path. The React
 * context saved by the initializer is what Emit later sends events through, so Emit depends on
 * that initializer having run.
 */
#include "BlobUtil.h"

#include "platform/app/package.h"
#include "platform/foundation/file_uri.h"
#include "platform/storage/application_data.h"

using namespace platform;
using namespace platform::react;

namespace blob_util {

std::string PathOf(JSValue const& value) {
    std::string given = value.AsString();
    constexpr std::string_view wrapped = "ReactNativeBlobUtil-file://";
    constexpr std::string_view asset = "bundle-assets://";
    if (given.starts_with(wrapped)) {
        given.erase(0, wrapped.size());
    } else if (given.starts_with(asset)) {
        return (app::PackageFolder() / given.substr(asset.size())).string();
    }
    if (const auto path = foundation::FilePathOfUri(given)) {
        return path->string();
    }
    // Text that is no file URI is returned unchanged, with no check that such a file exists.
    return given;
}

void BlobUtil::Register(IReactModuleBuilder& builder) {
    builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
    builder.AddConstantProvider([](IJSValueWriter& writer) {
        using storage::UserFolder;
        // This is the application's own data folder, not the user's documents; the key-value store
        // keeps its database in the same place. LibraryDir and ApplicationSupportDir below repeat
        // it.
        const std::string documents = storage::LocalFolder().string();
        const std::string pictures = storage::UserFolderPath(UserFolder::Pictures).string();
        const std::string music = storage::UserFolderPath(UserFolder::Music).string();
        const std::string movies = storage::UserFolderPath(UserFolder::Videos).string();
        const std::string downloads = storage::UserFolderPath(UserFolder::Downloads).string();
        const JSValue constants = JSValueObject{
            {"DocumentDir", documents},
            {"CacheDir", storage::LocalCacheFolder().string()},
            {"PictureDir", pictures},
            {"MusicDir", music},
            {"MovieDir", movies},
            {"DownloadDir", downloads},
            {"DCIMDir", pictures},
            // A phone's memory card: a desktop has none.
            {"SDCardDir", ""},
            {"SDCardApplicationDir", ""},
            {"MainBundleDir", app::PackageFolder().string()},
            {"LibraryDir", documents},
            {"ApplicationSupportDir", documents},
            {"LegacyPictureDir", pictures},
            {"LegacyMusicDir", music},
            {"LegacyMovieDir", movies},
            {"LegacyDownloadDir", downloads},
            {"LegacyDCIMDir", pictures},
            {"LegacySDCardDir", ""},
        };
        for (auto const& [name, value] : constants.AsObject()) {
            writer.WritePropertyName(to_hstring(name));
            value.WriteTo(writer);
        }
    });
    RegisterFiles(builder);
    RegisterStreams(builder);
    RegisterFetch(builder);
    // React Native's event emitter calls these two on a native module. They keep no count, since
    // Emit sends its events whether or not anyone listens.
    for (auto const* name : {u"addListener", u"removeListeners"}) {
        builder.AddMethod(name, MethodReturnType::Void,
                          [](JSValueArray, MethodResultCallback, MethodResultCallback) {});
    }
    // What only Android or iOS has.
    for (auto const* name : {u"createMediaFile", u"writeToMediaFile", u"copyToInternal", u"getBlob",
                             u"copyToMediaStore", u"pathForAppGroup"}) {
        // The name is captured as a pointer, which stays valid after the loop because it points to
        // a string literal. The promise is always rejected, with the method's own name in the
        // message and EUNSUPPORTED as the code.
        builder.AddMethod(name, MethodReturnType::Promise,
                          [name](JSValueArray, MethodResultCallback, MethodResultCallback failed) {
                              failed(RejectWith(to_string(name) +
                                                    " is for Android and iOS; this desktop has "
                                                    "no such store",
                                                "EUNSUPPORTED"));
                          });
    }
    builder.AddMethod(
        u"scanFile", MethodReturnType::Callback,
        [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
            // A callback method has no reject path here, so the error travels as the callback's
            // first and only argument.
            done({"scanFile is for Android's media scanner, which this desktop has not"});
        });
    // Resolves with null without reading its arguments, so a script that awaits it carries on.
    builder.AddMethod(
        u"excludeFromBackupKey", MethodReturnType::Promise,
        [](JSValueArray, MethodResultCallback done, MethodResultCallback) { done({nullptr}); });
}

// The writer borrows payload by reference, so it has to run before this call returns.
void BlobUtil::Emit(char16_t const* name, JSValueObject payload) {
    context_.EmitJSEvent(u"RCTDeviceEventEmitter", name,
                         [&payload](IJSValueWriter& writer) { JSValue(payload).WriteTo(writer); });
}

} // namespace blob_util

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddModule(u"ReactNativeBlobUtil", [](IReactModuleBuilder& moduleBuilder) {
        // The methods and initializer registered here hold a bare pointer to the module, so the
        // shared pointer returned to the builder must keep it alive as long as they can be called.
        auto module = platform::MakeLiveShared<package::Library, blob_util::BlobUtil>();
        module->Register(moduleBuilder);
        return module;
    });
}
