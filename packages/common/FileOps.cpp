/*
 * Carries out the file work with POSIX calls and std::filesystem, and turns what goes wrong into a
 * thrown FileError, which SettleOnWorker catches and hands to the script as a rejection. Failures
 * that have an errno go through Fail, so their codes and messages share one shape; refused
 * arguments throw directly. Reading, writing and hashing open the file through Descriptor, which
 * closes it on a return and on a throw alike. The operations do not call CheckedPath themselves,
 * so a caller runs it first and passes on the path it returns.
 */
#include "FileOps.h"

#include "platform/app/package.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace package {

namespace {

// EPERM is folded into EACCES, and a number outside the list, such as EIO, becomes EUNSPECIFIED.
// The message that Fail builds still has the system's text for the original number.
std::string CodeName(int error) {
    switch (error) {
    case ENOENT:
        return "ENOENT";
    case EEXIST:
        return "EEXIST";
    case EISDIR:
        return "EISDIR";
    case ENOTDIR:
        return "ENOTDIR";
    case EACCES:
    case EPERM:
        return "EACCES";
    case ENOSPC:
        return "ENOSPC";
    case ENOTEMPTY:
        return "ENOTEMPTY";
    case EINVAL:
        return "EINVAL";
    default:
        return "EUNSPECIFIED";
    }
}

// Callers pass errno at once, before another call can change it. ENOENT while opening /a/b reads:
// ENOENT: No such file or directory, open '/a/b'.
[[noreturn]] void Fail(int error, std::string const& what, std::filesystem::path const& path) {
    throw FileError{CodeName(error), CodeName(error) + ": " + std::strerror(error) + ", " + what +
                                         " '" + path.string() + "'"};
}

// A file descriptor, closed with its scope.
class Descriptor {
public:
    Descriptor(std::filesystem::path const& path, int flags, char const* what) {
        // O_CLOEXEC keeps the descriptor out of programs the process starts. The mode 0644 counts
        // only when O_CREAT makes the file, and the umask can narrow it.
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            Fail(errno, what, path);
        }
        struct stat info {};
        // A folder can be opened for reading and would fail only at the first read, so it is
        // refused here. The destructor does not run when the constructor throws, hence the close
        // by hand.
        if (fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd_);
            Fail(EISDIR, what, path);
        }
    }
    ~Descriptor() { ::close(fd_); }
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// One write may take fewer bytes than it was given, so the loop goes on from `done` until all are
// out. A call interrupted by a signal (EINTR) is repeated; empty `bytes` write nothing.
void WriteFully(int fd, std::string const& bytes, std::filesystem::path const& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno, "write", path);
        }
        done += size_t(written);
    }
}

// Compares whole path components, not characters: /app/data2 is not inside /app/data, while
// /app/data/x and /app/data itself are.
bool Inside(std::filesystem::path const& path, std::filesystem::path const& folder) {
    const auto normalPath = path.lexically_normal();
    const auto normalFolder = folder.lexically_normal();
    auto p = normalPath.begin();
    for (auto const& part : normalFolder) {
        // A folder written with a trailing slash ends in an empty component, which would match
        // nothing in `path`.
        if (part.empty()) {
            continue;
        }
        if (p == normalPath.end() || *p != part) {
            return false;
        }
        ++p;
    }
    return true;
}

FileInfo InfoOf(std::filesystem::path const& path, struct stat const& info) {
    FileInfo file;
    file.name = path.filename().string();
    file.path = path;
    file.directory = S_ISDIR(info.st_mode);
    file.size = int64_t(info.st_size);
    // The ctime, which moves when the file's content or its metadata changes; it is not the time
    // of creation. Nanoseconds become the fraction of a second.
    file.changed = double(info.st_ctim.tv_sec) + info.st_ctim.tv_nsec / 1e9;
    file.modified = double(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
    // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
    file.mode = info.st_mode & 07777;
    return file;
}

} // namespace

