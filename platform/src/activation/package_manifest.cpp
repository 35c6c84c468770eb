/*
 * Searches the package manifest line by line and returns the library of the first line naming the
 * class. The file is read anew on each call, and lines after the match are not checked.
 */
#include "package_manifest.h"

#include "activation_failure.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/app/package.h"
#include "regular_file.h"

#include <sstream>
#include <string>

namespace platform::activation::detail {

std::optional<hstring> ManifestLibraryOf(hstring const& activatableClassId) {
    const auto path = app::PackageFolder() / packageManifestFileName;
    std::error_code error;
    // `symlink_status` does not follow links, so a dangling link counts as present and goes on to
    // `RegularFile` rather than passing for a missing manifest.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return std::nullopt;
    }
    std::istringstream manifest(RegularFile(path, hr::file_not_found).ReadAll());
    std::string line;
    for (int number = 1; std::getline(manifest, line); ++number) {
        std::istringstream fields(line);
        std::string className;
        std::string library;
        std::string extra;
        // Skipped lines still count towards the number in the error message.
        if (!(fields >> className) || className.starts_with('#')) {
            continue;
        }
        // Exactly two fields: "A.B b.so" passes, "A.B" and "A.B b.so # note" fail.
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
