#include "support/AppSettings.h"

#include "platform/device/LocationService.h"
#include "platform/engine/Settings.h"
#include "support/StandInServer.h"

#include <string>

namespace engine::test {

void UseStandIn(const StandInServer& server, std::string_view deviceCode) {
    auto& settings = engine::Settings::Get();
    settings.Set("server-url", server.BaseUrl());
    settings.Set("device-code", std::string(deviceCode));
    settings.Set("location", "disabled");
    engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
}

}  // namespace engine::test
