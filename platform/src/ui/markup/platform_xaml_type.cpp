/*
 * Describes platform types to the markup loader and turns static tables into searchable records. A
 * record holds a name, a base and an optional activator; it reports no members and refuses text
 * conversion and collection calls. BuildPlatformTypes creates the records in table order and uses
 * FindPlatformType to link each one to its base.
 */
#include "platform_xaml_type.h"

namespace platform::ui::markup::detail {

PlatformXamlType::PlatformXamlType(hstring fullName, std::shared_ptr<IXamlType> baseType,
                                   Activator activator)
    : fullName_(std::move(fullName)), baseType_(std::move(baseType)), activator_(activator) {}

hstring PlatformXamlType::FullName() {
    return fullName_;
}

TypeName PlatformXamlType::UnderlyingType() {
    // The loader treats a Primitive record as a bare name, so the Metadata kind is what lets it
    // use this record directly.
    return {fullName_, TypeKind::Metadata};
}

std::shared_ptr<IXamlType> PlatformXamlType::BaseType() {
    return baseType_;
}

std::shared_ptr<IXamlType> PlatformXamlType::BoxedType() {
    return nullptr;
}

// Markup sets the platform's element properties itself, so none is described here.
std::shared_ptr<IXamlMember> PlatformXamlType::ContentProperty() {
    return nullptr;
}

// Null sends the loader on to the attributes it sets by itself, such as Width and Margin.
std::shared_ptr<IXamlMember> PlatformXamlType::GetMember(hstring const&) {
    return nullptr;
}

bool PlatformXamlType::IsConstructible() {
    // Callers ask this first, since ActivateInstance throws without an activator.
    return activator_ != nullptr;
}

bool PlatformXamlType::IsCollection() {
    return false;
}

bool PlatformXamlType::IsDictionary() {
    return false;
}

bool PlatformXamlType::IsMarkupExtension() {
    return false;
}

bool PlatformXamlType::IsBindable() {
    return false;
}

bool PlatformXamlType::IsLocalType() {
    return false;
}

bool PlatformXamlType::IsReturnTypeStub() {
    return false;
}

std::shared_ptr<IInspectable> PlatformXamlType::ActivateInstance() {
    if (!activator_) {
        throw hresult_error(hr::not_implemented);
    }
    return activator_();
}

std::shared_ptr<IInspectable> PlatformXamlType::CreateFromString(hstring const&) {
    throw hresult_error(hr::not_implemented);
}

void PlatformXamlType::AddToVector(std::shared_ptr<IInspectable> const&,
                                   std::shared_ptr<IInspectable> const&) {
    throw hresult_error(hr::not_implemented);
}

void PlatformXamlType::AddToMap(std::shared_ptr<IInspectable> const&,
                                std::shared_ptr<IInspectable> const&,
                                std::shared_ptr<IInspectable> const&) {
    throw hresult_error(hr::not_implemented);
}

std::vector<std::shared_ptr<IXamlType>>
BuildPlatformTypes(std::span<PlatformTypeEntry const> table) {
    std::vector<std::shared_ptr<IXamlType>> built;
    for (auto const& type : table) {
        // The base is searched among the records built so far. A base listed later in the table
        // would silently come out as null, just as an empty base name does.
        built.push_back(std::make_shared<PlatformXamlType>(
            hstring(type.name), FindPlatformType(built, type.baseName), type.activator));
    }
    return built;
}

std::shared_ptr<IXamlType> FindPlatformType(std::vector<std::shared_ptr<IXamlType>> const& types,
                                            std::u16string_view fullName) {
    // Entries without a base arrive here with an empty name.
    if (fullName.empty()) {
        return nullptr;
    }
    // A linear search in table order, so the first of two equal names wins.
    for (auto const& type : types) {
        if (type->FullName() == fullName) {
            return type;
        }
    }
    return nullptr;
}

} // namespace platform::ui::markup::detail
