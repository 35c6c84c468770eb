// "QuilletDocuments", the module through which the application's script prints a document
// and hears of its changes on disk. The module runs in-process as the script host runs it:
// printing starts a stand-in lp, put first on PATH, that records how it was called;
// watching sees real files written for real, each change told once its writer is done.
// One app runs the module in the real quillet, as a script reaches it.

#include "AppFolder.h"
#include "DocumentsModule.h"
#include "platform/dispatcher.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_module_builder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using namespace platform::react;
using namespace host_test;
using Quillet::DocumentsModule;
using Quillet::DocumentsOptions;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

void WriteFile(fs::path const& file, std::string const& content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

std::string ReadFile(fs::path const& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The arguments a stand-in lp recorded, one a NUL.
std::vector<std::string> Recorded(fs::path const& file) {
    std::vector<std::string> arguments;
    const auto text = ReadFile(file);
    for (size_t start = 0; start < text.size();) {
        const auto end = text.find('\0', start);
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void WriteProgram(fs::path const& file, std::string const& script) {
    WriteFile(file, "#!/bin/sh\n" + script);
    fs::permissions(file, fs::perms::owner_all);
}

// A stand-in lp that records its arguments in `record` and takes the file.
std::string RecordingLp(fs::path const& record) {
    return "printf '%s\\0' \"$@\" > '" + record.string() +
           "'\necho 'request id is office-12 (1 file(s))'\n";
}

struct Answer {
    bool settled = false;
    bool resolved = false;
    JSValue value;
    std::string code;
    std::string message;
};

// The module as the script host holds it: its methods by name, and the events it sends
// the script.
class ScriptHost final : public Object, public IReactModuleBuilder, public IReactContext {
public:
    void AddInitializer(InitializerDelegate const& initializer) override {
        initializers_.push_back(initializer);
    }
    void AddConstantProvider(ConstantProviderDelegate const&) override {}
    void AddMethod(hstring const& name, MethodReturnType, MethodDelegate const& method) override {
        methods_[to_string(name)] = method;
    }
    void AddSyncMethod(hstring const&, SyncMethodDelegate const&) override {}

    void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const&,
                       JSValueArgWriter const&) override {}
    void EmitJSEvent(hstring const& emitter, hstring const& name,
                     JSValueArgWriter const& args) override {
        JSValueTreeWriter writer;
        args(writer);
        const auto payload = writer.TakeValue();
        EXPECT_EQ(emitter, u"RCTDeviceEventEmitter");
        EXPECT_EQ(name, u"quilletDocumentChanged");
        ++told[payload.AsObject().at("path").AsString()];
    }

    // A new module in place of any before.
    void Load(DocumentsOptions options) {
        Unload();
        initializers_.clear();
        module_ = DocumentsModule(options)(*this);
        for (auto const& initializer : initializers_) {
            initializer(ReactContext(get_strong<IReactContext>()));
        }
    }
    void Unload() {
        methods_.clear();
        module_.reset();
    }

    // Calls `method` as the script does, and runs the UI thread until its promise settles.
    Answer Call(std::string const& method, JSValueArray arguments) {
        auto answer = std::make_shared<Answer>();
        methods_.at(method)(
            std::move(arguments),
            [answer](JSValueArray values) {
                answer->settled = answer->resolved = true;
                answer->value = values.at(0);
            },
            [answer](JSValueArray values) {
                answer->settled = true;
                auto const& error = values.at(0).AsObject();
                answer->code = error.at("code").AsString();
                answer->message = error.at("message").AsString();
            });
        EXPECT_TRUE(Dispatcher::RequireCurrent().RunUntil([&] { return answer->settled; }, 20s))
            << method << " never settled";
        return *answer;
    }

    // How many times each path was told of as changed.
    std::map<std::string, int> told;

private:
    std::vector<InitializerDelegate> initializers_;
    std::map<std::string, MethodDelegate> methods_;
    std::shared_ptr<IInspectable> module_;
};

fs::path NewFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillet-documents-XXXXXX").string();
    return mkdtemp(pattern.data());
}

class DocumentsTest : public testing::Test {
protected:
    DocumentsTest() { fs::create_directories(bin); }
    ~DocumentsTest() override {
        host->Unload();
        fs::remove_all(home);
    }

    Dispatcher ui;
    const fs::path home = NewFolder();
    const fs::path bin = home / "bin";
    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
};

// PATH holds the test's own folder of programs first, or only.
class DocumentsPrintTest : public DocumentsTest {
protected:
    DocumentsPrintTest() : path_(std::getenv("PATH")) {
        setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
    }
    ~DocumentsPrintTest() override { setenv("PATH", path_.c_str(), 1); }

    void OnlyTheTestsPrograms() { setenv("PATH", bin.c_str(), 1); }

private:
    std::string path_;
};

TEST_F(DocumentsPrintTest, TheDocumentGoesToLpAsArgumentsThatNoShellReads) {
    host->Load({});
    const auto record = home / "lp arguments";
    WriteProgram(bin / "lp", RecordingLp(record));
    const auto document = home / "-my report $(touch gone).pdf";
    WriteFile(document, "%PDF-1.4\n");
    struct Case {
        std::string title;
        std::string asked; // what lp is asked to call the job
    };
    const Case cases[] = {
        {"-d office 'Q3'; rm -rf ~", "-d office 'Q3'; rm -rf ~"},
        {"", "-my report $(touch gone).pdf"},
    };
    for (auto const& c : cases) {
        const auto answer = host->Call("print", {document.string(), c.title});
        ASSERT_TRUE(answer.resolved) << answer.message;
        EXPECT_EQ(answer.value.AsString(), "request id is office-12 (1 file(s))");
        EXPECT_THAT(Recorded(record), ElementsAre("-t", c.asked, "--", document.string()));
    }
    // A file:// URI names the same file.
    const auto answer =
        host->Call("print", {"file://" + (home / "-my%20report%20%24(touch%20gone).pdf").string(),
                             "By its address"});
    ASSERT_TRUE(answer.resolved) << answer.message;
    EXPECT_THAT(Recorded(record), ElementsAre("-t", "By its address", "--", document.string()));
    EXPECT_FALSE(fs::exists(home / "gone"));
}

TEST_F(DocumentsPrintTest, WhatKeepsADocumentFromPrintingIsSaid) {
    host->Load({});
    const auto document = home / "report.pdf";
    WriteFile(document, "%PDF-1.4\n");
    fs::create_directories(home / "folder.pdf");
    struct Case {
        const char* what;
        std::string lp; // the stand-in's script; none on PATH when empty
        std::string path;
        std::string code;
        std::string message;
    };
    const auto record = home / "lp arguments";
    const std::string recording = RecordingLp(record);
    const Case cases[] = {
        {"no lp", "", document.string(), "ENOLP",
         "Printing needs the system's print service (CUPS): the lp command was not found."},
        {"no default printer, as older CUPS says it",
         "echo 'lp: Error - No default destination.' >&2\nexit 1\n", document.string(),
         "ENOPRINTER", "No printer is configured."},
        {"no default printer, as CUPS 2.4 says it",
         "echo 'lp: Error - no default destination available.' >&2\nexit 1\n", document.string(),
         "ENOPRINTER", "No printer is configured."},
        {"lp's own words", "printf '  lp: Error - scheduler not responding.\\n\\n' >&2\nexit 1\n",
         document.string(), "EPRINT", "lp: Error - scheduler not responding."},
        {"lp fails without a word", "exit 3\n", document.string(), "EPRINT",
         "lp ended with status 3."},
        {"a missing file", recording, (home / "missing.pdf").string(), "ENOENT",
         "ENOENT: No such file or directory, print '" + (home / "missing.pdf").string() + "'"},
        {"a folder", recording, (home / "folder.pdf").string(), "EINVAL",
         "EINVAL: not a regular file, print '" + (home / "folder.pdf").string() + "'"},
        {"a relative path", recording, "report.pdf", "EINVAL",
         "EINVAL: the path 'report.pdf' is not absolute"},
        {"no path", recording, "", "EINVAL", "EINVAL: no path was given"},
    };
    OnlyTheTestsPrograms();
    for (auto const& c : cases) {
        fs::remove(bin / "lp");
        if (!c.lp.empty()) {
            WriteProgram(bin / "lp", c.lp);
        }
        const auto answer = host->Call("print", {c.path, "Report"});
        EXPECT_FALSE(answer.resolved) << c.what;
        EXPECT_EQ(answer.code, c.code) << c.what;
        EXPECT_EQ(answer.message, c.message) << c.what;
    }
    EXPECT_FALSE(fs::exists(record)) << "lp was asked to print what is not a document";
}

// An lp that hangs is killed when its time is up, or when the application ends, and
// nothing it started is left.
TEST_F(DocumentsPrintTest, AnLpThatDoesNotAnswerIsKilled) {
    const auto document = home / "report.pdf";
    WriteFile(document, "%PDF-1.4\n");
    // The stand-in tells that it runs through a pipe, whose opening waits for a reader: with
    // none, it hangs there.
    const auto running = home / "running";
    ASSERT_EQ(mkfifo(running.c_str(), 0600), 0);
    WriteProgram(bin / "lp", "echo $$ > '" + running.string() + "'\nexec /bin/sleep 60\n");

    host->Load({.printLimit = 300ms});
    auto answer = host->Call("print", {document.string(), "Report"});
    EXPECT_EQ(answer.code, "ETIMEDOUT");
    EXPECT_EQ(answer.message, "The print service did not answer within 300 ms.");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "lp is still there";

    host->Load({});
    ui.Post([&] {
        pid_t lp = 0;
        std::ifstream(running) >> lp;
        EXPECT_GT(lp, 0);
        ui.BeginShutdown();
    });
    answer = host->Call("print", {document.string(), "Report"});
    EXPECT_EQ(answer.code, "ECANCELED");
    EXPECT_EQ(answer.message, "Printing was cut short: the application is ending.");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "lp is still there";
}

// Watches with a short quiet interval. A test knows the watch has caught up with what it
// wrote through a marker file, watched too and written last: the marker is told of no
// earlier than any change written before it.
class DocumentsWatchTest : public DocumentsTest {
protected:
    DocumentsWatchTest() {
        fs::create_directories(folder);
        fs::create_directories(elsewhere);
        for (auto const& file : {document, neighbour, distant}) {
            WriteFile(file, "%PDF-1.4\n");
        }
        host->Load({.quiet = 5ms});
        for (auto const& file : {document, neighbour, distant, marker}) {
            Watch(file);
        }
    }

    void Watch(fs::path const& file) {
        const auto answer = host->Call("watch", {file.string()});
        EXPECT_TRUE(answer.resolved) << answer.message;
    }

    // Runs until the watch has seen everything written so far; what it told since the last
    // time, but for the marker.
    std::map<std::string, int> Told() {
        WriteFile(marker, std::to_string(++marks_));
        EXPECT_TRUE(ui.RunUntil([&] { return host->told[marker.string()] > 0; }, 20s));
        auto told = std::exchange(host->told, {});
        told.erase(marker.string());
        return told;
    }

    const fs::path folder = home / "my documents";
    const fs::path elsewhere = home / "elsewhere";
    const fs::path document = folder / "-report.pdf";
    const fs::path neighbour = folder / "notes.pdf";
    const fs::path distant = elsewhere / "letter.pdf";
    const fs::path marker = elsewhere / "marker";

private:
    int marks_ = 0;
};

TEST_F(DocumentsWatchTest, EachWayOfWritingADocumentIsToldOnceItsWriterIsDone) {
    const std::map<std::string, int> once{{document.string(), 1}};
    struct Way {
        const char* what;
        std::function<void()> write;
    };
    const Way ways[] = {
        {"rewritten in place", [&] { WriteFile(document, "%PDF-1.4 rewritten\n"); }},
        {"replaced by a rename",
         [&] {
             WriteFile(folder / ".report.pdf.tmp", "%PDF-1.4 replaced\n");
             fs::rename(folder / ".report.pdf.tmp", document);
         }},
        {"removed and made again",
         [&] {
             fs::remove(document);
             WriteFile(document, "%PDF-1.4 made again\n");
         }},
        {"replaced by a link to another",
         [&] {
             fs::remove(document);
             fs::create_hard_link(neighbour, document);
         }},
    };
    for (auto const& way : ways) {
        way.write();
        EXPECT_EQ(Told(), once) << way.what;
    }
    WriteFile(distant, "%PDF-1.4 another folder\n");
    EXPECT_EQ(Told(), (std::map<std::string, int>{{distant.string(), 1}}));
}

TEST_F(DocumentsWatchTest, AWriterThatPausesBetweenChunksIsWaitedFor) {
    const int fd = open(document.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (std::string chunk : {"%PDF-1.4\n", "1 0 obj\n", "endobj\n"}) {
        ASSERT_EQ(write(fd, chunk.data(), chunk.size()), ssize_t(chunk.size()));
        EXPECT_TRUE(Told().empty()) << "told while written";
    }
    close(fd);
    EXPECT_EQ(Told(), (std::map<std::string, int>{{document.string(), 1}}));
}

TEST_F(DocumentsWatchTest, ARemovedDocumentIsToldOfOnlyOnceItIsBack) {
    fs::rename(document, folder / "moved away.pdf");
    fs::remove(neighbour);
    EXPECT_TRUE(Told().empty());
    fs::rename(folder / "moved away.pdf", document);
    EXPECT_EQ(Told(), (std::map<std::string, int>{{document.string(), 1}}));
}

TEST_F(DocumentsWatchTest, UnwatchAndTheModulesEndStopTheWatch) {
    const auto unwatched = host->Call("unwatch", {document.string()});
    EXPECT_TRUE(unwatched.resolved) << unwatched.message;
    WriteFile(document, "%PDF-1.4 unwatched\n");
    WriteFile(neighbour, "%PDF-1.4 still watched\n");
    EXPECT_EQ(Told(), (std::map<std::string, int>{{neighbour.string(), 1}}));
    Watch(document);
    WriteFile(document, "%PDF-1.4 watched again\n");
    EXPECT_EQ(Told(), (std::map<std::string, int>{{document.string(), 1}}));

    // The watch's thread ends with the module, a change in flight or not.
    const auto threads = [] {
        return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    };
    const auto watching = threads();
    WriteFile(document, "%PDF-1.4 as the module ends\n");
    host->Unload();
    EXPECT_EQ(threads(), watching - 1);
    ui.RunUntilIdle();
    EXPECT_TRUE(host->told.empty());
}

TEST_F(DocumentsWatchTest, AFileInAFolderThatCannotBeWatchedIsRefused) {
    struct Case {
        std::string path;
        std::string code;
        std::string message;
    };
    const auto missing = (home / "missing" / "report.pdf").string();
    const auto inFile = (document / "report.pdf").string();
    const Case cases[] = {
        {missing, "ENOENT", "ENOENT: No such file or directory, watch '" + missing + "'"},
        {inFile, "ENOTDIR", "ENOTDIR: Not a directory, watch '" + inFile + "'"},
        {"report.pdf", "EINVAL", "EINVAL: the path 'report.pdf' is not absolute"},
    };
    for (auto const& c : cases) {
        const auto answer = host->Call("watch", {c.path});
        EXPECT_FALSE(answer.resolved) << c.path;
        EXPECT_EQ(answer.code, c.code) << c.path;
        EXPECT_EQ(answer.message, c.message) << c.path;
    }
    // What was refused leaves the other watches as they were.
    WriteFile(document, "%PDF-1.4 rewritten\n");
    EXPECT_EQ(Told(), (std::map<std::string, int>{{document.string(), 1}}));
}

// The script finds the module among NativeModules, its promises settle, and its events
// reach a NativeEventEmitter's listener.
TEST(DocumentsAppTest, AScriptPrintsAndWatchesADocument) {
    AppFolder app;
    app.UseBundle("documents");
    const auto home = NewFolder();
    const auto record = home / "lp arguments";
    WriteProgram(home / "lp", RecordingLp(record));
    const auto document = home / "report.pdf";
    const auto missing = home / "missing.pdf";
    WriteFile(document, "%PDF-1.4\n");
    const auto run =
        app.Automate({document.string() + " " + missing.string()},
                     "wait-find printed: request id is office-12 (1 file(s))\n"
                     "wait-find missing: ENOENT ENOENT: No such file or directory, print '" +
                         missing.string() +
                         "'\n"
                         "wait-find changed: " +
                         document.string() + "\n",
                     {"PATH=" + home.string() + ":" + std::getenv("PATH")});
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_THAT(Recorded(record), ElementsAre("-t", "Quarterly report", "--", document.string()));
    EXPECT_EQ(ReadFile(document), "%PDF-1.4 rewritten\n");
    fs::remove_all(home);
}

} // namespace