std::filesystem::path CheckedPath(std::string const& given, bool writing) {
    const std::filesystem::path path(given);
    if (given.empty() || !path.is_absolute()) {
        throw FileError{"EINVAL", "EINVAL: the path '" + given + "' is not absolute"};
    }
    if (writing) {
        std::error_code failed;
        // Resolves links and dots, also where the last parts do not exist yet, so that a link
        // leading into the package folder is compared by its target. The resolved path serves the
        // comparison only; the caller gets the path as given.
        const auto real = std::filesystem::weakly_canonical(path, failed);
        const auto package =
            std::filesystem::weakly_canonical(platform::app::PackageFolder(), failed);
        if (!failed && Inside(real, package)) {
            throw FileError{"EACCES", "EACCES: the application's own folder cannot be changed, '" +
                                          given + "'"};
        }
    }
    return path;
}

std::string ReadAll(std::filesystem::path const& path) {
    // A length of 0 means up to the end, so this reads the whole file.
    return ReadRange(path, 0, 0);
}

std::string ReadRange(std::filesystem::path const& path, int64_t position, int64_t length) {
    Descriptor fd(path, O_RDONLY, "open");
    struct stat info {};
    fstat(fd.get(), &info);
    const int64_t size = int64_t(info.st_size);
    // A negative position reads from the start, and one past the end gives an empty string. In a
    // file of 100 bytes, position 90 with length 20 reads min(20, 10) = 10 bytes.
    position = std::clamp<int64_t>(position, 0, size);
    const int64_t wanted = length > 0 ? std::min(length, size - position) : size - position;
    std::string bytes(size_t(wanted), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd.get(), bytes.data() + done, bytes.size() - done,
                                    off_t(position + int64_t(done)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail(errno, "read", path);
        }
        // The file became shorter after its size was taken; the resize below then cuts off the
        // zero bytes that were not filled.
        if (got == 0) {
            break;
        }
        done += size_t(got);
    }
    bytes.resize(done);
    return bytes;
}

void WriteAll(std::filesystem::path const& path, std::string const& bytes) {
    Descriptor fd(path, O_WRONLY | O_CREAT | O_TRUNC, "open");
    WriteFully(fd.get(), bytes, path);
}

void Append(std::filesystem::path const& path, std::string const& bytes) {
    // With O_APPEND the system moves to the file's current end before each write, so no seek is
    // needed.
    Descriptor fd(path, O_WRONLY | O_CREAT | O_APPEND, "open");
    WriteFully(fd.get(), bytes, path);
}

void WriteAt(std::filesystem::path const& path, std::string const& bytes, int64_t position) {
    if (position < 0) {
        return Append(path, bytes);
    }
    // Without O_TRUNC, the bytes before and after the written stretch stay. A position past the
    // end leaves a gap that reads as zeros.
    Descriptor fd(path, O_WRONLY | O_CREAT, "open");
    if (::lseek(fd.get(), off_t(position), SEEK_SET) < 0) {
        Fail(errno, "seek", path);
    }
    WriteFully(fd.get(), bytes, path);
}

bool Exists(std::filesystem::path const& path, bool* directory) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (directory) {
        *directory = exists && S_ISDIR(info.st_mode);
    }
    return exists;
}

FileInfo Stat(std::filesystem::path const& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Fail(errno, "stat", path);
    }
    return InfoOf(path, info);
}

std::vector<FileInfo> List(std::filesystem::path const& folder) {
    std::error_code failed;
    std::vector<FileInfo> files;
    auto entries = std::filesystem::directory_iterator(folder, failed);
    if (failed) {
        Fail(failed.value(), "scandir", folder);
    }
    for (auto const& entry : entries) {
        struct stat info {};
        // An entry that cannot be examined, such as a link whose target is gone, is left out and
        // does not fail the whole listing. For other links, the target is what is described.
        if (::stat(entry.path().c_str(), &info) == 0) {
            files.push_back(InfoOf(entry.path(), info));
        }
    }
    return files;
}

