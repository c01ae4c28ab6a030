// The injected seams (random numbers, local time), Application, Screen and the harness's own limit.
#include "support/Harness.h"

#include "platform/engine/Application.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(Seams, RandomRangesAreHalfOpenSeedableAndScriptable) {
    engine::test::Harness h;
    std::set<int> seen;
    // With 2000 draws over four values, missing one by chance is practically impossible, so the
    // set shows both that 3 and 6 occur and that 7 does not.
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(3, 7));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    // An empty or reversed range gives its lower argument back, so callers get 5 from both (5, 5)
    // and (5, 2).
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);

    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 10; ++i) v.push_back(engine::Random::Range(0, 1000));
        return v;
    };
    // Seeding twice with the same number has to replay the same ten draws.
    engine::Random::InitState(99);
    auto first = draw();
    engine::Random::InitState(99);
    EXPECT_EQ(draw(), first);

    std::vector<int> script{2, 9, 40};
    std::size_t next = 0;
    // The source ignores the bounds it is given and wraps around its script. The third draw yields
    // 40, which Range(0, 10) brings down to 9, the largest value of the half-open range.
    engine::Random::SetIntSource([&](int, int) { return script[next++ % script.size()]; });
    EXPECT_EQ(engine::Random::Range(0, 10), 2);
    EXPECT_EQ(engine::Random::Range(0, 10), 9);
    EXPECT_EQ(engine::Random::Range(0, 10), 9) << "a scripted draw outside the range is clamped into it";
}

TEST(Seams, LocalTimeSetByATestMovesWithTheRuntime) {
    engine::test::Harness h(0.5);
    engine::DateTime start;
    start.year = 2024;
    start.month = 2;
    start.day = 28;
    start.hour = 23;
    start.minute = 59;
    start.second = 59;
    engine::LocalTime::SetNow(start);
    EXPECT_EQ(engine::LocalTime::Now().ToString(), "2024-02-28 23:59:59");
    // The test never sets dayOfWeek; it is derived from the date, counting from Sunday as 0.
    EXPECT_EQ(engine::LocalTime::Now().dayOfWeek, 3);  // a Wednesday
    // Four frames of 0.5 s cross midnight into 29 February, as 2024 is a leap year.
    h.Step(4);                                         // 2 s
    engine::DateTime later = engine::LocalTime::Now();
    EXPECT_EQ(later.ToString(), "2024-02-29 00:00:01");
    EXPECT_EQ(later.dayOfWeek, 4);
    EXPECT_EQ(later.AddSeconds(86400).ToString(), "2024-03-01 00:00:01");
    EXPECT_EQ(engine::DateTime::FromEpochMilliseconds(0).ToString(), "1970-01-01 00:00:00");
    // Times before the epoch count backwards: -1000 ms is the last second of 1969.
    EXPECT_EQ(engine::DateTime::FromEpochMilliseconds(-1000).ToString(), "1969-12-31 23:59:59");
}

TEST(Seams, ApplicationIdentityComesFromSettingsAndAddressesAreRecorded) {
    engine::test::Harness h;
    auto& settings = engine::Settings::Get();
    settings.Set("platform", "Android");
    settings.Set("data-dir", "/tmp/karuvel-test-data");
    EXPECT_EQ(engine::Application::platform(), "Android");
    EXPECT_EQ(engine::Application::persistentDataPath(), "/tmp/karuvel-test-data");
    EXPECT_FALSE(engine::Application::version().empty());
    // Settings is one shared object, so the overrides are dropped before they can reach other
    // code.
    settings.Reset();

    std::vector<std::string> opened;
    engine::Application::OpenURL("https://example.org/a");
    // The hook sees only addresses opened after it is set, whereas the recorded list holds both.
    engine::Application::SetOpenUrlHook([&](const std::string& url) { opened.push_back(url); });
    engine::Application::OpenURL("https://example.org/b");
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b"}));

    engine::Application::SetTargetFrameRate(60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    engine::Screen::SetResolution(540, 1170, true);
    // A zero width discards the whole call, so the height stays 1170 and does not become 100.
    engine::Screen::SetResolution(0, 100, true);  // ignored
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 1170);
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
}

TEST(Seams, PauseReachesEveryComponent) {
    class Pausable : public engine::Component {
    public:
        std::vector<bool> seen;

    protected:
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    engine::test::Harness h;
    auto* p = engine::GameObject::Create("p")->AddComponent<Pausable>();
    engine::Application::SetPaused(true);
    // Repeating the current state is not passed on, which is why the component sees two changes
    // from three calls.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

TEST(HarnessLimits, RunUntilFailsTheTestAtItsLimit) {
    // The macro catches the failure that RunUntil raises and requires its text, so reaching the
    // limit makes this test pass.
    EXPECT_NONFATAL_FAILURE(
        {
            engine::test::Harness h(0.1);
            EXPECT_FALSE(h.RunUntil([] { return false; }, 1.0, "the impossible"));
            EXPECT_NEAR(engine::Time::unscaledTime(), 1.0f, 1e-5);
        },
        "the impossible not reached within 1 s");
    engine::test::Harness h(0.1);
    int frames = 0;
    auto hook = engine::AddFramePollHook([&] { ++frames; });
    // Stops in the frame that meets the condition: three frames, 0.3 s, well below the limit.
    EXPECT_TRUE(h.RunUntil([&] { return frames == 3; }, 1.0));
    EXPECT_EQ(frames, 3);
    h.AdvanceSeconds(0.25);  // 0.1 + 0.1 + 0.05
    // The last frame is shortened to land exactly on 0.25 s, so three more frames bring the clock
    // to 0.55 s.
    EXPECT_EQ(frames, 6);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.55f, 1e-5);
}

}  // namespace
