// The window library's one export: the table the platform loads it for.

#include "sdl_display.h"

namespace {

const platform::ui::detail::DisplayLibrary library{
    &platform::ui::detail::SdlDisplay::Open,
};

} // namespace

extern "C" [[gnu::visibility("default")]] platform::ui::detail::DisplayLibrary const*
QuilletDisplayLibrary() {
    return &library;
}
