#pragma once
// The realtime channel of the app: one component kept across scene loads
// (WebsocketSharp::instanceWebSocket). It opens the Socket.IO connection once, announces the user
// ("addUser"), withdraws the user ("deleteUser") and hands the server's "captureCommand" texts to the
// one installed command handler.

#include "core/WebSocket.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace karuvel {

class WebsocketSharp : public engine::Component {
public:
    static inline engine::Ref<WebsocketSharp> instanceWebSocket;

    // Opens the channel to Config::urlWebSocket. Throws std::runtime_error for an address that is not
    // absolute or a socket that cannot be created; the channel object stays usable either way. Once a
    // connection has been started it is never started again, even before it has connected.
    void Conectar();
    // Announces the user and listens to the server's events (again on every call).
    void IniciarSesionKaruvel();
    // Withdraws the user and drops the command handler; the connection stays open.
    void Disconnect();

    std::unique_ptr<WebSocket> webSocket;
    bool estadoConectado{false};  // true from the first successful connection on
    std::function<void(const std::string& command)> captureCommand;
    std::function<void()> OnReconnect;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    WebSocket& Channel();
    void OnCaptureCommand(const std::string& text);

    engine::LoggedKinds ignoredCommands;  // the kinds of dropped commands written since the announcement
};

}  // namespace karuvel
