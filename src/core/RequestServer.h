#pragma once
// One request to the game server: a form POST whose JSON reply envelope is routed to exactly one of
// three callbacks, or an image download routed to the image callback. The caller fills the form, sets
// the callbacks and runs InitPost() or GetTexture() as a step routine on its own component:
//
//     auto request = std::make_shared<RequestServer>(url, std::move(form));
//     request->isSuccessful = [](const Json& data) { ... };
//     request->onErrorServer = [](const std::string& code, const Json& data) { ... data["msg"] ... };
//     request->onInternalClassError = [](const std::string& error, const std::string& text) { ... };
//     co_await request->InitPost();   // or StartRoutine(request->InitPost())
//
// The routine keeps the request alive while it runs. When the component running it is removed, the
// routine ends, the transfer is cancelled and no callback runs. There is no time-out of our own and no
// retry: a connect time-out or a stalled transfer of the HTTP client is a network error like any other.
//
// The rule reply handlers follow. A handler (isSuccessful, onErrorServer) may throw on a reply it cannot
// read: a missing or malformed member, read with the engine::json Required* readers. The request catches
// the throw, logs it, and hands it to onInternalClassError, which shows the client fault: the popup of the
// request's own road. That is the only throw that crosses components. Anything else (a missing screen,
// a component that is gone, a failure in another component a handler calls) is guarded where it happens:
// log it and return, never throw it into a caller that does not expect it.

#include "core/MessagesDisplay.h"
#include "platform/engine/Routine.h"
#include "platform/json/JsonText.h"
#include "platform/net/HttpForm.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace karuvel {

class RequestServer : public std::enable_shared_from_this<RequestServer> {
public:
    using Json = engine::json::Json;

    // A form POST of `form` to `uri`.
    RequestServer(std::string uri, engine::net::HttpForm form);
    // An image download of `uri`.
    explicit RequestServer(std::string uri);

    // The step routines. The request must be held by a std::shared_ptr (an empty routine otherwise,
    // logged).
    engine::Routine InitPost();
    engine::Routine GetTexture();

    std::string uri;
    std::optional<engine::net::HttpForm> form;  // absent for an image download
    bool activeValidationTrans{true};           // send the bearer token header
    bool checkVersionApp{true};                 // send the app-version header
    bool originGame{true};
    std::string versionApp;
    std::int32_t idJuego{-1};                // the session's game type, copied when the request starts
    engine::media::ImageLimits imageLimits;  // an image download's decode bounds

    // The reply's "data" is the handler's own and is dropped after it: values it keeps whole (address
    // lists, notifications) are moved out rather than copied.
    std::function<void(Json& data)> isSuccessful;
    std::function<void(const std::string& error, Json& data)> onErrorServer;
    std::function<void(const std::string& error, const std::string& text)> onInternalClassError;
    std::function<void(engine::ui::TextureHandle image)> isSuccessfulTexture;

    // Reply bodies reach the debug log only while this is on, with secret values redacted. It is the
    // game-server client's debugLogState.
    static inline bool logReplyBodies{false};

    // The code onErrorServer gets for an update refusal ("actualizar") whose update page is missing or
    // not an http or https address: no caller knows it, so it is shown as a plain refusal, whose
    // buttons still lead somewhere, and the stored address list is left as it was.
    static constexpr const char* kUpdateWithoutPage = "actualizar_sin_pagina";

    // The "msg" object that transport failures and empty bodies hand to onErrorServer.
    static Json MessageObject(TypeMessage type);

private:
    struct Transfer;

    static engine::Routine RunPost(std::shared_ptr<RequestServer> self);
    static engine::Routine RunTexture(std::shared_ptr<RequestServer> self);
    engine::net::HttpRequest BuildRequest(bool image, const char* tokenHeader);
    void HandleReply(const engine::net::HttpResponse& response);
    void HandleImage(engine::net::HttpResponse response);
};

}  // namespace karuvel
