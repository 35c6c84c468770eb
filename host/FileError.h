#pragma once
// A failure of a call on a file, worded as the script's file packages word theirs: the
// POSIX code's name ("ENOENT"), and "ENOENT: No such file or directory, print '/a/b.pdf'".

#include <filesystem>
#include <string>

namespace Quillet {

struct FileError {
    std::string code;
    std::string message;
};

// `why`, when given, says it in place of the system's words for `error`.
FileError FileErrorOf(int error, char const* call, std::filesystem::path const& file,
                      std::string why = {});

} // namespace Quillet
