#include "core/WebSocket.h"

#include "platform/engine/Log.h"

#include <stdexcept>

namespace karuvel {
namespace {

void CallIfSet(const WebSocket::Callback& callback) {
    if (callback) callback({});
}

}  // namespace

WebSocket::WebSocket(std::string url_)
    : url(std::move(url_)), socket(std::make_unique<engine::net::SocketIoClient>()) {}

void WebSocket::Connect() {
    // The handlers are in place before the socket starts, so no early event is missed. They read
    // the callbacks when an event fires, so a callback may also be set after Connect.
    socket->onConnect = [this] {
        engine::LogInfo("Conectado->>>>>>");
        CallIfSet(onConnect);
    };
    socket->onReconnect = [this](int) {
        CallIfSet(onReconnect);
        engine::LogInfo("reconnect");
    };
    socket->onDisconnect = [this](const std::string&) {
        CallIfSet(onDisconnect);
        engine::LogInfo("disconnect");
    };
    socket->onConnectTimeout = [this] { CallIfSet(onConnectTimeOut); };
    socket->onReconnectFailed = [this] {
        engine::LogInfo("onConnectError");
        CallIfSet(onConnectError);
    };
    std::string error;
    if (!socket->Connect(url, &error)) {
        engine::LogError("WebSocket: cannot connect: {}", error);
        throw std::runtime_error("realtime channel: " + error);
    }
    // Reached only when the start succeeded: after a throw started() stays false and Connect can
    // be called again.
    m_started = true;
}

void WebSocket::On(const std::string& event, std::function<void(const std::string& text)> handler) {
    socket->On(event, std::move(handler));
}

void WebSocket::Emit(std::string_view event, std::string_view jsonText) { socket->Emit(event, jsonText); }

bool WebSocket::IsConnected() const { return socket->IsConnected(); }

}  // namespace karuvel
