/*
 * Holds the package folder, one value for the process behind a mutex, and turns ms-appx URIs into
 * paths under it. The resolved path is only composed: whether a file exists there is not checked.
 */
#include "platform/app/package.h"

#include "platform/foundation/file_uri.h"
#include "platform/hstring.h"

#include <cctype>
#include <mutex>
#include <string>
#include <system_error>

namespace platform::app {

namespace {

std::mutex mutex;
std::filesystem::path folder;

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::filesystem::current_path();
    }
    return exe.parent_path();
}

} // namespace

std::filesystem::path PackageFolder() {
    std::lock_guard lock(mutex);
    // Found on first use and then kept. Setting an empty path makes the next call find the
    // executable's folder again.
    if (folder.empty()) {
        folder = ExecutableFolder();
    }
    return folder;
}

void SetPackageFolder(std::filesystem::path value) {
    std::lock_guard lock(mutex);
    folder = std::move(value);
}

std::optional<std::filesystem::path> ResolvePackageUri(std::u16string_view uri) {
    constexpr std::u16string_view prefix = u"ms-appx:///";
    if (uri.size() <= prefix.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The scheme is case-insensitive; the rest of the prefix is punctuation.
        const char16_t c = uri[i] < 0x80 ? static_cast<char16_t>(std::tolower(uri[i])) : uri[i];
        if (c != prefix[i]) {
            return std::nullopt;
        }
    }
    auto rest = uri.substr(prefix.size());
    // The query and fragment are cut before decoding, so an encoded %3F stays part of the file
    // name.
    rest = rest.substr(0, rest.find_first_of(u"?#"));
    auto decoded = foundation::PercentDecode(to_string(rest));
    if (!decoded || decoded->empty()) {
        return std::nullopt;
    }
    std::filesystem::path relative(*decoded);
    // Checked after decoding, so "%2e%2e" is refused just like "..".
    for (auto const& part : relative) {
        if (part == ".." || part == "." || part.string().find('\\') != std::string::npos) {
            return std::nullopt;
        }
    }
    if (relative.is_absolute()) {
        return std::nullopt;
    }
    return PackageFolder() / relative;
}

} // namespace platform::app
