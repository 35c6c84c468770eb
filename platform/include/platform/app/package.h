#pragma once
// The application package folder: where "ms-appx:///" resolves, and where the
// application's markup files and libraries live.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::app {

// The folder of the running executable, unless a test or host has set another.
std::filesystem::path PackageFolder();
void SetPackageFolder(std::filesystem::path folder);

// The file an "ms-appx:///" URI names inside the package folder; nothing for another
// scheme, or for a URI that would leave the folder ("..", also percent-encoded).
std::optional<std::filesystem::path> ResolvePackageUri(std::u16string_view uri);

} // namespace platform::app
