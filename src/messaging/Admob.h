#pragma once
// The adverts: one component kept across scene loads (Admob::instance). It keeps one interstitial
// loaded and shows it when the game-server client asks (after the machine scene's first balance, the
// free-credit load and saved personal data), and keeps a rewarded video loaded that nothing shows.
// The advert units come from the "advert-unit-*" settings.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::device {
class BannerView;
class InterstitialAd;
class RewardedVideo;
}  // namespace engine::device

namespace karuvel {

class Admob : public engine::Component {
public:
    static inline engine::Ref<Admob> instance;

    Admob();
    ~Admob() override;

    std::unique_ptr<engine::device::BannerView> bannerView;
    std::unique_ptr<engine::device::InterstitialAd> interstitial;
    engine::device::RewardedVideo* rewardBasedVideo{nullptr};
    std::function<void(const std::string& type, double amount)> onReward;  // nothing sets it
    std::function<void()> onCloseRewardVideo;                              // nothing sets it
    bool isLoadingRequestReward{false};
    bool isLoadingRequestInterstitial{false};
    std::string adUnitBanner;
    std::string adUnitInterstitial;
    std::string adUnitReward;

    // Shows the loaded interstitial, or starts loading one (never fails towards the caller).
    void ShowInterstitial();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestBanner();
    void ShowBannerView();
    void HideBannerView();
    void ShowRewardBasedVideo();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The last closed interstitial, kept past its closed handler's return.
    std::unique_ptr<engine::device::InterstitialAd> closedInterstitial;
};

}  // namespace karuvel
