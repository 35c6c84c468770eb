// vellum-driver: hosts one PDF viewer in a headless window and runs an automation
// script against it. See README.md for the command language.

#include "ViewerSession.h"
#include "platform/hresult.h"
#include "platform/memory_reuse.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr const char* usage =
    "usage: vellum-driver [--timeout MS] [SCRIPT | -]\n"
    "Runs an automation script (a file, or standard input when SCRIPT is '-' or absent)\n"
    "against one PDF viewer in a headless window. Each event the viewer sends is printed\n"
    "as 'event <message>'. A wait-event gives up after --timeout ms (10000 by default).\n"
    "Exit status: 0 done, 1 a script line failed, 2 bad usage.\n";

} // namespace

int main(int argc, char** argv) {
    // Before any thread starts: see the header for what it costs and saves.
    platform::KeepFreedMemoryForReuse();
    std::chrono::milliseconds timeout(10000);
    std::string scriptPath = "-";
    // Needed because the default path "-" looks the same as an explicit "-", so the path alone
    // cannot show that a script was already named.
    bool scriptGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage << automation::commandHelp;
            return 0;
        }
        // As the last argument, --timeout has no value to take and falls through to the
        // unexpected-argument error below.
        if (arg == "--timeout" && i + 1 < argc) {
            try {
                // The increment consumes the value, so the loop does not take 500 in "--timeout
                // 500" for the script path. Text that does not start with a number, or one too
                // large for long, throws.
                timeout = std::chrono::milliseconds(std::stol(argv[++i]));
            } catch (std::exception const&) {
                std::cerr << "vellum-driver: --timeout takes a number of milliseconds\n";
                return 2;
            }
            continue;
        }
        // A lone "-" passes as a script name, while other arguments starting with a dash and a
        // second script are refused.
        if (scriptGiven || (arg.starts_with("-") && arg != "-")) {
            std::cerr << "vellum-driver: unexpected argument '" << arg << "'\n" << usage;
            return 2;
        }
        scriptPath = arg;
        scriptGiven = true;
    }

    std::string why;
    // Opened before the session exists, so a bad path exits with 2 without building a window or
    // view.
    auto script = automation::Session::OpenScript(scriptPath, why);
    if (!script) {
        std::cerr << "vellum-driver: cannot open script '" << scriptPath << "': " << why << "\n";
        return 2;
    }

    // The session is built inside the try so that an hresult_error from its constructor is
    // reported too, and it is destroyed before main returns.
    try {
        automation::ViewerSession session(std::cout, timeout);
        if (session.Run(std::move(script), std::cerr) != 0) {
            return 1;
        }
    } catch (platform::hresult_error const& e) {
        std::cerr << "vellum-driver: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
