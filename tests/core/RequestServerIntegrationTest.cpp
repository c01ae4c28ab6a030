// Requests against the stand-in game server: the headers and the form on the wire, and every outcome
// of a reply reaching exactly one callback with its fixed client text.

#include "core/MessagesDisplay.h"
#include "core/RequestServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Settings.h"
#include "RequestTestSupport.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;
using namespace std::chrono_literals;

// Records what the callbacks of one request reported. The later call overwrites the texts, so
// calls is what reveals a second callback; kind stays empty when none came.
struct Outcome {
    int calls{0};
    std::string kind;  // "success", "error", "internal"
    std::string code;
    Json data;
    std::string text;
};

std::string Lower(std::string s) {
    // The character is taken as unsigned because tolower has undefined behaviour for negative
    // values, which bytes beyond ASCII can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Gives each test its own server and world. A test scripts replies if it needs them, builds a
// request with Make, drives it with Run and then looks at the Outcome and at what the server
// recorded.
class RequestServerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override { engine::Settings::Get().Reset(); }

    // The callbacks hold a reference to out, so the Outcome must live at least until Run has
    // returned. A test may replace a callback afterwards, but then has to do its own counting.
    std::shared_ptr<RequestServer> Make(const std::string& endpoint, engine::net::HttpForm form, Outcome& out) {
        auto request = std::make_shared<RequestServer>(server.ApiUrl() + endpoint, std::move(form));
        request->isSuccessful = [&out](const Json& data) {
            ++out.calls;
            out.kind = "success";
            out.data = data;
        };
        request->onErrorServer = [&out](const std::string& code, const Json& data) {
            ++out.calls;
            out.kind = "error";
            out.code = code;
            out.data = data;
        };
        request->onInternalClassError = [&out](const std::string& error, const std::string& text) {
            ++out.calls;
            out.kind = "internal";
            out.code = error;
            out.text = text;
        };
        return request;
    }

    // Runs the request to its end and a few frames more, so a late second callback would show.
    void Run(const std::shared_ptr<RequestServer>& request) {
        // The request advances only while the world is stepped. The 15 seconds put an end to a
        // request that never finishes, and leave ample room for the one-second stall limit used
        // below.
        engine::Routine routine = world.dueno->StartRoutine(request->InitPost());
        world.RunUntil([&] { return routine.IsDone(); }, 15.0, "the request's routine");
        world.h.Step(3);
    }

    // Declared before world and therefore destroyed after it, so the server is still there while
    // the world is taken down.
    StandInServer server;
    RequestWorld world;
};

// The token takes the second place, between connection and version. With the switch off it is left
// out altogether rather than sent empty, and the remaining four keep their order.
TEST_F(RequestServerIntegrationTest, SendsTheFiveHeadersInOrderAndTheTokenOnlyWhenSwitchedOn) {
    world.datos->Key = "clave-de-sesion";
    world.datos->idJuego = 3;
    for (bool token : {true, false}) {
        SCOPED_TRACE(token ? "token on" : "token off");
        // Both rounds use the same endpoint, so without this the second would find two recorded
        // requests.
        server.ClearRequests();
        Outcome out;
        auto request = Make("saldoCuentaUsuario", {}, out);
        request->activeValidationTrans = token;
        Run(request);
        auto recorded = server.Requests("saldoCuentaUsuario");
        ASSERT_EQ(recorded.size(), 1u);

        std::vector<std::pair<std::string, std::string>> ours;
        // The transfer adds headers of its own, so only the five names under test are picked out.
        // Names are compared in lower case because HTTP does not distinguish case in them.
        for (const auto& [name, value] : recorded[0].headers) {
            std::string lower = Lower(name);
            if (lower == "connection" || lower == "token" || lower == "version" || lower == "game" ||
                lower == "platform")
                ours.emplace_back(lower, value);
        }
        std::vector<std::pair<std::string, std::string>> expected = {{"connection", "close"}};
        if (token) expected.emplace_back("token", "Bearer clave-de-sesion");
        expected.emplace_back("version", engine::Application::version());
        expected.emplace_back("game", "3");
        expected.emplace_back("platform", "Android");
        EXPECT_EQ(ours, expected);
        EXPECT_EQ(out.kind, "success");
    }
}

