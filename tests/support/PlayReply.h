#pragma once
// The game server's reply to "api/addJugada" as the machine-scene tests script it on the stand-in:
// the board's draws of one play and the fixed game settings around them.

#include "platform/json/JsonText.h"

#include <array>
#include <string>

namespace engine::test {

// One play's draws. The help proposal ("ayuda_doblar") and the mystery-bounce kind are the server's
// own draws too.
struct Sorteo {
    int panel;
    int multA{0}, multB{0};
    int dobladoKaruvel{0}, rebote{0};
    std::array<int, 3> cr{0, 0, 0};
    int tipoRebote{0};
    int ayudaDoblar{1};
};

// The reply's "sorteos" member.
json::Json Sorteos(const Sorteo& s);

// The whole reply: the draws, the play's id and the win limit ("" for none) and promotions in force.
json::Json RespuestaJugada(const Sorteo& s, int lastid, const std::string& ganancia = "",
                           json::Json promocion = json::Json::array());

}  // namespace engine::test
