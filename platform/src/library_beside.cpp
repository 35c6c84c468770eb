/*
 * Asks the dynamic linker which file holds one of this library's own functions, then opens a
 * library in the same folder and looks up one function in it.
 */
#include "library_beside.h"

#include "platform/log.h"

#include <dlfcn.h>
#include <filesystem>

namespace platform::detail {

namespace {

std::filesystem::path PlatformFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void const*>(&OpenEntryBesidePlatform), &info) == 0 ||
        !info.dli_fname) {
        // An empty folder leaves `path` a bare file name, which dlopen looks for along the
        // linker's usual search path.
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

} // namespace

void* OpenEntryBesidePlatform(char const* file, char const* entry, std::string& why) {
    const auto path = PlatformFolder() / file;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears its message as it returns it, so a second call would give null.
        const char* error = dlerror();
        why = error ? error : path.string() + " cannot be opened";
        return nullptr;
    }
    void* function = dlsym(library, entry);
    if (!function) {
        why = path.string() + " has no " + entry;
        return nullptr;
    }
    log::Debug("platform: " + path.string() + " loaded");
    return function;
}

} // namespace platform::detail
