#pragma once
// What the activation tests share: a UI thread with an initialised apartment, package
// folders of their own, and a look at whether a library is loaded that does not load
// it.

#include "platform/activation/apartment.h"
#include "platform/activation/packaged_library.h"
#include "platform/app/package.h"
#include "platform/dispatcher.h"
#include "platform/error_info.h"
#include "platform/hresult.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace activation_test {

// The folder the tests run from, with Vellum.dll in it: the package folder they start
// with.
inline std::filesystem::path const& BinFolder() {
    static const std::filesystem::path folder = platform::app::PackageFolder();
    return folder;
}

inline std::filesystem::path VellumPath() {
    return BinFolder() / "Vellum.dll";
}

// Whether the process has the library loaded; it stays as it was.
inline bool IsLoaded(std::filesystem::path const& path) {
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) {
        return false;
    }
    dlclose(handle);
    return true;
}

// The code and message of the hresult_error that `call` raises.
inline platform::ErrorInfo FailureOf(std::function<void()> const& call) {
    try {
        call();
    } catch (platform::hresult_error const& error) {
        return {error.code(), error.message()};
    }
    ADD_FAILURE() << "no hresult_error was raised";
    return {};
}

// A package folder of the test's own, made the current one while it lives. It holds
// a copy of Vellum.dll and whatever files the test writes.
class ScopedPackageFolder {
public:
    ScopedPackageFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "package-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        previous = platform::app::PackageFolder();
        platform::app::SetPackageFolder(folder);
    }
    ScopedPackageFolder(ScopedPackageFolder const&) = delete;
    ScopedPackageFolder& operator=(ScopedPackageFolder const&) = delete;
    ~ScopedPackageFolder() {
        platform::app::SetPackageFolder(previous);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path const& Path() const { return folder; }

    void CopyVellum() const { std::filesystem::copy_file(VellumPath(), folder / "Vellum.dll"); }
    void Write(std::string const& name, std::string const& text) const {
        std::ofstream(folder / name) << text;
    }

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

// Each test runs on a UI thread with its apartment initialised, and leaves no library
// loaded that it could unload.
class ActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        BinFolder();
        platform::activation::InitializeApartment();
        // No error information left over from an earlier test.
        platform::GetErrorInfo();
    }
    void TearDown() override {
        ui.RunUntilIdle();
        platform::activation::UninitializeApartment();
        platform::activation::FreeUnusedLibraries();
    }

    platform::Dispatcher ui;
};

} // namespace activation_test
