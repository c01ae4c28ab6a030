#pragma once
// The session store: one component on the kept object "dontDestroy", reached through
// Dont_Destroy_datos::instance. Plain data written by the game-server client from the replies and read
// by every screen; its only logic is its life cycle (the first copy is kept, later copies remove their
// own object).

#include "core/User.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonText.h"
#include "platform/engine/LocalTime.h"
#include "platform/text/DateFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karuvel {

class Dont_Destroy_datos : public engine::Component {
public:
    using Json = engine::json::Json;

    // The one kept store. The machine scene's controller and the club panel point it at the component
    // on "dontDestroy" when they are created.
    static inline engine::Ref<Dont_Destroy_datos> instance;
    // Pending play-count wheels and time wheels of the login reply, as received.
    static inline Json ruletasJugadasActivas;
    static inline Json ruletasTiempoActivas;

    // Replaces the whole user record / returns a copy of it.
    void SetUser(std::string nombreUsu, std::string nickname, std::string apellidoUsu,
                 std::vector<std::uint8_t> password, std::string ciUsu, std::string fecNacUsu, std::string telfUsu,
                 std::string emailUsu, std::string sexoUsu, std::int32_t idClub);
    ::karuvel::User GetUser() const;

    // --- session and identifiers --------------------------------------------------------------------
    ::karuvel::User User;
    std::string Key;          // bearer token of the app login; never logged
    std::int32_t idJuego{0};  // 0 when created, -1 from the start of the app login, then the game type
    std::int32_t idCliente{0};
    std::int32_t idCuenta{0};  // sent as "billetera"; nothing writes it
    std::int32_t idMaquina{0};
    std::int32_t idMFisica{0};
    std::int32_t idJugada{0};
    std::int32_t idPp{0};

    // --- machine and user values --------------------------------------------------------------------
    // Money is double: a float loses whole units above 16,777,216 and load limits reach 99,999,999.
    double monedaMaquina{0};         // money value of one machine credit
    std::int32_t creditoMaquina{0};  // machine credits as last settled
    std::int32_t estadoUsuario{0};   // 0 not validated, 1 verifying, 2 rejected, 3 verified, 4 blocked

    // --- pot settings -------------------------------------------------------------------------------
    std::int32_t bonusInicial{0};
    std::int32_t valorIncrBonus{0};
    std::int32_t vecesIncrBonus{0};
    std::int32_t bonoCocoInicial{0};
    std::int32_t valorIncrBonoCoco{0};
    std::int32_t vecesIncrBonoCoco{0};
    std::string bonus_servidor;
    std::string bono_cocos_servidor;
    std::vector<std::string> combinacion_coco;

    // --- address lists from the server --------------------------------------------------------------
    // Entry 0 the update page, 1 the terms, 2 the privacy policy, further ones for the options panel.
    Json urls_karuvel = Json::array();
    Json urls_veralto;
    std::string urlVeraltoCompraBonos;
    std::string urlRecuperacionPass;
    Json notificationesCliente;

    // --- references of unanswered plays (empty when none) -------------------------------------------
    std::string refMaqJuegoPrincipal;
    std::string refMaqJuegoDoblado;

    // --- currency exchange --------------------------------------------------------------------------
    double cotizacionCompraActual{0};
    double cotizacionVentaActual{0};
    double saldoCuentaCambioActualUSD{0};
    double saldoCuentaCambioActualGS{0};

    // --- other --------------------------------------------------------------------------------------
    std::string tokenFcm;  // push token; never logged
    // Nothing writes it, so it keeps the smallest date (0001-01-01 00:00:00).
    engine::DateTime fechaFinalAutoExlu{engine::text::MinDate()};
    bool estadoSonido{true};

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace karuvel
