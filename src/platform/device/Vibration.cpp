/*
 * Logs each vibration request and counts it in a process-wide atomic, so concurrent calls are not
 * lost.
 */
#include "platform/device/Vibration.h"

#include "platform/engine/Log.h"

#include <atomic>

namespace engine::device {
namespace {
std::atomic<int> g_count{0};
}

void Vibration::Vibrate() {
    ++g_count;
    LogDebug("device: vibrate");
}

int Vibration::Count() { return g_count.load(); }

void Vibration::Reset() { g_count = 0; }

}  // namespace engine::device
