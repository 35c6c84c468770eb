/*
 * Looks a class up in the manifest of the package folder, reading the file anew on each call and
 * scanning it line by line. The first line naming the class decides, and lines after it are not
 * checked.
 */
#include "package_manifest.h"

#include "activation_failure.h"
#include "app/package_file.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/app/package.h"

#include <sstream>
#include <string>

namespace platform::activation::detail {

namespace {

// A manifest lists a line per class; a file far larger is not one, and reading it whole
// would cost its size in memory.
constexpr uint64_t kLargestManifest = 1 << 20;

} // namespace

std::optional<hstring> ManifestLibraryOf(hstring const& activatableClassId) {
    const auto path = app::PackageFolder() / packageManifestFileName;
    std::error_code error;
    // symlink_status does not follow a link, so a dangling one still counts as a manifest and goes
    // on to be read, instead of passing for a package without one.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return std::nullopt;
    }
    std::istringstream manifest(
        app::detail::ReadPackageFile(path, kLargestManifest, hr::file_not_found));
    std::string line;
    for (int number = 1; std::getline(manifest, line); ++number) {
        std::istringstream fields(line);
        std::string className;
        std::string library;
        std::string extra;
        if (!(fields >> className) || className.starts_with('#')) {
            continue;
        }
        // Exactly two fields pass: a lone class name fails, and so does a third word. `number`
        // counts blank and comment lines too, so it matches the line in the file.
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
