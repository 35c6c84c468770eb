#include "XamlTypeInfoProvider.h"

#include "ActivateByClassName.h"
#include "XamlMember.h"
#include "XamlSystemBaseType.h"
#include "XamlTypeTable.h"
#include "XamlUserType.h"
#include "platform/ui/markup/type_table.h"

namespace Quillet {

using namespace platform;
using namespace platform::ui::markup;

namespace {

constexpr std::u16string_view otherProviderClasses[] = {
    u"Microsoft.ReactNative.XamlMetaDataProvider",
    u"Microsoft.UI.Xaml.XamlTypeInfo.XamlControlsXamlMetaDataProvider",
    u"Vellum.XamlMetaDataProvider",
};

// A local answer worth keeping without asking the other providers.
bool IsUseful(std::shared_ptr<IXamlType> const& type) {
    return type && !(type->IsReturnTypeStub() && !type->IsLocalType());
}

} // namespace

std::shared_ptr<IXamlType> XamlTypeInfoProvider::GetXamlTypeByName(hstring const& fullName) {
    if (fullName.empty()) {
        return nullptr;
    }
    if (auto cached = xamlTypeCache_.find(fullName); cached != xamlTypeCache_.end()) {
        if (auto type = cached->second.lock()) {
            return type;
        }
    }
    auto type = CreateXamlType(fullName);
    if (!IsUseful(type)) {
        type = AskOtherProviders(fullName, std::move(type));
    }
    if (type) {
        xamlTypeCache_[type->FullName()] = type;
    }
    return type;
}

std::shared_ptr<IXamlType> XamlTypeInfoProvider::GetXamlTypeByType(TypeName const& type) {
    auto found = GetXamlTypeByName(type.Name);
    if (!IsUseful(found)) {
        found = AskOtherProviders(type, std::move(found));
    }
    return found;
}

template <class Key>
std::shared_ptr<IXamlType>
XamlTypeInfoProvider::AskOtherProviders(Key const& key, std::shared_ptr<IXamlType> local) {
    std::shared_ptr<IXamlType> answer;
    for (auto const& provider : OtherProviders()) {
        if (auto type = provider->GetXamlType(key)) {
            answer = type;
            if (type->IsConstructible()) {
                break;
            }
        }
    }
    if (answer && (answer->IsConstructible() || !local)) {
        return answer;
    }
    return local;
}

std::shared_ptr<IXamlType> XamlTypeInfoProvider::CreateXamlType(hstring const& fullName) {
    // A name longer than any in the table is not looked up in it.
    const auto table = TypeTable();
    const auto found = FindByName(table, TypeTableIndex(), fullName);
    if (!found) {
        return nullptr;
    }
    TypeEntry const& entry = table[*found];
    if (entry.flags & SystemType) {
        return MakeShared<XamlSystemBaseType>(fullName);
    }
    auto lookUp = [&](int32_t typeIndex) -> std::shared_ptr<IXamlType> {
        return typeIndex == noEntry ? nullptr : GetXamlTypeByName(hstring(table[typeIndex].name));
    };
    return MakeShared<XamlUserType>(shared_from_this(), *found, lookUp(entry.baseTypeIndex),
                                    lookUp(entry.boxedTypeIndex));
}

std::shared_ptr<IXamlMember> XamlTypeInfoProvider::GetMemberByLongName(hstring const& longName) {
    const auto members = MemberTable();
    for (uint32_t i = 0; i < members.size(); ++i) {
        if (members[i].name == longName) {
            auto const& member = members[i];
            return MakeShared<XamlMember>(
                member, GetXamlTypeByName(hstring(TypeTable()[member.typeIndex].name)),
                GetXamlTypeByName(hstring(member.targetTypeName)));
        }
    }
    return nullptr;
}

XamlTypeInfoProvider::XamlTypeInfoProvider(std::function<ProviderList()> makeOtherProviders)
    : makeOtherProviders_(std::move(makeOtherProviders)) {}

XamlTypeInfoProvider::ProviderList XamlTypeInfoProvider::ActivateOtherProviders() {
    ProviderList providers;
    for (auto className : otherProviderClasses) {
        providers.push_back(ActivateInstance<IXamlMetadataProvider>(className));
    }
    return providers;
}

XamlTypeInfoProvider::ProviderList const& XamlTypeInfoProvider::OtherProviders() {
    if (otherProviders_.empty()) {
        otherProviders_ = makeOtherProviders_();
    }
    return otherProviders_;
}

} // namespace Quillet
