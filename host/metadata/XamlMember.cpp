#include "XamlMember.h"

namespace Quillet {

using namespace platform;
using namespace platform::ui::markup;

XamlMember::XamlMember(MemberEntry const& entry, std::shared_ptr<IXamlType> type,
                       std::shared_ptr<IXamlType> targetType)
    : entry(entry), type(std::move(type)), targetType(std::move(targetType)) {}

hstring XamlMember::Name() {
    const auto dot = entry.name.rfind(u'.');
    return hstring(entry.name.substr(dot + 1));
}

std::shared_ptr<IXamlType> XamlMember::Type() {
    return type;
}

std::shared_ptr<IXamlType> XamlMember::TargetType() {
    return targetType;
}

bool XamlMember::IsReadOnly() {
    return entry.isReadOnly;
}

bool XamlMember::IsDependencyProperty() {
    return entry.isDependencyProperty;
}

bool XamlMember::IsAttachable() {
    return false;
}

bool XamlMember::IsEvent() {
    return false;
}

std::shared_ptr<IInspectable> XamlMember::GetValue(std::shared_ptr<IInspectable> const& instance) {
    return entry.getter(instance);
}

void XamlMember::SetValue(std::shared_ptr<IInspectable> const& instance,
                          std::shared_ptr<IInspectable> const& value) {
    if (!entry.setter) {
        throw hresult_error(hr::not_implemented, Name() + u" is read-only.");
    }
    entry.setter(instance, value);
}

} // namespace Quillet
