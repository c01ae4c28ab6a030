#include "core/WebsocketSharp.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UserWebSocket.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/device/Browser.h"
#include "platform/net/socketio/SocketIoAddress.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace karuvel {
namespace {

// The commands of the channel that the app takes (the lucky wheel's grants). Any other is dropped.
constexpr std::string_view kCommands[] = {"ruletaPorTiempo"};
// How long a kind of dropped command may be in the log.
constexpr std::size_t kMaxKindBytes = 64;

// The command's name ("command" of a JSON object), or what it lacks; the kind under which a dropped
// command is written once.
std::string CommandKind(const std::string& text) {
    auto message = engine::json::Parse(text);
    if (!message || !message->is_object()) return "<not a JSON object>";
    auto command = engine::json::MemberAsText(*message, "command");
    if (!command) return "<no command>";
    if (command->size() <= kMaxKindBytes) return *command;
    // Cut on a whole UTF-8 sequence: the log keeps valid text as it is.
    std::size_t cut = kMaxKindBytes;
    while (cut > 0 && (static_cast<unsigned char>((*command)[cut]) & 0xC0) == 0x80) --cut;
    return command->substr(0, cut) + "...";
}

}  // namespace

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
    ignoredCommands.Clear();
    channel.On("captureCommand", [this](const std::string& text) { OnCaptureCommand(text); });
    channel.On("recibirNotificacion", [](const std::string& text) { engine::LogInfo("{}", text); });
    channel.On("login", [](const std::string& text) { engine::LogInfo("Login: {}", text); });
    engine::LogInfo("Inicio sesion");
}

void WebsocketSharp::Disconnect() {
    Channel().Emit("deleteUser", UserWebSocket::FromSession(Dont_Destroy_datos::instance.Get()).ToJson());
    captureCommand = nullptr;
    ignoredCommands.Clear();
}

void WebsocketSharp::OnCaptureCommand(const std::string& text) {
    const std::string kind = CommandKind(text);
    const bool known = std::find(std::begin(kCommands), std::end(kCommands), kind) != std::end(kCommands);
    if (known && captureCommand) {
        engine::LogInfo("CaptureCommand: {}", text);
        captureCommand(text);
        return;
    }
    // The server may repeat a command nobody takes as often as it likes: each kind is written once
    // (until the next announcement or withdrawal), so a flood cannot flood the log.
    switch (ignoredCommands.Note(kind)) {
        case engine::LoggedKinds::Verdict::First:
            engine::LogInfo("CaptureCommand: {}", text);
            if (!captureCommand) engine::LogInfo("Evento CaptureCommand aun no definido");
            else engine::LogInfo("WebsocketSharp: the command \"{}\" is unknown; dropped", kind);
            engine::LogInfo("WebsocketSharp: further commands \"{}\" that are dropped are not written", kind);
            break;
        case engine::LoggedKinds::Verdict::Overflow:
            engine::LogInfo("WebsocketSharp: commands of yet more kinds are dropped and not written");
            break;
        default:
            break;
    }
}

}  // namespace karuvel
