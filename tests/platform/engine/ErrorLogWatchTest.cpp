// The error-log watch of every test: an error line the test did not declare fails it, wherever it
// comes from (a direct line, an exception the engine caught, a worker thread, a test without a
// Harness), and a declared one passes.
#include "support/ErrorLog.h"
#include "support/Harness.h"

#include "platform/engine/GameObject.h"
#include "platform/threads/Workers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::test::Harness;

class ThrowsInUpdate : public engine::Component {
public:
    void Update() override { throw std::runtime_error("update broke"); }
};

TEST(ErrorLogWatch, AnUndeclaredErrorLineFailsWhenTheHarnessGoes) {
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            engine::LogError("the reply was refused: {}", 503);
            engine::LogWarning("a warning is no fault");
        },
        "[error] the reply was refused: 503");
}

TEST(ErrorLogWatch, AnExceptionTheEngineCaughtFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            h.RegisterScene(0, "boot", [](engine::Scene&) {
                engine::GameObject::Create("Thrower")->AddComponent<ThrowsInUpdate>();
            });
            h.LoadScene(0);
            h.Step(2);
        },
        "threw: update broke");
}

TEST(ErrorLogWatch, EachUndeclaredLineIsNamedOnceWithItsCount) {
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            h.ExpectErrorLog("allowed");
            for (int i = 0; i < 3; ++i) engine::LogError("first fault");
            engine::LogError("second fault");
            engine::LogError("an allowed line");
        },
        "[error] first fault (3 times)\n  [error] second fault");
}

TEST(ErrorLogWatch, DeclaredErrorLinesPass) {
    Harness h;
    h.ExpectErrorLog("cannot write");
    engine::LogError("prefs: cannot write the store");
    engine::LogError("prefs: cannot write the store");
    h.Step();
}

// The watch is the test main's, so a test without a Harness is watched too, and so are lines from
// other threads.
TEST(ErrorLogWatch, WithoutAHarnessTheTestEndReportsUndeclaredLines) {
    EXPECT_NONFATAL_FAILURE(
        {
            engine::RunOnWorker([] { throw std::runtime_error("the worker broke"); });
            engine::WaitForWorkers();
            engine::test::EndErrorLogWatch();
        },
        "threw: the worker broke");
}

TEST(ErrorLogWatch, ADeclarationNothingMatchesFailsAtTheTestEnd) {
    EXPECT_NONFATAL_FAILURE(
        {
            engine::test::ExpectErrorLog("never written");
            engine::test::EndErrorLogWatch();
        },
        "declared error log lines that were never written:\n  \"never written\"");
}

TEST(ErrorLogWatch, AnAllowedLineNeedNotCome) {
    engine::test::AllowErrorLog("a reply nobody waits for");
    engine::test::AllowErrorLog("a line that came");
    engine::LogError("a line that came");
}

TEST(ErrorLogWatch, ADeclarationMayFollowTheLine) {
    engine::LogError("written before its declaration");
    engine::test::ExpectErrorLog("before its declaration");
}

}  // namespace
