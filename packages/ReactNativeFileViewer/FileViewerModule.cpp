// "RNFileViewer": react-native-file-viewer's open(path, options), which on this desktop
// hands the file to the desktop's opener, the application it has for the file's type. A
// path or a file:// URI; one that names no file is refused with a message saying so. The
// options of phones (displayName, showOpenWithDialog) change nothing here.

#include "PackageLibrary.h"
#include "platform/app/launcher.h"
#include "platform/foundation/file_uri.h"
#include "platform/react/react_module_builder.h"

#include <filesystem>

using namespace platform;
using namespace platform::react;

namespace {

class FileViewer final : public Object, package::LibraryObject {};

void Open(std::string const& given, MethodResultCallback done, MethodResultCallback failed) {
    std::filesystem::path path = foundation::FilePathOfUri(given).value_or(given);
    std::error_code error;
    if (given.empty() || !path.is_absolute() || !std::filesystem::is_regular_file(path, error)) {
        failed(RejectWith("The file '" + given + "' does not exist.", "ENOENT"));
        return;
    }
    app::LaunchWithDesktop(path.string(), [done, failed](std::string const& why) {
        if (why.empty()) {
            done({nullptr});
        } else {
            failed(RejectWith(why, "ENOAPP"));
        }
    });
}

} // namespace

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddModule(u"RNFileViewer", [](IReactModuleBuilder& moduleBuilder) {
        moduleBuilder.AddMethod(
            u"open", MethodReturnType::Promise,
            [](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
                Open(a.empty() ? std::string() : a[0].AsString(), std::move(done),
                     std::move(failed));
            });
        for (auto const* name : {u"addListener", u"removeListeners"}) {
            moduleBuilder.AddMethod(
                name, MethodReturnType::Void,
                [](JSValueArray, MethodResultCallback, MethodResultCallback) {});
        }
        return platform::MakeLiveShared<package::Library, FileViewer>();
    });
}
