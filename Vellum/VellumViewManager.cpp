/*
 * Describes the control to React Native and passes the script's calls on to it. The tables of
 * properties, events and commands state what the script may use, while the work behind them is
 * done by the control, reached through IVellumControl. The React context has to be set before a
 * view is created, as CreateView hands over the one stored at that moment.
 */
#include "VellumViewManager.h"

#include "CountedCollections.h"
#include "CountedDelegate.h"
#include "LiveAllocator.h"
#include "VellumControl.h"

namespace Vellum {

using namespace platform;
using react::ViewManagerPropertyType;

// The script asks for the component by this name, so a change here needs the same change there.
hstring VellumViewManager::Name() {
    return u"Vellum";
}

std::shared_ptr<IInspectable> VellumViewManager::CreateView() {
    return VellumControl::Create(reactContext_);
}

react::ReactContext VellumViewManager::ReactContext() {
    return reactContext_;
}

void VellumViewManager::SetReactContext(react::ReactContext context) {
    reactContext_ = std::move(context);
}

// A property needs an entry here with the type the script sends, and code in the control that
// reads it; this map alone has no effect on a view.
std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> VellumViewManager::NativeProps() {
    // The colour is declared as "background"; the control reads "backgroundColor".
    return MakeShared<CountedMapView<hstring, ViewManagerPropertyType>>(
        std::initializer_list<std::pair<hstring, ViewManagerPropertyType>>{
            {u"path", ViewManagerPropertyType::String},
            {u"page", ViewManagerPropertyType::Number},
            {u"scale", ViewManagerPropertyType::Number},
            {u"minScale", ViewManagerPropertyType::Number},
            {u"maxScale", ViewManagerPropertyType::Number},
            {u"horizontal", ViewManagerPropertyType::Boolean},
            {u"fitWidth", ViewManagerPropertyType::Boolean},
            {u"fitPolicy", ViewManagerPropertyType::Number},
            {u"spacing", ViewManagerPropertyType::Number},
            {u"password", ViewManagerPropertyType::String},
            {u"background", ViewManagerPropertyType::Color},
            {u"enablePaging", ViewManagerPropertyType::Boolean},
            {u"enableRTL", ViewManagerPropertyType::Boolean},
            {u"singlePage", ViewManagerPropertyType::Boolean},
            {u"textSelection", ViewManagerPropertyType::Boolean},
            {u"rotation", ViewManagerPropertyType::Number},
            {u"invertColors", ViewManagerPropertyType::Boolean},
            {u"refitOnResize", ViewManagerPropertyType::Boolean},
        });
}

void VellumViewManager::UpdateProperties(std::shared_ptr<IInspectable> const& view,
                                         react::IJSValueReader& propertyMapReader) {
    // A view that is not this control gives null, and the update is skipped without an error.
    if (auto control = try_as<IVellumControl>(view)) {
        control->UpdateProperties(propertyMapReader);
    }
}

react::ConstantProviderDelegate VellumViewManager::ExportedCustomBubblingEventTypeConstants() {
    // "top" + "Change" is the native event; "on" + "Change" the script's handler.
    return CountedDelegate([](react::IJSValueWriter& writer) {
        // Writes topChange with an object holding registrationName set to onChange. No object is
        // opened around it, so the writer must already be inside one.
        writer.WritePropertyName(u"topChange");
        writer.WriteObjectBegin();
        writer.WritePropertyName(u"registrationName");
        writer.WriteString(u"onChange");
        writer.WriteObjectEnd();
    });
}

react::ConstantProviderDelegate VellumViewManager::ExportedCustomDirectEventTypeConstants() {
    // No direct events are declared; the one declared event is the bubbling topChange above.
    return nullptr;
}

std::shared_ptr<IVectorView<hstring>> VellumViewManager::Commands() {
    // The names are matched as text, so they must agree with those the control handles in
    // DispatchCommand.
    return MakeShared<CountedVectorView<hstring>>(
        std::vector<hstring>{u"setPage", u"getOutline", u"find", u"findNext", u"findPrevious",
                             u"findClear", u"copySelection", u"getTitle"});
}

void VellumViewManager::DispatchCommand(std::shared_ptr<IInspectable> const& view,
                                        hstring const& commandId,
                                        react::IJSValueReader& commandArgsReader) {
    // The command's name is not compared with the list above; name and arguments go to the control
    // unread.
    if (auto control = try_as<IVellumControl>(view)) {
        control->DispatchCommand(commandId, commandArgsReader);
    }
}

} // namespace Vellum
