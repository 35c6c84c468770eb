#pragma once
// The lookup behind the program's metadata provider: the type table, a weak cache of
// the types it has answered with, and the other providers it asks when the table has
// nothing useful: the platform's, the control library's and the component library's,
// in that order. It takes no lock: markup is loaded on the UI thread.

#include "LiveObject.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quillet {

class XamlTypeInfoProvider final : public std::enable_shared_from_this<XamlTypeInfoProvider>,
                                   LiveObject {
public:
    using IXamlType = platform::ui::markup::IXamlType;
    using ProviderList = std::vector<std::shared_ptr<platform::ui::markup::IXamlMetadataProvider>>;

    // The other providers are made on the first question that needs them: by default the
    // three classes above, activated by name.
    explicit XamlTypeInfoProvider(
        std::function<ProviderList()> makeOtherProviders = ActivateOtherProviders);
    static ProviderList ActivateOtherProviders();

    // The type, or null when neither the table nor another provider knows it.
    std::shared_ptr<IXamlType> GetXamlTypeByName(platform::hstring const& fullName);
    std::shared_ptr<IXamlType> GetXamlTypeByType(platform::ui::markup::TypeName const& type);
    // The member "Type.Member", or null.
    std::shared_ptr<platform::ui::markup::IXamlMember>
    GetMemberByLongName(platform::hstring const& longName);

private:
    // The table's type of that name, built now, or null.
    std::shared_ptr<IXamlType> CreateXamlType(platform::hstring const& fullName);
    ProviderList const& OtherProviders();
    template <class Key>
    std::shared_ptr<IXamlType> AskOtherProviders(Key const& key, std::shared_ptr<IXamlType> local);

    std::unordered_map<platform::hstring, std::weak_ptr<IXamlType>> xamlTypeCache_;
    std::function<ProviderList()> makeOtherProviders_;
    // Built on the first question that needs it, then kept.
    ProviderList otherProviders_;
};

} // namespace Quillet
