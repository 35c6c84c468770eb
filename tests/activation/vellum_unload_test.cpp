/*
 * Shows when Vellum.dll may leave memory. The first test keeps one kind of object from the library
 * at a time, checks that the library refuses to unload, then releases the object and checks that
 * it agrees. The second test really unloads it, uses what it passed on from the platform, and
 * loads it again.
 */
#include "IVellumControlFactory.h"
#include "RecordingPackageBuilder.h"
#include "VellumTest.h"
#include "platform/react/react_package_provider.h"
#include "platform/ui/markup/xaml_metadata_provider.h"
#include "platform/ui/scroll_viewer.h"

#include <functional>

using namespace platform;
using namespace platform::activation;
using namespace platform::react;
using namespace platform::ui::markup;
using namespace activation_test;

namespace {

using VellumUnloadTest = VellumTest;

} // namespace

TEST_F(VellumUnloadTest, StaysLoadedWhileAnythingItMadeLives) {
    // Only the view manager outlives the call. The package provider and the builder with its
    // delegate are gone on return, so they cannot be what keeps the library loaded.
    auto viewManager = [] {
        RecordingPackageBuilder builder;
        Activate<IReactPackageProvider>(u"Vellum.ReactPackageProvider")->CreatePackage(builder);
        return builder.viewManagers.front().second();
    };
    // A shared_ptr<void> lets one table hold unrelated types and still destroys each as what it
    // is. Results that are not shared pointers are wrapped with make_shared.
    const std::pair<char const*, std::function<std::shared_ptr<void>()>> survivors[] = {
        {"a control",
         [] {
             return as<Vellum::IVellumControlFactory>(Factory(u"Vellum.VellumControl"))
                 ->CreateInstance({});
         }},
        {"a view manager", viewManager},
        {"a package provider",
         [] { return Activate<IReactPackageProvider>(u"Vellum.ReactPackageProvider"); }},
        {"a metadata provider",
         [] { return Activate<IXamlMetadataProvider>(u"Vellum.XamlMetaDataProvider"); }},
        {"a factory", [] { return Factory(u"Vellum.XamlMetaDataProvider"); }},
        {"a type record",
         [] {
             return Activate<IXamlMetadataProvider>(u"Vellum.XamlMetaDataProvider")
                 ->GetXamlType(u"Vellum.VellumControl");
         }},
        {"a view manager delegate",
         [] {
             RecordingPackageBuilder builder;
             Activate<IReactPackageProvider>(u"Vellum.ReactPackageProvider")
                 ->CreatePackage(builder);
             // This copy of the delegate is the survivor; the builder's own goes away on return.
             return std::make_shared<ReactViewManagerProvider>(builder.viewManagers.front().second);
         }},
        {"a property map",
         [&] { return as<IViewManagerWithNativeProperties>(viewManager())->NativeProps(); }},
        {"a command list", [&] { return as<IViewManagerWithCommands>(viewManager())->Commands(); }},
        {"an event-type constant provider",
         [&] {
             // The view manager is released on return, which leaves just the delegate to hold the
             // library.
             return std::make_shared<ConstantProviderDelegate>(
                 as<IViewManagerWithExportedEventTypeConstants>(viewManager())
                     ->ExportedCustomBubblingEventTypeConstants());
         }},
        {"a weak reference",
         [] {
             // The provider is destroyed at once and the weak pointer has expired, but its control
             // block remains, and freeing that can still run code of the library that created it.
             return std::make_shared<std::weak_ptr<IInspectable>>(
                 Activate<IReactPackageProvider>(u"Vellum.ReactPackageProvider"));
         }},
    };
    for (auto const& [what, make] : survivors) {
        auto survivor = make();
        ASSERT_TRUE(survivor) << what;
        EXPECT_EQ(CanUnloadNow(), hr::s_false) << what;
        // The refusal has to hold in practice too: an attempt to free libraries must leave this
        // one loaded.
        FreeUnusedLibraries();
        EXPECT_TRUE(IsLoaded(VellumPath())) << what;

        // Released before the next row, so each row starts with nothing of the library's alive.
        survivor.reset();
        EXPECT_EQ(CanUnloadNow(), hr::ok) << what;
    }
}

TEST_F(VellumUnloadTest, NothingItMadeIsTouchedOnceItIsUnloaded) {
    // Answered by the platform's provider, which the library reaches through a factory
    // it caches until it may be unloaded.
    std::shared_ptr<IXamlType> platformType;
    {
        // The provider dies with this block, which leaves platformType, an object of the
        // platform's, to be carried past the unload.
        auto provider = Activate<IXamlMetadataProvider>(u"Vellum.XamlMetaDataProvider");
        platformType = provider->GetXamlType(u"Windows.UI.Xaml.Controls.ScrollViewer");
        ASSERT_TRUE(platformType);
        // The error recorded here is read after the unload, so its message must not depend on the
        // library's memory.
        EXPECT_EQ(FailureOf([] { Factory(u"Vellum.Missing"); }).code, hr::class_not_available);
    }
    EXPECT_EQ(CanUnloadNow(), hr::ok);
    FreeUnusedLibraries();
    ASSERT_FALSE(IsLoaded(VellumPath()));

    // What the library passed on that belongs to the platform still works.
    EXPECT_EQ(platformType->FullName(), u"Windows.UI.Xaml.Controls.ScrollViewer");
    EXPECT_TRUE(try_as<ui::ScrollViewer>(platformType->ActivateInstance()));
    EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::class_not_available, u"Vellum.Missing"}));

    // The library loads afresh, with nothing alive.
    auto provider = Activate<IXamlMetadataProvider>(u"Vellum.XamlMetaDataProvider");
    // The reloaded library has to reach the same platform record that the earlier one passed on.
    EXPECT_EQ(provider->GetXamlType(u"Windows.UI.Xaml.Controls.ScrollViewer"), platformType);
    // The provider is still alive, so the answer is a refusal; TearDown asks again once it is
    // gone.
    EXPECT_EQ(CanUnloadNow(), hr::s_false);
}
