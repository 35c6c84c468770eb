// The outside packages as apps use them, each through its own published JavaScript, in
// quillet's real window on a private X display: what the script receives (printed to the
// log) and what the window shows, for the clicks and keys a person gives.

#include "WindowTest.h"
#include "local_server.h"

#include <atomic>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

using namespace host_test;

namespace {

// A file that is missing or cannot be read gives an empty string, which the machine facts below
// turn into "unknown".
std::string FirstLine(std::filesystem::path const& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Text of nothing but blanks comes out empty: find_last_not_of then returns npos, and npos + 1
// wraps to 0, so the first erase removes everything. Line ends are taken off the end only, blanks
// and tabs off both ends.
std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    text.erase(0, text.find_first_not_of(" \t"));
    return text;
}

// Runs quillet with a home folder that lasts for one test. Because the folder outlives a single
// run, a test can close the app, start it again and look for what the first run stored, and the
// next test still begins with nothing.
class PackagesWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        std::filesystem::create_directories(home);
    }
    void TearDown() override {
        WindowTest::TearDown();
        std::filesystem::remove_all(home);
    }

    // The app's bundle in the copy, run with the user's folders under the test's own home.
    void StartApp(std::string const& bundle, std::vector<std::string> arguments = {},
                  std::vector<std::string> variables = {}) {
        app.UseBundle(bundle);
        variables.push_back("QUILLET_LOG=debug");
        // HOME alone would not do: by the XDG convention the three folder variables take
        // precedence over the places below HOME, so each is set as well.
        variables.push_back("HOME=" + home.string());
        variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
        variables.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
        variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
        Start(std::move(arguments), std::move(variables));
        // A failed assertion returns from StartApp only; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(WaitForLog("Running \"Quillet\"")) << Log();
    }

    // Ends the running quillet as the window manager's close button does.
    void Close() {
        display->Close(window);
        ASSERT_EQ(WaitForExit(), 0) << Log();
        // logSeen is the place in the log up to which WaitForLog has read. Left as it was, the
        // next run's lines would be looked for past the point where this run's reading stopped.
        logSeen = 0;
    }

    // The value of a "WHAT=VALUE" line the app printed, whenever it printed it.
    std::string Printed(std::string const& what) {
        // The search begins at the start of the log and not at logSeen, so values can be asked for
        // in any order, and more than once. For "fact model" the key is "script: fact model=", and
        // the value is the rest of that line.
        const std::string key = "script: " + what + "=";
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            const auto log = Log();
            if (const auto at = log.find(key); at != std::string::npos) {
                const auto start = at + key.size();
                return log.substr(start, log.find('\n', start) - start);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                // The function returns a value, so it cannot use a fatal assertion. It records the
                // failure and gives an empty string, and the test goes on to the other facts. The
                // deadline is looked at after the search, so the log is read at least once.
                ADD_FAILURE() << "no " << key << "\n" << log;
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillet-home-" + std::to_string(getpid()));
};

TEST_F(PackagesWindowTest, DeviceInfoTellsWhatTheMachineReports) {
    StartApp("device-info");
    char host[256] = {};
    // The array starts zeroed and its last byte is held back, so a name that fills the rest is
    // still terminated.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(Printed("fact deviceName"), host);
    std::string memory;
    {
        std::ifstream meminfo("/proc/meminfo");
        for (std::string line; std::getline(meminfo, line);) {
            if (line.starts_with("MemTotal:")) {
                // The kernel gives this figure in units of 1024 bytes. The substr skips the nine
                // characters of "MemTotal:", and stoll passes over the blanks and stops before the
                // unit, so "MemTotal: 16000 kB" becomes 16384000.
                memory = std::to_string(std::stoll(line.substr(9)) * 1024);
            }
        }
    }
    EXPECT_EQ(Printed("fact totalMemory"), memory);
    const auto dmi = [](std::string const& name) {
        const auto value = Trimmed(FirstLine("/sys/class/dmi/id/" + name));
        // A machine without these entries, or with blank ones, is expected to be reported as
        // "unknown", so the test holds there too.
        return value.empty() ? std::string("unknown") : value;
    };
    EXPECT_EQ(Printed("fact model"), dmi("product_name"));
    EXPECT_EQ(Printed("fact brand"), dmi("sys_vendor"));
    EXPECT_EQ(Printed("fact deviceType"), "Desktop");
    EXPECT_EQ(Printed("fact application"), "quillet");
    EXPECT_EQ(Printed("fact version"), "0.1.0.0");
    // For memory in use, as for the disk sizes below, the app prints a truth value, so there is no
    // changing amount to match.
    EXPECT_EQ(Printed("fact usedMemory"), "true");
    const std::string id = Printed("fact uniqueId");
    // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b. MatchesRegex wants the whole text to match.
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                          "[0-9a-f]{12}"));
    EXPECT_EQ(Printed("fact uniqueIdSync"), id);
    EXPECT_EQ(Printed("fact abis"), "x86_64");
    EXPECT_EQ(Printed("fact totalDisk"), "true");
    EXPECT_EQ(Printed("fact freeDisk"), "true");
    EXPECT_EQ(Printed("fact carrier"), "unknown");

    // The same installation keeps its id from one run to the next.
    Close();
    StartApp("device-info");
    EXPECT_EQ(Printed("fact uniqueId"), id);
}

