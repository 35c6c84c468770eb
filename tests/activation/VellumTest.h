#pragma once
// Tests of Vellum.dll as the host meets it: loaded from the package folder by the
// platform, reached through its exported entry points only.

#include "ActivationTest.h"
#include "platform/activation/library_exports.h"

#include <memory>

namespace activation_test {

// The entry points of the loaded Vellum.dll, for tests of their own contract; the
// platform's loader is what loads the library.
class VellumExports {
public:
    VellumExports()
        : library(platform::activation::PackagedLibrary::Load(u"Vellum.dll")),
          handle(dlopen(library->Path().c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        GetActivationFactory = reinterpret_cast<platform::activation::GetActivationFactoryEntry>(
            dlsym(handle, "DllGetActivationFactory"));
        CanUnloadNow = reinterpret_cast<platform::activation::CanUnloadNowEntry>(
            dlsym(handle, "DllCanUnloadNow"));
    }
    VellumExports(VellumExports const&) = delete;
    VellumExports& operator=(VellumExports const&) = delete;
    ~VellumExports() { dlclose(handle); }

    platform::activation::GetActivationFactoryEntry GetActivationFactory = nullptr;
    platform::activation::CanUnloadNowEntry CanUnloadNow = nullptr;

private:
    std::shared_ptr<platform::activation::PackagedLibrary> library;
    void* handle;
};

class VellumTest : public ActivationTest {
protected:
    static std::shared_ptr<platform::activation::IActivationFactory>
    Factory(platform::hstring const& activatableClassId) {
        return platform::activation::PackagedLibrary::Load(u"Vellum.dll")
            ->GetActivationFactory(activatableClassId);
    }
    template <class I>
    static std::shared_ptr<I> Activate(platform::hstring const& activatableClassId) {
        return platform::as<I>(Factory(activatableClassId)->ActivateInstance());
    }
    static platform::hresult CanUnloadNow() {
        return platform::activation::PackagedLibrary::Load(u"Vellum.dll")->CanUnloadNow();
    }

    // Whatever a test made of the library is gone by now, so the library unloads.
    void TearDown() override {
        ui.RunUntilIdle();
        EXPECT_EQ(CanUnloadNow(), platform::hr::ok);
        ActivationTest::TearDown();
        EXPECT_FALSE(IsLoaded(VellumPath()));
    }
};

} // namespace activation_test
