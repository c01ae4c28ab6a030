#pragma once
// Frame time, read by game code. Sampled once per frame (frame step 1); constant within the frame.
// Underneath everything is integer microseconds; the float accessors mirror the engine we port from.

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();  // scaled seconds since the previous frame
    static float unscaledDeltaTime();
    static float time();                  // scaled seconds since start
    static float unscaledTime();          // real seconds since start, as of this frame
    static float realtimeSinceStartup();  // real seconds since start, read from the clock now
    static float fixedDeltaTime();        // the fixed tick, default 0.02 s
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();  // scaled time of the last fixed step
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static std::int64_t frameCount();       // frames begun so far (the first frame is 1)

    static std::int64_t timeUs();
    static std::int64_t unscaledTimeUs();
    static std::int64_t deltaTimeUs();
};

}  // namespace engine