TEST_F(PackagesWindowTest, TheFileViewerHandsAFileToTheDesktopsOpener) {
    const auto bin = home / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = home / "opened.txt";
    // Stands in for the desktop's opener and writes each argument it gets on a line of its own.
    // The stream is a temporary, closed at the end of the statement, so the script is complete
    // before anything runs it.
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened.string() << "'\n";
    // Without the execute permission the search through PATH would pass this script over.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const auto report = home / "report.pdf";
    std::ofstream(report) << "%PDF-1.4\n";
    const auto gone = home / "gone.pdf";
    // Both paths travel in one argument, parted by a blank. The second file is never created,
    // which is what the failing case needs.
    const std::vector<std::string> launch{report.string() + " " + gone.string()};
    app.UseBundle("file-viewer");
    // A headless run with the same bundle and arguments tells where the controls lie, and the
    // clicks in the real window are aimed by it.
    const auto reference =
        HeadlessReference(app, launch, "wait-find Open the report\nfind Open what is gone\n");
    // The test's folder comes first in PATH, so its xdg-open is found before one the machine may
    // have.
    StartApp("file-viewer", launch, {"PATH=" + bin.string() + ":" + std::getenv("PATH")});
    const auto [x, y, w, h] = reference.found.at("Open the report");
    ClickAt(x + w / 2, y + h / 2);
    EXPECT_TRUE(WaitForLog("script: opened " + report.string())) << Log();
    EXPECT_EQ(FirstLine(opened), report.string());
    const auto [gx, gy, gw, gh] = reference.found.at("Open what is gone");
    ClickAt(gx + gw / 2, gy + gh / 2);
    EXPECT_TRUE(WaitForLog("script: failed The file '" + gone.string() + "' does not exist."))
        << Log();
}

} // namespace

