/*
 * Checks how ReactNativeHost turns package providers into view managers. Each provider in the
 * settings registers a factory through the package builder, and the host then finds a manager by
 * its Name() and hands it the host's own context. Two providers register the same name here, so
 * the mark shows whose manager was kept.
 */
#include "platform/react/react_instance_settings.h"
#include "platform/react/react_native_host.h"
#include "platform/react/react_package_provider.h"
#include "platform/react/view_manager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace platform;
using namespace platform::react;

namespace {

// A view manager that takes a context, told apart from others of its name by a mark.
class LabelViewManager : public IViewManager, public IViewManagerWithReactContext {
public:
    explicit LabelViewManager(std::string mark) : mark(std::move(mark)) {}

    hstring Name() override { return u"Label"; }
    std::shared_ptr<IInspectable> CreateView() override { return std::make_shared<Object>(); }

    // The type is written in full because inside this class the plain name ReactContext means the
    // method.
    platform::react::ReactContext ReactContext() override { return context_; }
    void SetReactContext(platform::react::ReactContext context) override {
        context_ = std::move(context);
    }

    const std::string mark;

private:
    platform::react::ReactContext context_;
};

class LabelPackageProvider : public IReactPackageProvider {
public:
    explicit LabelPackageProvider(std::string mark) : mark_(std::move(mark)) {}
    void CreatePackage(IReactPackageBuilder& builder) override {
        // The name registered here differs from Name(), and the lookup below uses the latter. The
        // factory holds its own copy of the mark, so it does not depend on the provider staying
        // alive.
        builder.AddViewManager(u"LabelViewManager",
                               [mark = mark_] { return std::make_shared<LabelViewManager>(mark); });
    }

private:
    std::string mark_;
};

} // namespace

TEST(ViewManager, TheHostGivesARegisteredManagerItsContextAndKeepsTheFirstOfAName) {
    auto settings = std::make_shared<ReactInstanceSettings>();
    settings->PackageProviders()->Append(std::make_shared<LabelPackageProvider>("first"));
    // Append order decides the outcome: the manager marked "first" must win over this one.
    settings->PackageProviders()->Append(std::make_shared<LabelPackageProvider>("second"));
    ReactNativeHost host(settings);

    const auto manager = std::dynamic_pointer_cast<LabelViewManager>(host.ViewManager(u"Label"));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->mark, "first");
    EXPECT_TRUE(manager->ReactContext());
    EXPECT_EQ(manager->ReactContext(), host.ReactContext());
}
