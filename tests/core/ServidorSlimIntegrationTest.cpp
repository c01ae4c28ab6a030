// The game-server client's request pattern against the stand-in game server: the update prompt with the
// new addresses, and the debug log that never shows a secret.

#include "core/WriteConsole.h"
#include "platform/engine/Application.h"
#include "platform/engine/Settings.h"
#include "RequestTestSupport.h"
#include "server/Servidor_Slim.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

class ServidorSlimIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        engine::Settings::Get().Set("server-url", server.BaseUrl());
    }
    void TearDown() override {
        Servidor_Slim::debugLogState = false;
        engine::Settings::Get().Reset();
    }

    // One request of the pattern, to its end.
    void Run(const std::string& endpoint, engine::net::HttpForm form, std::function<void(const Json&)> onData) {
        auto peticion = servidor->CrearPeticion(endpoint, std::move(form));
        peticion->isSuccessful = std::move(onData);
        popup = std::make_shared<Servidor_Slim::PopupPeticion>();
        popup->t_btn = {"Salir del Juego", "Reintentar"};
        servidor->AsignarFallos(
            *peticion, popup,
            [this](bool, const std::string& msg, const std::vector<std::string>& t_btn,
                   const std::vector<Servidor_Slim::Accion>& actions, const std::vector<bool>&, bool) {
                shownMsg = msg;
                shownCaptions = t_btn;
                shownActions = actions;
            });
        engine::Routine routine = servidor->StartRoutine(peticion->InitPost());
        world.RunUntil([&] { return routine.IsDone(); }, 15.0, "the request");
    }

    std::string AllLogs() const {
        std::string all;
        for (const auto& line : world.h.logs()) all += line.text + "\n";
        return all;
    }

    StandInServer server;
    RequestWorld world;
    // Members are initialised in the order of declaration, so this must stay below world, whose
    // dueno it uses.
    Servidor_Slim* servidor = world.dueno->gameObject()->AddComponent<Servidor_Slim>();
    std::shared_ptr<Servidor_Slim::PopupPeticion> popup;
    std::string shownMsg;
    std::vector<std::string> shownCaptions;
    std::vector<Servidor_Slim::Accion> shownActions;
};

TEST_F(ServidorSlimIntegrationTest, UpdateRefusalPromptsWithTheNewUpdatePage) {
    world.datos->urls_karuvel = Json::array({"https://vieja/app"});
    server.Script(
        "loginMaquina",
        {StandInReply::Refuse("actualizar", {{"msg", "Debe actualizar"}, {"urls", {"https://nueva/app", "t", "p"}}})});
    Run("loginMaquina", {}, [](const Json&) { ADD_FAILURE() << "a refusal reached the success callback"; });
    EXPECT_EQ(server.Requests("loginMaquina").at(0).path, "/server/public/api/loginMaquina");
    EXPECT_EQ(shownMsg, "Debe actualizar");
    EXPECT_EQ(shownCaptions, (std::vector<std::string>{"Cancelar", "Descargar"}));
    ASSERT_EQ(shownActions.size(), 2u);
    shownActions[1]();
    EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://nueva/app"});
}

TEST_F(ServidorSlimIntegrationTest, DebugLogShowsRepliesWithoutSecretsOrPersonalData) {
    engine::test::ExpectErrorLog("loginApp: fallo al aplicar el login");
    engine::test::ExpectErrorLog("loginApp: the reply is not JSON");
    world.datos->Key = "BEARER-SECRETO-1";
    const Json data = {{"token", "TOKEN-SECRETO-2"},
                       {"usuario",
                        {{"nombre", "Ana"},
                         {"estado_usu", "ESTADO-VISIBLE"},
                         {"password", "CLAVE-SECRETA-3"},
                         {"contrasenaNueva", "CLAVE-4"}}},
                       {"tokenAndroid", "PUSH-SECRETO-5"}};
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug log on" : "debug log off");
        world.h.ClearLogs();
        Servidor_Slim::debugLogState = debug;
        server.Script("loginApp", {StandInReply::Ok(data), StandInReply::Body("{no json CLAVE-SECRETA-3")});
        engine::net::HttpForm form;
        form.AddField("password", "CLAVE-DEL-FORM-6");
        Run("loginApp", std::move(form), [&](const Json& reply) {
            world.datos->Key = reply.at("token").get<std::string>();
            throw std::runtime_error("fallo al aplicar el login");
        });
        Run("loginApp", {}, [](const Json&) {});

        const std::string logs = AllLogs();
        EXPECT_EQ(world.datos->Key, "TOKEN-SECRETO-2");
        EXPECT_EQ(logs.find("ESTADO-VISIBLE") != std::string::npos, debug) << logs;
        EXPECT_EQ(logs.find("Ana"), std::string::npos) << logs;  // a name is personal data
        for (const char* secret : {"SECRETO-1", "SECRETO-2", "SECRETA-3", "CLAVE-4", "SECRETO-5", "FORM-6"})
            EXPECT_EQ(logs.find(secret), std::string::npos) << secret << " in\n" << logs;
    }
}

}  // namespace
}  // namespace karuvel::test
