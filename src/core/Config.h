#pragma once
// The settings component on the kept object "dontDestroy", beside the session store: fixed defaults,
// the values the server sends with its replies (draw settings, win limit, venue ids, versions,
// addresses, operator telephone numbers), the preference-key names, and the device identity from
// which the machine password and the kept login's pass phrase are derived.

#include "platform/engine/Component.h"
#include "platform/json/JsonText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace karuvel {

class Config : public engine::Component {
public:
    using Json = engine::json::Json;

    // The account currency.
    enum class TipoMoneda : int { Guaranies = 0, Dolares = 1 };

    Config();

    // --- device identity (class-wide) ---------------------------------------------------------------
    // The device code ("android_id"), read when a Config is created; no value when it cannot be read.
    // Comparing a text with it is false while it has no value.
    static std::optional<std::string> CodMaquina();
    static std::optional<std::string> IdAndroid();
    // The machine password: lower-case hex MD5 of the device code from index length/2 to the end.
    // Throws std::runtime_error when the device code has no value (the request cannot be built).
    static std::string MachinePassword();
    // The kept login's pass phrase: the device code from index length/2 to the end, then its first
    // half, then the decimal text of the "pass-constant" setting. Built on every call, never stored.
    // Throws std::runtime_error when the device code has no value.
    static std::string KeyEncrypt();

    // --- values from the replies --------------------------------------------------------------------
    // Stores the draw settings of a reply ("conf_sorteos", "sorteo_7", "sorteo_doblar"). All are read
    // before any is stored: on an error (std::runtime_error) every field keeps its previous value.
    void SetConfigSorteos(const Json& reply);
    // Store the pot settings in the session store, in order; on an error (std::runtime_error) the
    // values parsed before it stay stored.
    void ConfiguracionBonus(const Json& reply);
    void ConfiguracionBonoCoco(const Json& reply);

    // --- fields -------------------------------------------------------------------------------------
    std::int32_t idLocal{0};
    std::int32_t idSucursal{0};

    // Draw settings, "conf_sorteos" entries 0 to 15 in this order.
    std::int32_t figChicasPorc{0};
    std::int32_t figGrandesPorc{0};
    std::int32_t cerezaPorc{0};
    std::int32_t karuvel50Porc{0};
    std::int32_t karuvel100Porc{0};
    std::int32_t bonusPorc{0};
    std::int32_t cocosPorc{0};
    std::int32_t partUltCocoPorc{0};
    std::int32_t multi40Porc{0};
    std::int32_t multi30Porc{0};
    std::int32_t multi20APorc{0};
    std::int32_t multi20BPorc{0};
    std::int32_t multi15Porc{0};
    std::int32_t multi10Porc{0};
    std::int32_t reboteMisteriosoPorc{0};
    std::int32_t dobladoKaruvelPorc{0};
    std::int32_t sorteo7pro{0};
    std::int32_t sorteoDoblarPorc{0};

    std::int32_t estado_default_usu{0};       // the user state when the balance reply has none
    const std::int32_t maximoApuestaFig{30};  // most credits one symbol may take in a play
    const std::string localDefault;           // venue of a virtual machine registration
    // The win limit in credits (10000000 when the reply's text is empty). Double, as money is.
    double limite_pago{0};
    std::string versionTerminosCondiciones;
    std::string versionPoliticaPrivacidad;
    std::string urlPoliticaAzar;
    bool autoAddMaquina{false};
    std::string urlCargaPersonal;   // a format with three placeholders
    Json telSistema;                // copy of "teloperadoras"
    bool stateAutoExlusion{false};  // a scene setting
    // Off unless the "debug" setting is on.
    const bool modeDebug;

    // Nothing reads these.
    std::string moneda{"Gs."};
    std::int32_t cronTimeVerifCuenta{120};
    std::int32_t cronTimeSincr{10};
    std::array<std::string, 2> datosSesion;
    std::int32_t creditoPromIni{0};
    bool autoInicioSesion{false};

    // --- class-wide ---------------------------------------------------------------------------------
    static inline std::optional<std::string> idAndroid;
    static inline TipoMoneda monedaActual{TipoMoneda::Guaranies};
    static inline std::string urlWebSocket;
    static inline std::string formatoMonedaBilletera;
    static inline std::string urlPasarela;
    static inline std::string urlNuestraWeb;
    static constexpr bool modoFree{false};

    // Preference-key names; the per-user ones are followed by User.ciUsu.
    static inline const std::string keyPlayerPrefsVersionTerCond{"versionTerminosCondiciones"};
    static inline const std::string keyPlayerPrefsVersionPolPri{"versionPoliticaPrivacidad"};
    static inline const std::string keyLocalNotification{"localNotification"};
    static inline const std::string keyTokenFcm{"tokenFCM"};
    static inline const std::string keyUltimaJugada{"ultimasJugadas"};
    static inline const std::string keyRecordarCiUsuario{"recordarUsuario"};
    static inline const std::string keySesionInicada{"sesionIniciada"};
    static inline const std::string keyUserPassword{"userPassword:"};

protected:
    void Awake() override;
};

}  // namespace karuvel
