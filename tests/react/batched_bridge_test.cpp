// The native end of the batched bridge, driven by a test playing the script: the module
// configuration it starts the script with, how it applies the script's calls (in order, in
// bounded turns, callbacks and promises answered), synchronous calls, completions of calls
// into the script, and what it makes of a script that misbehaves.

#include "FakeTransport.h"
#include "platform/dispatcher.h"
#include "platform/hresult.h"
#include "platform/react/json.h"
#include "react/bridge/batched_bridge.h"
#include "react/modules/native_module_registry.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using namespace platform::react::detail;
using react_test::FakeTransport;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A module that records what the script asks of it.
struct Echo : Object {
    std::vector<std::string> calls;
};

// The order of the Add calls fixes the ids the messages in these tests use, counted over
// asynchronous and synchronous methods together: add is 0, later 1, log 2, twice 3 and fails 4. A
// method put in between would shift the ones after it.
NativeModuleRegistry::Registration EchoModule(std::shared_ptr<Echo> const& echo) {
    return {
        u"Echo", [echo](IReactModuleBuilder& builder) -> std::shared_ptr<IInspectable> {
            builder.AddConstantProvider([](IJSValueWriter& writer) {
                writer.WritePropertyName(u"answer");
                writer.WriteInt64(42);
            });
            builder.AddMethod(
                u"add", MethodReturnType::Callback,
                [echo](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                    echo->calls.push_back("add");
                    done({a.at(0).AsInt64() + a.at(1).AsInt64()});
                });
            builder.AddMethod(
                u"later", MethodReturnType::Promise,
                [echo](JSValueArray a, MethodResultCallback resolve, MethodResultCallback reject) {
                    echo->calls.push_back("later");
                    if (a.at(0).AsString() == "yes") {
                        resolve({"yes"});
                    } else {
                        reject(RejectWith("no", "ENO"));
                    }
                });
            builder.AddMethod(u"log", MethodReturnType::Void,
                              [echo](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                                  // Records the text it is given and not its own name, so a test
                                  // can tell one call from another.
                                  echo->calls.push_back(a.at(0).AsString());
                              });
            builder.AddSyncMethod(u"twice", [echo](JSValueArray a) -> JSValue {
                echo->calls.push_back("twice");
                return a.at(0).AsInt64() * 2;
            });
            builder.AddMethod(u"fails", MethodReturnType::Promise,
                              [](JSValueArray, MethodResultCallback, MethodResultCallback) {
                                  // Neither callback is called here: the bridge turns the error
                                  // into a rejection that carries its message.
                                  throw hresult_error(hr::fail, u"it broke");
                              });
            return echo;
        }};
}

struct Failure {
    ScriptFailure failure;
    FailureKind kind;
};

class BatchedBridgeTest : public testing::Test {
protected:
    BatchedBridgeTest() { Start(); }

    // A new script, on a new bridge.
    void Start() {
        // The old bridge goes before the lists are emptied, so nothing it might still report stays
        // in them. batches, phases and endStatus carry over to the new bridge.
        bridge.reset();
        echo->calls.clear();
        failures.clear();
        bridge = std::make_unique<BatchedBridge>(
            modules,
            [this](ScriptReceiver receiver) {
                auto transport = std::make_unique<FakeTransport>(std::move(receiver));
                // The bridge will own the transport, so the test keeps shares of its record and a
                // copy of the receiver, through which it speaks as the script.
                sent = transport->sent;
                stopped = transport->stopped;
                script = transport->receiver_;
                return transport;
            },
            BatchedBridge::Events{[this](ScriptFailure const& failure, bool ends) {
                                      failures.push_back({failure, ends ? FailureKind::ScriptEnds
                                                                        : FailureKind::Fatal});
                                  },
                                  [this](int status) { endStatus = status; },
                                  [this] { phases.push_back("applying"); },
                                  [this] {
                                      phases.push_back("applied");
                                      ++batches;
                                  }});
    }

    // The script says `line`; the UI thread runs what follows from it.
    void Script(std::string const& line) {
        script.line(line);
        ui.RunUntilIdle();
    }
    // Leaves out the start message, which the bridge sends before the script has said anything. It
    // needs that message to be there.
    std::vector<std::string> SentAfterStart() const {
        return std::vector<std::string>(sent->begin() + 1, sent->end());
    }

