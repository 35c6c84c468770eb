#pragma once
// The lookup behind the library's metadata provider: its type table, a cache of the
// types it has answered with, and the other providers it asks for names the table
// does not have. It takes no lock: markup is loaded on the UI thread.

#include "LiveObject.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vellum {

class XamlTypeInfoProvider final : LiveObject {
public:
    // The type, or null when neither the table nor another provider knows the name.
    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlTypeByName(platform::hstring const& fullName);

private:
    std::shared_ptr<platform::ui::markup::IXamlType>
    CreateXamlType(platform::hstring const& fullName);
    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlTypeFromOtherProviders(platform::hstring const& fullName);
    std::vector<std::shared_ptr<platform::ui::markup::IXamlMetadataProvider>> const&
    OtherProviders();

    // Holds types weakly: a type nobody holds is built again on the next question.
    std::unordered_map<platform::hstring, std::weak_ptr<platform::ui::markup::IXamlType>>
        xamlTypeCache_;
    // Built on the first question the table cannot answer, then kept.
    std::vector<std::shared_ptr<platform::ui::markup::IXamlMetadataProvider>> otherProviders_;
};

} // namespace Vellum
