// "RNDeviceInfo": what react-native-device-info asks of a desktop, answered from the
// machine (MachineFacts.h). Every getter exists as a promise and, where the package calls
// one, as a synchronous twin; what a desktop does not know answers as the package documents
// an unknown value ("unknown", -1, false). The battery is watched while the script listens
// for its events.

#include "MachineFacts.h"
#include "PackageLibrary.h"
#include "platform/app/package.h"
#include "platform/dispatcher.h"
#include "platform/react/react_module_builder.h"
#include "platform/storage/application_data.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <random>

using namespace platform;
using namespace platform::react;

namespace {

// Treats an empty value like an absent one: a line such as BUILD_ID= in os-release yields an empty
// string, not nullopt.
std::string OrUnknown(std::optional<std::string> const& value) {
    return value && !value->empty() ? *value : "unknown";
}

// A random version-4 UUID, kept in the application's data folder from its first asking on:
// the same for as long as the application stays installed.
std::string UniqueId() {
    // Only a first line of exactly 36 characters is accepted as the kept id. A missing, empty or
    // cut-off file leads to a new id that replaces it.
    const auto file = storage::LocalFolder() / "device-info-unique-id";
    std::string id;
    if (std::ifstream in(file); in && std::getline(in, id) && id.size() == 36) {
        return id;
    }
    std::random_device random;
    char text[37];
    const uint32_t a = random(), b = random(), c = random(), d = random();
    // Writes 36 characters in groups of 8-4-4-4-12, which with the terminator fill the 37 bytes.
    // The literal 4 is the version, and the mask and 0x8000 set the variant bits, so the fourth
    // group starts with 8, 9, a or b. With c = 0x12345678 that group is 9678 and the fifth starts
    // with 1234, so no random bit is used twice.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%04x%08x", a, b >> 16, b & 0xFFF,
                  (c & 0x3FFF) | 0x8000, c >> 16, d);
    id = text;
    const auto written = file.string() + ".new";
    // The unnamed stream is closed, and so flushed, at the end of this statement, before the
    // rename. Renaming a finished file into place keeps a reader from finding a half-written id.
    std::ofstream(written) << id << '\n';
    std::filesystem::rename(written, file);
    return id;
}

std::string ProgramName() {
    std::error_code failed;
    // The link names the running executable whatever the working directory or the command line; if
    // it cannot be read, the error code is set and nothing is thrown.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? "unknown" : exe.filename().string();
}

// Serves both getPowerState and the watcher. Watch compares whole objects and reads "batteryLevel"
// back with at(), so renaming that member here would make the lookup there throw.
JSValue PowerState() {
    const auto battery = device_info::BatteryState();
    return JSValueObject{{"batteryLevel", battery ? battery->level : -1.0},
                         {"batteryState", battery ? battery->state : "unknown"},
                         {"lowPowerMode", false}};
}

// Each getter the package calls, by its native name.
std::vector<std::pair<char const*, std::function<JSValue()>>> Getters() {
    using namespace device_info;
    // Register turns each entry into a promise method and a "Sync" twin, so one line here adds
    // both. The lambdas capture nothing and run anew on each call, so they need neither the module
    // nor a cached value.
    return {
        {"getBaseOs", [] { return JSValue(OrUnknown(OsRelease("NAME"))); }},
        {"getBatteryLevel",
         [] {
             const auto battery = BatteryState();
             return JSValue(battery ? battery->level : -1.0);
         }},
        {"getBuildId", [] { return JSValue(OrUnknown(OsRelease("BUILD_ID"))); }},
        {"getDeviceName", [] { return JSValue(HostName()); }},
        {"getFirstInstallTime", [] { return JSValue(CreatedMilliseconds(app::PackageFolder())); }},
        {"getFontScale", [] { return JSValue(1.0); }},
        {"getFreeDiskStorage", [] { return JSValue(DiskSpaceOf(storage::LocalFolder()).free); }},
        {"getHost", [] { return JSValue(HostName()); }},
        {"getHostNames", [] { return JSValue(JSValueArray{HostName()}); }},
        {"getInstallReferrer", [] { return JSValue("unknown"); }},
        {"getInstallerPackageName", [] { return JSValue("unknown"); }},
        {"getIpAddress", [] { return JSValue(OrUnknown(IpAddress())); }},
        {"getMaxMemory", [] { return JSValue(TotalMemoryBytes()); }},
        {"getPowerState", [] { return PowerState(); }},
        {"getSerialNumber", [] { return JSValue(OrUnknown(Dmi("product_serial"))); }},
        {"getSupportedAbis", [] { return JSValue(JSValueArray{Machine()}); }},
        {"getSystemManufacturer", [] { return JSValue(OrUnknown(Dmi("sys_vendor"))); }},
        {"getTotalDiskCapacity", [] { return JSValue(DiskSpaceOf(storage::LocalFolder()).total); }},
        {"getTotalMemory", [] { return JSValue(TotalMemoryBytes()); }},
        {"getUniqueId", [] { return JSValue(UniqueId()); }},
        {"getUsedMemory", [] { return JSValue(UsedMemoryBytes()); }},
        {"isBatteryCharging",
         [] {
             const auto battery = BatteryState();
             // No battery and a battery in any other state both answer false.
             return JSValue(battery && battery->state == "charging");
         }},
        {"isCameraPresent", [] { return JSValue(HasCamera()); }},
        {"isEmulator", [] { return JSValue(IsVirtualMachine()); }},
        {"isKeyboardConnected", [] { return JSValue(HasInput("kbd")); }},
        {"isMouseConnected", [] { return JSValue(HasInput("mouse")); }},
        {"isPinOrFingerprintSet", [] { return JSValue(false); }},
    };
}

