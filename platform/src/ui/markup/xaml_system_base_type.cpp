/*
 * Describes a system type by its name alone. The name, the Primitive kind and two plain flags can
 * be read; everything else throws not_implemented. Callers therefore have to check the kind before
 * they ask for more, as the markup loader does before it looks up a member.
 */
#include "platform/ui/markup/xaml_system_base_type.h"

namespace platform::ui::markup {

namespace {

// Being noreturn lets the functions below that return a value end in this call without a return
// statement.
[[noreturn]] void NotImplemented() {
    throw hresult_error(hr::not_implemented);
}

} // namespace

XamlSystemBaseType::XamlSystemBaseType(hstring fullName) : fullName_(std::move(fullName)) {}

hstring XamlSystemBaseType::FullName() {
    return fullName_;
}

TypeName XamlSystemBaseType::UnderlyingType() {
    // The Primitive kind is the mark by which the markup loader recognises a record that has only
    // a name.
    return {fullName_, TypeKind::Primitive};
}

std::shared_ptr<IXamlType> XamlSystemBaseType::BaseType() {
    NotImplemented();
}

std::shared_ptr<IXamlType> XamlSystemBaseType::BoxedType() {
    NotImplemented();
}

std::shared_ptr<IXamlMember> XamlSystemBaseType::ContentProperty() {
    NotImplemented();
}

std::shared_ptr<IXamlMember> XamlSystemBaseType::GetMember(hstring const&) {
    NotImplemented();
}

bool XamlSystemBaseType::IsConstructible() {
    // Throws instead of answering false, so a missing answer cannot be taken for a no.
    NotImplemented();
}

bool XamlSystemBaseType::IsCollection() {
    NotImplemented();
}

bool XamlSystemBaseType::IsDictionary() {
    NotImplemented();
}

bool XamlSystemBaseType::IsMarkupExtension() {
    NotImplemented();
}

bool XamlSystemBaseType::IsBindable() {
    NotImplemented();
}

bool XamlSystemBaseType::IsLocalType() {
    return false;
}

bool XamlSystemBaseType::IsReturnTypeStub() {
    return false;
}

std::shared_ptr<IInspectable> XamlSystemBaseType::ActivateInstance() {
    NotImplemented();
}

std::shared_ptr<IInspectable> XamlSystemBaseType::CreateFromString(hstring const&) {
    NotImplemented();
}

void XamlSystemBaseType::AddToVector(std::shared_ptr<IInspectable> const&,
                                     std::shared_ptr<IInspectable> const&) {
    NotImplemented();
}

void XamlSystemBaseType::AddToMap(std::shared_ptr<IInspectable> const&,
                                  std::shared_ptr<IInspectable> const&,
                                  std::shared_ptr<IInspectable> const&) {
    NotImplemented();
}

} // namespace platform::ui::markup
