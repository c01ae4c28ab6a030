#pragma once
// The pay table of the board and the prize of a play, as plain functions of the stakes and the draws,
// so the play controller and its tests share one computation.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karuvel {

class TablaPagos {
public:
    // The play stakes per symbol.
    struct Apuestas {
        std::int32_t cereza{0}, pina{0}, limon{0}, manzana{0}, pera{0}, uva{0}, sandia{0}, karuvel{0};
    };
    // Everything a play's prize depends on.
    struct Entrada {
        Apuestas apuestas;
        std::int32_t multiplA{0}, multiplB{0};
        std::int32_t dobladoKaruvel{0}, reboteMisterioso{0};
        std::int32_t panel{0};                      // the stop panel
        std::array<std::int32_t, 3> adicionales{};  // the three further panels
        std::array<bool, 5> cocos{};                // lit coconuts: yellow, green, red, orange, blue
        std::int32_t bonoCoco{0}, bonoAzul{0};      // the pots' current values
    };
    struct Resultado {
        std::int32_t premio{0};
        std::int32_t marcador{0};  // the stop panel's amount, or its marker -1 to -7
        std::int32_t figGanadora{0};
        std::optional<std::vector<std::int32_t>> montosPremios;  // empty: the old content stays
        std::array<std::string, 5> combinacion{"0", "0", "0", "0", "0"};
    };

    static constexpr std::int32_t kTodosLosCocos = -7;
    static constexpr std::int32_t kBonus = -6;

    static const std::array<std::string, 24>& NombresPaneles();
    // A coconut panel: 3, 9, 13, 17, 21.
    static bool EsCoco(std::int32_t panel);
    // A coconut or the bonus panel: 3, 9, 13, 15, 17, 21.
    static bool EsCocoOBonus(std::int32_t panel);

    // The amount of one panel in credits, or its marker; a winning symbol's bit goes into figGanadora.
    static std::int32_t Monto(std::string_view nombre, const Apuestas& apuestas, std::int32_t multiplA,
                              std::int32_t multiplB, std::int32_t& figGanadora);
    // "sorteo_general" for the stop panel (coconut flags evaluated), "coco_bono_explota" for a further
    // panel (a marker counts 0).
    static std::int32_t Tabla(std::string_view nombre, std::string_view modo, const Entrada& entrada,
                              Resultado& resultado);
    static Resultado Calcular(const Entrada& entrada);
};

}  // namespace karuvel