    Dispatcher ui;
    std::shared_ptr<Echo> echo = std::make_shared<Echo>();
    // Built from echo, so it must stay declared after it; the members are initialized in this
    // order before the constructor calls Start.
    NativeModuleRegistry modules{{EchoModule(echo)}};
    std::shared_ptr<std::vector<std::string>> sent;
    std::shared_ptr<bool> stopped;
    ScriptReceiver script;
    std::vector<Failure> failures;
    std::optional<int> endStatus;
    int batches = 0;
    // "applying" and "applied", as the bridge says them.
    std::vector<std::string> phases;
    // Declared last and so destroyed first, while the members its event handlers write to still
    // exist.
    std::unique_ptr<BatchedBridge> bridge;
};

TEST_F(BatchedBridgeTest, StartsTheScriptWithEveryModulesConfiguration) {
    ASSERT_FALSE(sent->empty());
    // A module's entry holds its name, constants, method names and two lists of method ids: 1 and
    // 4 are the promise methods later and fails, 3 is the synchronous twice. add, which answers by
    // callback, is in neither.
    EXPECT_EQ(sent->front(), R"(["start",{"remoteModuleConfig":[["Echo",{"answer":42},)"
                             R"(["add","later","log","twice","fails"],[1,4],[3]]]}])");
    // The bundle's evaluation is the first thing answered.
    EXPECT_TRUE(bridge->Busy());
    Script(R"(["ready",null])");
    EXPECT_FALSE(bridge->Busy());
}

TEST_F(BatchedBridgeTest, AppliesTheScriptsCallsInOrderAndAnswersTheirCallbacks) {
    // log("a"); add(1, 2, cb 7); later("yes", reject 8, resolve 9); later("no", 10, 11).
    Script(R"(["ready",[[0,0,0,0],[2,0,1,1],[["a"],[1,2,7],["yes",8,9],["no",10,11]],12]])");
    // Entry by entry the lists give module, method and arguments: the second call is module 0,
    // method 0 with [1,2,7], so add gets 1 and 2 and answers through callback 7.
    EXPECT_THAT(echo->calls, ElementsAre("a", "add", "later", "later"));
    // A promise call ends with two ids, the first to resolve and the second to reject. "yes" is
    // thus answered on 8 and "no" on 11, and the ids 9 and 10 are not invoked.
    EXPECT_THAT(SentAfterStart(), ElementsAre(R"(["invoke",7,[3]])", R"(["invoke",8,["yes"]])",
                                              R"(["invoke",11,[{"code":"ENO","message":"no"}]])"));
    EXPECT_EQ(batches, 1);
    // A method that fails rejects its promise with what it says.
    Script(R"(["done",[[0],[4],[[20,21]],22]])");
    EXPECT_EQ(sent->back(), R"(["invoke",21,[{"code":"EUNSPECIFIED","message":"it broke"}]])");
    EXPECT_TRUE(failures.empty());
}

TEST_F(BatchedBridgeTest, ACallIntoTheScriptIsDoneOnceItsAnswerIsApplied) {
    Script(R"(["ready",null])");
    std::vector<std::string> order;
    bridge->CallFunction("AppRegistry", "runApplication", {"App", JSValueObject{{"rootTag", 1}}},
                         ScriptTransport::Delivery::Always, [&] {
                             // The count is taken as the completion runs: 1 shows that the log
                             // call in the answer came first, 0 would mean the completion ran too
                             // early.
                             order.push_back("done with " + std::to_string(echo->calls.size()));
                         });
    EXPECT_EQ(sent->back(), R"(["call","AppRegistry","runApplication",["App",{"rootTag":1}]])");
    EXPECT_TRUE(bridge->Busy());
    Script(R"(["done",[[0],[2],[["rendered"]],1]])");
    // The completion saw what the script did in answer.
    EXPECT_THAT(order, ElementsAre("done with 1"));
    EXPECT_FALSE(bridge->Busy());
}

