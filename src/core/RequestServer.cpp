#include "core/RequestServer.h"

#include "core/Dont_Destroy_datos.h"
#include "platform/device/Browser.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"

#include <stdexcept>
#include <string_view>

namespace karuvel {
namespace {

using engine::json::Json;

std::string Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    // No character outside the set means the text is empty or all white space. Otherwise both ends
    // are inclusive, hence the + 1: " ok\n" has first 1 and last 2, so two characters are kept.
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

// The reply is the handler's to read and take values out of, hence a mutable member.
Json& RequiredValue(Json& object, const char* key) {
    engine::json::RequiredMember(object, key);
    return object[key];
}

// A failure of our own making reaches the refusal callback with its fixed client text.
void Report(const std::function<void(const std::string&, Json&)>& onErrorServer, const std::string& error,
            TypeMessage type) {
    if (!onErrorServer) return;
    Json message = RequestServer::MessageObject(type);
    onErrorServer(error, message);
}

// How the log names a request: the server's scheme and host (the base address is a setting, and may
// carry credentials) and the endpoint, so that the lines of different requests can be told apart.
std::string ForLog(const std::string& uri) {
    const std::size_t api = uri.rfind("/api/");
    if (api == std::string::npos) return engine::AddressForLog(uri);
    const std::string endpoint = uri.substr(api + 5);
    return fmt::format("{} {}", engine::AddressForLog(uri), endpoint.substr(0, endpoint.find_first_of("?#")));
}

// An address list whose entry 0, the update page, is an absolute http or https address.
bool HasUpdatePage(const Json& urls) {
    if (!urls.is_array() || urls.empty() || !urls[0].is_string()) return false;
    return engine::device::IsWebAddress(urls[0].get_ref<const std::string&>());
}

std::string ImageName(const std::string& uri) {
    // "pics/a.png" gives "a.png"; a text without a slash is used whole, and one ending in a slash
    // gives an empty name.
    auto slash = uri.find_last_of('/');
    return slash == std::string::npos ? uri : uri.substr(slash + 1);
}

}  // namespace

// The transfer of one running routine. Its end is written by the HTTP callback and read once a frame
// by the routine; when the routine's frame goes (its owner was removed) the transfer is cancelled.
struct RequestServer::Transfer {
    struct State {
        bool done{false};
        engine::net::HttpResponse response;
    };
    // Shared with the HTTP callback, so a completion that arrives after this object is gone still
    // writes to live memory.
    std::shared_ptr<State> state = std::make_shared<State>();
    engine::net::HttpRequestId id{0};

    Transfer() = default;
    // Not copyable, since a copy's destructor would cancel the transfer that the original still
    // waits for.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // An id of 0 means nothing was started, and a finished transfer has nothing left to
        // cancel.
        if (id != 0 && !state->done) engine::net::Http().Cancel(id);
    }

    void Start(engine::net::HttpRequest request) {
        // The callback captures the state pointer and not this, because the Transfer lives in a
        // routine frame that may go first.
        id = engine::net::Http().Start(std::move(request), [s = state](engine::net::HttpResponse r) {
            s->response = std::move(r);
            // Set last: the routine reads the response as soon as it sees this flag.
            s->done = true;
        });
    }
    bool Done() const { return state->done; }
};

RequestServer::RequestServer(std::string uri_, engine::net::HttpForm form_)
    : uri(std::move(uri_)), form(std::move(form_)), versionApp(engine::Application::version()) {}

RequestServer::RequestServer(std::string uri_) : uri(std::move(uri_)), versionApp(engine::Application::version()) {}

Json RequestServer::MessageObject(TypeMessage type) {
    Json object = Json::object();
    object["msg"] = MessagesDisplay::StaticMessage(type);
    return object;
}

engine::Routine RequestServer::InitPost() {
    auto self = weak_from_this().lock();
    if (!self || !form) {
        engine::LogError("RequestServer: a form POST needs a form and a request held by shared_ptr ({})", ForLog(uri));
        return {};
    }
    return RunPost(std::move(self));
}

engine::Routine RequestServer::GetTexture() {
    auto self = weak_from_this().lock();
    if (!self) {
        engine::LogError("RequestServer: an image download needs a request held by shared_ptr ({})", ForLog(uri));
        return {};
    }
    return RunTexture(std::move(self));
}

engine::net::HttpRequest RequestServer::BuildRequest(bool image, const char* tokenHeader) {
    Dont_Destroy_datos* store = Dont_Destroy_datos::instance.Get();
    if (store) idJuego = store->idJuego;
    else engine::LogWarning("RequestServer: no session store; the request goes without a session");

    auto request =
        image ? engine::net::HttpRequest::ImageGet(uri, imageLimits) : engine::net::HttpRequest::Post(uri, *form);
    request.AddHeader("connection", "close");
    if (activeValidationTrans) request.AddHeader(tokenHeader, "Bearer " + (store ? store->Key : std::string()));
    if (checkVersionApp) request.AddHeader("Version", versionApp);
    request.AddHeader("Game", std::to_string(idJuego));
    request.AddHeader("Platform", engine::Application::platform());
    return request;
}

