// The wallet's account screens in the composed machine scene against the stand-in game server: a
// registered player with a kept login changes the password (and the next app start signs in with the
// new one), changes the personal data, and verifies the account with a photo of the document.

#include "AccountFixture.h"

#include "core/Encrypt.h"
#include "machine/Management_game.h"
#include "platform/engine/Application.h"
#include "platform/io/Files.h"
#include "platform/media/CameraTexture.h"
#include "platform/threads/Workers.h"
#include "platform/ui/RawImage.h"
#include "wallet/Monedero_class.h"

#include <filesystem>
#include <thread>
#include "wallet/Camera_Device.h"

namespace karuvel::test {
namespace {

using engine::test::StandInReply;

class AccountRoads : public AccountFixture {};

TEST_F(AccountRoads, APasswordChangeIsCheckedSentAndFollowedByTheKeptLogin) {
    UntilWalletOpen();
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    EXPECT_TRUE(Activo(kPanel + std::string("/panelCuenta")));
    EXPECT_FALSE(Activo(kOpciones));
    ui().Click(kPanel + std::string("/panelCuenta/btn_cambiar_contrasena"));
    const std::string form = kPanel + std::string("/panel_cambiar_contrasena/");
    ASSERT_TRUE(Activo(form));
    EXPECT_FALSE(Activo(kPanel + std::string("/panelCuenta")));

    // Checked on the device first: all three fields, then the repeat.
    SetText(form + "input_old_password", "otra-clave");
    SetText(form + "input_new_password", "nueva-1");
    ui().Click(form + "btn_cambiar");
    ExpectMessage("¡Complete todos los campos!", "Volver al Menu", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_FALSE(Activo(kPopup));
    SetText(form + "input_repeat_password", "nueva-2");
    ui().Click(form + "btn_cambiar");
    ExpectMessage("¡Contraseñas No Coinciden!", "Volver al Menu", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_TRUE(server.Requests("cambiarContrasena").empty());

    // The server refuses a wrong current password; the fields stay as typed.
    SetText(form + "input_repeat_password", "nueva-1");
    ui().Click(form + "btn_cambiar");
    EXPECT_EQ(ui().TextOf(std::string(kPopup) + "/cargando/txt_gif"), "Actualizando...");
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the refusal"));
    ExpectMessage("La contraseña actual no coincide", "Cancelar", "Reintentar");
    EXPECT_EQ(ui().TextOf(form + "input_old_password"), "otra-clave");
    EXPECT_EQ(ui().TextOf(form + "input_new_password"), "nueva-1");

    // Corrected, "Reintentar" checks the form again and sends it.
    SetText(form + "input_old_password", "clave-ana");
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Until([&] { return server.Requests("cambiarContrasena").size() == 2 && Activo(kMensaje); },
                      "the password change"));
    const auto pedido = server.Requests("cambiarContrasena").back();
    EXPECT_EQ(pedido.FieldNames(), (Names{"password_viejo", "password_nuevo", "ci_usu"}));
    EXPECT_EQ(pedido.Field("password_viejo"), "clave-ana");
    EXPECT_EQ(pedido.Field("password_nuevo"), "nueva-1");
    EXPECT_EQ(pedido.Field("ci_usu"), "ana");
    ExpectMessage("Contraseña Actualizada.", "Volver al Menu", "Continuar");
    for (const char* campo : {"input_old_password", "input_new_password", "input_repeat_password"})
        EXPECT_EQ(ui().TextOf(form + campo), "") << campo;
    EXPECT_EQ(KeptPassword(), "nueva-1");
    ui().Click(kBotonIzquierdo);  // back to the account menu
    EXPECT_FALSE(Activo(form));
    EXPECT_TRUE(Activo(kPanel + std::string("/panelCuenta")));
    EXPECT_FALSE(ui().LogContains("nueva-1"));
    EXPECT_FALSE(ui().LogContains("clave-ana"));

    // The next start of the app signs in with the kept login, which now carries the new password.
    NewRun(/*keepPreferences=*/true);
    StartApp();
    const auto login = server.Requests("loginUser");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login.front().Field("password"), "nueva-1");
    EXPECT_EQ(login.front().outcome, "replied");
    ASSERT_TRUE(Until([&] { return Servidor_Slim::isFullInitiate; }, "the machine scene after the restart"));
}

TEST_F(AccountRoads, PersonalDataAreCheckedSentAndTakeTheirPlaceInTheUser) {
    UntilWalletOpen();
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_datos_personales"));
    const std::string form = kPanel + std::string("/panel_datos_personales/");
    ASSERT_TRUE(Activo(form));
    // The stored phone with the dialling code of the selected country shows the national number.
    EXPECT_EQ(ui().TextOf(form + "phoneNumberCountry"), "Paraguay");
    EXPECT_EQ(ui().TextOf(form + "input_telefono_update"), "981123456");
    EXPECT_FALSE(ui().Interactable(form + "input_telefono_update"));
    EXPECT_EQ(ui().TextOf(form + "inputNickname"), "ana");
    EXPECT_EQ(ui().TextOf(form + "input_email"), "ana@correo.test");

    SetText(form + "input_email", "");
    ui().Click(form + "btn_guardar");
    ExpectMessage("¡No deje los campos vacios!", "Volver al Menu", "Aceptar");
    ui().Click(kBotonDerecho);
    SetText(form + "input_email", "ana-sin-arroba");
    ui().Click(form + "btn_guardar");
    ExpectMessage("Correo electronico invalido", "", "Aceptar", {false, true});
    ui().Click(kBotonDerecho);
    EXPECT_TRUE(server.Requests("cambiarDatosPersonales").empty());

    // Each advert asked for is either shown or, not loaded yet, requested.
    auto anuncios = [&] { return ui().LogCount("Is Load") + ui().LogCount("RequestInterstitial"); };
    const int anunciosAntes = anuncios();
    SetText(form + "input_email", "ana.p@correo.test");
    SetText(form + "inputNickname", "Ana P");
    ui().Click(form + "btn_guardar");
    EXPECT_EQ(ui().TextOf(std::string(kPopup) + "/cargando/txt_gif"), "Actualizando...");
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the personal data reply"));
    ExpectMessage("¡Datos Actualizados con Exito!", "Volver al Menu", "Continuar");
    const auto pedido = server.Requests("cambiarDatosPersonales").front();
    EXPECT_EQ(pedido.FieldNames(), (Names{"idCliente", "nombre", "apellido", "sexo_usu", "nickname", "telefono",
                                          "fec_nac_usu", "ci_usu", "email", "idClub"}));
    EXPECT_EQ(pedido.Field("nickname"), "Ana P");
    EXPECT_EQ(pedido.Field("telefono"), "595981123456");
    EXPECT_EQ(pedido.Field("ci_usu"), "ana");
    EXPECT_EQ(pedido.Field("idClub"), "");
    const User usuario = Dont_Destroy_datos::instance->GetUser();
    EXPECT_EQ(usuario.nickname, "Ana P");
    EXPECT_EQ(usuario.ciUsu, "ana");
    EXPECT_EQ(usuario.emailUsu, "ana.p@correo.test");
    EXPECT_EQ(usuario.telfUsu, "595981123456");
    EXPECT_EQ(usuario.idClub, 1);
    EXPECT_EQ(anuncios(), anunciosAntes + 1);
    EXPECT_FALSE(ui().LogContains("ana.p@correo.test"));
    ui().Click(kBotonIzquierdo);
    EXPECT_FALSE(Activo(form));
    EXPECT_TRUE(Activo(kPanel + std::string("/panelCuenta")));
}

TEST_F(AccountRoads, TheIdentityPhotoIsAskedForSentAsAFileAndTheWalletComesBack) {
    UntilWalletOpen();
    EXPECT_EQ(ui().TextOf(kPanel + std::string("/cabecera/inputEstadoCuenta")), "Verificado");
    server.Control("demo/player", Json{{"ci", "ana"}, {"estado", 0}});
    ui().Click(kOpciones + std::string("/btn_cerrar_monedero"));
    OpenWallet();
    EXPECT_EQ(ui().TextOf(kPanel + std::string("/cabecera/inputEstadoCuenta")), "No validado");
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_estado_cuenta"));
    EXPECT_TRUE(ui().Interactable(kPanel + std::string("/panelEstadoCuenta/btnActivarCuenta")));
    ui().Click(kPanel + std::string("/panelEstadoCuenta/btnActivarCuenta"));
    const std::string camara = kPanel + std::string("/panel_camara");
    ASSERT_TRUE(Activo(camara));
    EXPECT_FALSE(Activo(kOpciones));

    // The preview plays, nothing captured yet: the photo is asked for and nothing goes out.
    ui().Click(camara + "/btn_panel_camara");
    ExpectMessage("Tome una foto a tu Documento de identidad", "", "Aceptar", {false, true});
    ui().Click(kBotonDerecho);
    EXPECT_FALSE(Activo(kPopup));
    EXPECT_TRUE(server.Requests("verificarDatos").empty());

    ui().Click(camara + "/btn_capturar");
    Camera_Device* dispositivo = ui().Find("scripts_y_otros")->GetComponent<Camera_Device>();
    const std::vector<std::uint8_t> jpeg = dispositivo->bytes_image;
    ASSERT_FALSE(jpeg.empty());
    ui().Click(camara + "/btn_panel_camara");
    EXPECT_EQ(ui().TextOf(std::string(kPopup) + "/cargando/txt_gif"), "Enviando...");
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the upload's reply"));
    ExpectMessage("Enviado Correctamente!", "", "Aceptar", {false, true});
    EXPECT_EQ(Dont_Destroy_datos::instance->estadoUsuario, 1);
    const auto pedido = server.Requests("verificarDatos").front();
    EXPECT_EQ(pedido.FieldNames(), (Names{"ci_usu", "idCliente"}));
    EXPECT_EQ(pedido.Field("ci_usu"), "ana");
    ASSERT_EQ(pedido.files.size(), 1u);
    EXPECT_EQ(pedido.files[0].name, "imagen_ci");
    EXPECT_EQ(pedido.files[0].filename, "imagen.jpeg");
    EXPECT_EQ(pedido.files[0].contentType, "image/jpeg");
    EXPECT_EQ(pedido.files[0].size, jpeg.size());

    // "Aceptar" stops the preview and comes back to the wallet, whose balance shows the state the
    // server now holds.
    ui().Click(kBotonDerecho);
    EXPECT_FALSE(dispositivo->backCam && dispositivo->backCam->isPlaying());
    EXPECT_FALSE(Activo(camara));
    EXPECT_TRUE(Activo(kOpciones));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the balance after the upload"));
    EXPECT_EQ(ui().TextOf(kPanel + std::string("/cabecera/inputEstadoCuenta")), "Verificando");
    EXPECT_FALSE(ui().Interactable(kPanel + std::string("/panelEstadoCuenta/btnActivarCuenta")));
}

TEST_F(AccountRoads, AFailedUploadOffersItsRetryWithTheSamePhoto) {
    server.Control("demo/player", Json{{"ci", "ana"}, {"estado", 2}});
    UntilWalletOpen();
    server.Script("verificarDatos",
                  {StandInReply::Refuse("error", Json{{"msg", "Foto ilegible"}}), StandInReply::Default()});
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_estado_cuenta"));
    ui().Click(kPanel + std::string("/panelEstadoCuenta/btnActivarCuenta"));
    ui().Click(kPanel + std::string("/panel_camara/btn_capturar"));
    const std::size_t tamano = ui().Find("scripts_y_otros")->GetComponent<Camera_Device>()->bytes_image.size();
    ui().Click(kPanel + std::string("/panel_camara/btn_panel_camara"));
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the refusal"));
    ExpectMessage("Foto ilegible", "Atras", "Reintentar");
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Until([&] { return server.Requests("verificarDatos").size() == 2 && Activo(kMensaje); }, "the retry"));
    EXPECT_EQ(server.Requests("verificarDatos").back().files.at(0).size, tamano);
    ExpectMessage("Enviado Correctamente!", "", "Aceptar", {false, true});
}

}  // namespace
}  // namespace karuvel::test

