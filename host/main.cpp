// quillet: the program's entry. It reads the command line into the launch the
// platform delivers, initialises the thread's apartment as multithreaded and starts
// the application, whose initialization callback makes one App.

#include "App.h"
#include "HostAutomation.h"
#include "Session.h"
#include "platform/activation/apartment.h"
#include "platform/app/launch_options.h"
#include "platform/automation_hooks.h"
#include "platform/hresult.h"
#include "platform/memory_reuse.h"
#include "platform/pdf/pdf_document.h"
#include "platform/storage/file_system_name.h"
#include "platform/ui/application.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed to standard error after a usage mistake, and to standard output for --help, where the
// automation commands follow it; the blank line at its end parts the two. The default told for
// --timeout must match the initial value in main.
constexpr const char* usage =
    "usage: quillet [--headless] [--dev] [--activate KIND] [--automation SCRIPT|-]\n"
    "               [--timeout MS] [--] [ARGUMENT...]\n"
    "Starts the Quillet application from its folder: the script host with its packages, and\n"
    "the main page whose root view shows the script's interface. The ARGUMENTs, joined by\n"
    "blanks, are the launch's argument string: for the default application, the document\n"
    "to open (a path, relative to the current folder or absolute, or a file:// URI).\n"
    "  --headless          draw into memory only, with no window even where there is a\n"
    "                      display (without a display, quillet always runs so)\n"
    "  --dev               turn the script host's developer-time switches on: reload the\n"
    "                      bundle when it changes, open the runtime's inspector, report\n"
    "                      script errors without ending the application\n"
    "  --activate KIND     start as an activation of KIND (protocol, file, search, ...)\n"
    "                      instead of a launch; a file activation opens the ARGUMENTs,\n"
    "                      each a file, as the desktop's \"Open with\" does\n"
    "  --automation SCRIPT run an automation script (a file, or '-' for standard input)\n"
    "                      against the application; each event a view sends to the script\n"
    "                      is printed as 'event <message>'\n"
    "  --timeout MS        how long a wait-event waits (10000 by default)\n"
    "Without --automation, quillet runs until it is ended (its window closed, SIGINT,\n"
    "SIGTERM).\n"
    "Exit status: 0 done, 1 start-up, navigation or a script line failed, 2 bad usage.\n\n";

std::optional<platform::app::ActivationKind> ActivationKindNamed(std::string const& name) {
    using platform::app::ActivationKind;
    // Names are compared exactly, in lower case. A kind that is not listed here cannot be chosen
    // with --activate, and main answers its name with a usage error.
    const std::pair<const char*, ActivationKind> kinds[] = {
        {"launch", ActivationKind::Launch},
        {"search", ActivationKind::Search},
        {"sharetarget", ActivationKind::ShareTarget},
        {"file", ActivationKind::File},
        {"protocol", ActivationKind::Protocol},
        {"fileopenpicker", ActivationKind::FileOpenPicker},
        {"filesavepicker", ActivationKind::FileSavePicker},
        {"cachedfileupdater", ActivationKind::CachedFileUpdater},
    };
    for (auto const& [kindName, kind] : kinds) {
        if (name == kindName) {
            return kind;
        }
    }
    return std::nullopt;
}

// Tells the mistake ahead of the usage and returns the exit status, so that main can end with a
// single return.
int BadUsage(std::string const& what) {
    std::cerr << "quillet: " << what << "\n" << usage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread starts: see the header for what it costs and saves.
    platform::KeepFreedMemoryForReuse();
    platform::app::LaunchOptions options;
    std::optional<std::string> automationScript;
    std::chrono::milliseconds timeout(10000);
    platform::hstring arguments;
    // The same arguments as in the joined string, but kept apart and in their original bytes. The
    // joined form cannot be split again: "a b.pdf" and "c.pdf" become "a b.pdf c.pdf".
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Until "--" is met, every word that starts with a dash is taken as an option, a lone "-"
        // too. A document named "-x.pdf" is therefore given as "-- -x.pdf". Options may also
        // follow arguments.
        if (optionsEnded || !arg.starts_with("-")) {
            // A document's name may be in any encoding the file system holds.
            if (!arguments.empty()) {
                arguments += u" ";
            }
            arguments += platform::storage::FromFileSystemName(arg);
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Answered as soon as it is met: what comes after it is not read, and the application is
        // not started.
        if (arg == "--help" || arg == "-h") {
            std::cout << usage << automation::commandHelp;
            return 0;
        }
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--dev") {
            options.developerMode = true;
        } else if (arg == "--activate" && i + 1 < argc) {
            // The increment takes the next word as the option's value, so the loop does not meet
            // it again as an argument; the test of i + 1 keeps the read within argv.
            const auto kind = ActivationKindNamed(argv[++i]);
            if (!kind) {
                return BadUsage(std::string("unknown activation kind '") + argv[i] + "'");
            }
            options.kind = *kind;
        } else if (arg == "--automation" && i + 1 < argc) {
            // Taken as it stands even when it starts with a dash, which is how "-" for standard
            // input gets here.
            automationScript = argv[++i];
        } else if (arg == "--timeout" && i + 1 < argc) {
            try {
                // std::stol throws when the word does not start with a number or the number does
                // not fit a long; both end as bad usage.
                timeout = std::chrono::milliseconds(std::stol(argv[++i]));
            } catch (std::exception const&) {
                return BadUsage("--timeout takes a number of milliseconds");
            }
        } else {
            return BadUsage("unknown option '" + arg + "'");
        }
    }
    options.arguments = std::move(arguments);
    if (options.kind == platform::app::ActivationKind::File) {
        // The system hands a file activation its files by absolute path.
        for (auto const& file : positional) {
            std::error_code unresolved;
            // The overload with an error code does not throw. When the path cannot be made
            // absolute, the name is passed on as it was given.
            const auto path = std::filesystem::absolute(file, unresolved);
            options.files.push_back(
                platform::storage::FromFileSystemName(unresolved ? file : path.native()));
        }
    }
    std::error_code noFolder;
    // If the current folder cannot be read, the path is empty and so is the option; start-up goes
    // on.
    options.workingDirectory =
        platform::storage::FromFileSystemName(std::filesystem::current_path(noFolder).native());
    if (automationScript) {
        // Script and timeout are copied into the closure, so it does not depend on main's locals.
        // What RunAutomation returns is the loop's result.
        platform::hooks::SetMainLoop([script = *automationScript, timeout] {
            return Quillet::RunAutomation(script, timeout);
        });
    }
    // The options must be complete by now: they are moved away here and not to be used below.
    platform::app::SetLaunchOptions(std::move(options));
    // The document named on the command line starts opening now, while the script's
    // process starts: the viewer the script mounts on it takes it over.
    if (positional.size() == 1) {
        // Done for exactly one argument, since with none or several there is no single document to
        // open early. Started in /home/u, "doc.pdf" becomes /home/u/doc.pdf. A path that cannot be
        // resolved only skips this head start.
        std::error_code unresolved;
        const auto document = std::filesystem::absolute(positional.front(), unresolved);
        if (!unresolved) {
            platform::pdf::PdfDocument::BeginWarmStart(document.native());
        }
    }

    try {
        // Comes before Start, and a failure ends the program with status 1 without the application
        // having been started.
        platform::activation::InitializeApartment();
    } catch (platform::hresult_error const& e) {
        std::cerr << "quillet: " << e.what() << '\n';
        return 1;
    }
    // The callback ignores its argument and drops what make returns, so main itself holds no App.
    // Start's result is the exit status of the process.
    return platform::ui::Application::Start([](auto&&) { platform::ui::make<Quillet::App>(); });
}
