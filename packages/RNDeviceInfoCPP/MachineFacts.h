#pragma once
// What this machine says of itself, read where Linux keeps it: the kernel and the
// distribution, DMI's maker and model, memory and storage, the battery, network names and
// addresses, input devices and cameras. Each answers "unknown" (or -1) where the machine
// keeps nothing a user may read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace device_info {

// A field of /etc/os-release ("NAME", "VERSION_ID", "BUILD_ID"), without its quotes.
std::optional<std::string> OsRelease(std::string const& field);
// uname's release ("6.1.0-18-amd64") and machine ("x86_64").
std::string KernelRelease();
std::string Machine();
// /sys/class/dmi/id/<name> ("sys_vendor", "product_name", "product_serial"), trimmed.
std::optional<std::string> Dmi(std::string const& name);
std::string HostName();
// The first address of an interface that is up and not the loopback, IPv4 first.
std::optional<std::string> IpAddress();

int64_t TotalMemoryBytes();
// The resident memory of this process.
int64_t UsedMemoryBytes();
struct DiskSpace {
    int64_t total = -1;
    int64_t free = -1;
};
DiskSpace DiskSpaceOf(std::filesystem::path const& folder);

struct Battery {
    // 0 to 1.
    double level = -1;
    // "charging", "unplugged", "full" or "unknown".
    std::string state = "unknown";
};
// None when the machine has no battery.
std::optional<Battery> BatteryState();

bool HasCamera();
// Whether an input device of the kind is attached (/proc/bus/input/devices handlers).
bool HasInput(std::string const& handler);
// Whether the processor reports a hypervisor: the machine is a virtual one.
bool IsVirtualMachine();
// When the folder came to be (its birth, else its last change), in milliseconds since the
// epoch; -1 when unknown.
int64_t CreatedMilliseconds(std::filesystem::path const& path);

} // namespace device_info
