#pragma once
// The control library's metadata provider
// ("Microsoft.UI.Xaml.XamlTypeInfo.XamlControlsXamlMetaDataProvider"): answers for the
// control library's own types.

#include "platform/ui/markup/xaml_metadata_provider.h"

namespace platform::ui::markup::detail {

class ControlsXamlMetaDataProvider final : public Object, public IXamlMetadataProvider {
public:
    std::shared_ptr<IXamlType> GetXamlType(TypeName const& type) override;
    std::shared_ptr<IXamlType> GetXamlType(hstring const& fullName) override;
    std::vector<XmlnsDefinition> GetXmlnsDefinitions() override;
};

} // namespace platform::ui::markup::detail
