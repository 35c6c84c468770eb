#include "platform/ui/application.h"

#include "markup_loader.h"
#include "platform/app/package.h"

#include <fstream>
#include <sstream>

namespace platform::ui {

void Application::LoadComponent(std::shared_ptr<IInspectable> const& component,
                                hstring const& resourceLocator, ComponentResourceLocation) {
    auto root = try_as<UserControl>(component);
    if (!root) {
        throw hresult_error(hr::invalid_parameter, u"Only a user control can load markup.");
    }
    const auto path = app::ResolvePackageUri(resourceLocator);
    if (!path) {
        throw hresult_error(hr::invalid_parameter,
                            u"'" + resourceLocator +
                                u"' names no file of the application package.");
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        throw hresult_error(hr::file_not_found);
    }
    std::ostringstream text;
    text << file.rdbuf();
    detail::LoadMarkup(root, text.str(), to_string(resourceLocator));
}

} // namespace platform::ui
