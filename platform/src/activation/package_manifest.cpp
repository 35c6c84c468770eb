#include "package_manifest.h"

#include "activation_failure.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/app/package.h"

#include <fstream>
#include <sstream>
#include <string>

namespace platform::activation::detail {

std::optional<hstring> ManifestLibraryOf(hstring const& activatableClassId) {
    std::ifstream manifest(app::PackageFolder() / packageManifestFileName);
    if (!manifest) {
        return std::nullopt;
    }
    std::string line;
    for (int number = 1; std::getline(manifest, line); ++number) {
        std::istringstream fields(line);
        std::string className;
        std::string library;
        std::string extra;
        if (!(fields >> className) || className.starts_with('#')) {
            continue;
        }
        if (!(fields >> library) || (fields >> extra)) {
            Fail(hr::invalid_data,
                 to_hstring(std::string(packageManifestFileName) + " line " +
                            std::to_string(number) + ": expected a class name and a library file"));
        }
        if (to_hstring(className) == activatableClassId) {
            return to_hstring(library);
        }
    }
    return std::nullopt;
}

} // namespace platform::activation::detail
