#pragma once
// "Vellum.XamlMetaDataProvider": answers markup's questions about the library's types,
// and about any other through React Native's provider. The namespace list is empty.

#include "LiveObject.h"
#include "XamlTypeInfoProvider.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

#include <memory>

namespace Vellum {

class XamlMetaDataProvider final : public platform::Object,
                                   public platform::ui::markup::IXamlMetadataProvider,
                                   LiveObject {
public:
    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlType(platform::ui::markup::TypeName const& type) override;
    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlType(platform::hstring const& fullName) override;
    std::vector<platform::ui::markup::XmlnsDefinition> GetXmlnsDefinitions() override;

private:
    // Made on the first question and kept for the provider's life.
    XamlTypeInfoProvider& Provider();

    std::unique_ptr<XamlTypeInfoProvider> provider_;
};

} // namespace Vellum