engine::Routine RequestServer::RunPost(std::shared_ptr<RequestServer> self) {
    // What was stored before the request (a play's reference and stakes) is on disk before it leaves,
    // so the server never records a play the app could forget; the frames go on meanwhile.
    const std::uint64_t stored = engine::PlayerPrefs::LastWrite();
    if (!engine::PlayerPrefs::Written(stored))
        co_await engine::WaitUntil([stored] { return engine::PlayerPrefs::Written(stored); });
    Transfer transfer;
    transfer.Start(self->BuildRequest(false, "token"));
    co_await engine::WaitUntil([&transfer] { return transfer.Done(); });
    self->HandleReply(transfer.state->response);
}

engine::Routine RequestServer::RunTexture(std::shared_ptr<RequestServer> self) {
    Transfer transfer;
    transfer.Start(self->BuildRequest(true, "Token"));
    co_await engine::WaitUntil([&transfer] { return transfer.Done(); });
    self->HandleImage(std::move(transfer.state->response));
}

void RequestServer::HandleReply(const engine::net::HttpResponse& response) {
    engine::LogDebug("RequestServer: {}", ForLog(uri));
    if (!response.Ok()) {
        engine::LogWarning("RequestServer: {} failed: {}", ForLog(uri), response.error);
        Report(onErrorServer, response.error, TypeMessage::NoServer);
        return;
    }
    const std::string body = Trim(response.body);
    if (logReplyBodies) engine::LogDebug("RequestServer: reply {}", engine::RedactSecrets(body));
    if (body.empty()) {
        Report(onErrorServer, body, TypeMessage::ResponseErrorData);
        return;
    }
    try {
        // The parser's own reason quotes the body, which may hold secrets: say only that it is not JSON.
        auto reply = engine::json::Parse(body);
        if (!reply) throw std::runtime_error(fmt::format("the reply is not JSON ({} bytes)", body.size()));
        const std::string code = engine::json::RequiredText(*reply, "response");
        if (code == "1") {
            Json& data = RequiredValue(*reply, "data");
            if (!isSuccessful) throw std::logic_error("no success callback set");
            isSuccessful(data);
        } else if (code == "0") {
            std::string errorCode = engine::json::RequiredText(*reply, "error");
            Json& data = RequiredValue(*reply, "data");
            if (errorCode == "actualizar") {
                // The update prompt opens entry 0: the new addresses must be in place before it shows.
                Json& urls = RequiredValue(data, "urls");
                if (HasUpdatePage(urls)) {
                    if (Dont_Destroy_datos* store = Dont_Destroy_datos::instance.Get())
                        store->urls_karuvel = std::move(urls);
                } else {
                    // A prompt whose buttons lead nowhere would block the player: the stored pages stay,
                    // and the refusal is handled as any other.
                    engine::LogWarning("RequestServer: {} asked for an update without an update page to open",
                                       ForLog(uri));
                    errorCode = kUpdateWithoutPage;
                }
            }
            if (!onErrorServer) throw std::logic_error("no refusal callback set");
            onErrorServer(errorCode, data);
        } else {
            // Kept as designed: any other answer leaves the caller's popup as it is.
            engine::LogWarning("RequestServer: {} answered \"response\" {}: no callback", ForLog(uri), code);
        }
    } catch (const std::exception& e) {
        engine::LogError("RequestServer: {}: {}", ForLog(uri), e.what());
        if (onInternalClassError)
            onInternalClassError(e.what(), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    }
}

void RequestServer::HandleImage(engine::net::HttpResponse response) {
    engine::LogDebug("RequestServer: {}", ForLog(uri));
    if (!response.Ok() || !response.image) {
        std::string error = response.Ok() ? std::string("no picture in the answer") : response.error;
        Report(onErrorServer, error, TypeMessage::NoServer);
        engine::LogWarning("RequestServer: {} failed: {}", ForLog(uri), error);
        return;
    }
    engine::LogDebug("Descargado");
    auto texture = std::make_shared<engine::ui::Texture>();
    texture->width = response.image->width;
    texture->height = response.image->height;
    texture->rgba = std::move(response.image->pixels);
    texture->name = ImageName(uri);
    if (isSuccessfulTexture) isSuccessfulTexture(std::move(texture));
    else engine::LogWarning("RequestServer: {} downloaded, but no image callback is set", ForLog(uri));
}

}  // namespace karuvel
