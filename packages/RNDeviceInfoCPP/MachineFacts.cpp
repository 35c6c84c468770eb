/*
 * Answers questions about the machine from files under /proc, /sys, /dev and /etc and from system
 * calls. The functions share no state and keep nothing between calls, so they can be called in any
 * order and each answer is read anew. Text files are searched line by line until the first match
 * decides. What cannot be found comes back as nullopt, -1, "unknown" or false, depending on the
 * return type.
 */
#include "MachineFacts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace device_info {

namespace {

// Looks at the first line only. An unreadable file, an empty one and a line of blanks all give
// nullopt, so callers need not tell them apart.
std::optional<std::string> ReadTrimmed(std::filesystem::path const& file) {
    std::ifstream in(file);
    std::string text;
    if (!in || !std::getline(in, text)) {
        return std::nullopt;
    }
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::string> OsRelease(std::string const& field) {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        // The "=" belongs to the match: without it, asking for VERSION would also accept a
        // VERSION_ID line.
        if (line.starts_with(field + "=")) {
            std::string value = line.substr(field.size() + 1);
            // Only the opening quote is looked at, and the last character is dropped with it: "12"
            // in quotes has 4 characters and leaves the middle 2. The size test keeps a lone quote
            // from being cut.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return std::nullopt;
}

std::string KernelRelease() {
    utsname names{};
    return uname(&names) == 0 ? names.release : "unknown";
}

std::string Machine() {
    utsname names{};
    return uname(&names) == 0 ? names.machine : "unknown";
}

std::optional<std::string> Dmi(std::string const& name) {
    return ReadTrimmed("/sys/class/dmi/id/" + name);
}

std::string HostName() {
    char name[256] = {};
    // Passing one byte less than the zeroed buffer holds keeps a terminator at its end even if the
    // name is cut short.
    return gethostname(name, sizeof name - 1) == 0 ? name : "unknown";
}

std::optional<std::string> IpAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::optional<std::string> v4;
    std::optional<std::string> v6;
    for (auto* entry = list; entry; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ifa_addr->sa_family == AF_INET && !v4) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                      sizeof text);
            v4 = text;
        } else if (entry->ifa_addr->sa_family == AF_INET6 && !v6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ifa_addr)->sin6_addr, text,
                      sizeof text);
            v6 = text;
        }
    }
    freeifaddrs(list);
    // The loop goes through the whole list because an IPv4 address may come after an IPv6 one and
    // still wins.
    return v4 ? v4 : v6;
}

int64_t TotalMemoryBytes() {
    std::ifstream in("/proc/meminfo");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("MemTotal:")) {
            // Skips the 9 characters of the label; stoll passes over the blanks and stops at the
            // unit. The figure is in units of 1024 bytes, so 8000000 kB gives 8192000000.
            return std::stoll(line.substr(9)) * 1024;
        }
    }
    return -1;
}

int64_t UsedMemoryBytes() {
    std::ifstream in("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    if (!(in >> size >> resident)) {
        return -1;
    }
    // The file counts in pages, and the second number is the resident part: 2500 pages of 4096
    // bytes are 10240000 bytes.
    return resident * sysconf(_SC_PAGESIZE);
}

DiskSpace DiskSpaceOf(std::filesystem::path const& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) {
        return {};
    }
    // Block counts are in units of f_frsize. f_bavail leaves out blocks reserved for privileged
    // users, so free can be less than total minus used.
    return {int64_t(info.f_blocks) * int64_t(info.f_frsize),
            int64_t(info.f_bavail) * int64_t(info.f_frsize)};
}

std::optional<Battery> BatteryState() {
    std::error_code failed;
    for (auto const& entry :
         std::filesystem::directory_iterator("/sys/class/power_supply", failed)) {
        // A supply whose type cannot be read gives nullopt, which is unequal to the text and so is
        // skipped too. The first battery found is the one reported.
        if (ReadTrimmed(entry.path() / "type") != "Battery") {
            continue;
        }
        Battery battery;
        if (const auto capacity = ReadTrimmed(entry.path() / "capacity")) {
            // The kernel gives a percentage, so "87" becomes 0.87. Without a readable capacity the
            // level stays -1.
            battery.level = std::stod(*capacity) / 100;
        }
        const auto status = ReadTrimmed(entry.path() / "status").value_or("");
        battery.state = status == "Charging"      ? "charging"
                        : status == "Discharging" ? "unplugged"
                        : status == "Full"        ? "full"
                                                  : "unknown";
        return battery;
    }
    return std::nullopt;
}

bool HasCamera() {
    std::error_code failed;
    for (auto const& entry : std::filesystem::directory_iterator("/dev", failed)) {
        if (entry.path().filename().string().starts_with("video")) {
            return true;
        }
    }
    return false;
}

bool HasInput(std::string const& handler) {
    std::ifstream in("/proc/bus/input/devices");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("H: Handlers=")) {
            // Skips the 12 characters of the label and compares the start of each handler, so
            // "mouse" matches mouse0.
            std::istringstream words(line.substr(12));
            for (std::string word; words >> word;) {
                if (word.starts_with(handler)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool IsVirtualMachine() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("flags")) {
            // The first flags line decides for the whole machine. Where cpuinfo has no such line
            // the answer is false.
            return line.find(" hypervisor") != std::string::npos;
        }
    }
    return false;
}

int64_t CreatedMilliseconds(std::filesystem::path const& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return -1;
    }
    // statx can succeed without a birth time on file systems that keep none; the mask tells which
    // fields were filled. A time of 5 s and 250000000 ns gives 5250.
    const auto& when = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return int64_t(when.tv_sec) * 1000 + when.tv_nsec / 1000000;
}

} // namespace device_info
