#pragma once
// The signed-in user: a value record, copied whole (never shared between holders).

#include <cstdint>
#include <string>
#include <vector>

namespace karuvel {

struct User {
    std::string nombreUsu;
    std::string nickname;
    std::string apellidoUsu;
    // No reply ever fills it; the login replies clear it or leave it as it was.
    std::vector<std::uint8_t> password;
    // The user id ("ruc_cliente"); for the occasional player it is the device code. Also the name part
    // of the per-user preference keys and of the screenshot folder.
    std::string ciUsu;
    std::string fecNacUsu;
    std::string telfUsu;
    std::string emailUsu;
    std::string sexoUsu;
    std::int32_t idClub{0};

    friend bool operator==(const User&, const User&) = default;
};

}  // namespace karuvel