TEST_F(BatchedBridgeTest, ASynchronousCallIsAnsweredAtOnce) {
    Script(R"(["ready",null])");
    Script(R"(["sync",0,3,[21]])");
    EXPECT_EQ(sent->back(), R"(["reply",42])");
    // One that is not synchronous, or does not exist, is refused to the script, which
    // throws; the bridge goes on.
    Script(R"(["sync",0,0,[1,2]])");
    // Method 0 is add, which is not synchronous; in the next message there is no module 5, as Echo
    // is the only one and has id 0.
    EXPECT_THAT(sent->back(), HasSubstr(R"(["reject","Echo.add: )"));
    Script(R"(["sync",5,0,[]])");
    EXPECT_THAT(sent->back(), HasSubstr(R"(["reject","module 5: )"));
    EXPECT_TRUE(failures.empty());
}

TEST_F(BatchedBridgeTest, AFloodOfCallsLeavesTheUIThreadTurnsForItsOtherWork) {
    std::string names = "[";
    std::string methods = "[";
    std::string arguments = "[";
    for (int i = 0; i < 600; ++i) {
        names += i ? ",0" : "0";
        methods += i ? ",2" : "2";
        arguments += (i ? ",[\"" : "[\"") + std::to_string(i) + "\"]";
    }
    // Given to the receiver directly and not through Script(), which would run the dispatcher
    // until idle before the other work is posted.
    script.line(R"(["ready",[)" + names + "]," + methods + "]," + arguments + "],0]]");
    std::vector<std::string> phasesForOtherWork;
    ui.Post([&] {
        echo->calls.push_back("other work");
        phasesForOtherWork = phases;
    });
    ui.RunUntilIdle();
    // 600 log calls and the one entry of the other work. The checks below search the list and read
    // its end, so the test stops here if any is missing.
    ASSERT_EQ(echo->calls.size(), 601u);
    // The first turn applied its share (256 calls, fewer when their time ran out), then
    // the other work had its turn, while the message was still being applied.
    const auto otherWork = std::find(echo->calls.begin(), echo->calls.end(), "other work");
    EXPECT_GT(otherWork - echo->calls.begin(), 0);
    EXPECT_LE(otherWork - echo->calls.begin(), 256);
    EXPECT_EQ(echo->calls.back(), "599");
    // The other work saw the message begun but not ended; over all its turns the message still
    // gives a single pair of phases.
    EXPECT_THAT(phasesForOtherWork, ElementsAre("applying"));
    EXPECT_THAT(phases, ElementsAre("applying", "applied"));
}

TEST_F(BatchedBridgeTest, AScriptThatMisbehavesFailsWithWhatItDid) {
    struct Case {
        std::string line;
        std::string says;
        FailureKind kind;
    };
    const Case cases[] = {
        {"this is not json", "a malformed message from the script", FailureKind::ScriptEnds},
        {R"(["teleport"])", "unknown message \"teleport\"", FailureKind::ScriptEnds},
        {R"({"type":"ready"})", "not an array led by its name", FailureKind::ScriptEnds},
        {R"(["done",[[0],[1,2],[[]],0]])", "lists differ in length", FailureKind::ScriptEnds},
        {R"(["done",[[9],[0],[[]],0]])", "the script called module 9", FailureKind::ScriptEnds},
        {R"(["done",[[0],[0],[[]],0]])", "Echo.add was called without its callbacks",
         FailureKind::ScriptEnds},
        {R"x(["error",{"message":"Error: boom","stack":"    at x (app.js:1:2)"}])x", "Error: boom",
         FailureKind::Fatal},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case needs a bridge that has not failed yet, and lists without the entries of the
        // case before it.
        Start();
        Script(c.line);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_THAT(failures[0].failure.message, HasSubstr(c.says));
        EXPECT_EQ(failures[0].kind, c.kind);
        // An error the script itself reports is Fatal but does not end the script, so only the
        // other kind is checked for silence afterwards.
        if (c.kind == FailureKind::ScriptEnds) {
            // Nothing after it is applied.
            Script(R"(["done",[[0],[2],[["after"]],0]])");
            EXPECT_TRUE(echo->calls.empty());
        }
    }
}

TEST_F(BatchedBridgeTest, TheScriptsEndIsReportedOnceItsLastLinesAreApplied) {
    // The line and the end are both handed over before the dispatcher runs, so the test depends on
    // the bridge keeping their order: the log call is applied, then status 3 is reported.
    script.line(R"(["ready",[[0],[2],[["last words"]],0]])");
    script.end(3);
    ui.RunUntilIdle();
    EXPECT_THAT(echo->calls, ElementsAre("last words"));
    EXPECT_EQ(endStatus, 3);
}

} // namespace
