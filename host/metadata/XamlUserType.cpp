/*
 * Answers the markup system's questions about one type by reading that type's row in the static
 * type table each time it is asked. The constructor scans the member and enumeration tables from
 * the starting points the row gives and keeps the names and boxed values it finds. Member objects
 * are not held here: lookups build a long name and hand it to the provider. Activation, parsing
 * and adding to a collection or map go through function pointers in the row.
 */
#include "XamlUserType.h"

#include "XamlTypeInfoProvider.h"
#include "XamlTypeTable.h"
#include "platform/property_value.h"

namespace Quillet {

using namespace platform;
using namespace platform::ui::markup;

namespace {

// The index is not checked, so it must be below the size of TypeTable().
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
    : provider_(std::move(provider)), entryIndex_(entryIndex), baseType_(std::move(baseType)),
      boxedType_(std::move(boxedType)) {
    TypeEntry const& entry = EntryAt(entryIndex_);
    if (entry.firstMemberIndex != noEntry) {
        // The closing dot ends the match at a whole type name: the prefix "A.Page." takes
        // "A.Page.Title" but not "A.PageHeader.Title".
        const hstring prefix = hstring(entry.name) + u".";
        const auto members = MemberTable();
        // The row stores a start but no count. The run ends at the first name with another prefix
        // or at the table's end, so a type's members must stay adjacent.
        for (auto i = static_cast<size_t>(entry.firstMemberIndex);
             i < members.size() && members[i].name.starts_with(prefix); ++i) {
            memberNames_.emplace_back(members[i].name.substr(prefix.size()));
        }
    }
    if (entry.firstEnumValueIndex != noEntry) {
        const auto values = EnumValueTable();
        // Here the run ends where the owning type's index changes, so each value's typeIndex must
        // match its type's position in TypeTable().
        for (auto i = static_cast<size_t>(entry.firstEnumValueIndex);
             i < values.size() && values[i].typeIndex == static_cast<int32_t>(entryIndex_); ++i) {
            // A name that occurs twice keeps its first value, since emplace does not overwrite.
            enumValues_.emplace(hstring(values[i].name), box_value(values[i].value));
        }
    }
}

hstring XamlUserType::FullName() {
    return hstring(EntryAt(entryIndex_).name);
}

TypeName XamlUserType::UnderlyingType() {
    return {FullName(), EntryAt(entryIndex_).kind};
}

std::shared_ptr<IXamlType> XamlUserType::BaseType() {
    return baseType_;
}

std::shared_ptr<IXamlType> XamlUserType::BoxedType() {
    return boxedType_;
}

std::shared_ptr<IXamlMember> XamlUserType::ContentProperty() {
    auto const& name = EntryAt(entryIndex_).contentPropertyName;
    // A row without a content property gives null and the provider is not asked.
    return name.empty() ? nullptr
                        : provider_->GetMemberByLongName(FullName() + u"." + hstring(name));
}

std::shared_ptr<IXamlMember> XamlUserType::GetMember(hstring const& name) {
    // The name is not compared with memberNames_; what an unknown name gives is up to the
    // provider.
    return provider_->GetMemberByLongName(FullName() + u"." + name);
}

bool XamlUserType::IsConstructible() {
    return EntryAt(entryIndex_).activator != nullptr;
}

bool XamlUserType::IsCollection() {
    return EntryAt(entryIndex_).collectionAdd != nullptr;
}

bool XamlUserType::IsDictionary() {
    return EntryAt(entryIndex_).dictionaryAdd != nullptr;
}

bool XamlUserType::IsMarkupExtension() {
    return (EntryAt(entryIndex_).flags & MarkupExtension) != 0;
}

bool XamlUserType::IsBindable() {
    return (EntryAt(entryIndex_).flags & Bindable) != 0;
}

bool XamlUserType::IsLocalType() {
    return (EntryAt(entryIndex_).flags & LocalType) != 0;
}

bool XamlUserType::IsReturnTypeStub() {
    return (EntryAt(entryIndex_).flags & ReturnTypeStub) != 0;
}

std::shared_ptr<IInspectable> XamlUserType::ActivateInstance() {
    // A null pointer in the row means the operation does not exist and ends in the throw below.
    // IsConstructible tests the same pointer, so a caller can ask first.
    if (auto activator = EntryAt(entryIndex_).activator) {
        return activator();
    }
    NotImplemented();
}

std::shared_ptr<IInspectable> XamlUserType::CreateFromString(hstring const& text) {
    if (auto fromString = EntryAt(entryIndex_).fromString) {
        return fromString(text);
    }
    NotImplemented();
}

void XamlUserType::AddToVector(std::shared_ptr<IInspectable> const& instance,
                               std::shared_ptr<IInspectable> const& value) {
    // IsCollection reports whether this pointer is set, as IsDictionary does for AddToMap.
    if (auto collectionAdd = EntryAt(entryIndex_).collectionAdd) {
        return collectionAdd(instance, value);
    }
    NotImplemented();
}

void XamlUserType::AddToMap(std::shared_ptr<IInspectable> const& instance,
                            std::shared_ptr<IInspectable> const& key,
                            std::shared_ptr<IInspectable> const& value) {
    if (auto dictionaryAdd = EntryAt(entryIndex_).dictionaryAdd) {
        return dictionaryAdd(instance, key, value);
    }
    NotImplemented();
}

} // namespace Quillet
