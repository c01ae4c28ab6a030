#include "onboarding/Geolocation.h"

#include "platform/engine/Log.h"

namespace karuvel {

using engine::device::LocationService;
using engine::device::LocationStatus;

Geolocation::Geolocation() { Bind("InitGeolocation", &Geolocation::InitGeolocation); }

bool Geolocation::isLocationEnabled() const { return LocationService::Current().IsEnabledByUser(); }

void Geolocation::StartGeolocation() {
    if (!isLocationEnabled()) {
        engine::LogInfo("Servicios de localizacion desabilitados");
        return;
    }
    // The running lookup reads the actions when it reports, so it already serves the newest caller.
    if (m_busqueda.IsRunning()) {
        engine::LogInfo("Geolocation: a lookup is already running");
        return;
    }
    m_busqueda = StartRoutine(InitGeolocation());
}

engine::Routine Geolocation::InitGeolocation() {
    LocationService& servicio = LocationService::Current();
    servicio.Start(kPrecisionDeseada, kDistanciaActualizacion);
    int esperas = kEsperasMaximas;
    while (servicio.Status() == LocationStatus::Initializing && esperas > 0) {
        engine::LogInfo("Max wait:{}", esperas);
        co_await engine::WaitForSeconds(kSegundosEspera);
        --esperas;
    }
    // The count comes first: a service that gets ready on the last wait still times out.
    if (esperas <= 0) {
        // A service still starting would go on draining the battery for nobody.
        servicio.Stop();
        if (onTimeOut) onTimeOut();
        engine::LogInfo("Timed out");
        co_return;
    }
    if (servicio.Status() == LocationStatus::Failed) {
        if (onFailed) onFailed(LocationStatus::Failed);
        engine::LogInfo("Unable to determine device location");
        co_return;
    }
    const engine::device::LocationReading lectura = servicio.LastReading();
    // Where the player is is personal data: it reaches the log only when debugging.
    engine::LogDebug("Location: {} {} {} {} {}", lectura.latitude, lectura.longitude, lectura.altitude,
                     lectura.horizontalAccuracy, lectura.timestamp);
    if (getLocation) getLocation(lectura.latitude, lectura.longitude);
    servicio.Stop();
}

}  // namespace karuvel
