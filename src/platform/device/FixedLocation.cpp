/*
 * Two location backends that settle their status inside Start() itself, so a caller that polls
 * never sees Initializing.
 */
#include "platform/device/FixedLocation.h"

#include "platform/engine/Log.h"

#include <chrono>

namespace engine::device {

void DisabledLocation::Start(float, float) {
    LogInfo("location: switched off on this device");
    m_status = LocationStatus::Failed;
}

FixedLocation::FixedLocation(float latitude, float longitude) {
    m_reading.latitude = latitude;
    m_reading.longitude = longitude;
}

void FixedLocation::Start(float desiredAccuracyMeters, float) {
    // The accuracy asked for is reported back as the accuracy reached.
    m_reading.horizontalAccuracy = desiredAccuracyMeters;
    m_reading.timestamp = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    m_status = LocationStatus::Running;
}

}  // namespace engine::device
