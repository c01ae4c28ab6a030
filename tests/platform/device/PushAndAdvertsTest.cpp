#include "platform/device/Adverts.h"
#include "platform/device/PushService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::device {
namespace {

TEST(Push, TokenAndMessagesArriveOnTheServicesThread) {
    PushService& push = PushService::Get();
    push.Reset();
    Settings::Get().Set("push-token", "tok-123");
    std::vector<std::string> lines;
    auto previous = SetLogSink(engine::test::KeepingSink(lines));

    std::mutex mutex;
    std::vector<std::string> got;
    std::thread::id callbackThread;
    int status = -1;
    push.CheckDependencies([&](int s) {
        std::lock_guard lock(mutex);
        status = s;
        push.OnTokenReceived([&](const std::string& token) {
            std::lock_guard lock2(mutex);
            got.push_back("token " + token);
            callbackThread = std::this_thread::get_id();
        });
        push.OnMessageReceived([&](const PushService::MessageData& data) {
            std::lock_guard lock2(mutex);
            got.push_back("message " + data.at("titulo"));
        });
    });
    push.Flush();
    std::thread([&push] { push.DeliverMessage({{"titulo", "Hola"}}); }).join();
    push.Flush();

    SetLogSink(previous);
    std::lock_guard lock(mutex);
    EXPECT_EQ(status, PushService::kAvailable);
    EXPECT_EQ(got, (std::vector<std::string>{"token tok-123", "message Hola"}));
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    for (const auto& line : lines) EXPECT_EQ(line.find("tok-123"), std::string::npos) << line;
    push.Reset();
    Settings::Get().Reset();
}

// Runs `work` on a thread of its own; false when it has not ended within the limit. A service that
// hangs cannot be left behind by a failing test, so the run stops there.
bool EndsWithin(std::chrono::seconds limit, std::function<void()> work) {
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread([work = std::move(work), ended] {
        work();
        ended->set_value();
    }).detach();
    if (done.wait_for(limit) == std::future_status::ready) return true;
    ADD_FAILURE() << "still running after " << limit.count() << " s";
    std::fflush(stdout);
    std::_Exit(1);
}

TEST(Push, ResetEndsWhileAHandlerStillAsksForWork) {
    PushService& push = PushService::Get();
    push.Reset();
    Settings::Get().Set("push-token", "temprano");
    std::mutex mutex;
    std::vector<std::string> tokens;
    push.OnTokenReceived([&](const std::string& token) {
        std::lock_guard lock(mutex);
        tokens.push_back(token);
    });
    push.Flush();
    std::atomic<bool> running{false};
    std::atomic<bool> asked{false};
    push.OnMessageReceived([&](const PushService::MessageData&) {
        running = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        push.IssueToken("tarde");  // asked while the service is winding down
        asked = true;
    });
    push.DeliverMessage({});
    while (!running) std::this_thread::yield();

    EXPECT_TRUE(EndsWithin(std::chrono::seconds(10), [&push] { push.Reset(); }));
    EXPECT_TRUE(asked) << "Reset returned before the handler it was waiting for had ended";

    // The late token was dropped, not left to a second thread: the service starts afresh for the next
    // subscriber, which gets its own token and nothing else.
    std::vector<std::string> later;
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(10), [&] {
        push.OnTokenReceived([&](const std::string& token) {
            std::lock_guard lock(mutex);
            later.push_back(token);
        });
        push.Flush();
    }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(tokens, (std::vector<std::string>{"temprano"}));
        EXPECT_EQ(later, (std::vector<std::string>{"temprano"}));
    }
    push.Reset();
    Settings::Get().Reset();
}

TEST(Push, GeneratedTokenIsStableWithinARun) {
    PushService& push = PushService::Get();
    push.Reset();
    std::mutex mutex;
    std::vector<std::string> tokens;
    auto record = [&](const std::string& token) {
        std::lock_guard lock(mutex);
        tokens.push_back(token);
    };
    // No token is set, so the service supplies one. Registering twice must deliver twice, with the
    // same token.
    push.OnTokenReceived(record);
    push.OnTokenReceived(record);
    push.Flush();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_FALSE(tokens[0].empty());
    EXPECT_EQ(tokens[0], tokens[1]);
    push.Reset();
}

class AdvertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Adverts::Get().Reset();
        // The clock reads a member of this fixture, so it is valid only while the fixture lives.
        Adverts::Get().SetClock([this] { return m_now; });
        Settings::Get().Set("advert-seconds", "3");
    }
    void TearDown() override {
        Adverts::Get().Reset();
        Settings::Get().Reset();
    }
    // Time moves before the poll, so the poll already sees the new time.
    void Frame(double seconds = 0.1) {
        m_now += seconds;
        Adverts::Get().Poll();
    }
    double m_now{0};
};

TEST_F(AdvertsTest, InterstitialLoadsShowsAsOverlayAndCloses) {
    std::vector<std::string> events;
    InterstitialAd ad("unit/1");
    ad.onAdLoaded = [&] { events.push_back("loaded"); };
    ad.onAdOpening = [&] { events.push_back("opening"); };
    ad.onAdClosed = [&] { events.push_back("closed"); };
    ad.Show();  // nothing loaded: nothing happens
    EXPECT_FALSE(Adverts::Get().IsOverlayShown());
    ad.LoadAd();
    EXPECT_FALSE(ad.IsLoaded());  // a load never completes in the frame that asked
    Frame();
    EXPECT_TRUE(ad.IsLoaded());
    ad.Show();
    EXPECT_TRUE(Adverts::Get().IsOverlayShown());
    EXPECT_EQ(Adverts::Get().OverlayUnit(), "unit/1");
    EXPECT_FALSE(ad.IsLoaded());  // shown once
    // The advert opened at 0.1 with a limit of 3 seconds. This frame reaches 2.9 seconds of
    // showing, and the next reaches 3.1 and closes it.
    Frame(2.9);
    EXPECT_TRUE(Adverts::Get().IsOverlayShown());
    Frame(0.2);
    EXPECT_FALSE(Adverts::Get().IsOverlayShown());
    // A single "opening" confirms that the early Show fired no handler.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdvertsTest, FailedLoadAndGoneAdvert) {
    std::string failure;
    InterstitialAd ad("unit/2");
    ad.onAdFailedToLoad = [&](const std::string& m) { failure = m; };
    Adverts::Get().SetLoadFailure("No fill");
    ad.LoadAd();
    Frame();
    // The handler receives the configured text unchanged.
    EXPECT_EQ(failure, "No fill");
    EXPECT_FALSE(ad.IsLoaded());

    bool called = false;
    {
        InterstitialAd gone("unit/3");
        gone.onAdFailedToLoad = [&](const std::string&) { called = true; };
        gone.LoadAd();
    }
    Frame();  // the advert was destroyed before its load ended: nothing runs
    EXPECT_FALSE(called);
}

TEST_F(AdvertsTest, RewardedVideoLoads) {
    bool loaded = false;
    RewardedVideo::Instance().onAdLoaded = [&] { loaded = true; };
    RewardedVideo::Instance().LoadAd("unit/reward");
    Frame();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(RewardedVideo::Instance().IsLoaded());
    bool initialised = false;
    // Completion of the start-up call is checked after a further poll, as for loads.
    Adverts::Get().Initialize([&] { initialised = true; });
    Frame();
    EXPECT_TRUE(initialised);
}

}  // namespace
}  // namespace engine::device
