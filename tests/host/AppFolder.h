#pragma once
// A copy of the application folder the test may break: the program, its libraries,
// markup and manifest, copied (not linked) so that the program runs from the copy.

#include "RunProgram.h"
#include "platform/app/package.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace host_test {

// The built application folder: the tests run from it.
inline std::filesystem::path BuiltAppFolder() {
    return platform::app::PackageFolder();
}

class AppFolder {
public:
    AppFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillet-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        namespace fs = std::filesystem;
        for (auto const& entry : fs::directory_iterator(BuiltAppFolder())) {
            const auto name = entry.path().filename().string();
            if (name == "quillet" || name.ends_with(".so") || name.ends_with(".dll") ||
                name.ends_with(".xaml") || name.ends_with(".bundle") ||
                name.ends_with(".bundle.map") || name == "activation.manifest" ||
                name == "sample.pdf" || name == "script-supervisor" || name == "scriptHost.js") {
                fs::copy(entry.path(), folder_ / name);
            }
        }
        fs::copy(BuiltAppFolder() / "Vellum", folder_ / "Vellum", fs::copy_options::recursive);
    }
    AppFolder(AppFolder const&) = delete;
    AppFolder& operator=(AppFolder const&) = delete;
    ~AppFolder() { std::filesystem::remove_all(folder_); }

    std::filesystem::path const& Path() const { return folder_; }
    std::string Program() const { return (folder_ / "quillet").string(); }

    void Write(std::string const& name, std::string const& content) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << content;
    }
    void Remove(std::string const& name) const { std::filesystem::remove(folder_ / name); }

    // Runs the program on the automation script `script` (its standard input), launched
    // with the arguments `launch`, in `workingDirectory` when one is given.
    ProgramRun Automate(std::vector<std::string> const& launch, std::string const& script,
                        std::vector<std::string> const& environment = {},
                        std::string const& workingDirectory = {}) const {
        std::vector<std::string> arguments{"--automation", "-", "--"};
        arguments.insert(arguments.end(), launch.begin(), launch.end());
        return RunProgram(Program(), arguments, script, environment, workingDirectory);
    }

    // The same, taking `steps` as the run's output reaches them (RunProgramInSteps).
    ProgramRun AutomateInSteps(std::vector<std::string> const& launch, std::string const& script,
                               std::vector<ProgramStep> steps,
                               std::vector<std::string> const& environment = {}) const {
        std::vector<std::string> arguments{"--automation", "-", "--"};
        arguments.insert(arguments.end(), launch.begin(), launch.end());
        return RunProgramInSteps(Program(), arguments, script, std::move(steps), environment);
    }

    // Makes a test bundle (built beside the tests) the application's script, with its
    // source map.
    void UseBundle(std::string const& name) const {
        const auto bundle = std::filesystem::path(QUILLET_TEST_BUNDLES) / (name + ".bundle");
        std::filesystem::copy_file(bundle, folder_ / "index.windows.bundle",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(bundle.string() + ".map", folder_ / "index.windows.bundle.map",
                                   std::filesystem::copy_options::overwrite_existing);
        // The bundles' images, which they find beside themselves.
        if (const auto assets = bundle.parent_path() / "assets"; std::filesystem::exists(assets)) {
            std::filesystem::copy(assets, folder_ / "assets",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }

private:
    std::filesystem::path folder_;
};

} // namespace host_test
