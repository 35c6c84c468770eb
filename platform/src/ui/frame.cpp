/*
 * Moves a frame to a new page: the application's metadata provider turns the type name into a
 * type, the type makes a fresh instance, and that instance becomes the frame's content. The frame
 * then records the type, the parameter and a count of navigations.
 */
#include "platform/ui/frame.h"

#include "platform/log.h"
#include "platform/property_value.h"
#include "platform/ui/application.h"
#include "platform/ui/markup/xaml_metadata_provider.h"
#include "platform/ui/page.h"

namespace platform::ui {

namespace {

// Used for the log line only; just a boxed string is shown with its value.
std::string DescribeParameter(std::shared_ptr<IInspectable> const& parameter) {
    if (!parameter) {
        return "no parameter";
    }
    if (auto text = try_as<PropertyValue<hstring>>(parameter)) {
        return "parameter \"" + to_string(text->Value()) + "\"";
    }
    return "a parameter";
}

} // namespace

bool Frame::Navigate(markup::TypeName const& sourcePageType,
                     std::shared_ptr<IInspectable> const& parameter) {
    auto provider = try_as<markup::IXamlMetadataProvider>(Application::Current());
    // A missing application, or one that provides no metadata, ends in the same error as an
    // unknown type.
    auto type = provider ? provider->GetXamlType(sourcePageType) : nullptr;
    if (!type) {
        throw hresult_error(hr::class_not_registered,
                            u"The frame cannot navigate to " + sourcePageType.Name +
                                u": no metadata provider knows the type.");
    }
    auto page = as<FrameworkElement>(type->ActivateInstance());
    // The frame owns the page as its content, so the link back is weak to avoid a cycle. It is set
    // before the page becomes content; an element that is no Page simply gets none.
    if (auto asPage = try_as<Page>(page)) {
        asPage->frame_ = get_weak<Frame>();
    }
    Content(page);
    // Recorded only after the page exists, so a failed lookup or activation leaves the previous
    // state.
    currentSourcePageType_ = sourcePageType;
    parameter_ = parameter;
    ++navigationCount_;
    InvalidateLayout();
    log::Info("frame: navigated to " + to_string(sourcePageType.Name) + " with " +
              DescribeParameter(parameter));
    return true;
}

} // namespace platform::ui
