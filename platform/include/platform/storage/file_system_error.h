#pragma once
// The one translation from the file system's errno values to the result codes and
// standard texts the system reports for files.

#include "platform/hresult.h"

#include <string>

namespace platform::storage {

// The failure for `error` (an errno value) met at `path`. A missing file whose folder
// is missing as well is "path not found" (0x80070003), as the system tells the two
// apart; a folder where a file was expected is "the parameter is incorrect"
// (0x80070057). An errno without a counterpart gives E_FAIL with the C library's text.
hresult_error FileSystemError(int error, std::string const& path);

} // namespace platform::storage
