#pragma once
// The realtime connection: a Socket.IO client with the channel's connection events. Every event and
// handler runs on the main thread.

#include "platform/net/socketio/SocketIoClient.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace karuvel {

class WebSocket {
public:
    using Callback = std::function<void(const std::string&)>;  // the value is always empty

    explicit WebSocket(std::string url);
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Creates the socket, listens to its connection events and starts connecting. Throws
    // std::runtime_error when the socket cannot be created (the reason is logged first).
    void Connect();
    // True once Connect has started the socket.
    bool started() const { return m_started; }

    // One handler per event name: listening again replaces it.
    void On(const std::string& event, std::function<void(const std::string& text)> handler);
    void Emit(std::string_view event, std::string_view jsonText);
    bool IsConnected() const;

    std::string url;
    std::unique_ptr<engine::net::SocketIoClient> socket;

    Callback onConnect;
    Callback onReconnect;
    Callback onDisconnect;
    Callback onConnectTimeOut;
    Callback onConnectError;
    Callback onError;

private:
    bool m_started{false};
};

}  // namespace karuvel