namespace {

// Clicks the control the app's headless run found by that name.
class PackageAppWindowTest : public PackagesWindowTest {
protected:
    // Where the app's headless run finds the controls `names`.
    void Prepare(std::string const& bundle, std::vector<std::string> const& names) {
        // Only the first name is waited for, so the others have to be on screen by the time it is.
        // {"Merge", "Many"} gives wait-find Merge, find Merge, find Many. The list must not be
        // empty, since front() needs an element.
        std::string script = "wait-find " + names.front() + "\n";
        for (auto const& name : names) {
            script += "find " + name + "\n";
        }
        PrepareWith(bundle, script);
    }
    // The same, for an automation script of the test's own ("find" lines).
    void PrepareWith(std::string const& bundle, std::string const& script) {
        app.UseBundle(bundle);
        reference = HeadlessReference(app, {}, script);
    }
    void Press(std::string const& name) {
        // The name must have been found by Prepare or PrepareWith beforehand; at() throws for one
        // that was not. The click goes to the middle of the control.
        const auto [x, y, w, h] = reference.found.at(name);
        ClickAt(x + w / 2, y + h / 2);
    }
    Reference reference;
};

TEST_F(PackageAppWindowTest, StoredValuesMergeListAndSurviveARestart) {
    // The reference runs with the test's own folders too, so that it counts as a visit of
    // its own: the window's first run is the second.
    setenv("XDG_DATA_HOME", (home / "reference").c_str(), 1);
    Prepare("async-storage",
            {"Merge", "Many", "Keys", "Bad value", "Together", "Clear", "Write many", "Count"});
    unsetenv("XDG_DATA_HOME");
    StartApp("async-storage");
    EXPECT_TRUE(WaitForLog("script: storage visits=1")) << Log();
    Press("Merge");
    EXPECT_TRUE(
        WaitForLog(R"(script: storage profile={"name":"Ada","prefs":{"size":2,"theme":"dark"}})"))
        << Log();
    Press("Many");
    // A key that was never stored reads as null beside the others and does not make the whole call
    // fail.
    EXPECT_TRUE(WaitForLog("script: storage many=a:1 b:2 c:null")) << Log();
    Press("Bad value");
    EXPECT_TRUE(WaitForLog("script: storage bad=the value for key 'bad' is not a string")) << Log();
    // Pressed after the other three, so the list shows their effect: profile from Merge, a and b
    // from Many, visits from the start of the app. The refused key 'bad' must not be there.
    Press("Keys");
    EXPECT_TRUE(WaitForLog("script: storage keys=a,b,profile,visits")) << Log();

    Close();
    StartApp("async-storage");
    EXPECT_TRUE(WaitForLog("script: storage visits=2")) << Log();
    Press("Keys");
    EXPECT_TRUE(WaitForLog("script: storage keys=a,b,profile,visits")) << Log();
    Press("Together");
    // The merge fails because the stored value is no JSON object, and "after:ok" shows that this
    // failure does not spoil the call that follows.
    EXPECT_TRUE(WaitForLog("script: storage together=between:1 last:2 merge:the value stored for "
                           "'plain' is no JSON object after:ok"))
        << Log();
    // Clearing removes the visit counter too, which is why the run after the crash counts its
    // visit as 1 again.
    Press("Clear");
    EXPECT_TRUE(WaitForLog("script: storage keys=(none)")) << Log();

    // Killed while it writes 20,000 keys in one call: the next run finds all of them or
    // none, never some.
    Press("Write many");
    ASSERT_TRUE(WaitForLog("async-storage: setting 20000 key(s)")) << Log();
    // SIGKILL cannot be caught, so the app gets no chance to finish or tidy up its write.
    kill(quillet, SIGKILL);
    // Collecting the process makes sure it is gone before the next run opens the same store. After
    // that its id may be given to another process, so it is not kept.
    waitpid(quillet, nullptr, 0);
    quillet = -1;
    logSeen = 0;
    StartApp("async-storage");
    ASSERT_TRUE(WaitForLog("script: storage visits=1")) << Log();
    Press("Count");
    ASSERT_TRUE(WaitForLog("script: storage count=")) << Log();
    const auto log = Log();
    // WaitForLog left logSeen just behind "count=", so the text from there to the line's end is
    // the number. It is 1 when only the visit counter is stored, and 20001 when all 20,000 keys
    // are there with it.
    const auto count = log.substr(logSeen, log.find('\n', logSeen) - logSeen);
    EXPECT_TRUE(count == "1" || count == "20001") << count;
    std::cout << "keys after the crash: " << count << "\n";
}

} // namespace

