/*
 * Turns result codes into readable text, and turns caught exceptions back into result codes. An
 * error built from a code alone takes its message from a fixed table, or from a hexadecimal
 * fallback when the table has no entry. The wide message is then converted to UTF-8 for what_, so
 * both forms say the same thing. In the other direction, to_hresult reduces a stored exception to
 * a single code, and the message text does not survive that step.
 */
#include "platform/hresult.h"

#include <cstdio>
#include <new>

namespace platform {

namespace {

// Returns a string literal, which lives as long as the program, so callers need not copy or free
// it. A null result means that the code has no entry, and standard_message depends on that to
// choose its fallback.
const char* known_message(hresult code) {
    switch (code) {
    case hr::ok:
        return "The operation completed successfully.";
    case hr::not_implemented:
        return "Not implemented";
    case hr::no_interface:
        return "No such interface supported";
    case hr::pointer:
        return "Invalid pointer";
    case hr::abort:
        return "Operation aborted";
    case hr::fail:
        return "Unspecified error";
    case hr::unexpected:
        return "Catastrophic failure";
    case hr::bounds:
        return "The operation attempted to access data outside the valid range";
    case hr::illegal_method_call:
        return "A method was called at an unexpected time.";
    case hr::illegal_state_change:
        return "An illegal state change was requested.";
    case hr::class_not_available:
        return "ClassFactory cannot supply requested class";
    case hr::class_not_registered:
        return "Class not registered";
    case hr::not_initialized:
        return "CoInitialize has not been called.";
    case hr::file_not_found:
        return "The system cannot find the file specified.";
    case hr::path_not_found:
        return "The system cannot find the path specified.";
    case hr::too_many_open_files:
        return "The system cannot open the file.";
    case hr::access_denied:
        return "Access is denied.";
    case hr::invalid_handle:
        return "The handle is invalid.";
    case hr::out_of_memory:
        return "Not enough memory resources are available to complete this operation.";
    case hr::invalid_data:
        return "The data is invalid.";
    case hr::sharing_violation:
        return "The process cannot access the file because it is being used by another process.";
    case hr::invalid_parameter:
        return "The parameter is incorrect.";
    case hr::invalid_name:
        return "The filename, directory name, or volume label syntax is incorrect.";
    case hr::mod_not_found:
        return "The specified module could not be found.";
    case hr::proc_not_found:
        return "The specified procedure could not be found.";
    case hr::bad_pathname:
        return "The specified path is invalid.";
    case hr::bad_exe_format:
        return "The file is not a valid application.";
    case hr::filename_too_long:
        return "The filename or extension is too long.";
    case hr::directory_name_invalid:
        return "The directory name is invalid.";
    case hr::io_device:
        return "The request could not be performed because of an I/O device error.";
    case hr::cant_resolve_filename:
        return "The name of the file cannot be resolved by the system.";
    case hr::wrong_password:
        return "Unable to update the password. The value provided as the current password is "
               "incorrect.";
    case hr::not_found:
        return "Element not found.";
    case hr::unknown_image_format:
        return "The image format is unknown.";
    case hr::bad_image:
        return "The image is unrecognized.";
    case hr::xaml_parse_failed:
        return "XAML parsing failed.";
    default:
        return nullptr;
    }
}

} // namespace

hstring standard_message(hresult code) {
    if (const char* text = known_message(code)) {
        return to_hstring(text);
    }
    // The longest result is 24 characters, "Unknown error " plus "0x" plus eight digits, so 40
    // bytes leave room for the terminator. The cast to unsigned matches what %X expects, and a
    // negative code prints as its bit pattern: -1 gives 0xFFFFFFFF.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X", static_cast<uint32_t>(code));
    return to_hstring(buffer);
}

hresult_error::hresult_error(hresult code) : hresult_error(code, standard_message(code)) {}

// An empty message is replaced by the standard text. Members are initialised in the order the
// class declares them, so message_ has to be declared before what_, which is converted from it.
hresult_error::hresult_error(hresult code, hstring message)
    : code_(code), message_(message.empty() ? standard_message(code) : std::move(message)),
      what_(to_string(message_)) {}

// A null pointer means that nothing was thrown and maps to ok. Rethrowing is the only way to learn
// the stored exception's type, and the final catch-all keeps anything from escaping this noexcept
// function.
hresult to_hresult(std::exception_ptr const& error) noexcept {
    if (!error) {
        return hr::ok;
    }
    try {
        std::rethrow_exception(error);
    } catch (hresult_error const& e) {
        return e.code();
    } catch (std::bad_alloc const&) {
        return hr::out_of_memory;
    } catch (...) {
        return hr::fail;
    }
}

} // namespace platform
