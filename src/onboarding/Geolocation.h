#pragma once
// One position from the device's location service, reported through one of three actions that the
// caller sets before each lookup. Holds no position of its own and never retries.

#include "platform/device/LocationService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <functional>

namespace karuvel {

class Geolocation : public engine::Component {
public:
    Geolocation();

    // Whether the user has switched the device's location service on.
    bool isLocationEnabled() const;
    // Starts the lookup when location is on; otherwise logs and calls nothing (the caller checks
    // first). While a lookup runs, a second start only hands the newest actions to it, so two
    // overlapping requests end in one report.
    void StartGeolocation();
    // The lookup: waits while the service starts, then reports once.
    engine::Routine InitGeolocation();

    std::function<void(float lat, float lon)> getLocation;
    std::function<void()> onTimeOut;
    std::function<void(engine::device::LocationStatus status)> onFailed;

    static constexpr float kPrecisionDeseada = 500;       // metres
    static constexpr float kDistanciaActualizacion = 10;  // metres
    static constexpr int kEsperasMaximas = 30;            // waits of kSegundosEspera
    static constexpr float kSegundosEspera = 1;

private:
    engine::Routine m_busqueda;
};

}  // namespace karuvel
