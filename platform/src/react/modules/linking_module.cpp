/*
 * Lets the script open addresses on the desktop, after a test of their scheme. Openable decides
 * both what canOpenURL answers and what openURL passes on, so the two agree. The outcome of a
 * launch comes back through a callback, which settles the promise.
 */
#include "linking_module.h"

#include "platform/app/launcher.h"
#include "platform/log.h"
#include "void_method.h"

#include <algorithm>
#include <cctype>

namespace platform::react::detail {

namespace {

class Linking final : public Object {};

bool Openable(std::string const& url) {
    // The scheme is what stands before the first colon; text without one, such as "notes.txt", is
    // refused.
    const auto colon = url.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    // Schemes are compared without regard to case, so "HTTPS" passes as "https". The unsigned char
    // matters because tolower is undefined for negative values other than EOF.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The whole scheme must match: "httpx" is refused although it begins with "http".
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string Argument(JSValueArray const& arguments) {
    return arguments.empty() ? std::string() : arguments[0].AsString();
}

} // namespace

ReactModuleProvider LinkingModule() {
    return [](IReactModuleBuilder& builder) {
        builder.AddMethod(
            u"openURL", MethodReturnType::Promise,
            [](JSValueArray arguments, MethodResultCallback done, MethodResultCallback failed) {
                const std::string url = Argument(arguments);
                // Refused before the launcher is reached, with the address in the message for the
                // script's developer.
                if (!Openable(url)) {
                    failed(RejectWith("Only http, https and mailto addresses can "
                                      "be opened, not '" +
                                      url + "'."));
                } else {
                    // The callback keeps its own copies of the address and both promise callbacks,
                    // as it may run after this method has returned. An empty error means success.
                    app::LaunchWithDesktop(url, [url, done, failed](std::string const& error) {
                        if (error.empty()) {
                            log::Info("react: opened " + url);
                            done({nullptr});
                        } else {
                            failed(RejectWith(error));
                        }
                    });
                }
            });
        builder.AddMethod(u"canOpenURL", MethodReturnType::Promise,
                          [](JSValueArray arguments, MethodResultCallback done,
                             MethodResultCallback) { done({Openable(Argument(arguments))}); });
        // Resolves to null whatever the launch was like: no starting address is passed to the
        // script here.
        builder.AddMethod(
            u"getInitialURL", MethodReturnType::Promise,
            [](JSValueArray, MethodResultCallback done, MethodResultCallback) { done({nullptr}); });
        builder.AddMethod(u"openSettings", MethodReturnType::Promise,
                          [](JSValueArray, MethodResultCallback, MethodResultCallback failed) {
                              failed(RejectWith("There are no settings to open on this desktop."));
                          });
        // Registered with empty bodies so that the script's calls find a method; this module emits
        // no events.
        AddVoidMethod(builder, u"addListener", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"removeListeners", [](JSValueArray const&) {});
        return std::make_shared<Linking>();
    };
}

} // namespace platform::react::detail