class DeviceInfo final : public Object, package::LibraryObject {
public:
    // Several of the callbacks registered here hold a bare pointer to this module, so they must
    // not be called after it is destroyed; RegisterPackage hands the module to the builder as a
    // shared pointer for its caller to hold.
    void Register(IReactModuleBuilder& builder) {
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        // These facts are read when the provider runs, not on each question as the getters are.
        // Model and device id come from the same DMI field and so are equal.
        builder.AddConstantProvider([](IJSValueWriter& writer) {
            using namespace device_info;
            const JSValue constants = JSValueObject{
                {"appName", ProgramName()},
                {"appVersion", QUILLET_VERSION},
                {"buildNumber", "0"},
                {"bundleId", storage::ApplicationId()},
                {"brand", OrUnknown(Dmi("sys_vendor"))},
                {"model", OrUnknown(Dmi("product_name"))},
                {"deviceId", OrUnknown(Dmi("product_name"))},
                {"deviceType", "Desktop"},
                {"isTablet", false},
                {"systemName", "Linux"},
                {"systemVersion", OrUnknown(OsRelease("VERSION_ID"))},
            };
            for (auto const& [name, value] : constants.AsObject()) {
                writer.WritePropertyName(to_hstring(name));
                value.WriteTo(writer);
            }
        });
        for (auto const& [name, getter] : Getters()) {
            // The getter is copied into both lambdas because the list it comes from is a temporary
            // that ends with the loop. It runs inside the call itself, and the reject callback is
            // not used.
            builder.AddMethod(to_hstring(name), MethodReturnType::Promise,
                              [getter](JSValueArray, MethodResultCallback done,
                                       MethodResultCallback) { done({getter()}); });
            builder.AddSyncMethod(to_hstring(std::string(name) + "Sync"),
                                  [getter](JSValueArray) { return getter(); });
        }
        // Stands outside the getter list because it has no synchronous twin.
        builder.AddMethod(
            u"isTabletMode", MethodReturnType::Promise,
            [](JSValueArray, MethodResultCallback done, MethodResultCallback) { done({false}); });
        builder.AddMethod(u"addListener", MethodReturnType::Void,
                          [this](JSValueArray, MethodResultCallback, MethodResultCallback) {
                              // Counts before calling Watch, which does nothing while the count is
                              // 0. A second listener finds the timer already set and adds none.
                              ++listeners_;
                              Watch();
                          });
        builder.AddMethod(u"removeListeners", MethodReturnType::Void,
                          [this](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                              // The script says how many listeners it dropped, and the count stops
                              // at 0: 2 listeners less 5 leaves 0. The pending timer is not
                              // cancelled here; it fires once more, and Watch then sets no other.
                              listeners_ = std::max<int64_t>(
                                  0, listeners_ - (a.empty() ? 0 : a[0].AsInt64()));
                          });
    }

    ~DeviceInfo() override { dispatcher_.CancelTimer(timer_); }

private:
    // While anyone listens, the battery is looked at every few seconds, and a change told.
    void Watch() {
        // At most one timer is pending, since a non-zero timer_ stands for one already set.
        if (timer_ != 0 || listeners_ == 0) {
            return;
        }
        // Each timer is set for a single look, and the callback sets the next one, so looks are
        // about five seconds apart for as long as listeners_ is above 0.
        timer_ =
            dispatcher_.PostAt(Dispatcher::Clock::now() + std::chrono::seconds(5),
                               [this, alive = std::weak_ptr<bool>(alive_)] {
                                   // The callback holds a bare this, so it first checks that
                                   // alive_, which is destroyed with the module, still exists. No
                                   // member may be touched above this test.
                                   if (!alive.lock()) {
                                       return;
                                   }
                                   // Has to be cleared before the Watch call below, which would
                                   // otherwise take the timer that just fired for a pending one
                                   // and stop watching.
                                   timer_ = 0;
                                   const JSValue state = PowerState();
                                   // The first look only fills last_, which starts out null, and
                                   // tells nothing. After that a change of level or state sends
                                   // both events.
                                   if (!(state == last_) && last_.Type() != JSValueType::Null) {
                                       Emit(u"RNDeviceInfo_powerStateDidChange", state);
                                       Emit(u"RNDeviceInfo_batteryLevelDidChange",
                                            state.AsObject().at("batteryLevel"));
                                       // Tested only when something changed, so a steady 0.15 is
                                       // told once, and a fall to 0.14 is told again. Exactly 0.2
                                       // does not count as low.
                                       if (state.AsObject().at("batteryLevel").AsDouble() < 0.2) {
                                           Emit(u"RNDeviceInfo_batteryLevelIsLow",
                                                state.AsObject().at("batteryLevel"));
                                       }
                                   }
                                   last_ = state;
                                   Watch();
                               });
    }

    void Emit(char16_t const* name, JSValue const& payload) {
        // The payload is captured by reference, so the writer has to run before this call returns.
        context_.EmitJSEvent(u"RCTDeviceEventEmitter", name,
                             [&payload](IJSValueWriter& writer) { payload.WriteTo(writer); });
    }

    ReactContext context_;
    Dispatcher& dispatcher_ = Dispatcher::RequireCurrent();
    int64_t listeners_ = 0;
    uint64_t timer_ = 0;
    JSValue last_;
    std::shared_ptr<bool> alive_ = platform::MakeLiveShared<package::Library, bool>(true);
};

} // namespace

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddModule(u"RNDeviceInfo", [](IReactModuleBuilder& moduleBuilder) {
        auto module = platform::MakeLiveShared<package::Library, DeviceInfo>();
        module->Register(moduleBuilder);
        return module;
    });
}
