/*
 * Answers markup's questions about one library type from two stored values, its full name and its
 * base type. The remaining answers are fixed: null for the boxed type, content property and
 * members, constant flags, and a not_implemented error from the operations that would create or
 * fill an instance.
 */
#include "XamlUserType.h"

namespace Vellum {

using namespace platform;
using namespace platform::ui::markup;

// The base type may be null, for a table entry without one. It is held strongly, so it lives at
// least as long as this type.
XamlUserType::XamlUserType(hstring fullName, std::shared_ptr<IXamlType> baseType)
    : fullName_(std::move(fullName)), baseType_(std::move(baseType)) {}

hstring XamlUserType::FullName() {
    return fullName_;
}

TypeName XamlUserType::UnderlyingType() {
    return {fullName_, TypeKind::Custom};
}

std::shared_ptr<IXamlType> XamlUserType::BaseType() {
    return baseType_;
}

std::shared_ptr<IXamlType> XamlUserType::BoxedType() {
    return nullptr;
}

std::shared_ptr<IXamlMember> XamlUserType::ContentProperty() {
    return nullptr;
}

// Null whatever the name, so a lookup of a member does not throw.
std::shared_ptr<IXamlMember> XamlUserType::GetMember(hstring const&) {
    return nullptr;
}

// Agrees with ActivateInstance, which throws; the two have to change together.
bool XamlUserType::IsConstructible() {
    return false;
}

bool XamlUserType::IsCollection() {
    return false;
}

bool XamlUserType::IsDictionary() {
    return false;
}

bool XamlUserType::IsMarkupExtension() {
    return false;
}

bool XamlUserType::IsBindable() {
    return false;
}

bool XamlUserType::IsLocalType() {
    return true;
}

bool XamlUserType::IsReturnTypeStub() {
    return false;
}

// The control is made through its factory's CreateInstance or by the view manager.
std::shared_ptr<IInspectable> XamlUserType::ActivateInstance() {
    throw hresult_error(hr::not_implemented);
}

std::shared_ptr<IInspectable> XamlUserType::CreateFromString(hstring const&) {
    throw hresult_error(hr::not_implemented);
}

void XamlUserType::AddToVector(std::shared_ptr<IInspectable> const&,
                               std::shared_ptr<IInspectable> const&) {
    // Matches IsCollection returning false, just as AddToMap matches IsDictionary.
    throw hresult_error(hr::not_implemented);
}

void XamlUserType::AddToMap(std::shared_ptr<IInspectable> const&,
                            std::shared_ptr<IInspectable> const&,
                            std::shared_ptr<IInspectable> const&) {
    throw hresult_error(hr::not_implemented);
}

} // namespace Vellum
