/*
 * Keeps one realtime channel for the whole app and ties it to the session. The channel object is
 * created on first use by whichever call comes first; Conectar gives it the address and starts it,
 * IniciarSesionKaruvel announces the session's user and installs the event handlers, and
 * Disconnect withdraws that user. Both messages are built from the session store at the moment of
 * the call, so the store must still hold the user when Disconnect runs.
 */
#include "core/WebsocketSharp.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UserWebSocket.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/device/Browser.h"
#include "platform/net/socketio/SocketIoAddress.h"

#include <stdexcept>

namespace karuvel {

void WebsocketSharp::Awake() {
    // The first instance to wake becomes the shared one; a later one destroys its own game object,
    // so the open connection stays with the first.
    if (!instanceWebSocket) instanceWebSocket = this;
    else if (instanceWebSocket.Get() != this) engine::Destroy(gameObject());
    engine::DontDestroyOnLoad(gameObject());
}

void WebsocketSharp::OnApplicationPause(bool paused) { engine::LogInfo("WebsocketSharp: pausa {}", paused); }

WebSocket& WebsocketSharp::Channel() {
    // Announce and withdraw may come before (or after a failed) Conectar: they then go to a channel
    // that is not connected yet, which keeps them until it connects.
    if (!webSocket) webSocket = std::make_unique<WebSocket>(std::string());
    return *webSocket;
}

void WebsocketSharp::Conectar() {
    WebSocket& channel = Channel();
    if (channel.started()) {
        // An app login retried before the first connection came up must not open a second one.
        engine::LogInfo("WebsocketSharp: the channel is already open");
        return;
    }
    const std::string url = Config::urlWebSocket;
    std::string error;
    if (!engine::net::SocketIoAddress::Parse(url, &error)) {
        engine::LogError("WebsocketSharp: the realtime address is not absolute: {}", error);
        throw std::runtime_error("realtime address: " + error);
    }
    engine::LogInfo("WebsocketSharp: {}", engine::device::AddressForLog(url));
    // The channel may have been created earlier with an empty address, so the address is set here,
    // before Connect reads it.
    channel.url = url;
    channel.onConnect = [this](const std::string&) { estadoConectado = true; };
    channel.onReconnect = [this](const std::string&) {
        if (OnReconnect) OnReconnect();
    };
    channel.Connect();
}

void WebsocketSharp::IniciarSesionKaruvel() {
    WebSocket& channel = Channel();
    engine::LogInfo("IsConnected: {}", channel.IsConnected() ? "True" : "False");
    channel.Emit("addUser", UserWebSocket::FromSession(Dont_Destroy_datos::instance.Get()).ToJson());
    // The handler looks up captureCommand when a text arrives, so the command handler may be
    // installed after this call. After Disconnect clears it, texts are only logged.
    channel.On("captureCommand", [this](const std::string& text) {
        engine::LogInfo("CaptureCommand: {}", text);
        if (captureCommand) captureCommand(text);
        else engine::LogInfo("Evento CaptureCommand aun no definido");
    });
    channel.On("recibirNotificacion", [](const std::string& text) { engine::LogInfo("{}", text); });
    channel.On("login", [](const std::string& text) { engine::LogInfo("Login: {}", text); });
    engine::LogInfo("Inicio sesion");
}

void WebsocketSharp::Disconnect() {
    Channel().Emit("deleteUser", UserWebSocket::FromSession(Dont_Destroy_datos::instance.Get()).ToJson());
    captureCommand = nullptr;
}

}  // namespace karuvel
