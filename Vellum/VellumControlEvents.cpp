/*
 * Reports the control's state and the reader's actions to the script. The typed senders turn their
 * values into text with the message builders, and SendEvent alone talks to React, raising a
 * topChange event whose payload is an object with one property, message. The kinds of event
 * therefore differ only in that text.
 */
#include "EventMessages.h"
#include "VellumControl.h"
#include "platform/react/js_value_writer.h"

namespace Vellum {

using namespace platform;

void VellumControl::SendEvent(std::string const& message) {
    // Without a React context there is no one to tell.
    if (!reactContext) {
        return;
    }
    const hstring text = to_hstring(message);
    reactContext.DispatchEvent(get_strong<IInspectable>(), u"topChange",
                               [&text](react::IJSValueWriter& writer) {
                                   writer.WriteObjectBegin();
                                   writer.WritePropertyName(u"message");
                                   writer.WriteString(text);
                                   writer.WriteObjectEnd();
                               });
}

void VellumControl::SendErrorEvent(std::string_view text) {
    SendEvent(ErrorMessage(text));
}

void VellumControl::SendLoadCompleteEvent(int32_t pageCount, int32_t width, int32_t height) {
    SendEvent(LoadCompleteMessage(pageCount, width, height));
}

void VellumControl::SendPageChangedEvent(int32_t pageNumber, int32_t pageCount) {
    SendEvent(PageChangedMessage(pageNumber, pageCount));
}

void VellumControl::SendScaleEvent(double value) {
    SendEvent(ScaleMessage(value));
}

void VellumControl::SendPageSingleTapEvent(int32_t pageIndex, int32_t x, int32_t y) {
    // The script counts pages from 1, so index 4 goes out as 5. Adding as unsigned makes the
    // largest index wrap instead of overflowing a signed integer.
    SendEvent(
        PageSingleTapMessage(static_cast<int32_t>(static_cast<uint32_t>(pageIndex) + 1u), x, y));
}

} // namespace Vellum
