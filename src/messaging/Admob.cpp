/*
 * Loads and shows adverts for the one kept component. Awake reads the advert units, then Start
 * requests an interstitial and a rewarded video and installs the video's handlers. Each format has
 * a loading flag that blocks a second request until a loaded or failed event clears it, and
 * closing an advert requests its successor. The banner stands apart: it is created on request and
 * stays hidden until shown.
 */
#include "messaging/Admob.h"

#include "messaging/KeptInstance.h"
#include "platform/device/Adverts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace karuvel {

Admob::Admob() = default;
Admob::~Admob() = default;

void Admob::Awake() {
    // A duplicate leaves before reading the settings, so its advert units stay empty.
    if (!KeepFirstInstance(instance, this)) return;
    const auto& settings = engine::Settings::Get();
    adUnitBanner = settings.GetString("advert-unit-banner");
    adUnitInterstitial = settings.GetString("advert-unit-interstitial");
    adUnitReward = settings.GetString("advert-unit-reward");
}

void Admob::Start() {
    // Keeps a duplicate from replacing the handlers on the rewarded video, which is a single
    // shared object.
    if (instance.Get() != this) return;
    engine::device::Adverts::Get().Initialize();  // nothing waits for it
    rewardBasedVideo = &engine::device::RewardedVideo::Instance();
    RequestInterstitial();
    RequestRewardBasedVideo();

    auto& video = *rewardBasedVideo;
    video.onAdLoaded = [this] {
        isLoadingRequestReward = false;
        engine::LogDebug("HandleRewardBasedVideoLoaded event received");
    };
    video.onAdFailedToLoad = [this](const std::string& message) {
        isLoadingRequestReward = false;
        engine::LogDebug("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
    };
    video.onAdOpening = [] {};
    video.onAdStarted = [] {};
    video.onAdRewarded = [this](const std::string& type, double amount) {
        if (onReward) onReward(type, amount);
    };
    video.onAdClosed = [this] {
        // The next video is requested before the callback runs, so the reload does not depend on
        // what onCloseRewardVideo does.
        RequestRewardBasedVideo();
        if (onCloseRewardVideo) onCloseRewardVideo();
    };
    video.onAdLeavingApplication = [] {};
}

void Admob::OnDestroy() {
    // A duplicate must not clear the kept component's handlers, and the pointer is still null if
    // Start never got past its check.
    if (instance.Get() != this || !rewardBasedVideo) return;
    // The service's one video outlives us: its handlers must not call into a removed component.
    auto& video = *rewardBasedVideo;
    video.onAdLoaded = nullptr;
    video.onAdFailedToLoad = nullptr;
    video.onAdRewarded = nullptr;
    video.onAdClosed = nullptr;
}

void Admob::RequestInterstitial() {
    if (isLoadingRequestInterstitial) return;
    // The one being replaced goes with its handlers, so a late event of it reaches nobody.
    interstitial = std::make_unique<engine::device::InterstitialAd>(adUnitInterstitial);
    interstitial->onAdLoaded = [this] {
        isLoadingRequestInterstitial = false;
        engine::LogDebug("HandleAdLoaded event received");
    };
    // A failure only lifts the flag and does not retry; the next ShowInterstitial finds nothing
    // loaded and starts a new request.
    interstitial->onAdFailedToLoad = [this](const std::string& message) {
        isLoadingRequestInterstitial = false;
        engine::LogDebug("HandleFailedToReceiveAd event received with message: {}", message);
    };
    interstitial->onAdOpening = [] { engine::LogDebug("HandleAdOpened event received"); };
    interstitial->onAdClosed = [this] {
        engine::LogDebug("HandleAdClosed event received");
        // The next load replaces the interstitial whose handler this is: it is kept (until the next
        // one closes) so this function is not destroyed while it runs.
        closedInterstitial = std::move(interstitial);
        RequestInterstitial();
    };
    interstitial->onAdLeavingApplication = [] { engine::LogDebug("HandleAdLeavingApplication event received"); };
    // Raised before LoadAd, so an event that arrives during the call clears the flag after it was
    // set and not before.
    isLoadingRequestInterstitial = true;
    interstitial->LoadAd();
}

// Reuses the same video object, unlike the interstitial, which is built anew for each load. Before
// Start has set the pointer this does nothing.
void Admob::RequestRewardBasedVideo() {
    if (isLoadingRequestReward || !rewardBasedVideo) return;
    isLoadingRequestReward = true;
    rewardBasedVideo->LoadAd(adUnitReward);
}

// An advert that is not ready is not shown later on its own: the caller has to ask again. While a
// load is in progress, the request made here changes nothing.
void Admob::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        engine::LogDebug("Is Load");
        interstitial->Show();
        return;
    }
    engine::LogDebug("RequestInterstitial");
    RequestInterstitial();
}

// Each call replaces the previous banner and its handlers; no loading flag guards it.
void Admob::RequestBanner() {
    bannerView = std::make_unique<engine::device::BannerView>(adUnitBanner);
    bannerView->onAdLoaded = [this] {
        engine::LogDebug("HandleAdLoaded event received");
        // Hides the banner once loaded, so it appears only after ShowBannerView. A ShowBannerView
        // made before the load finishes is undone here.
        if (bannerView) bannerView->Hide();
    };
    bannerView->onAdFailedToLoad = [](const std::string& message) {
        engine::LogDebug("HandleFailedToReceiveAd event received with message: {}", message);
    };
    bannerView->onAdOpening = [] { engine::LogDebug("HandleAdOpened event received"); };
    bannerView->onAdClosed = [] { engine::LogDebug("HandleAdClosed event received"); };
    bannerView->onAdLeavingApplication = [] { engine::LogDebug("HandleAdLeavingApplication event received"); };
    bannerView->LoadAd();
}

void Admob::ShowBannerView() {
    if (bannerView) bannerView->Show();
}

void Admob::HideBannerView() {
    if (bannerView) bannerView->Hide();
}

// Does nothing when no video is ready, and unlike ShowInterstitial it does not request one.
void Admob::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

}  // namespace karuvel
