#pragma once
// Location backends without hardware: switched off by the user, or always at one place.

#include "platform/device/LocationService.h"

namespace engine::device {

// Location switched off: Start() ends in Failed at once.
class DisabledLocation : public LocationService {
public:
    bool IsEnabledByUser() const override { return false; }
    void Start(float desiredAccuracyMeters, float updateDistanceMeters) override;
    void Stop() override { m_status = LocationStatus::Stopped; }
    LocationStatus Status() const override { return m_status; }
    LocationReading LastReading() const override { return {}; }

private:
    LocationStatus m_status{LocationStatus::Stopped};
};

// Always the same place: running as soon as it is started.
class FixedLocation : public LocationService {
public:
    FixedLocation(float latitude, float longitude);
    bool IsEnabledByUser() const override { return true; }
    void Start(float desiredAccuracyMeters, float updateDistanceMeters) override;
    void Stop() override { m_status = LocationStatus::Stopped; }
    LocationStatus Status() const override { return m_status; }
    LocationReading LastReading() const override { return m_reading; }

private:
    LocationStatus m_status{LocationStatus::Stopped};
    LocationReading m_reading;
};

}  // namespace engine::device
