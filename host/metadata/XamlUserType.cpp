#include "XamlUserType.h"

#include "XamlTypeInfoProvider.h"
#include "XamlTypeTable.h"
#include "platform/property_value.h"

namespace Quillet {

using namespace platform;
using namespace platform::ui::markup;

namespace {

TypeEntry const& EntryAt(uint32_t index) {
    return TypeTable()[index];
}

[[noreturn]] void NotImplemented() {
    throw hresult_error(hr::not_implemented);
}

} // namespace

XamlUserType::XamlUserType(std::shared_ptr<XamlTypeInfoProvider> provider, uint32_t entryIndex,
                           std::shared_ptr<IXamlType> baseType,
                           std::shared_ptr<IXamlType> boxedType)
    : provider(std::move(provider)), entryIndex(entryIndex), baseType(std::move(baseType)),
      boxedType(std::move(boxedType)) {
    TypeEntry const& entry = EntryAt(entryIndex);
    if (entry.firstMemberIndex != noEntry) {
        const hstring prefix = hstring(entry.name) + u".";
        const auto members = MemberTable();
        for (auto i = static_cast<size_t>(entry.firstMemberIndex);
             i < members.size() && members[i].name.starts_with(prefix); ++i) {
            memberNames.emplace_back(members[i].name.substr(prefix.size()));
        }
    }
    if (entry.firstEnumValueIndex != noEntry) {
        const auto values = EnumValueTable();
        for (auto i = static_cast<size_t>(entry.firstEnumValueIndex);
             i < values.size() && values[i].typeIndex == static_cast<int32_t>(entryIndex); ++i) {
            enumValues.emplace(hstring(values[i].name), box_value(values[i].value));
        }
    }
}

hstring XamlUserType::FullName() {
    return hstring(EntryAt(entryIndex).name);
}

TypeName XamlUserType::UnderlyingType() {
    return {FullName(), EntryAt(entryIndex).kind};
}

std::shared_ptr<IXamlType> XamlUserType::BaseType() {
    return baseType;
}

std::shared_ptr<IXamlType> XamlUserType::BoxedType() {
    return boxedType;
}

std::shared_ptr<IXamlMember> XamlUserType::ContentProperty() {
    auto const& name = EntryAt(entryIndex).contentPropertyName;
    return name.empty() ? nullptr
                        : provider->GetMemberByLongName(FullName() + u"." + hstring(name));
}

std::shared_ptr<IXamlMember> XamlUserType::GetMember(hstring const& name) {
    return provider->GetMemberByLongName(FullName() + u"." + name);
}

bool XamlUserType::IsConstructible() {
    return EntryAt(entryIndex).activator != nullptr;
}

bool XamlUserType::IsCollection() {
    return EntryAt(entryIndex).collectionAdd != nullptr;
}

bool XamlUserType::IsDictionary() {
    return EntryAt(entryIndex).dictionaryAdd != nullptr;
}

bool XamlUserType::IsMarkupExtension() {
    return (EntryAt(entryIndex).flags & MarkupExtension) != 0;
}

bool XamlUserType::IsBindable() {
    return (EntryAt(entryIndex).flags & Bindable) != 0;
}

bool XamlUserType::IsLocalType() {
    return (EntryAt(entryIndex).flags & LocalType) != 0;
}

bool XamlUserType::IsReturnTypeStub() {
    return (EntryAt(entryIndex).flags & ReturnTypeStub) != 0;
}

std::shared_ptr<IInspectable> XamlUserType::ActivateInstance() {
    if (auto activator = EntryAt(entryIndex).activator) {
        return activator();
    }
    NotImplemented();
}

std::shared_ptr<IInspectable> XamlUserType::CreateFromString(hstring const& text) {
    if (auto fromString = EntryAt(entryIndex).fromString) {
        return fromString(text);
    }
    NotImplemented();
}

void XamlUserType::AddToVector(std::shared_ptr<IInspectable> const& instance,
                               std::shared_ptr<IInspectable> const& value) {
    if (auto collectionAdd = EntryAt(entryIndex).collectionAdd) {
        return collectionAdd(instance, value);
    }
    NotImplemented();
}

void XamlUserType::AddToMap(std::shared_ptr<IInspectable> const& instance,
                            std::shared_ptr<IInspectable> const& key,
                            std::shared_ptr<IInspectable> const& value) {
    if (auto dictionaryAdd = EntryAt(entryIndex).dictionaryAdd) {
        return dictionaryAdd(instance, key, value);
    }
    NotImplemented();
}

} // namespace Quillet
