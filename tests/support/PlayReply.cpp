/*
 * Builds the scripted reply to one play as JSON, with the draws turned into decimal text and set
 * among fixed settings.
 */
#include "support/PlayReply.h"

#include <utility>

namespace engine::test {

using json::Json;

Json Sorteos(const Sorteo& s) {
    auto texto = [](int v) { return std::to_string(v); };
    // The draws carry their own "sorteos" key, so in the whole reply they sit at sorteos.sorteos.
    // A braced pair of plain strings stays a JSON array; only a list made entirely of key and
    // value pairs becomes an object.
    return {{"sorteos",
             {{"valores_multiplicadores", {texto(s.multA), texto(s.multB)}},
              {"duplicado_karuvel", texto(s.dobladoKaruvel)},
              {"rebote_misterioso", texto(s.rebote)},
              {"ayuda_doblar", texto(s.ayudaDoblar)},
              {"sorteo_final_sr", texto(s.panel)},
              {"sorteo_final_cr", {texto(s.cr[0]), texto(s.cr[1]), texto(s.cr[2])}},
              {"random_tipo_rebote", texto(s.tipoRebote)}}}};
}

Json RespuestaJugada(const Sorteo& s, int lastid, const std::string& ganancia, Json promocion) {
    return {
        {"conf_sorteos", {"1000000", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1", "1", "533", "141"}},
        {"sorteo_7", "141"},
        {"sorteo_doblar", "8000"},
        {"ganancia_max", ganancia},
        {"promocion", std::move(promocion)},
        {"lastid", std::to_string(lastid)},
        {"urlWebsocket", "http://127.0.0.1:1/socket.io/"},
        {"sorteos", Sorteos(s)}};
}

}  // namespace engine::test
