#pragma once
// The file system as the script's file packages (react-native-fs, react-native-blob-util)
// ask for it: whole files and their ranges, folders, what a path is, moving, copying,
// removing and digests. Paths are absolute; a relative one, and a change inside the
// application's package folder (which an installed application cannot write), are refused.
// Every failure is a FileError with the POSIX code's name ("ENOENT") and a message that
// names the path, as the packages' JavaScript passes them on. Safe from any thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace package {

struct FileError {
    std::string code;
    std::string message;
};

struct FileInfo {
    std::string name;
    std::filesystem::path path;
    bool directory = false;
    int64_t size = 0;
    // Seconds since the epoch.
    double changed = 0;
    double modified = 0;
    uint32_t mode = 0;
};

// `path` as given, checked: absolute, and (for a change, `writing`) outside the package.
std::filesystem::path CheckedPath(std::string const& path, bool writing);

std::string ReadAll(std::filesystem::path const& path);
// `length` bytes from `position` (to the end when `length` is 0).
std::string ReadRange(std::filesystem::path const& path, int64_t position, int64_t length);
// Makes or empties the file; its folder must exist.
void WriteAll(std::filesystem::path const& path, std::string const& bytes);
void Append(std::filesystem::path const& path, std::string const& bytes);
// Writes at `position`, or at the end when it is negative.
void WriteAt(std::filesystem::path const& path, std::string const& bytes, int64_t position);

bool Exists(std::filesystem::path const& path, bool* directory = nullptr);
FileInfo Stat(std::filesystem::path const& path);
std::vector<FileInfo> List(std::filesystem::path const& folder);
void MakeFolders(std::filesystem::path const& path);
void Move(std::filesystem::path const& from, std::filesystem::path const& to);
// Overwrites what `to` holds.
void Copy(std::filesystem::path const& from, std::filesystem::path const& to);
// A file, or a folder with everything in it.
void Remove(std::filesystem::path const& path);
// Sets the time of last change, in milliseconds since the epoch.
void Touch(std::filesystem::path const& path, double modifiedMilliseconds);
// The file's digest in lower-case hex: md5, sha1, sha224, sha256, sha384 or sha512.
std::string Hash(std::filesystem::path const& path, std::string const& algorithm);

struct Space {
    int64_t total = 0;
    int64_t free = 0;
};
Space SpaceOf(std::filesystem::path const& folder);

} // namespace package
