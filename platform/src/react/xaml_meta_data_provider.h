#pragma once
// The platform's metadata provider ("Microsoft.ReactNative.XamlMetaDataProvider"):
// answers for the platform's own types, which libraries reach only through it.

#include "platform/ui/markup/xaml_metadata_provider.h"

namespace platform::react {

class XamlMetaDataProvider final : public Object, public ui::markup::IXamlMetadataProvider {
public:
    std::shared_ptr<ui::markup::IXamlType> GetXamlType(ui::markup::TypeName const& type) override;
    std::shared_ptr<ui::markup::IXamlType> GetXamlType(hstring const& fullName) override;
    std::vector<ui::markup::XmlnsDefinition> GetXmlnsDefinitions() override;
};

} // namespace platform::react
