#pragma once
// Device vibration. There is no motor on a desktop: each call is logged and counted for tests.

namespace engine::device {

class Vibration {
public:
    static void Vibrate();
    static int Count();
    static void Reset();
};

}  // namespace engine::device