// The repeated codMaquina must arrive twice, each at its own place, so the form cannot be kept in
// a map by name. The number travels as the text "-42".
TEST_F(RequestServerIntegrationTest, SendsTheFormFieldsInTheOrderAddedWithRepeatedNames) {
    engine::net::HttpForm form;
    form.AddField("codMaquina", "a1 b2");
    form.AddField("apuesta", "[1,2]");
    form.AddField("codMaquina", std::int64_t{-42});
    form.AddField("nombre", "Ñandú");
    Outcome out;
    Run(Make("addJugada", std::move(form), out));
    auto recorded = server.Requests("addJugada");
    ASSERT_EQ(recorded.size(), 1u);
    engine::test::NameValues expected = {
        {"codMaquina", "a1 b2"}, {"apuesta", "[1,2]"}, {"codMaquina", "-42"}, {"nombre", "Ñandú"}};
    EXPECT_EQ(recorded[0].fields, expected);
    // Only the beginning is compared, so a character set after the media type would be accepted.
    EXPECT_EQ(recorded[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u) << recorded[0].contentType;
}

// Response "1" leads to the success callback, "0" to the error callback, and other values to none.
// Network failures and empty bodies also count as errors, whereas a reply that arrives but cannot
// be understood is an internal fault.
TEST_F(RequestServerIntegrationTest, EveryReplyShapeEndsInItsOneCallback) {
    // Six cases end as internal faults but five texts are listed: the HTML body and the body
    // nested too deep are both refused as not JSON.
    engine::test::ExpectErrorLog("fidelidad: the reply is not JSON");
    engine::test::ExpectErrorLog("fidelidad: \"response\" is missing");
    engine::test::ExpectErrorLog("fidelidad: \"data\" is missing");
    engine::test::ExpectErrorLog("fidelidad: \"error\" is missing");
    engine::test::ExpectErrorLog("fallo al aplicar");
    const std::string noServer = MessagesDisplay::StaticMessage(TypeMessage::NoServer);
    const std::string emptyBody = MessagesDisplay::StaticMessage(TypeMessage::ResponseErrorData);
    const std::string exception = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
    // Nested far deeper than any reply: refused as not JSON before anything walks it.
    const std::string deep = R"({"response":"1","data":)" + std::string(10000, '[') + std::string(10000, ']') + "}";
    struct Case {
        const char* name;
        StandInReply reply;
        std::string kind;  // "" for no callback at all
        std::string code;  // for "error": the code ("*" any non-empty text)
        std::string msg;   // "msg" of the data for "error", the client text for "internal"
        bool throwInSuccess{false};
    };
    const std::vector<Case> cases = {
        {"success", StandInReply::Ok({{"saldo", "10"}}), "success", "", ""},
        {"refusal", StandInReply::Refuse("maquina_bloqueada", {{"msg", "Maquina bloqueada"}}), "error",
         "maquina_bloqueada", "Maquina bloqueada"},
        {"other response", StandInReply::Envelope({{"response", "2"}, {"data", Json::object()}}), "", "", ""},
        {"HTTP error", StandInReply::HttpError(500, "caido"), "error", "*", noServer},
        {"dropped connection", StandInReply::Drop(), "error", "*", noServer},
        {"empty body", StandInReply::Empty(), "error", "", emptyBody},
        {"blank body", StandInReply::Blank(), "error", "", emptyBody},
        {"not JSON", StandInReply::Body("<html>caido</html>"), "internal", "", exception},
        {"nested too deep", StandInReply::Body(deep), "internal", "", exception},
        {"no response", StandInReply::Envelope({{"data", Json::object()}}), "internal", "", exception},
        {"success without data", StandInReply::Envelope({{"response", "1"}}), "internal", "", exception},
        {"refusal without error", StandInReply::Envelope({{"response", "0"}, {"data", Json::object()}}), "internal", "",
         exception},
        {"success callback throws", StandInReply::Ok(), "internal", "", exception, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("fidelidad", {c.reply});
        Outcome out;
        auto request = Make("fidelidad", {}, out);
        // This replacement does not count itself, so the single call expected below is the
        // internal one: an exception leaving the success callback is caught by the request and
        // reported there.
        if (c.throwInSuccess) request->isSuccessful = [](const Json&) { throw std::runtime_error("fallo al aplicar"); };
        Run(request);
        // The routine still has to finish in this case; Run would otherwise have waited in vain.
        if (c.kind.empty()) {
            EXPECT_EQ(out.calls, 0);
            continue;
        }
        ASSERT_EQ(out.calls, 1);
        EXPECT_EQ(out.kind, c.kind);
        if (c.kind == "success") {
            EXPECT_EQ(out.data, Json({{"saldo", "10"}}));
        }
        if (c.kind == "error") {
            // The code of a network failure is not fixed, so it only has to be non-empty. An empty
            // body is the opposite: its code must be exactly "".
            if (c.code == "*") {
                EXPECT_FALSE(out.code.empty());
            } else {
                EXPECT_EQ(out.code, c.code);
            }
            // The fallback text makes a missing "msg" differ from an empty one.
            EXPECT_EQ(out.data.value("msg", std::string("<none>")), c.msg);
        }
        if (c.kind == "internal") {
            EXPECT_EQ(out.text, c.msg);
            EXPECT_FALSE(out.code.empty());
        }
    }
}

TEST_F(RequestServerIntegrationTest, UpdateRefusalStoresTheAddressesBeforeTheRefusalCallback) {
    world.datos->urls_karuvel = Json::array({"https://viejo/app"});
    const Json urls = Json::array({"https://nuevo/app", "https://nuevo/terminos", "https://nuevo/privacidad"});
    server.Script("loginApp", {StandInReply::Refuse("actualizar", {{"msg", "Actualice"}, {"urls", urls}})});
    Outcome out;
    auto request = Make("loginApp", {}, out);
    Json seenAtCallback;
    // The addresses are copied inside the callback because reading them after Run would not show
    // whether they were stored before or after it.
    request->onErrorServer = [&](const std::string& code, const Json& data) {
        ++out.calls;
        out.code = code;
        seenAtCallback = world.datos->urls_karuvel;
    };
    Run(request);
    ASSERT_EQ(out.calls, 1);
    EXPECT_EQ(out.code, "actualizar");
    EXPECT_EQ(seenAtCallback, urls);

    // Without "urls" it is a client fault, and the addresses stay as they were.
    engine::test::ExpectErrorLog("loginApp: \"urls\" is missing");
    // The refusal is well formed except for the missing list, yet the error callback is not used:
    // the fault is noticed before it would be called.
    server.Script("loginApp", {StandInReply::Refuse("actualizar", {{"msg", "Actualice"}})});
    Outcome fault;
    Run(Make("loginApp", {}, fault));
    EXPECT_EQ(fault.kind, "internal");
    EXPECT_EQ(world.datos->urls_karuvel, urls);
}

// Two ways to fail without a reply, one by silence and one by a refused connection, must look
// alike to the caller.
TEST_F(RequestServerIntegrationTest, StalledOrRefusedTransfersAreNetworkErrorsAndAreNotRetried) {
    engine::Settings::Get().Set("stall-limit", "1");
    // The first reply takes four seconds against a limit of one. The second is there for a retry
    // to find: a repeated request would end in success and leave two entries on the server, and a
    // bet could then be placed twice.
    server.Script("addJugada", {StandInReply::Delay(4000ms), StandInReply::Ok()});
    Outcome stalled;
    Run(Make("addJugada", {}, stalled));
    EXPECT_EQ(server.Requests("addJugada").size(), 1u);

    // Nothing listens on port 1.
    Outcome refused;
    auto request = Make("addJugada", {}, refused);
    // The address is replaced after construction and before InitPost runs, so the request goes to
    // the new one.
    request->uri = "http://127.0.0.1:1/server/public/api/addJugada";
    Run(request);

    for (const Outcome* out : {&stalled, &refused}) {
        ASSERT_EQ(out->calls, 1);
        EXPECT_EQ(out->kind, "error");
        EXPECT_FALSE(out->code.empty());
        EXPECT_EQ(out->data.value("msg", std::string()), MessagesDisplay::StaticMessage(TypeMessage::NoServer));
    }
}

}  // namespace
}  // namespace karuvel::test
