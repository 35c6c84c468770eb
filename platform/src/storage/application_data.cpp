/*
 * Works out where an application keeps its files and where the user's own folders are. The
 * application's local, cache and temporary folders join a base, from the environment or a default,
 * with an id derived from the package's path, and are created when asked for. The user's folders
 * are only looked up, never created. An environment variable that holds a relative path counts as
 * unset.
 */
#include "platform/storage/application_data.h"

#include "platform/app/package.h"
#include "platform/hresult.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

namespace {

std::filesystem::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

// An XDG base directory: the variable's absolute path, else the default under home.
std::filesystem::path Base(char const* variable, char const* underHome) {
    if (const char* value = std::getenv(variable); value && *value == '/') {
        return value;
    }
    return Home() / underHome;
}

// 32 bits of FNV-1a: a short, stable name for a path.
uint32_t Hash(std::string const& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        // The product wraps modulo 2^32, as the hash needs. The unsigned char keeps bytes above
        // 127 from being sign-extended, which would change the result.
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// A folder that exists already is no error; a failure to create one throws with the system's
// reason.
std::filesystem::path Made(std::filesystem::path const& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        throw hresult_error(
            hr::access_denied,
            to_hstring("cannot make the folder " + folder.string() + ": " + failed.message()));
    }
    // Applies to the last folder only, and on each call, so an existing folder is set back to
    // owner access too.
    chmod(folder.c_str(), 0700);
    return folder;
}

} // namespace

// Resolving links gives one id whichever way the package folder is reached, and the hash keeps
// apart packages whose folders share a name. Stored data is found by this id: change how it is
// made and existing data is no longer found.
std::string ApplicationId() {
    std::error_code failed;
    auto folder = std::filesystem::weakly_canonical(app::PackageFolder(), failed);
    if (failed) {
        folder = app::PackageFolder();
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", Hash(folder.string()));
    return folder.filename().string() + "-" + hex;
}

std::filesystem::path LocalFolder() {
    return Made(Base("XDG_DATA_HOME", ".local/share") / "quillet" / ApplicationId());
}

std::filesystem::path LocalCacheFolder() {
    return Made(Base("XDG_CACHE_HOME", ".cache") / "quillet" / ApplicationId());
}

// Carries no application id, so the user's applications share it.
std::filesystem::path PlatformCacheFolder() {
    return Made(Base("XDG_CACHE_HOME", ".cache") / "quillet" / "platform");
}

std::filesystem::path TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp && *tmp == '/' ? tmp : "/tmp";
    return Made(base / ("quillet-" + std::to_string(getuid())) / ApplicationId());
}

std::filesystem::path UserFolderPath(UserFolder folder) {
    const auto home = Home();
    char const* key = nullptr;
    char const* fallback = nullptr;
    switch (folder) {
    case UserFolder::Home:
        return home;
    case UserFolder::Documents:
        key = "XDG_DOCUMENTS_DIR";
        fallback = "Documents";
        break;
    case UserFolder::Downloads:
        key = "XDG_DOWNLOAD_DIR";
        fallback = "Downloads";
        break;
    case UserFolder::Pictures:
        key = "XDG_PICTURES_DIR";
        fallback = "Pictures";
        break;
    case UserFolder::Music:
        key = "XDG_MUSIC_DIR";
        fallback = "Music";
        break;
    case UserFolder::Videos:
        key = "XDG_VIDEOS_DIR";
        fallback = "Videos";
        break;
    }
    // Lines such as XDG_DOWNLOAD_DIR="$HOME/Downloads".
    std::ifstream dirs(Base("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(std::string(key) + "=\"") || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(std::string(key).size() + 2);
        value.pop_back();
        if (value.starts_with("$HOME")) {
            // "$HOME/Music" loses six characters to leave "Music". With its slash kept, "/Music"
            // would count as absolute and replace home in the join.
            return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        }
        if (value.starts_with('/')) {
            return value;
        }
    }
    // Reached when the file cannot be opened or has no usable line for the key.
    return home / fallback;
}

} // namespace platform::storage
