#pragma once
// The settings of an app run against the stand-in game server: its address, a fixed device code and
// location off (the location service follows the setting).

#include <string_view>

namespace engine::test {

class StandInServer;

void UseStandIn(const StandInServer& server, std::string_view deviceCode);

}  // namespace engine::test