namespace {

std::string Sha256(std::string const& bytes) {
    const auto file = std::filesystem::temp_directory_path() / "quillet-sha256-input";
    std::ofstream(file, std::ios::binary) << bytes;
    // The path is handed over as $0 and quoted, so the shell does not split or interpret it. The
    // output starts with the digest, 64 hex digits for 32 bytes.
    const auto run = RunProgram("/bin/sh", {"-c", "sha256sum \"$0\"", file.string()});
    std::filesystem::remove(file);
    return run.out.substr(0, 64);
}

TEST_F(PackagesWindowTest, FilesAreWrittenListedReadBackAndDownloaded) {
    std::string big;
    for (int i = 0; i < 300000; ++i) {
        big.push_back(char('a' + i % 26));
    }
    // The handler refers to big and does not copy it. big is declared first, so it is destroyed
    // after the server.
    test_net::LocalServer server([&](test_net::Exchange& e) {
        if (e.request().target == "/big.bin") {
            e.Respond(200, {}, big);
        } else if (e.request().target == "/cut.bin") {
            // Promises a megabyte, sends a little, and hangs up.
            e.WriteRaw("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" +
                       std::string(5000, 'c'));
            e.CloseAfter();
        }
    });
    StartApp("fs", {server.Url("")});
    const auto documents = Printed("fs documents");
    // The last folder's name is taken from the printed path itself, so what is checked is that it
    // lies directly in the app's data folder under the test's home.
    EXPECT_EQ(documents, (home / "data" / "quillet").string() + "/" +
                             std::filesystem::path(documents).filename().string());
    EXPECT_TRUE(WaitForLog("script: fs read=Grüße, world")) << Log();
    EXPECT_TRUE(WaitForLog("script: fs base64=R3LDvMOfZSwgd29ybGQ=")) << Log();
    EXPECT_TRUE(WaitForLog("script: fs md5=0feff93269e1f61f92d19b3c36bbcf14")) << Log();
    // Sizes are in bytes: "Grüße, world" has 12 characters, but ü and ß take two bytes each in
    // UTF-8, which makes 14.
    EXPECT_TRUE(WaitForLog("script: fs stat=14 true false")) << Log();
    EXPECT_TRUE(WaitForLog("script: fs listed=hello.txt:14:true,moved.txt:14:true")) << Log();
    EXPECT_TRUE(WaitForLog("script: fs exists=false true")) << Log();
    // A failure is printed as its code and then its message, and the message begins with the code
    // again.
    EXPECT_TRUE(WaitForLog("script: fs missing=ENOENT ENOENT: No such file or directory, open '" +
                           documents + "/notes/nothing.txt'"))
        << Log();
    EXPECT_TRUE(WaitForLog("script: fs relative=EINVAL EINVAL: the path 'notes/relative.txt' is "
                           "not absolute"))
        << Log();
    EXPECT_TRUE(WaitForLog("script: fs own=EACCES EACCES: the application's own folder cannot be "
                           "changed, '" +
                           app.Path().string() + "/added.txt'"))
        << Log();
    EXPECT_TRUE(WaitForLog("script: fs download=200 300000 began 200 300000 with progress"))
        << Log();
    // The length alone would not show damaged contents, so the digest of the downloaded file is
    // compared with that of the bytes served.
    EXPECT_TRUE(WaitForLog("script: fs downloaded=" + Sha256(big))) << Log();
    // Status 200 is not enough for success: 5,000 bytes came of the 1,000,000 promised. The wait
    // stops at the colon, leaving the reason's wording open.
    EXPECT_TRUE(WaitForLog("script: fs cut=EDOWNLOAD The download failed: ")) << Log();
    EXPECT_TRUE(WaitForLog("script: fs partial=false")) << Log();
    // On disk as the script said.
    EXPECT_EQ(FirstLine(documents + "/notes/moved.txt"), "Grüße, world");
}

} // namespace