void MakeFolders(std::filesystem::path const& path) {
    std::error_code failed;
    // A folder that is already there is not an error, so calling this twice is fine.
    std::filesystem::create_directories(path, failed);
    if (failed) {
        Fail(failed.value(), "mkdir", path);
    }
}

void Move(std::filesystem::path const& from, std::filesystem::path const& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return;
    }
    // rename cannot cross file systems and reports EXDEV; other errors are final.
    if (errno != EXDEV) {
        Fail(errno, "rename", from);
    }
    // Across file systems: a copy, then the original goes.
    Copy(from, to);
    // Reached only when Copy did not throw, so a failed copy leaves the original in place.
    Remove(from);
}

void Copy(std::filesystem::path const& from, std::filesystem::path const& to) {
    std::error_code failed;
    if (std::filesystem::is_directory(from, failed)) {
        std::filesystem::copy(from, to,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              failed);
    } else {
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                   failed);
    }
    if (failed) {
        // The system's error does not tell which side failed, so the message names the source if
        // it is missing and the target otherwise.
        Fail(failed.value(), "copyfile", Exists(from) ? to : from);
    }
}

void Remove(std::filesystem::path const& path) {
    // remove_all treats a missing path as success, so the check is what makes it an ENOENT.
    if (!Exists(path)) {
        Fail(ENOENT, "unlink", path);
    }
    std::error_code failed;
    std::filesystem::remove_all(path, failed);
    if (failed) {
        Fail(failed.value(), "unlink", path);
    }
}

void Touch(std::filesystem::path const& path, double modifiedMilliseconds) {
    timespec times[2];
    // Leaves the time of last access as it is; only the second entry, the modification time, is
    // set.
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = time_t(modifiedMilliseconds / 1000);
    // What is left after the whole seconds, in nanoseconds: 1500.25 ms gives 1 s and 500.25 * 1e6
    // = 500250000 ns.
    times[1].tv_nsec = long((modifiedMilliseconds - double(times[1].tv_sec) * 1000) * 1e6);
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        Fail(errno, "touch", path);
    }
}

std::string Hash(std::filesystem::path const& path, std::string const& algorithm) {
    // Names match exactly, in lower case, and an unknown one is refused before the file is opened.
    EVP_MD const* digest = algorithm == "md5"      ? EVP_md5()
                           : algorithm == "sha1"   ? EVP_sha1()
                           : algorithm == "sha224" ? EVP_sha224()
                           : algorithm == "sha256" ? EVP_sha256()
                           : algorithm == "sha384" ? EVP_sha384()
                           : algorithm == "sha512" ? EVP_sha512()
                                                   : nullptr;
    if (!digest) {
        throw FileError{"EINVAL", "EINVAL: the hash algorithm '" + algorithm +
                                      "' is not one of "
                                      "md5, sha1, sha224, sha256, sha384 and sha512"};
    }
    Descriptor fd(path, O_RDONLY, "open");
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, digest, nullptr);
    // The file passes through in pieces of up to 64 KiB, so memory use does not grow with its
    // size.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            EVP_MD_CTX_free(context);
            Fail(errno, "read", path);
        }
        if (got == 0) {
            break;
        }
        EVP_DigestUpdate(context, buffer, size_t(got));
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context, value, &size);
    EVP_MD_CTX_free(context);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // The high four bits come first: 0xAF becomes "af".
        text.push_back(hex[value[i] >> 4]);
        text.push_back(hex[value[i] & 15]);
    }
    return text;
}

Space SpaceOf(std::filesystem::path const& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) {
        Fail(errno, "statfs", folder);
    }
    // Block counts are in units of f_frsize. f_bavail leaves out blocks reserved for privileged
    // users, so `free` is what an ordinary process can use.
    return {int64_t(info.f_blocks) * int64_t(info.f_frsize),
            int64_t(info.f_bavail) * int64_t(info.f_frsize)};
}

} // namespace package
