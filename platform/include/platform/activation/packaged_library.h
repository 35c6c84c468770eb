#pragma once
// Libraries of activatable classes, loaded from the application package folder and
// nowhere else: never from the current directory or a library search path. A loaded
// library stays loaded while anyone holds it or its DllCanUnloadNow says it is in use;
// FreeUnusedLibraries unloads the others.

#include "platform/activation/activation_factory.h"
#include "platform/activation/library_exports.h"
#include "platform/hresult.h"
#include "platform/hstring.h"

#include <filesystem>
#include <memory>

namespace platform::activation {

class PackagedLibrary {
    struct LoadKey {};

public:
    // The library file `fileName` of the package folder, loaded now or earlier. Fails
    // with ERROR_INVALID_NAME for a name that is not a plain file name (empty, or with
    // "/", "\" or ".."), ERROR_MOD_NOT_FOUND when the folder has no such file,
    // E_ACCESSDENIED when it is a link to a file outside the folder, ERROR_INVALID_DATA
    // when it is not a regular file, ERROR_BAD_EXE_FORMAT when it is not a complete
    // shared object for this machine (checked before the loader maps it), and
    // ERROR_PROC_NOT_FOUND when it exports no DllGetActivationFactory.
    static std::shared_ptr<PackagedLibrary> Load(hstring const& fileName);

    PackagedLibrary(void* handle, std::filesystem::path path,
                    GetActivationFactoryEntry getActivationFactory, CanUnloadNowEntry canUnloadNow,
                    LoadKey);
    PackagedLibrary(PackagedLibrary const&) = delete;
    PackagedLibrary& operator=(PackagedLibrary const&) = delete;
    ~PackagedLibrary();

    std::filesystem::path const& Path() const { return path_; }

    // The library's factory for the class. A refusal fails with the library's code and
    // the message of the error information it recorded, which stays the thread's.
    std::shared_ptr<IActivationFactory> GetActivationFactory(hstring const& activatableClassId);

    // The library's DllCanUnloadNow; S_FALSE for a library without one, which is never
    // unloaded.
    hresult CanUnloadNow();

private:
    void* handle_;
    std::filesystem::path path_;
    GetActivationFactoryEntry getActivationFactory_;
    CanUnloadNowEntry canUnloadNow_;
};

// Lets go of `library`, and unloads it when nobody else holds it and its
// DllCanUnloadNow answers S_OK.
void FreeLibrary(std::shared_ptr<PackagedLibrary> library);

// Unloads each loaded library that nobody holds and whose DllCanUnloadNow answers S_OK.
void FreeUnusedLibraries();

} // namespace platform::activation
