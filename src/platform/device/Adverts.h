#pragma once
// The advertising service, stood in locally. Loads finish at the next frame; a shown interstitial is an
// overlay (IsOverlayShown(), for the presenter to draw) that closes by itself after the
// "advert-seconds" setting. A rewarded video is only ever loaded by the game, but Show works too.
// Callbacks are plain members, set by the owner, and run on the main thread in the frame's poll step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::device {

// What the advert kinds that are made per unit share: the unit, the loaded flag and the handlers. A
// load finishes at the next poll; an advert destroyed before then hears nothing.
class UnitAd {
public:
    explicit UnitAd(std::string unitId);
    virtual ~UnitAd();

    void LoadAd();
    bool IsLoaded() const { return m_loaded; }
    const std::string& UnitId() const { return m_unitId; }

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

protected:
    std::string m_unitId;
    bool m_loaded{false};
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class InterstitialAd : public UnitAd {
public:
    using UnitAd::UnitAd;
    // Shows the loaded advert; without one it does nothing (logged).
    void Show();
};

// A banner at the top of the screen; shown from its creation until hidden (a flag for the presenter).
class BannerView : public UnitAd {
public:
    using UnitAd::UnitAd;
    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }

private:
    bool m_shown{true};
};

class RewardedVideo {
public:
    static RewardedVideo& Instance();

    void LoadAd(const std::string& unitId);
    bool IsLoaded() const { return m_loaded; }
    void Show();

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    std::function<void(const std::string& type, double amount)> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

private:
    friend class Adverts;
    bool m_loaded{false};
    std::string m_unitId;
};

class Adverts {
public:
    static Adverts& Get();

    // `done` runs at the next poll.
    void Initialize(std::function<void()> done = {});
    bool IsInitialized() const { return m_initialized; }

    bool IsOverlayShown() const { return !m_overlayUnit.empty(); }
    const std::string& OverlayUnit() const { return m_overlayUnit; }

    // Runs due load results and closes an overlay whose time is up. The frame calls it (step 2).
    void Poll();

    // Tests: a clock in seconds (default: the engine's unscaled time), failing loads, a clean slate.
    void SetClock(std::function<double()> clock);
    void SetLoadFailure(std::string message);  // empty: loads succeed
    void Reset();
    int LoadCount() const { return m_loads; }

private:
    friend class UnitAd;
    friend class InterstitialAd;
    friend class RewardedVideo;
    Adverts();
    void Schedule(double delaySeconds, std::function<void()> action);
    void ShowOverlay(const std::string& unit, std::function<void()> closed);
    double Now() const;

    struct Event {
        double due;
        std::function<void()> action;
    };
    std::vector<Event> m_events;
    std::function<double()> m_clock;
    std::string m_failure;
    std::string m_overlayUnit;
    bool m_initialized{false};
    int m_loads{0};
    std::shared_ptr<void> m_pollHook;
};

}  // namespace engine::device