namespace karuvel::test {
namespace {

// A user id from the server that reads as a path: the play road's screenshots and the viewer stay in
// the user's own folder, and pruning at play start takes only old screenshots of that folder.
class SavedPlaysOfAHostileId : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // Named after this run's data folder, so that runs side by side do not share it.
        otro = "otro-" + std::filesystem::path(engine::Application::persistentDataPath()).filename().string();
        kHostil = "../../" + otro;
        engine::PlayerPrefs::SetString("sesionIniciada", kHostil);
        engine::PlayerPrefs::SetString(std::string("versionTerminosCondiciones") + kHostil, "1");
        engine::PlayerPrefs::SetString(std::string("versionPoliticaPrivacidad") + kHostil, "1");
    }
    std::string otro;
    std::string kHostil;
};

TEST_F(SavedPlaysOfAHostileId, SavedPlaysStayInTheUsersFolderAndTheViewerShowsTheNewest) {
    StartApp();
    ASSERT_EQ(Dont_Destroy_datos::instance->User.ciUsu, kHostil);
    const std::filesystem::path datos = engine::Application::persistentDataPath();
    const std::filesystem::path carpeta = datos / "Jugadas" / engine::io::SafePathPart(kHostil);
    // Where the id would lead without its safe path part, and a file of the folder that is no play.
    const std::filesystem::path fuera = datos.parent_path() / otro;
    ASSERT_TRUE(engine::io::EnsureFolder(fuera));
    ASSERT_TRUE(engine::io::WriteFileAtomic(fuera / "ajeno_1.png", std::string_view("ajeno")));
    ASSERT_TRUE(engine::io::EnsureFolder(carpeta));
    ASSERT_TRUE(engine::io::WriteFileAtomic(carpeta / "notas.txt", std::string_view("no es una jugada")));

    // Twelve plays saved by the play road, each started by a play start's pruning.
    auto* juego = ui().GetComponent<Management_game>("scripts_y_otros");
    auto* monedero = ui().GetComponent<Monedero_class>("scripts_y_otros");
    for (int i = 1; i <= 12; ++i) {
        monedero->Delete();
        engine::WaitForWorkers();
        Dont_Destroy_datos::instance->idJugada = 700 + i;
        const std::size_t antes = engine::io::ListByCreation(carpeta).size();
        juego->Guardar_Jugada();
        ASSERT_TRUE(Until(
            [&] {
                engine::WaitForWorkers();
                return engine::io::ListByCreation(carpeta).size() > antes;
            },
            "the play's screenshot"));
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    std::vector<std::string> nombres;
    for (const auto& f : engine::io::ListByCreation(carpeta)) nombres.push_back(f.filename().string());
    ASSERT_EQ(nombres.size(), 12u);  // ten kept at the last play start, the last play, and the note
    EXPECT_EQ(nombres.front(), "notas.txt");
    EXPECT_EQ(nombres.back(), Management_game::NombreCaptura("12", kHostil, 712));
    EXPECT_TRUE(std::filesystem::exists(fuera / "ajeno_1.png"));
    EXPECT_EQ(engine::io::ListByCreation(fuera).size(), 1u);

    OpenWallet();
    ui().Click(kOpciones + std::string("/btn_mas_opciones"));
    ui().Click(kPanel + std::string("/panelConfiguracion/btn_Jugadas_guardadas"));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the saved plays"));
    const std::string p = kPanel + std::string("/panel_ultimas_jugadas/");
    EXPECT_EQ(ui().TextOf(p + "Texto_hoja_jugada"), "10 / 10");
    EXPECT_EQ(ui().TextOf(p + "refJugadaTxt"), "JN712");
    ui().Click(p + "btn_anterior");
    EXPECT_EQ(ui().TextOf(p + "refJugadaTxt"), "JN711");
    EXPECT_TRUE(ui().GetComponent<engine::ui::RawImage>(p + "imgJugadas")->texture);
    std::filesystem::remove_all(fuera);
}

}  // namespace
}  // namespace karuvel::test
