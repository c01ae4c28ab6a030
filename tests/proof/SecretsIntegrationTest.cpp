// Every road of the app with the debug switches and the debug log of reply bodies on, against the
// stand-in game server: the kept login (machine login with the machine password and the push token,
// player login), the wallet's first balance and a transfer, the identity photo upload, a password
// change, plays with the bearer token, a refusal that opens a signed-in address, and the next start
// on the new password. Afterwards no secret may be anywhere in the log.

#include "../wallet/AccountFixture.h"

#include "core/RequestServer.h"
#include "platform/engine/Application.h"
#include "platform/crypto/Base64.h"
#include "wallet/Camera_Device.h"

#include <string>
#include <thread>
#include <vector>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;

constexpr const char* kPushToken = "push-SECRETO-7f3a9c";
constexpr const char* kNuevaClave = "Nueva-Secreta-88";
constexpr const char* kConsultaFirmada = "sesion=CONSULTA-SECRETA-55";

class SecretsRoads : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        engine::Settings::Get().Set("debug", "true");
        engine::Settings::Get().Set("push-token", kPushToken);
        RequestServer::logReplyBodies = true;
    }
    void TearDown() override {
        RequestServer::logReplyBodies = false;
        AccountFixture::TearDown();
    }

    // Keeps what this run logged before the next run replaces the driver.
    void KeepLog() {
        for (const auto& record : ui().logs()) log += record.text + "\n";
        if (Dont_Destroy_datos::instance && !Dont_Destroy_datos::instance->Key.empty())
            bearers.push_back(Dont_Destroy_datos::instance->Key);
    }
    void Tocar(const std::string& ruta) { ASSERT_TRUE(ui().Click(kPanel + std::string("/") + ruta)) << ruta; }

    // Bets three on the pear and plays until the server has received one more play.
    void Jugar() {
        const std::size_t antes = server.Requests("addJugada").size();
        for (int intento = 0; intento < 4 && server.Requests("addJugada").size() == antes; ++intento) {
            ui().AdvanceSeconds(3.0);
            for (int i = 0; i < 3; ++i) {
                ui().Press("Canvas/apuestas/btn_pera");
                ui().Release("Canvas/apuestas/btn_pera");
            }
            ui().Step(3);
            ui().Press("Canvas/controles/btn_jugar");
            ui().Release("Canvas/controles/btn_jugar");
            // A press may only take a prize in: no failure until the last try.
            for (int f = 0; f < 2000 && server.Requests("addJugada").size() == antes; ++f) {
                ui().Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        EXPECT_GT(server.Requests("addJugada").size(), antes) << "no play was sent";
    }

    std::string log;
    std::vector<std::string> bearers;
};

TEST_F(SecretsRoads, NoSecretReachesTheDebugLogOnAnyRoad) {
    UntilWalletOpen();

    // Money into the machine.
    Tocar("panel_opciones/btn_cargar_credito");
    Tocar("pop_up_transferir/caja/teclado/tecla_9");
    Tocar("pop_up_transferir/caja/btn_aceptar");
    ASSERT_TRUE(ui().Click(kBotonDerecho));
    ASSERT_TRUE(
        Until([&] { return Dont_Destroy_datos::instance->creditoMaquina == 9 && !Activo(kPopup); }, "the transfer"));

    // The identity photo.
    server.Control("demo/player", Json{{"ci", "ana"}, {"estado", 0}});
    ui().Click(kOpciones + std::string("/btn_cerrar_monedero"));
    OpenWallet();
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_estado_cuenta"));
    ui().Click(kPanel + std::string("/panelEstadoCuenta/btnActivarCuenta"));
    const std::string camara = kPanel + std::string("/panel_camara");
    ui().Click(camara + "/btn_capturar");
    const std::vector<std::uint8_t> foto = ui().Find("scripts_y_otros")->GetComponent<Camera_Device>()->bytes_image;
    ASSERT_GE(foto.size(), 256u);
    ui().Click(camara + "/btn_panel_camara");
    ASSERT_TRUE(Until([&] { return !server.Requests("verificarDatos").empty() && Activo(kMensaje); }, "the upload"));
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the balance after the upload"));

    // A password change.
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_cambiar_contrasena"));
    const std::string form = kPanel + std::string("/panel_cambiar_contrasena/");
    SetText(form + "input_old_password", "clave-ana");
    SetText(form + "input_new_password", kNuevaClave);
    SetText(form + "input_repeat_password", kNuevaClave);
    ui().Click(form + "btn_cambiar");
    ASSERT_TRUE(Until([&] { return !server.Requests("cambiarContrasena").empty() && Activo(kMensaje); }, "the change"));
    ASSERT_EQ(KeptPassword(), kNuevaClave);
    ui().Click(kBotonIzquierdo);
    ui().Click(kPanel + std::string("/panelCuenta/btn_volver"));
    if (Activo(kPanel)) ui().Click(kOpciones + std::string("/btn_cerrar_monedero"));

    // Plays; the second is refused for an update whose address is signed in.
    server.Script(
        "addJugada",
        {StandInReply::Default(),
         StandInReply::Refuse("actualizar",
                              {{"msg", "Actualice"},
                               {"urls", {std::string("https://tienda.test/app?") + kConsultaFirmada, "t", "p"}}})});
    Jugar();
    ASSERT_TRUE(Until([&] { return Servidor_Slim::stateConnection; }, "the settled play"));
    Jugar();
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the refusal"));
    ui().Click(kBotonDerecho);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_NE(engine::Application::openedUrls().back().find(kConsultaFirmada), std::string::npos);
    KeepLog();

    // The next start signs in with the new password.
    NewRun(/*keepPreferences=*/true);
    StartApp();
    ASSERT_EQ(server.Requests("loginUser").back().Field("password"), kNuevaClave);
    KeepLog();

    ASSERT_FALSE(log.empty());
    std::vector<std::pair<std::string, std::string>> secretos = {
        {"the first password", "clave-ana"},
        {"the new password", kNuevaClave},
        {"the machine password", Config::MachinePassword()},
        {"the push token", kPushToken},
        {"the signed-in address's query", kConsultaFirmada},
        {"the kept login's pass constant", engine::Settings::Get().GetString("pass-constant")},
        {"the kept login's salt", engine::Settings::Get().GetString("salt")},
    };
    ASSERT_FALSE(bearers.empty());
    for (const auto& token : bearers) secretos.push_back({"a bearer token", token});
    // Any 48-byte run of the photo, raw or in Base64.
    const std::string trozo(foto.begin() + 96, foto.begin() + 144);
    secretos.push_back({"the photo's bytes", trozo});
    secretos.push_back(
        {"the photo's bytes in Base64", engine::crypto::Base64Encode(engine::crypto::ByteView(foto.data() + 96, 48))});
    for (const auto& [que, valor] : secretos) {
        ASSERT_FALSE(valor.empty()) << que;
        const auto at = log.find(valor);
        EXPECT_EQ(at, std::string::npos) << que << " is in the log: ..."
                                         << log.substr(at == std::string::npos ? 0 : (at > 120 ? at - 120 : 0), 240);
    }
}

}  // namespace
}  // namespace karuvel::test