namespace {

TEST_F(PackageAppWindowTest, APickerIsChosenFromWithTheMouseAndTheKeys) {
    // The list's items can be found only while it is open, so the headless run presses the box
    // before it looks for JavaScript.
    PrepareWith("picker", "wait-find Language\nfind Language\npress Language\n"
                          "wait-find JavaScript\nfind JavaScript\n");
    StartApp("picker");
    Press("Language");
    Press("JavaScript");
    EXPECT_TRUE(WaitForLog("script: picked js 1")) << Log();
    // The box keeps the keys: Down chooses the next item, Enter opens the list.
    display->Xdotool({"key", "Down"});
    EXPECT_TRUE(WaitForLog("script: picked rust 2")) << Log();
    display->Xdotool({"key", "Return"});
    // From rust at 2, two steps up reach java at 0, and Return chooses it.
    display->Xdotool({"key", "Up", "Up", "Return"});
    EXPECT_TRUE(WaitForLog("script: picked java 0")) << Log();
    // Opened and closed with Escape, nothing is chosen; Down still reaches the box.
    display->Xdotool({"key", "Return", "Escape", "Down"});
    // The same line was printed earlier in the test, but the search starts behind the last match,
    // so it takes a new one. Down from java at 0 gives js at 1 only if Escape left the choice
    // alone.
    EXPECT_TRUE(WaitForLog("script: picked js 1")) << Log();
}

TEST_F(PackageAppWindowTest, AProgressBarFillsAsFarAsItsProgress) {
    Prepare("progress-view", {"Upload", "Advance"});
    StartApp("progress-view");
    const auto [x, y, w, h] = reference.found.at("Upload");
    const int middle = y + h / 2;
    const auto orange = [](uint8_t const* p) { return p[0] == 0xff && p[1] == 0x88 && p[2] == 0; };
    const auto blue = [](uint8_t const* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0xff; };
    // A quarter: orange to a quarter of the way, blue from there.
    Picture shown = WaitForPicture([&](Picture const& p) {
        // The points lie an eighth of the width to either side of the expected edge, clear of any
        // blending there. With a width of 200 the edge is at 50 and the points are at 25 and 75.
        return orange(p.At(x + w / 8, middle)) && blue(p.At(x + w * 3 / 8, middle));
    });
    EXPECT_TRUE(orange(shown.At(x + w / 8, middle)) && blue(shown.At(x + w * 3 / 8, middle)));
    Press("Advance");
    shown = WaitForPicture([&](Picture const& p) {
        // At a half, the point at three eighths that was blue before has to be orange, and the
        // blue is now looked for at five eighths.
        return orange(p.At(x + w * 3 / 8, middle)) && blue(p.At(x + w * 5 / 8, middle));
    });
    EXPECT_TRUE(orange(shown.At(x + w * 3 / 8, middle)) && blue(shown.At(x + w * 5 / 8, middle)))
        << "the bar did not advance to a half";
}

TEST_F(PackageAppWindowTest, ADateAndATimeArePickedWithTheMouseAndTheKeys) {
    // Days and times as the app's own time zone and the machine's agree: UTC.
    setenv("TZ", "UTC", 1);
    // Each find has to come while its control is on screen: the days after Day is pressed, the
    // hour button and OK after the time is. January 20 is picked on the way because the time's
    // controls are looked for after that.
    PrepareWith("datetimepicker", "wait-find Day\nfind Day\npress Day\n"
                                  "wait-find January 20, 2027\nfind January 20, 2027\n"
                                  "find January 3, 2027\npress January 20, 2027\n"
                                  "wait-find Value 2027-01-20T09:30:00.000Z\n"
                                  "find 09:30\npress 09:30\nwait-find Later hour\n"
                                  "find Later hour\nfind OK\n");
    unsetenv("TZ");
    // The variable set above was for the headless run, which inherits it; the window's run is
    // given its own.
    StartApp("datetimepicker", {}, {"TZ=UTC"});
    Press("Day");
    // A day before the earliest allowed takes no click.
    Press("January 3, 2027");
    Press("January 20, 2027");
    EXPECT_TRUE(WaitForLog("script: date 2027-01-20T09:30:00.000Z")) << Log();
    // With the keys: a month on, two days on (past the latest, so Enter does nothing), two
    // back, Enter.
    display->Xdotool(
        {"key", "Return", "Next", "Right", "Right", "Return", "Left", "Left", "Return"});
    EXPECT_TRUE(WaitForLog("script: date 2027-02-20T09:30:00.000Z")) << Log();
    // Looked for only now, when later choices have already been logged, so a date taken from the
    // refused click would have had time to show up.
    EXPECT_THAT(Log(), testing::Not(testing::HasSubstr("script: date 2027-01-03")));
    Press("09:30");
    Press("Later hour");
    Press("OK");
    // Only the hour moves, from 09:30 to 10:30; the day chosen with the keys stays.
    EXPECT_TRUE(WaitForLog("script: time 2027-02-20T10:30:00.000Z")) << Log();
    // The minutes go in quarters of an hour.
    display->Xdotool({"key", "Return", "Right", "Up", "Return"});
    EXPECT_TRUE(WaitForLog("script: time 2027-02-20T10:45:00.000Z")) << Log();
}

} // namespace

