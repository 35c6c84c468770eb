/*
 * Builds both texts from an errno; a number for which strerrorname_np returns null gets the code
 * EUNSPECIFIED.
 */
#include "FileError.h"

#include <cstring>

namespace Quillet {

FileError FileErrorOf(int error, char const* call, std::filesystem::path const& file,
                      std::string why) {
    const char* name = strerrorname_np(error);
    std::string code = name ? name : "EUNSPECIFIED";
    if (why.empty()) {
        why = std::strerror(error);
    }
    return {code, code + ": " + why + ", " + call + " '" + file.string() + "'"};
}

} // namespace Quillet
