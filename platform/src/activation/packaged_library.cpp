#include "platform/activation/packaged_library.h"

#include "activation_failure.h"
#include "platform/app/package.h"
#include "platform/error_info.h"
#include "shared_object_check.h"

#include <dlfcn.h>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::activation {

namespace {

struct LoadedLibraries {
    std::mutex mutex;
    std::vector<std::shared_ptr<PackagedLibrary>> libraries;
};

LoadedLibraries& Loaded() {
    // Never destroyed: unloading libraries at exit would pull code from under objects
    // they made that are still alive then.
    static auto* loaded = new LoadedLibraries;
    return *loaded;
}

// A name that cannot reach outside the package folder.
bool IsPlainFileName(std::u16string_view name) {
    return !name.empty() && name.find_first_of(u"/\\") == name.npos &&
           name.find(u"..") == name.npos && name.find(u'\0') == name.npos;
}

template <class Entry>
Entry Resolve(void* handle, char const* name) {
    return reinterpret_cast<Entry>(dlsym(handle, name));
}

} // namespace

std::shared_ptr<PackagedLibrary> PackagedLibrary::Load(hstring const& fileName) {
    if (!IsPlainFileName(fileName)) {
        detail::Fail(hr::invalid_name, fileName);
    }
    // The real path, links resolved, must lie in the package folder; an absolute path
    // also keeps the loader from searching or looking in the current directory.
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(app::PackageFolder(), error);
    const auto path = std::filesystem::weakly_canonical(folder / to_string(fileName), error);
    if (error || !std::filesystem::exists(path, error)) {
        detail::Fail(hr::mod_not_found, fileName);
    }
    if (path.parent_path() != folder) {
        detail::Fail(hr::access_denied, fileName + u" leads outside the application folder");
    }
    {
        const app::detail::RegularFile file(path, hr::mod_not_found);
        if (const auto defect = detail::SharedObjectDefect(file); !defect.empty()) {
            detail::Fail(hr::bad_exe_format, fileName + u": " + to_hstring(defect));
        }
    }

    auto& loaded = Loaded();
    std::lock_guard lock(loaded.mutex);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        detail::Fail(hr::bad_exe_format, to_hstring(dlerror()));
    }
    // Loading a library again only counts up its loads; keep one record of it.
    for (auto const& library : loaded.libraries) {
        if (library->handle_ == handle) {
            dlclose(handle);
            return library;
        }
    }
    const auto getActivationFactory =
        Resolve<GetActivationFactoryEntry>(handle, "DllGetActivationFactory");
    if (!getActivationFactory) {
        dlclose(handle);
        detail::Fail(hr::proc_not_found, fileName);
    }
    const auto canUnloadNow = Resolve<CanUnloadNowEntry>(handle, "DllCanUnloadNow");
    auto library = std::make_shared<PackagedLibrary>(handle, path, getActivationFactory,
                                                     canUnloadNow, LoadKey{});
    loaded.libraries.push_back(library);
    return library;
}

PackagedLibrary::PackagedLibrary(void* handle, std::filesystem::path path,
                                 GetActivationFactoryEntry getActivationFactory,
                                 CanUnloadNowEntry canUnloadNow, LoadKey)
    : handle_(handle), path_(std::move(path)), getActivationFactory_(getActivationFactory),
      canUnloadNow_(canUnloadNow) {}

PackagedLibrary::~PackagedLibrary() {
    dlclose(handle_);
}

std::shared_ptr<IActivationFactory>
PackagedLibrary::GetActivationFactory(hstring const& activatableClassId) {
    if (activatableClassId.size() > std::numeric_limits<uint32_t>::max()) {
        detail::Fail(hr::invalid_parameter, {});
    }
    std::shared_ptr<IActivationFactory> factory;
    const hresult code = getActivationFactory_(
        activatableClassId.data(), static_cast<uint32_t>(activatableClassId.size()), &factory);
    if (code < 0) {
        // The library's own account of the refusal stays the thread's error information.
        auto info = GetErrorInfo();
        hstring message = info && info->code == code ? info->message : hstring();
        SetErrorInfo(std::move(info));
        throw hresult_error(code, std::move(message));
    }
    if (!factory) {
        detail::Fail(hr::pointer, activatableClassId);
    }
    return factory;
}

hresult PackagedLibrary::CanUnloadNow() {
    return canUnloadNow_ ? canUnloadNow_() : hr::s_false;
}

void FreeLibrary(std::shared_ptr<PackagedLibrary> library) {
    auto& loaded = Loaded();
    std::lock_guard lock(loaded.mutex);
    const PackagedLibrary* released = library.get();
    library.reset();
    std::erase_if(loaded.libraries, [&](std::shared_ptr<PackagedLibrary> const& entry) {
        return entry.get() == released && entry.use_count() == 1 && entry->CanUnloadNow() == hr::ok;
    });
}

void FreeUnusedLibraries() {
    auto& loaded = Loaded();
    std::lock_guard lock(loaded.mutex);
    // Only the list holds an unused library, and no one can take it from the list
    // while the lock is held.
    std::erase_if(loaded.libraries, [](std::shared_ptr<PackagedLibrary> const& library) {
        return library.use_count() == 1 && library->CanUnloadNow() == hr::ok;
    });
}

} // namespace platform::activation