namespace {

TEST_F(PackagesWindowTest, BlobsAreWrittenStreamedFetchedAndUploaded) {
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        // Only the low byte of the product is kept. As 7 is odd, every byte value turns up within
        // 256 steps, zero and bytes that are not valid UTF-8 included, so the contents are plainly
        // not text.
        big[i] = char(i * 7);
    }
    // The server's handler waits on this from another thread, hence the atomic. It is declared
    // before the server so that it outlives it.
    std::atomic<bool> release = false;
    test_net::LocalServer server([&](test_net::Exchange& e) {
        auto const& target = e.request().target;
        if (target == "/text") {
            e.Respond(200, {{"Content-Type", "text/plain"}}, "served text");
        } else if (target == "/json") {
            e.Respond(200, {{"Content-Type", "application/json"}}, R"({"greeting":"hi"})");
        } else if (target == "/binary") {
            // The length is given because the first byte is zero; taken as a C string the body
            // would be empty. The app prints these four bytes as AAECAw==.
            e.Respond(200, {{"Content-Type", "application/octet-stream"}},
                      std::string("\0\1\2\3", 4));
        } else if (target == "/big") {
            e.Respond(200, {{"Content-Type", "application/octet-stream"}}, big);
        } else if (target == "/form") {
            // What arrived: the form's fields and the file's contents, in order.
            auto const& body = e.request().body;
            const bool field = body.find("name=\"note\"\r\n\r\na field\r\n") != std::string::npos;
            const bool file =
                body.find("filename=\"hello.txt\"\r\nContent-Type: text/plain\r\n\r\nhello, "
                          "blob\r\n") != std::string::npos;
            e.Respond(200, {{"Content-Type", "text/plain"}},
                      std::string(field ? "field" : "no field") + " " +
                          (file ? "file" : "no file"));
        } else if (target == "/slow") {
            // The answer is held back until the test lets it go, so the cancelling finds the
            // request still unanswered.
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            e.Respond(200, {}, "late");
        }
    });
    StartApp("blob-util", {server.Url("")});
    EXPECT_TRUE(WaitForLog("script: blob utf8=hello, blob")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob base64=aGVsbG8sIGJsb2I=")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob ascii=104,101,108,108,111")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob exists=true true false")) << Log();
    // "hello, blob" is 11 bytes long.
    EXPECT_TRUE(WaitForLog("script: blob stat=hello.txt 11 file")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob listed=hello.txt,moved.txt")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob sha256=" + Sha256("hello, blob"))) << Log();
    EXPECT_TRUE(WaitForLog("script: blob again=EEXIST: ")) << Log();
    // The bars mark the pieces as they arrived: "one two" cut every three characters, with a
    // shorter last one.
    EXPECT_TRUE(WaitForLog("script: blob streamed=one| tw|o")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob text=200 served text")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob json=hi")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob binary=AAECAw==")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob cached=true 200000 1")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob upload=field file")) << Log();
    EXPECT_TRUE(WaitForLog("script: blob cancel=canceled")) << Log();
    // Ends the handler's loop, which would otherwise go on for good. The waits above are not
    // fatal, so this line is reached even when one of them fails.
    release = true;
}

} // namespace
