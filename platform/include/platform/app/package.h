#pragma once
// The application package folder: where "ms-appx:///" resolves, and where the
// application's markup files and libraries live.

#include <filesystem>

namespace platform::app {

// The folder of the running executable, unless a test or host has set another.
std::filesystem::path PackageFolder();
void SetPackageFolder(std::filesystem::path folder);

} // namespace platform::app
