#include "XamlMember.h"

namespace Quillet {

using namespace platform;
using namespace platform::ui::markup;

XamlMember::XamlMember(MemberEntry const& entry, std::shared_ptr<IXamlType> type,
                       std::shared_ptr<IXamlType> targetType)
    : entry_(entry), type_(std::move(type)), targetType_(std::move(targetType)) {}

hstring XamlMember::Name() {
    const auto dot = entry_.name.rfind(u'.');
    return hstring(entry_.name.substr(dot + 1));
}

std::shared_ptr<IXamlType> XamlMember::Type() {
    return type_;
}

std::shared_ptr<IXamlType> XamlMember::TargetType() {
    return targetType_;
}

bool XamlMember::IsReadOnly() {
    return entry_.isReadOnly;
}

bool XamlMember::IsDependencyProperty() {
    return entry_.isDependencyProperty;
}

bool XamlMember::IsAttachable() {
    return false;
}

bool XamlMember::IsEvent() {
    return false;
}

std::shared_ptr<IInspectable> XamlMember::GetValue(std::shared_ptr<IInspectable> const& instance) {
    return entry_.getter(instance);
}

void XamlMember::SetValue(std::shared_ptr<IInspectable> const& instance,
                          std::shared_ptr<IInspectable> const& value) {
    if (!entry_.setter) {
        throw hresult_error(hr::not_implemented, Name() + u" is read-only.");
    }
    entry_.setter(instance, value);
}

} // namespace Quillet
