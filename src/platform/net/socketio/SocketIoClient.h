#pragma once
// A Socket.IO client: Engine.IO v4 and Socket.IO v5 over the WebSocket transport, TLS-verified for wss
// and https addresses. The connection runs on a network thread of its own; every handler runs on the
// main thread, from the dispatcher's drain in the frame. Use the client from the main thread only.
//
//   SocketIoClient socket;
//   socket.onConnect = [] { ... };
//   socket.On("captureCommand", [](const std::string& text) { ... });
//   if (!socket.Connect("https://host:3000", &error)) { ... }
//   socket.Emit("addUser", R"({"id_client":"7"})");
//
// Once connected it stays connected: a lost connection (closed, or silent past the server's ping
// interval plus ping time-out) is retried with growing delays, and emits made meanwhile are sent in
// order after the next Socket.IO connect. A server that disconnects the client on purpose is not
// retried. Close() (also the destructor) ends it within a fraction of a second whatever the server
// does; no handler runs after it.

#include "platform/engine/Log.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::net {

struct SocketIoOptions {
    std::chrono::milliseconds reconnectDelay{1000};  // before the first retry, doubling per attempt
    std::chrono::milliseconds reconnectDelayMax{5000};
    double randomization{0.5};
    // One attempt (TCP, TLS, WebSocket, Engine.IO open, Socket.IO connect) longer than this is a
    // connect time-out.
    std::chrono::milliseconds connectTimeout{20000};
    // Retries before "reconnect failed"; below 0: the "reconnect-attempts" setting (0 = unlimited).
    int reconnectAttempts{-1};
    // Largest received message; 0: the "realtime-max-message" setting.
    std::size_t maxMessage{0};
};

class SocketIoClient {
public:
    using EventHandler = std::function<void(const std::string& text)>;

    explicit SocketIoClient(SocketIoOptions options = {});
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    // Starts connecting to an absolute ws/wss/http/https address. False, with the reason in *error,
    // for a bad address, a client already started, or a socket that cannot be created (for example an
    // unreadable "ca-file").
    bool Connect(std::string_view url, std::string* error);

    // Listens to a server event; the handler gets its first argument (a string as it stands, any other
    // value as JSON text, none as ""). Listening again to the same name replaces the handler; an empty
    // handler stops listening.
    void On(const std::string& event, EventHandler handler);

    // Sends the event with the JSON value of `jsonText` as its argument. A text that is not JSON is
    // logged and sent as a JSON string, so nothing is lost. Buffered while not connected.
    void Emit(std::string_view event, std::string_view jsonText);

    // Connected to the server and its namespace, as the network thread last saw it.
    bool IsConnected() const;

    // Disconnects and stops the network thread. Safe to call more than once.
    void Close();

    // System events, on the main thread; each is optional.
    std::function<void()> onConnect;                              // every successful connection
    std::function<void(int attempt)> onReconnect;                 // after onConnect, when a retry succeeded
    std::function<void(const std::string& reason)> onDisconnect;  // a connection was lost or ended
    std::function<void()> onConnectTimeout;                       // an attempt took longer than connectTimeout
    std::function<void()> onReconnectFailed;                      // the retries ran out; no more attempts

private:
    class Network;
    friend class Network;

    void Deliver(const std::string& event, const std::string& text);

    SocketIoOptions m_options;
    std::unique_ptr<Network> m_network;
    std::shared_ptr<int> m_alive;  // events posted for an earlier connection, or a gone client, are dropped
    std::unordered_map<std::string, EventHandler> m_handlers;
    LoggedKinds m_unhandled;                                   // the events without a handler that were written
    std::vector<std::pair<std::string, std::string>> m_early;  // emits before Connect
};

}  // namespace engine::net
