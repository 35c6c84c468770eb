/*
 * Gives failures one 32-bit signed code and carries that code through C++ as an exception. Code
 * that fails throws an hresult_error holding one of the constants, with or without a message of
 * its own. Where exceptions must not pass, to_hresult turns whatever was caught back into a plain
 * code without throwing.
 */
#pragma once
// Result codes and the failure that carries one.

#include "platform/hstring.h"

#include <cstdint>
#include <exception>
#include <string>

namespace platform {

using hresult = int32_t;

// Failure codes have the top bit set, so they don't fit a signed literal; the explicit cast keeps
// the bits and makes them negative: 0x80004005 becomes -2147467259. A code therefore means failure
// exactly when it is below 0.
constexpr hresult make_hresult(uint32_t bits) {
    return static_cast<hresult>(bits);
}

namespace hr {
constexpr hresult ok = 0;
// Positive, so it passes a `code >= 0` test but not a comparison with ok.
constexpr hresult s_false = 1; // S_FALSE: succeeded, and the answer is no
constexpr hresult not_implemented = make_hresult(0x80004001); // E_NOTIMPL
constexpr hresult no_interface = make_hresult(0x80004002);    // E_NOINTERFACE
constexpr hresult pointer = make_hresult(0x80004003);         // E_POINTER
constexpr hresult abort = make_hresult(0x80004004);           // E_ABORT
constexpr hresult fail = make_hresult(0x80004005);            // E_FAIL
constexpr hresult unexpected = make_hresult(0x8000FFFF);      // E_UNEXPECTED
constexpr hresult bounds = make_hresult(0x8000000B);          // E_BOUNDS
constexpr hresult illegal_method_call = make_hresult(0x8000000E);
constexpr hresult illegal_state_change = make_hresult(0x8000000D);
constexpr hresult class_not_available = make_hresult(0x80040111); // CLASS_E_CLASSNOTAVAILABLE
constexpr hresult class_not_registered = make_hresult(0x80040154);
constexpr hresult not_initialized = make_hresult(0x800401F0); // CO_E_NOTINITIALIZED
// Codes of the form 0x8007xxxx carry a Win32 error number in their low 16 bits: 0x80070002 is
// error 2, 0x80070057 is error 87.
constexpr hresult file_not_found = make_hresult(0x80070002);
constexpr hresult path_not_found = make_hresult(0x80070003);
constexpr hresult too_many_open_files = make_hresult(0x80070004);
constexpr hresult access_denied = make_hresult(0x80070005);
constexpr hresult invalid_handle = make_hresult(0x80070006);
constexpr hresult out_of_memory = make_hresult(0x8007000E);
constexpr hresult invalid_data = make_hresult(0x8007000D);
constexpr hresult sharing_violation = make_hresult(0x80070020);
constexpr hresult invalid_parameter = make_hresult(0x80070057); // E_INVALIDARG
constexpr hresult invalid_name = make_hresult(0x8007007B);
constexpr hresult mod_not_found = make_hresult(0x8007007E);
constexpr hresult proc_not_found = make_hresult(0x8007007F);
constexpr hresult bad_pathname = make_hresult(0x800700A1);
constexpr hresult bad_exe_format = make_hresult(0x800700C1); // ERROR_BAD_EXE_FORMAT
constexpr hresult filename_too_long = make_hresult(0x800700CE);
constexpr hresult directory_name_invalid = make_hresult(0x8007010B);
constexpr hresult io_device = make_hresult(0x8007045D);
constexpr hresult wrong_password = make_hresult(0x8007052B);
constexpr hresult cant_resolve_filename = make_hresult(0x80070781);
constexpr hresult not_found = make_hresult(0x80070490);
constexpr hresult unknown_image_format = make_hresult(0x88982F07);
constexpr hresult bad_image = make_hresult(0x88982F60);
constexpr hresult xaml_parse_failed = make_hresult(0x802B000A);
} // namespace hr

// The system's standard text for a code ("Unspecified error" for E_FAIL, ...).
hstring standard_message(hresult code);

class hresult_error : public std::exception {
public:
    // Explicit because hresult is a plain int32_t: any integer would otherwise convert silently to
    // an error.
    explicit hresult_error(hresult code);
    hresult_error(hresult code, hstring message);

    hresult code() const noexcept { return code_; }
    const hstring& message() const noexcept { return message_; }
    // The pointer leads into what_, a member because a temporary string would be gone on return.
    // It is valid only while this exception object lives.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    hresult code_;
    hstring message_;
    std::string what_;
};

// The code of whatever is in flight: an hresult_error's own, E_OUTOFMEMORY for
// bad_alloc, E_FAIL for anything else.
hresult to_hresult(std::exception_ptr const& error) noexcept;

} // namespace platform
