/*
 * A local advert service driven by a queue of timed actions. Loads, initialization and overlay
 * closings are queued with a due time, and the frame's poll hook runs those that are due, so these
 * results arrive after the call that asked for them. The opening handlers, by contrast, run inside
 * Show(). The per-unit adverts and the rewarded video reach the queue, the load counter and the
 * overlay through the one Adverts instance.
 */
#include "platform/device/Adverts.h"

#include "platform/engine/FrameHook.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine::device {

Adverts& Adverts::Get() {
    static Adverts adverts;
    return adverts;
}

Adverts::Adverts() {
    // The shared_ptr<void> remembers how to destroy the handle, so the header needs no knowledge
    // of FrameHookHandle.
    auto hook = std::make_shared<FrameHookHandle>(AddFramePollHook([] { Adverts::Get().Poll(); }));
    m_pollHook = hook;
}

double Adverts::Now() const {
    if (m_clock) return m_clock();
    return static_cast<double>(Time::unscaledTimeUs()) / 1e6;
}

void Adverts::Schedule(double delaySeconds, std::function<void()> action) {
    m_events.push_back({Now() + delaySeconds, std::move(action)});
}

void Adverts::Poll() {
    const double now = Now();
    // Take the due ones out first: an action may schedule more (a close starts the next load).
    std::vector<Event> due;
    // Events still waiting stay in front and due ones move to the back, each side keeping the
    // order of scheduling. With due times 3, 1, 9 and now = 4, the 9 stays and the others run as
    // 3, then 1. An action scheduled from a callback waits for a later poll, even with no delay.
    auto split = std::stable_partition(m_events.begin(), m_events.end(), [now](const Event& e) { return e.due > now; });
    std::move(split, m_events.end(), std::back_inserter(due));
    m_events.erase(split, m_events.end());
    for (auto& e : due) {
        // Caught per action, so one failing callback does not stop the others that are due.
        try {
            e.action();
        } catch (const std::exception& ex) {
            LogError("adverts: a callback failed: {}", ex.what());
        }
    }
}

void Adverts::Initialize(std::function<void()> done) {
    Schedule(0, [this, done = std::move(done)] {
        m_initialized = true;
        if (done) done();
    });
}

void Adverts::ShowOverlay(const std::string& unit, std::function<void()> closed) {
    m_overlayUnit = unit;
    // A negative setting counts as zero: the overlay then closes at the next poll.
    const double seconds = std::max(0.0, Settings::Get().GetDouble("advert-seconds"));
    Schedule(seconds, [this, closed = std::move(closed)] {
        // Cleared before the handler runs: a handler that shows another advert sets a new unit,
        // which clearing afterwards would wipe.
        m_overlayUnit.clear();
        if (closed) closed();
    });
}

void Adverts::SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

void Adverts::SetLoadFailure(std::string message) { m_failure = std::move(message); }

// Pending actions are dropped without being run, so no closed or loaded handler fires for them.
// The poll hook stays registered. The rewarded video is overwritten in place, which also removes
// its handlers while references to it stay valid.
void Adverts::Reset() {
    m_events.clear();
    m_clock = nullptr;
    m_failure.clear();
    m_overlayUnit.clear();
    m_initialized = false;
    m_loads = 0;
    RewardedVideo::Instance() = RewardedVideo();
}

UnitAd::UnitAd(std::string unitId) : m_unitId(std::move(unitId)) {}

UnitAd::~UnitAd() = default;

void UnitAd::LoadAd() {
    Adverts& service = Adverts::Get();
    ++service.m_loads;
    // The token dies with the advert. The queued action must test it before touching any member,
    // because `this` may dangle by then.
    std::weak_ptr<int> alive = m_alive;
    // Copied now, so a later SetLoadFailure() does not change the outcome of a load already under
    // way.
    const std::string failure = service.m_failure;
    // The advert may be gone by the next frame: then nothing runs.
    service.Schedule(0, [this, alive, failure] {
        if (alive.expired()) return;
        // A failed load leaves m_loaded as it was, so an advert loaded earlier can still be shown.
        if (!failure.empty()) {
            if (onAdFailedToLoad) onAdFailedToLoad(failure);
            return;
        }
        m_loaded = true;
        if (onAdLoaded) onAdLoaded();
    });
}

void InterstitialAd::Show() {
    if (!m_loaded) {
        LogInfo("adverts: interstitial {} not loaded, nothing shown", m_unitId);
        return;
    }
    m_loaded = false;  // an interstitial is shown once
    if (onAdOpening) onAdOpening();
    std::weak_ptr<int> alive = m_alive;
    // The service clears the overlay even if the advert is destroyed meanwhile; only the handler
    // is skipped.
    Adverts::Get().ShowOverlay(m_unitId, [this, alive] {
        if (!alive.expired() && onAdClosed) onAdClosed();
    });
}

RewardedVideo& RewardedVideo::Instance() {
    static RewardedVideo video;
    return video;
}

void RewardedVideo::LoadAd(const std::string& unitId) {
    Adverts& service = Adverts::Get();
    ++service.m_loads;
    m_unitId = unitId;
    const std::string failure = service.m_failure;
    // No alive token is needed here: the instance is a function-local static and Reset() assigns
    // to it without moving it.
    service.Schedule(0, [this, failure] {
        if (!failure.empty()) {
            if (onAdFailedToLoad) onAdFailedToLoad(failure);
            return;
        }
        m_loaded = true;
        if (onAdLoaded) onAdLoaded();
    });
}

void RewardedVideo::Show() {
    if (!m_loaded) return;
    m_loaded = false;
    if (onAdOpening) onAdOpening();
    if (onAdStarted) onAdStarted();
    // The reward is given when the overlay's time is up, and before the close handler, so that
    // handler can already count on it.
    Adverts::Get().ShowOverlay(m_unitId, [this] {
        if (onAdRewarded) onAdRewarded("coins", 1);
        if (onAdClosed) onAdClosed();
    });
}

}  // namespace engine::device
