// The request layer without a server: client texts, the image download, and a request whose owner goes
// away before its answer.

#include "core/MessagesDisplay.h"
#include "core/RequestServer.h"
#include "RequestTestSupport.h"

#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace karuvel::test {
namespace {

using Json = engine::json::Json;

// Checks the fixed texts, the message list and the request routines with no server running. The
// request tests make FakeHttp first, so the scripted client is already in place when RequestWorld
// loads its scene, and then start a RequestServer routine on the world's owner component. Answers
// come either from a reply scripted by address or by answering a pending id by hand. Callbacks
// record what they were given, and the checks follow after a few stepped frames.
TEST(MessagesDisplayTest, StaticMessageGivesTheFixedTextOfEachKind) {
    const std::string server = "¡Ups! Ha ocurrido un problema con el servidor.\n ¡Intente nuevamente!";
    const std::vector<std::pair<int, std::string>> table = {
        {0, "Error Desconocido"},
        {1, server},
        {2, "Conexion Perdida, Conectese a internet"},
        {3, "No se pudo establecer conexión con el servidor"},
        {4, "¡Ups! Ha ocurrido un problema con el juego.\n ¡Intente nuevamente!"},
        {5, "Acceso Denegado"},
        {6, ""},
        {7, ""},
        {8, ""},
        {9, server},
        {10, ""},
        {-1, ""},
    };
    // The cast lets the table hold numbers outside the named kinds, such as -1, which must give an
    // empty text. The number is printed on failure because several rows share a text, for example
    // 1 and 9.
    for (const auto& [value, text] : table)
        EXPECT_EQ(MessagesDisplay::StaticMessage(static_cast<TypeMessage>(value)), text) << value;
}

TEST(MessagesDisplayTest, GetMessageFindsTheFirstRecordById) {
    MessagesDisplay list(R"([{"id":"a","content":"uno","code":1},{"id":"a","content":"dos","code":2}])");
    EXPECT_EQ(list.GetMessage("a"), "uno");
    EXPECT_EQ(list.GetMessage("b"), "");
    EXPECT_TRUE(MessagesDisplay("no es json").msgList.empty());
}

TEST(RequestServerTest, ARequestWhoseOwnerIsRemovedIsCancelledAndCallsNothing) {
    FakeHttp http;
    RequestWorld world;
    auto request = std::make_shared<RequestServer>("https://server/api/addJugada", engine::net::HttpForm{});
    int calls = 0;
    request->isSuccessful = [&](const Json&) { ++calls; };
    request->onErrorServer = [&](const std::string&, const Json&) { ++calls; };
    request->onInternalClassError = [&](const std::string&, const std::string&) { ++calls; };
    world.dueno->StartRoutine(request->InitPost());
    // The request is pending straight after StartRoutine, with no frame stepped. The assertion
    // also protects the index used on the next line.
    ASSERT_EQ(http.client->Pending().size(), 1u);
    const auto id = http.client->Pending()[0];

    // The order matters: the owner goes first, a frame lets the removal take effect, and only then
    // does the answer arrive. The three frames after it give a late callback the chance to run and
    // be counted.
    engine::Destroy(world.dueno->gameObject());
    world.h.Step();
    http.client->Answer(id, engine::net::HttpResponse::Body(R"({"response":"1","data":{}})"));
    world.h.Step(3);

    EXPECT_EQ(calls, 0);
    ASSERT_EQ(http.client->Requests().size(), 1u);
    EXPECT_TRUE(http.client->Requests()[0].cancelled);
}

// The store's writer is held up (another connection holds the database's write lock, as a slow disk
// holds a commit): a request made after a set stays in the app, while frames go on, until that set is
// on disk; the moment it leaves, the value can be read from the file.
TEST(RequestServerTest, ARequestLeavesOnlyOnceWhatWasStoredBeforeItIsOnDisk) {
    FakeHttp http;
    RequestWorld world;
    world.h.SetStoreKeepsUp(false);
    engine::PlayerPrefs::SetString("antes", "x");
    engine::PlayerPrefs::Flush();
    const std::string file =
        (std::filesystem::path(world.h.dataFolder()) / std::string(engine::PrefsStore::kFileName)).string();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    auto enDisco = [&] {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'refMaqJuegoPrincipal'", -1, &select, nullptr);
        std::string value = "<absent>";
        if (sqlite3_step(select) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        sqlite3_finalize(select);
        return value;
    };
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::PlayerPrefs::SetString("refMaqJuegoPrincipal", "101112202701040");
    auto request = std::make_shared<RequestServer>("https://server/api/addJugada", engine::net::HttpForm{});
    world.dueno->StartRoutine(request->InitPost());
    const int frame = engine::Time::frameCount();
    for (int i = 0; i < 5; ++i) {
        world.h.Step();
        EXPECT_TRUE(http.client->Pending().empty()) << "sent before its stored reference was written";
    }
    EXPECT_EQ(engine::Time::frameCount(), frame + 5);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    ASSERT_TRUE(world.RunUntil([&] { return !http.client->Pending().empty(); }, 10.0, "the request to leave"));
    EXPECT_EQ(enDisco(), "101112202701040");
    sqlite3_close(other);

    // With nothing left to write (the scene may have stored its push token meanwhile), the next request
    // leaves at once, in the frame it is made.
    engine::PlayerPrefs::Flush();
    auto next = std::make_shared<RequestServer>("https://server/api/addJugada", engine::net::HttpForm{});
    world.dueno->StartRoutine(next->InitPost());
    EXPECT_EQ(http.client->Pending().size(), 2u);
}

TEST(RequestServerTest, ImageDownloadSendsTheCapitalTokenHeaderAndHandsOverTheImage) {
    FakeHttp http;
    RequestWorld world;
    world.datos->Key = "k";
    engine::media::Image image;
    image.width = 2;
    image.height = 1;
    // Two pixels by one at four bytes each make these eight bytes, which must come back unchanged
    // in the texture's rgba.
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    http.client->Reply("getImage/rueda.png", engine::net::HttpResponse::WithImage(image));
    http.client->Reply("getImage/rota.png", engine::net::HttpResponse::Network("Couldn't connect to server"));

    auto good = std::make_shared<RequestServer>("https://server/api/getImage/rueda.png");
    engine::ui::TextureHandle texture;
    good->isSuccessfulTexture = [&](engine::ui::TextureHandle t) { texture = std::move(t); };
    auto bad = std::make_shared<RequestServer>("https://server/api/getImage/rota.png");
    std::string badCode;
    Json badData;
    bad->onErrorServer = [&](const std::string& code, const Json& data) {
        badCode = code;
        badData = data;
    };
    bad->isSuccessfulTexture = [&](engine::ui::TextureHandle) { ADD_FAILURE() << "a failed download gave an image"; };
    world.dueno->StartRoutine(good->GetTexture());
    world.dueno->StartRoutine(bad->GetTexture());
    world.h.Step(2);

    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->rgba, image.pixels);
    EXPECT_EQ(badCode, "Couldn't connect to server");
    // The code carries the transport's own text, while msg carries the fixed text of kind 3.
    EXPECT_EQ(badData, Json({{"msg", "No se pudo establecer conexión con el servidor"}}));

    const auto& headers = http.client->Requests()[0].request.headers;
    ASSERT_EQ(headers.size(), 5u);
    EXPECT_EQ(headers[0].name, "connection");
    EXPECT_EQ(headers[1].name, "Token");
    EXPECT_EQ(headers[1].value, "Bearer k");
    EXPECT_EQ(headers[2].name, "Version");
    EXPECT_EQ(headers[3].name, "Game");
    EXPECT_EQ(headers[4].name, "Platform");
    EXPECT_FALSE(http.client->Requests()[0].request.form.has_value());
}

// The server's base address is a setting and may carry credentials: the log names a request by the
// server's scheme and host and the endpoint only, on every outcome.
TEST(RequestServerTest, TheLogNamesARequestWithoutTheCredentialsOfItsAddress) {
    FakeHttp http;
    RequestWorld world;
    const std::string base = "https://ana:clave-base@server.test:8443/server/public/api/";
    http.client->Reply("loginApp", engine::net::HttpResponse::Network("Couldn't connect to server"));
    http.client->Reply("loginMaquina", engine::net::HttpResponse::Body(R"({"response":"2"})"));
    http.client->Reply("getImage", engine::net::HttpResponse::Network("Couldn't connect to server"));
    for (const char* endpoint : {"loginApp", "loginMaquina"}) {
        auto request = std::make_shared<RequestServer>(base + endpoint, engine::net::HttpForm{});
        request->onErrorServer = [](const std::string&, const Json&) {};
        world.dueno->StartRoutine(request->InitPost());
    }
    auto image = std::make_shared<RequestServer>(base + "getImage/rueda.png");
    image->onErrorServer = [](const std::string&, const Json&) {};
    world.dueno->StartRoutine(image->GetTexture());
    world.h.Step(3);

    for (const char* shown : {"https://server.test:8443/... loginApp", "https://server.test:8443/... loginMaquina",
                              "https://server.test:8443/... getImage/rueda.png"})
        EXPECT_GE(world.h.LogCount(shown), 2) << shown;
    EXPECT_FALSE(world.h.LogContains("clave-base"));
    EXPECT_FALSE(world.h.LogContains("ana:"));
}

// With reply bodies logged, what the server echoes of the player (the login reply's identity number,
// nickname, phone and e-mail) is hidden like the secrets; the rest of the body stays readable.
TEST(RequestServerTest, ALoggedReplyBodyHidesThePlayersPersonalData) {
    FakeHttp http;
    RequestWorld world;
    RequestServer::logReplyBodies = true;
    http.client->Reply("loginUser", engine::net::HttpResponse::Body(
                                        R"({"response":"1","data":{"id_usu":"31","ruc_cliente":"4567890",)"
                                        R"("nickname":"anita","telefono":"595981123456","email":"ana@correo.test"}})"));
    auto request = std::make_shared<RequestServer>("https://server/api/loginUser", engine::net::HttpForm{});
    Json data;
    request->isSuccessful = [&](const Json& d) { data = d; };
    world.dueno->StartRoutine(request->InitPost());
    world.h.Step(3);
    RequestServer::logReplyBodies = false;

    EXPECT_EQ(data["email"], "ana@correo.test");  // the handler still gets it all
    EXPECT_EQ(world.h.LogCount(R"("id_usu":"31","ruc_cliente":"***","nickname":"***","telefono":"***","email":"***")"),
              1);
    for (const char* personal : {"4567890", "anita", "595981123456", "ana@correo.test"})
        EXPECT_FALSE(world.h.LogContains(personal)) << personal;
}

}  // namespace
}  // namespace karuvel::test
