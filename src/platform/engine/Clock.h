#pragma once
// The time source of the runtime, in integer microseconds. The app uses the real (monotonic) clock;
// tests use the manual one and move it themselves.

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowUs() = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    std::int64_t NowUs() override;

private:
    std::int64_t m_originUs{0};
};

class ManualClock final : public Clock {
public:
    std::int64_t NowUs() override { return m_nowUs; }
    void AdvanceUs(std::int64_t us) { m_nowUs += us; }
    void AdvanceSeconds(double seconds);
    void SetUs(std::int64_t us) { m_nowUs = us; }

private:
    std::int64_t m_nowUs{0};
};

// Seconds to microseconds, rounded to the nearest microsecond.
std::int64_t SecondsToUs(double seconds);

}  // namespace engine
