#pragma once
// The device's location service: enabled-by-user flag, start with a desired accuracy and an update
// distance, a status, the last reading and stop. Backends: disabled, a fixed reading ("location"
// setting "LAT,LON"), or scripted for tests. Main thread only.

#include <memory>
#include <string_view>

namespace engine::device {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

std::string_view LocationStatusName(LocationStatus status);

struct LocationReading {
    float latitude{0};
    float longitude{0};
    float altitude{0};
    float horizontalAccuracy{0};
    double timestamp{0};  // seconds since 1970
};

class LocationService {
public:
    virtual ~LocationService() = default;

    virtual bool IsEnabledByUser() const = 0;
    virtual void Start(float desiredAccuracyMeters, float updateDistanceMeters) = 0;
    virtual void Stop() = 0;
    virtual LocationStatus Status() const = 0;
    virtual LocationReading LastReading() const = 0;

    // From the "location" setting: "disabled" (or empty), or "LAT,LON" in invariant decimals. A text
    // that is not two numbers in range is logged and gives the disabled service.
    static std::unique_ptr<LocationService> FromSettings();

    // The program's service (FromSettings() until a test installs another).
    static LocationService& Current();
    static void Install(std::unique_ptr<LocationService> service);
};

}  // namespace engine::device
