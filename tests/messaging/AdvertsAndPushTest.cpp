// The advert and push components kept across scenes: one interstitial loaded at a time, shown on
// request and replaced after it closes; the push token stored for the machine login and never
// logged; a failing message receiver contained.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "messaging/Admob.h"
#include "messaging/FCM.h"
#include "platform/device/Adverts.h"
#include "platform/device/PushService.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/DontDestroyPrefab.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace karuvel::test {
namespace {

using engine::device::Adverts;
using engine::device::PushService;

class AdvertsAndPushTest : public ::testing::Test {
protected:
    void SetUp() override {
        Adverts::Get().Reset();
        PushService::Get().Reset();
        engine::Settings::Get().Set("advert-seconds", "3");
        engine::Settings::Get().Set("push-token", "tok-secreto-123");
        h.RegisterScene(1, "kept", [](engine::Scene&) { CreateDontDestroy(); });
        h.LoadScene(1);
        admob = Admob::instance.Get();
        ASSERT_TRUE(admob);
    }
    void TearDown() override {
        Adverts::Get().Reset();
        PushService::Get().Reset();
        Dont_Destroy_datos::instance = nullptr;
        engine::Settings::Get().Reset();
    }
    bool Overlay() const { return Adverts::Get().IsOverlayShown(); }
    // What the push service's thread has sent so far, run on the main thread.
    void Entregar() {
        PushService::Get().Flush();
        h.Step();
    }

    engine::test::Harness h;
    Admob* admob{nullptr};
};

TEST_F(AdvertsAndPushTest, OneInterstitialIsLoadedShownOnRequestAndReplacedAfterItCloses) {
    // Before the first frame's load has finished: nothing is shown and no second load starts.
    h.Step();
    const int loads = Adverts::Get().LoadCount();
    EXPECT_EQ(loads, 2);  // the interstitial and the rewarded video
    EXPECT_TRUE(admob->isLoadingRequestInterstitial);
    admob->ShowInterstitial();
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(Adverts::Get().LoadCount(), loads);

    h.Step();
    EXPECT_FALSE(admob->isLoadingRequestInterstitial);
    admob->ShowInterstitial();
    EXPECT_TRUE(Overlay());
    EXPECT_EQ(Adverts::Get().OverlayUnit(), engine::Settings::Get().GetString("advert-unit-interstitial"));
    h.AdvanceSeconds(2.9);
    EXPECT_TRUE(Overlay());
    h.AdvanceSeconds(0.2);
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(Adverts::Get().LoadCount(), loads + 1);  // the next one, at once

    h.Step();
    admob->ShowInterstitial();
    EXPECT_TRUE(Overlay());
}

// The closed handler starts the next load, which replaces the interstitial that is calling it: that
// one, and so the handler's own function, must live until the handler has returned. The wrapper reads
// its own capture after the handler, which the sanitizer reports if the function was destroyed.
TEST_F(AdvertsAndPushTest, TheClosedHandlerOutlivesTheReplacementItStarts) {
    h.Step(2);
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(admob->interstitial && admob->interstitial->IsLoaded()) << vez;
        auto* mostrado = admob->interstitial.get();
        std::string despues;
        mostrado->onAdClosed = [cerrado = std::move(mostrado->onAdClosed), marca = std::string(64, 'c'), &despues] {
            cerrado();
            despues = marca;
        };
        const int loads = Adverts::Get().LoadCount();
        admob->ShowInterstitial();
        ASSERT_TRUE(Overlay());
        h.AdvanceSeconds(3.1);
        EXPECT_FALSE(Overlay());
        EXPECT_EQ(despues, std::string(64, 'c'));
        EXPECT_NE(admob->interstitial.get(), mostrado);  // a fresh one
        EXPECT_EQ(Adverts::Get().LoadCount(), loads + 1);
        h.Step();
    }
}

TEST_F(AdvertsAndPushTest, AFailedLoadLetsTheNextRequestLoadAFreshInterstitial) {
    Adverts::Get().SetLoadFailure("No fill");
    h.Step(2);
    EXPECT_FALSE(admob->isLoadingRequestInterstitial);
    EXPECT_FALSE(admob->isLoadingRequestReward);
    EXPECT_TRUE(h.LogContains("HandleFailedToReceiveAd event received with message: No fill"));
    const auto* failed = admob->interstitial.get();
    const int loads = Adverts::Get().LoadCount();

    Adverts::Get().SetLoadFailure("");
    admob->ShowInterstitial();
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(Adverts::Get().LoadCount(), loads + 1);
    EXPECT_NE(admob->interstitial.get(), failed);  // the failed one is released
    h.Step();
    admob->ShowInterstitial();
    EXPECT_TRUE(Overlay());
}

TEST_F(AdvertsAndPushTest, ASecondKeptCopyLeavesTheFirstInstances) {
    FCM* fcm = FCM::instance.Get();
    h.RegisterScene(2, "again", [](engine::Scene&) { CreateDontDestroy(); });
    h.LoadScene(2);
    h.Step(2);
    EXPECT_EQ(Admob::instance.Get(), admob);
    EXPECT_EQ(FCM::instance.Get(), fcm);
}

TEST_F(AdvertsAndPushTest, ThePushTokenIsStoredForTheMachineLoginAndNeverLogged) {
    h.Step();
    Entregar();  // the service's check, then the subscription
    Entregar();  // the token
    EXPECT_EQ(engine::PlayerPrefs::GetString(Config::keyTokenFcm), "tok-secreto-123");
    ASSERT_TRUE(Dont_Destroy_datos::instance);
    EXPECT_EQ(Dont_Destroy_datos::instance->tokenFcm, "tok-secreto-123");

    // A new token replaces it.
    PushService::Get().IssueToken("tok-nuevo-456");
    Entregar();
    EXPECT_EQ(engine::PlayerPrefs::GetString(Config::keyTokenFcm), "tok-nuevo-456");
    EXPECT_TRUE(h.LogContains("registration token was received"));
    EXPECT_FALSE(h.LogContains("tok-secreto-123"));
    EXPECT_FALSE(h.LogContains("tok-nuevo-456"));

    // A receiver that fails is caught here, on the main thread, and logged.
    int recibidos = 0;
    FCM::instance->onMessageReceived = [&](const FCM::MessageData& data) {
        ++recibidos;
        throw std::runtime_error("sin datos");
    };
    PushService::Get().DeliverMessage({{"titulo", "hola"}});
    Entregar();
    EXPECT_EQ(recibidos, 1);
    EXPECT_TRUE(h.LogContains("the message receiver failed: sin datos"));
    EXPECT_FALSE(h.LogContains("push: a handler failed"));
}

}  // namespace
}  // namespace karuvel::test
