/*
 * Keeps a Socket.IO connection over a WebSocket alive on a thread of its own and hands what
 * arrives to the main thread. SocketIoClient is the main-thread side: it holds the handlers and
 * posts encoded frames to Network, which runs an io_context and owns the sockets, timers and
 * queues. An attempt goes through resolve, TCP, optional TLS, WebSocket handshake, Engine.IO open
 * and namespace connect; a failure at any step ends in Lost, which tears down and schedules a
 * retry. Network state needs no locks because its handlers run one at a time on that thread;
 * results return through MainThreadDispatcher.
 */
#include "platform/net/socketio/SocketIoClient.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/net/socketio/ReconnectBackoff.h"
#include "platform/net/socketio/SocketIoAddress.h"
#include "platform/net/socketio/SocketIoCodec.h"
#include "platform/threads/MainThreadDispatcher.h"

// Beast and Asio stay in this file: nothing else in the program includes them.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

namespace engine::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// Plain sockets rather than Beast's timed streams: our own timers watch every phase, and each event then
// costs fewer layers.
using PlainSocket = websocket::stream<tcp::socket>;
using TlsSocket = websocket::stream<beast::ssl_stream<tcp::socket>>;

// Bytes asked of each read: a huge message is counted and dropped as it comes, never held whole.
constexpr std::size_t kReadChunk = 64 * 1024;
// How long Close() lets the goodbye (Socket.IO disconnect and WebSocket close) take.
constexpr auto kCloseGrace = std::chrono::milliseconds(250);
// After that, the network thread is stopped however far it got.
constexpr auto kShutdownWait = std::chrono::seconds(1);
// 1048576 bytes, used when neither the options nor the settings give a positive limit.
constexpr std::size_t kDefaultMaxMessage = 1 << 20;

// Wraps an event twice, as a Socket.IO packet inside an Engine.IO message. It needs the namespace,
// which is why emits made before Connect are kept raw in m_early.
std::string EmitFrame(const std::string& nsp, std::string_view event, std::string_view jsonText) {
    bool wasJson = true;
    auto packet = MakeSocketEvent(nsp, event, jsonText, &wasJson);
    // The payload itself stays out of the log: it may be a user's data.
    if (!wasJson) LogWarning("socketio: emit \"{}\": the payload is not JSON; sent as a string", event);
    return EncodeEnginePacket(EnginePacketType::Message, EncodeSocketPacket(packet));
}

// Named as Socket.IO names them: a peer that went away is a "transport close", anything else an error.
std::string ReadFailure(const ErrorCode& ec) {
    if (ec == websocket::error::closed || ec == asio::error::eof || ec == asio::error::connection_reset ||
        ec == asio::error::broken_pipe)
        return "transport close";
    return "transport error: " + ec.message();
}

// make_address only parses the text and looks nothing up, so a host name simply yields an error
// here.
bool IsIpLiteral(const std::string& host) {
    ErrorCode ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

// One connection attempt and, once it succeeds, the connection. A lost connection is abandoned, not
// reused: callbacks still in flight for it see that it is no longer the current one and do nothing.
struct Connection {
    explicit Connection(asio::io_context& io) : resolver(io) {}

    tcp::resolver resolver;
    // StartAttempt fills exactly one of plain and tls. With relies on that: it takes the plain
    // stream whenever tls is null.
    std::unique_ptr<PlainSocket> plain;
    std::unique_ptr<TlsSocket> tls;
    beast::flat_buffer message;
    std::size_t messageSize{0};
    bool dropping{false};  // the message being read is over the limit or binary
    bool writing{false};

    // The callable must compile for both stream types, hence the generic lambdas at its call
    // sites.
    template <class F>
    void With(F&& f) {
        if (tls) {
            f(*tls);
        } else {
            f(*plain);
        }
    }

    // Closes the TCP socket with no goodbye. Operations still pending then complete with an error,
    // and their handlers, which hold the Connection alive until then, find it stale once Teardown
    // has reset m_conn.
    void Abort() {
        resolver.cancel();
        With([](auto& ws) {
            ErrorCode ignored;
            beast::get_lowest_layer(ws).close(ignored);
        });
    }
};

}  // namespace

// The network side: every member below is touched only by the network thread, except the constructor
// arguments (fixed before the thread starts), m_connected and the shutdown handshake.
class SocketIoClient::Network {
public:
    Network(SocketIoClient* owner, std::weak_ptr<const void> alive, SocketIoAddress address, SocketIoOptions options,
            int attemptLimit, std::size_t maxMessage, std::unique_ptr<ssl::context> tls)
        : m_owner(owner),
          m_alive(std::move(alive)),
          m_address(std::move(address)),
          m_options(options),
          m_attemptLimit(attemptLimit),
          m_maxMessage(maxMessage),
          m_tls(std::move(tls)),
          m_backoff(options.reconnectDelay, options.reconnectDelayMax, options.randomization),
          m_random(std::random_device{}()) {}

    ~Network() { Shutdown(); }

    const SocketIoAddress& Address() const { return m_address; }
    bool IsConnected() const { return m_connected.load(); }

    // Main thread. Throws std::system_error when the thread cannot be made.
    void Start() {
        // Queued before the thread exists, and after any frames Connect has already sent. Those
        // therefore reach QueueEmit first and wait in m_buffered until the connection is up.
        asio::post(m_io, [this] { StartAttempt(); });
        m_thread = std::thread([this] { Run(); });
        // Named so that a debugger or a profiler can tell it apart.
        pthread_setname_np(m_thread.native_handle(), "socketio");
    }

    // Main thread: the frame goes out in order with every earlier one.
    void Send(std::string frame) {
        asio::post(m_io, [this, frame = std::move(frame)]() mutable { QueueEmit(std::move(frame)); });
    }

    // Main thread. Bounded by kCloseGrace while the server answers, kShutdownWait when it does not.
    void Shutdown() {
        // Not joinable means never started or already shut down, so Close() and the destructor may
        // both call this.
        if (!m_thread.joinable()) return;
        asio::post(m_io, [this] { BeginClose(); });
        {
            std::unique_lock lock(m_finishMutex);
            if (!m_finishedCv.wait_for(lock, kShutdownWait, [this] { return m_finished; })) {
                LogWarning("socketio: the connection did not close in time; stopping it");
                // stop() makes run() return without waiting for pending operations. The lock is
                // released before the join, because Run needs the same mutex to finish.
                m_io.stop();
            }
        }
        m_thread.join();
        // A forced stop can skip Teardown, which would otherwise have cleared the flag.
        m_connected = false;
    }

private:
    // Connecting lasts from the name lookup to the end of the WebSocket handshake, Opening until
    // the server accepts the namespace. Waiting is the pause before a retry, and Stopped means
    // that no retry is due. In Connecting, Opening, Waiting and Stopped, emits are buffered; in
    // Closing they are dropped.
    enum class Phase { Connecting, Opening, Connected, Waiting, Stopped, Closing };

    struct Outgoing {
        std::string frame;
        bool emit{false};  // an emit goes back to the buffer when the connection is lost before it is written
    };

    void Run() {
        for (;;) {
            try {
                // An exception from a handler leaves run() but does not stop the context, so the
                // loop can call run() again and keep serving the connection. It returns normally
                // once the work guard is released and nothing is pending, or after stop().
                m_io.run();
                break;
            } catch (const std::exception& e) {
                LogError("socketio: network thread caught: {}", e.what());
            } catch (...) {
                LogError("socketio: network thread caught a non-standard exception");
            }
        }
        // The flag changes under the mutex that Shutdown waits with, so the wake-up cannot slip
        // between its check and its wait.
        std::lock_guard lock(m_finishMutex);
        m_finished = true;
        m_finishedCv.notify_all();
    }

    // --- delivery to the main thread ---------------------------------------------------------------

    template <class F>
    void PostToOwner(F&& f) {
        // The owner pointer is only carried here and is dereferenced on the main thread. The weak
        // token goes along with it, and Close() expires that token before it shuts the network
        // down.
        MainThreadDispatcher::Instance().PostFor(m_alive, [owner = m_owner, f = std::forward<F>(f)] { f(*owner); });
    }

    void PostEvent(std::string name, std::string text) {
        PostToOwner([name = std::move(name), text = std::move(text)](SocketIoClient& c) { c.Deliver(name, text); });
    }

    // A copy is called, so a handler may replace itself.
    template <class Member, class... Args>
    void PostSystem(Member member, Args... args) {
        PostToOwner([member, args...](SocketIoClient& c) {
            auto handler = c.*member;
            if (handler) handler(args...);
        });
    }

    // --- attempts ----------------------------------------------------------------------------------

    bool Stale(const std::shared_ptr<Connection>& conn) const { return conn != m_conn; }

    void StartAttempt() {
        // An attempt begun after closing would give the io_context new work and hold up the
        // shutdown.
        if (m_phase == Phase::Closing) return;
        m_phase = Phase::Connecting;
        m_engineOpen = false;
        auto conn = std::make_shared<Connection>(m_io);
        if (m_tls) {
            conn->tls = std::make_unique<TlsSocket>(m_io, *m_tls);
        } else {
            conn->plain = std::make_unique<PlainSocket>(m_io);
        }
        m_conn = conn;
        // One timer covers the whole attempt, from the name lookup to the namespace being
        // accepted; only Connected or Teardown ends it.
        ArmAttemptTimer(conn);
        conn->resolver.async_resolve(m_address.host, std::to_string(m_address.port),
                                     [this, conn](ErrorCode ec, tcp::resolver::results_type endpoints) {
                                         if (Stale(conn)) return;
                                         if (ec) return Lost(conn, "resolve: " + ec.message());
                                         conn->With([&](auto& ws) { ConnectTcp(conn, ws, endpoints); });
                                     });
    }

    template <class Ws>
    void ConnectTcp(const std::shared_ptr<Connection>& conn, Ws& ws, const tcp::resolver::results_type& endpoints) {
        // The resolved endpoints are tried in turn, and an error arrives only when none of them
        // connects. The reference to ws stays valid because the handler also holds conn, which
        // owns the stream.
        asio::async_connect(beast::get_lowest_layer(ws), endpoints,
                            [this, conn, &ws](ErrorCode ec, const tcp::endpoint&) {
                                if (Stale(conn)) return;
                                if (ec) return Lost(conn, "connect: " + ec.message());
                                ErrorCode ignored;
                                // Turns off Nagle's algorithm so that small frames are not held
                                // back. A failure costs only latency, so it is ignored.
                                beast::get_lowest_layer(ws).set_option(tcp::no_delay(true), ignored);
                                if constexpr (std::is_same_v<Ws, TlsSocket>) {
                                    ShakeTls(conn, ws);
                                } else {
                                    ShakeWebSocket(conn, ws);
                                }
                            });
    }

    void ShakeTls(const std::shared_ptr<Connection>& conn, TlsSocket& ws) {
        auto& tls = ws.next_layer();
        // Server Name Indication carries DNS names only, so an IP literal is left out. It must be
        // set before the handshake, since it travels in the first message.
        if (!IsIpLiteral(m_address.host)) SSL_set_tlsext_host_name(tls.native_handle(), m_address.host.c_str());
        // Checks that the certificate belongs to this host. The chain itself is checked because
        // Connect sets verify_peer on the context.
        tls.set_verify_callback(ssl::host_name_verification(m_address.host));
        tls.async_handshake(ssl::stream_base::client, [this, conn, &ws](ErrorCode ec) {
            if (Stale(conn)) return;
            if (ec) return Lost(conn, "TLS: " + ec.message());
            ShakeWebSocket(conn, ws);
        });
    }

    template <class Ws>
    void ShakeWebSocket(const std::shared_ptr<Connection>& conn, Ws& ws) {
        // Our own timers watch every phase; Beast's would only duplicate them.
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = websocket::stream_base::none();
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        ws.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "karuvel"); }));
        // The limit is ours, applied per message as it is read (see Read), so Beast's is off.
        ws.read_message_max(0);
        ws.async_handshake(m_address.HostHeader(), m_address.target, [this, conn, &ws](ErrorCode ec) {
            if (Stale(conn)) return;
            if (ec) return Lost(conn, "WebSocket handshake: " + ec.message());
            // The WebSocket is up but Socket.IO is not: HandleOpen and then the server's Connect
            // packet still have to come, with the attempt timer running meanwhile.
            m_phase = Phase::Opening;
            ws.text(true);
            Read(conn, ws);
        });
    }

    void ArmAttemptTimer(const std::shared_ptr<Connection>& conn) {
        // cancel() cannot call back a handler that is already queued with success. Raising the
        // serial makes such a handler recognise itself as outdated.
        unsigned serial = ++m_attemptSerial;
        m_attemptTimer.expires_after(m_options.connectTimeout);
        m_attemptTimer.async_wait([this, conn, serial](ErrorCode ec) {
            if (ec || serial != m_attemptSerial || Stale(conn) || m_phase == Phase::Connected) return;
            // The final argument makes Lost report onConnectTimeout as well as schedule the retry.
            Lost(conn, "connect timeout", true);
        });
    }

    // The server pings every pingInterval; one that does not within pingTimeout more has gone silent.
    void ArmPingTimer(const std::shared_ptr<Connection>& conn) {
        // Armed at the handshake and again at each ping. With an interval of 25 s and a timeout of
        // 20 s, 45 s without a ping ends the connection; other traffic does not extend it.
        unsigned serial = ++m_pingSerial;
        m_pingTimer.expires_after(m_handshake.pingInterval + m_handshake.pingTimeout);
        m_pingTimer.async_wait([this, conn, serial](ErrorCode ec) {
            if (ec || serial != m_pingSerial || Stale(conn)) return;
            Lost(conn, "ping timeout");
        });
    }

    // --- reading -----------------------------------------------------------------------------------

    template <class Ws>
    void Read(const std::shared_ptr<Connection>& conn, Ws& ws) {
        // One read is pending at a time, and each completion starts the next. The buffer never
        // holds more than the limit plus one chunk: with a 1 MiB limit, a 3 MiB message is
        // discarded as soon as its count passes 1048576, and the remaining chunks are only
        // counted.
        ws.async_read_some(conn->message, kReadChunk, [this, conn, &ws](ErrorCode ec, std::size_t bytes) {
            if (Stale(conn)) return;
            if (ec) return Lost(conn, ReadFailure(ec));
            conn->messageSize += bytes;
            if (!conn->dropping && (conn->messageSize > m_maxMessage || ws.got_binary())) conn->dropping = true;
            if (conn->dropping) conn->message.consume(conn->message.size());
            if (ws.is_message_done()) {
                if (!conn->dropping) {
                    auto data = conn->message.cdata();
                    // The view points into conn->message and is valid only until the clear below,
                    // so whatever outlives this call has to be copied out of it.
                    HandleFrame(conn, std::string_view(static_cast<const char*>(data.data()), data.size()));
                } else if (ws.got_binary()) {
                    LogWarning("socketio: dropped a binary message of {} bytes", conn->messageSize);
                } else {
                    LogWarning("socketio: dropped a message of {} bytes (limit {})", conn->messageSize, m_maxMessage);
                }
                conn->message.clear();
                conn->messageSize = 0;
                conn->dropping = false;
            }
            if (Stale(conn)) return;  // the frame may have ended the connection
            Read(conn, ws);
        });
    }

    // A frame that cannot be decoded is logged and skipped; it does not end the connection.
    void HandleFrame(const std::shared_ptr<Connection>& conn, std::string_view frame) {
        std::string error;
        auto packet = DecodeEnginePacket(frame, &error);
        if (!packet) {
            LogWarning("socketio: dropped a frame: {}", error);
            return;
        }
        switch (packet->type) {
            case EnginePacketType::Open:
                return HandleOpen(conn, packet->data);
            case EnginePacketType::Close:
                return Lost(conn, "transport close");
            case EnginePacketType::Ping:
                // Leaving the switch by break, here and for Message, leads to the warning at the
                // end. Before the handshake there are no ping times to arm the timer with.
                if (!m_engineOpen) break;
                ArmPingTimer(conn);
                // The pong returns the ping's own data. It is not marked as an emit, so it is
                // discarded if the connection goes first.
                Write(conn, {EncodeEnginePacket(EnginePacketType::Pong, packet->data)});
                return;
            case EnginePacketType::Message:
                if (!m_engineOpen) break;
                return HandleMessage(conn, packet->data);
            case EnginePacketType::Pong:
            case EnginePacketType::Upgrade:
            case EnginePacketType::Noop:
                return;
        }
        LogWarning("socketio: dropped a packet that came before the handshake");
    }

    void HandleOpen(const std::shared_ptr<Connection>& conn, std::string_view data) {
        // Accepting a second open packet would replace the ping times and send another namespace
        // request in mid-connection.
        if (m_engineOpen) {
            LogWarning("socketio: dropped a second handshake");
            return;
        }
        std::string error;
        auto handshake = DecodeEngineHandshake(data, &error);
        if (!handshake) return Lost(conn, "bad handshake: " + error);
        m_handshake = *handshake;
        m_engineOpen = true;
        ArmPingTimer(conn);
        // The Engine.IO handshake does not join a namespace by itself. This asks for it, and the
        // server's Connect reply moves Opening to Connected in HandleMessage.
        SocketPacket connect;
        connect.type = SocketPacketType::Connect;
        connect.nsp = m_address.nsp;
        Write(conn, {EncodeEnginePacket(EnginePacketType::Message, EncodeSocketPacket(connect))});
    }

    void HandleMessage(const std::shared_ptr<Connection>& conn, std::string_view data) {
        std::string error;
        auto packet = DecodeSocketPacket(data, &error);
        if (!packet) {
            LogWarning("socketio: dropped a packet: {}", error);
            return;
        }
        if (packet->nsp != m_address.nsp) {
            LogDebug("socketio: dropped a packet for namespace {}", packet->nsp);
            return;
        }
        switch (packet->type) {
            case SocketPacketType::Connect:
                // The phase test ignores a repeated Connect, which would otherwise fire onConnect
                // twice, and one that arrives after closing has begun.
                if (m_phase == Phase::Opening) Connected(conn);
                return;
            case SocketPacketType::Disconnect:
                return DisconnectedByServer(conn);
            case SocketPacketType::Event: {
                auto event = DecodeSocketEvent(*packet, &error);
                if (!event) {
                    LogWarning("socketio: dropped an event: {}", error);
                    return;
                }
                // The strings move into the posted callback, so they no longer depend on the
                // packet or the read buffer.
                PostEvent(std::move(event->name), std::move(event->argument));
                return;
            }
            case SocketPacketType::Ack:
                return;  // we never ask for acks
            case SocketPacketType::ConnectError: {
                // The reason may be a plain string or an object such as {"message":"not
                // authorized"}; any other shape gets the fixed text.
                const auto& d = packet->data;
                std::string message = d.is_string() ? d.get<std::string>()
                                      : d.is_object() && d.contains("message") && d["message"].is_string()
                                          ? d["message"].get<std::string>()
                                          : std::string("no reason given");
                // A refusal goes through Lost, so it is retried like a network failure, unlike a
                // Disconnect packet, which stops the client.
                return Lost(conn, "refused by the server: " + message);
            }
            case SocketPacketType::BinaryEvent:
            case SocketPacketType::BinaryAck:
                LogWarning("socketio: dropped a binary packet (not supported)");
                return;
        }
    }

    // --- connection state --------------------------------------------------------------------------

    void Connected(const std::shared_ptr<Connection>& conn) {
        ++m_attemptSerial;
        m_attemptTimer.cancel();
        m_phase = Phase::Connected;
        // Set before onConnect is posted, so a handler that asks IsConnected() sees true unless
        // the connection has been lost again by then.
        m_connected = true;
        // Saved before the reset because onReconnect reports it. The reset lets the next loss
        // start again from the first delay and the full number of attempts.
        int attempt = m_attempt;
        m_attempt = 0;
        LogInfo("socketio: connected to {}{}", m_address.HostHeader(), m_address.nsp);
        PostSystem(&SocketIoClient::onConnect);
        if (attempt > 0) PostSystem(&SocketIoClient::onReconnect, attempt);
        // Oldest first. async_write never completes inside the call that starts it, so the
        // connection cannot be lost in the middle of this loop.
        while (!m_buffered.empty()) {
            QueueConnectedEmit(conn, std::move(m_buffered.front()));
            m_buffered.pop_front();
        }
    }

    void QueueEmit(std::string frame) {
        if (m_phase == Phase::Closing) {
            LogWarning("socketio: emit after close dropped");
            return;
        }
        if (m_phase == Phase::Connected && m_conn) return QueueConnectedEmit(m_conn, std::move(frame));
        // Also reached while Waiting or Stopped. Frames stay here until Connected drains them or
        // BeginClose discards them with a warning.
        m_buffered.push_back(std::move(frame));
    }

    void QueueConnectedEmit(const std::shared_ptr<Connection>& conn, std::string frame) {
        // A frame over the server's limit would only make it drop the connection, again at every retry.
        if (m_handshake.maxPayload && frame.size() > m_handshake.maxPayload) {
            LogError("socketio: emit of {} bytes dropped: the server takes at most {}", frame.size(),
                     m_handshake.maxPayload);
            return;
        }
        // The true marks an emit, which Teardown returns to m_buffered if it is still queued when
        // the connection is lost.
        Write(conn, {std::move(frame), true});
    }

    void Write(const std::shared_ptr<Connection>& conn, Outgoing out) {
        m_outgoing.push_back(std::move(out));
        Pump(conn);
    }

    // Beast allows only one write at a time on a stream, so writing holds the queue back until the
    // completion handler calls Pump again. In Closing, an empty queue means that the goodbye has
    // been written and the WebSocket close may follow.
    void Pump(const std::shared_ptr<Connection>& conn) {
        if (Stale(conn) || conn->writing) return;
        if (m_outgoing.empty()) {
            if (m_phase == Phase::Closing) CloseGracefully(conn);
            return;
        }
        // The write owns its text: the queue may be reshuffled if the connection is lost meanwhile.
        auto frame = std::make_shared<std::string>(std::move(m_outgoing.front().frame));
        // A frame being written is no longer in the queue, so Teardown does not return it. If the
        // connection fails during the write, the emit is not sent a second time.
        m_outgoing.pop_front();
        conn->writing = true;
        conn->With([&](auto& ws) {
            ws.async_write(asio::buffer(*frame), [this, conn, frame](ErrorCode ec, std::size_t) {
                conn->writing = false;
                if (Stale(conn)) return;
                if (ec) return Lost(conn, "write: " + ec.message());
                Pump(conn);
            });
        });
    }

    // The single way a connection ends. It leaves m_phase alone, so callers can still tell what
    // state they came from and choose the next one.
    void Teardown(const std::shared_ptr<Connection>& conn) {
        conn->Abort();
        // The argument may be a reference to m_conn itself, as when BeginClose calls this, so conn
        // must not be used after the reset.
        m_conn.reset();
        ++m_attemptSerial;
        ++m_pingSerial;
        m_attemptTimer.cancel();
        m_pingTimer.cancel();
        m_closeTimer.cancel();  // a goodbye that ended early need not wait out its grace
        m_connected = false;
        m_engineOpen = false;
        // Emits not yet written go back, ahead of the ones made since; control frames die with the link.
        std::deque<std::string> unsent;
        for (auto& out : m_outgoing)
            if (out.emit) unsent.push_back(std::move(out.frame));
        m_outgoing.clear();
        // Walked backwards because push_front reverses the order: unsent A, B ahead of buffered C
        // pushes B, then A, and gives A, B, C.
        for (auto it = unsent.rbegin(); it != unsent.rend(); ++it) m_buffered.push_front(std::move(*it));
    }

    void Lost(const std::shared_ptr<Connection>& conn, const std::string& reason, bool timedOut = false) {
        // A read and a write can both fail for one broken connection. The first report tears it
        // down and the second stops here, so there is one onDisconnect and one retry.
        if (Stale(conn)) return;
        bool wasConnected = m_phase == Phase::Connected;
        Teardown(conn);
        // The end of a connection during closing is expected, so it brings neither callbacks nor a
        // retry.
        if (m_phase == Phase::Closing) return;
        if (wasConnected) {
            LogWarning("socketio: disconnected: {}", reason);
            PostSystem(&SocketIoClient::onDisconnect, reason);
        } else {
            LogWarning("socketio: connection attempt failed: {}", reason);
        }
        if (timedOut) PostSystem(&SocketIoClient::onConnectTimeout);
        ScheduleRetry();
    }

    // The server said goodbye on purpose: like the reference client, do not come back uninvited.
    void DisconnectedByServer(const std::shared_ptr<Connection>& conn) {
        bool wasConnected = m_phase == Phase::Connected;
        Teardown(conn);
        m_phase = Phase::Stopped;
        LogWarning("socketio: disconnected by the server; not reconnecting");
        if (wasConnected) PostSystem(&SocketIoClient::onDisconnect, std::string("io server disconnect"));
    }

    void ScheduleRetry() {
        // A limit of 0 or less means retrying without end. With a limit of 3, retries 1 to 3 are
        // made, and the failure of the third finds m_attempt at 3 and reports onReconnectFailed.
        if (m_attemptLimit > 0 && m_attempt >= m_attemptLimit) {
            m_phase = Phase::Stopped;
            LogWarning("socketio: reconnect failed after {} attempts", m_attempt);
            PostSystem(&SocketIoClient::onReconnectFailed);
            return;
        }
        ++m_attempt;
        // With delays of 1000 to 5000 ms and a randomization of 0.5, the second retry has a base
        // of 2000 ms; a draw of 0.5 moves it 500 ms later, to 2500 ms.
        auto delay = m_backoff.Delay(m_attempt, std::uniform_real_distribution<double>(0.0, 1.0)(m_random));
        m_phase = Phase::Waiting;
        LogInfo("socketio: reconnection attempt {} in {} ms", m_attempt, delay.count());
        unsigned serial = ++m_retrySerial;
        m_retryTimer.expires_after(delay);
        m_retryTimer.async_wait([this, serial](ErrorCode ec) {
            if (ec || serial != m_retrySerial) return;
            StartAttempt();
        });
    }

    // --- closing -----------------------------------------------------------------------------------

    void BeginClose() {
        bool wasConnected = m_phase == Phase::Connected;
        // Set before anything else is touched, because Pump, Lost and QueueEmit all take their
        // closing path from it.
        m_phase = Phase::Closing;
        ++m_retrySerial;
        m_retryTimer.cancel();
        if (!m_buffered.empty()) LogWarning("socketio: closed with {} emits never sent", m_buffered.size());
        m_buffered.clear();
        // Without the guard, run() returns as soon as the last pending handler has finished, which
        // is what lets Shutdown join in time.
        m_work.reset();
        if (!m_conn) return;
        // Before the namespace is accepted there is nothing to say goodbye to, so the attempt is
        // simply cut off.
        if (!wasConnected) return Teardown(m_conn);
        ++m_pingSerial;
        m_pingTimer.cancel();
        auto conn = m_conn;
        m_closeTimer.expires_after(kCloseGrace);
        // Cuts the goodbye off when its grace runs out. If Teardown has already happened, the
        // timer was cancelled or the connection is stale, and this does nothing.
        m_closeTimer.async_wait([this, conn](ErrorCode ec) {
            if (ec || Stale(conn)) return;
            Teardown(conn);
        });
        SocketPacket goodbye;
        goodbye.type = SocketPacketType::Disconnect;
        goodbye.nsp = m_address.nsp;
        // Queued behind emits already accepted, so those go first. Once the queue is empty, Pump
        // continues with CloseGracefully.
        Write(conn, {EncodeEnginePacket(EnginePacketType::Message, EncodeSocketPacket(goodbye))});
    }

    void CloseGracefully(const std::shared_ptr<Connection>& conn) {
        conn->writing = true;  // the close is a write: nothing may follow it
        conn->With([&](auto& ws) {
            // The pending read may notice the close first and reach Teardown through Lost.
            // Whichever handler comes second finds the connection stale, and the error is ignored
            // because success and failure end alike.
            ws.async_close(websocket::close_code::normal, [this, conn](ErrorCode) {
                if (Stale(conn)) return;
                Teardown(conn);
            });
        });
    }

    SocketIoClient* m_owner{nullptr};
    std::weak_ptr<const void> m_alive;
    const SocketIoAddress m_address;
    const SocketIoOptions m_options;
    const int m_attemptLimit{0};
    const std::size_t m_maxMessage{kDefaultMaxMessage};

    // The I/O objects go after the context they live on, so they are destroyed first.
    std::unique_ptr<ssl::context> m_tls;
    asio::io_context m_io;
    // Keeps run() from returning when nothing is pending, as in Stopped, so that a later
    // BeginClose still finds a thread to run on.
    asio::executor_work_guard<asio::io_context::executor_type> m_work{m_io.get_executor()};
    asio::steady_timer m_attemptTimer{m_io};
    asio::steady_timer m_pingTimer{m_io};
    asio::steady_timer m_retryTimer{m_io};
    asio::steady_timer m_closeTimer{m_io};
    // Null while Waiting or Stopped, and after a finished close.
    std::shared_ptr<Connection> m_conn;

    ReconnectBackoff m_backoff;
    std::minstd_rand m_random;
    Phase m_phase{Phase::Connecting};
    bool m_engineOpen{false};
    EngineHandshake m_handshake;
    int m_attempt{0};  // the retry under way; 0 for the first connection
    unsigned m_attemptSerial{0};
    unsigned m_pingSerial{0};
    unsigned m_retrySerial{0};
    // Frames for the current connection only, both emits and control frames. Teardown empties it,
    // so nothing meant for one connection is written to the next.
    std::deque<Outgoing> m_outgoing;
    std::deque<std::string> m_buffered;  // emits waiting for a connection
    // Atomic because the main thread reads it through IsConnected() while the network thread
    // writes it.
    std::atomic<bool> m_connected{false};

    std::thread m_thread;
    std::mutex m_finishMutex;
    std::condition_variable m_finishedCv;
    bool m_finished{false};
};

// --- the main-thread side ------------------------------------------------------------------------------

SocketIoClient::SocketIoClient(SocketIoOptions options) : m_options(options) {}

SocketIoClient::~SocketIoClient() { Close(); }

// True means only that the address was accepted and the thread started; success or failure of the
// connection itself comes later through the callbacks.
bool SocketIoClient::Connect(std::string_view url, std::string* error) {
    auto fail = [&](std::string reason) {
        LogError("socketio: cannot connect: {}", reason);
        if (error) *error = std::move(reason);
        return false;
    };
    if (m_network) return fail("already connected; close first");
    std::string reason;
    auto address = SocketIoAddress::Parse(url, &reason);
    if (!address) return fail(fmt::format("bad address: {}", reason));

    auto& settings = Settings::Get();
    // A negative option defers to the setting, while 0 is kept as a value of its own and means no
    // limit.
    int attemptLimit = m_options.reconnectAttempts >= 0 ? m_options.reconnectAttempts
                                                        : static_cast<int>(settings.GetInt("reconnect-attempts"));
    long long maxSetting = settings.GetInt("realtime-max-message");
    std::size_t maxMessage = m_options.maxMessage ? m_options.maxMessage
                             : maxSetting > 0     ? static_cast<std::size_t>(maxSetting)
                                                  : kDefaultMaxMessage;

    std::unique_ptr<ssl::context> tls;
    if (address->secure) {
        try {
            tls = std::make_unique<ssl::context>(ssl::context::tls_client);
            SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
            // Without verify_peer a client handshake would go through even with a certificate that
            // no known authority signed.
            tls->set_verify_mode(ssl::verify_peer);
            tls->set_default_verify_paths();
            // Adds to the system's authorities rather than replacing them. A file that cannot be
            // loaded throws, and Connect fails instead of going on without it.
            if (std::string caFile = settings.GetString("ca-file"); !caFile.empty()) tls->load_verify_file(caFile);
        } catch (const std::exception& e) {
            return fail(fmt::format("cannot set up TLS: {}", e.what()));
        }
    }

    LogInfo("socketio: connecting to {}://{}{}", address->secure ? "wss" : "ws", address->HostHeader(), address->nsp);
    // A fresh token for each connection, so callbacks tied to an earlier one cannot revive.
    m_alive = std::make_shared<int>(0);
    auto network = std::make_unique<Network>(this, m_alive, std::move(*address), m_options, attemptLimit, maxMessage,
                                             std::move(tls));
    // Reads the namespace from the Network because the address has just been moved into it.
    for (auto& [event, jsonText] : m_early) network->Send(EmitFrame(network->Address().nsp, event, jsonText));
    try {
        network->Start();
    } catch (const std::exception& e) {
        m_alive.reset();
        return fail(fmt::format("cannot start the network thread: {}", e.what()));
    }
    // Cleared only now: had the thread failed to start, the early emits would still be here for
    // the next Connect.
    m_early.clear();
    m_network = std::move(network);
    return true;
}

void SocketIoClient::On(const std::string& event, EventHandler handler) {
    if (handler) {
        m_handlers[event] = std::move(handler);
    } else {
        m_handlers.erase(event);
    }
}

void SocketIoClient::Emit(std::string_view event, std::string_view jsonText) {
    if (!m_network) {
        m_early.emplace_back(event, jsonText);
        return;
    }
    m_network->Send(EmitFrame(m_network->Address().nsp, event, jsonText));
}

bool SocketIoClient::IsConnected() const { return m_network && m_network->IsConnected(); }

void SocketIoClient::Close() {
    // Expired first, so callbacks posted during the shutdown already carry a dead token. Handlers
    // and m_early are left as they are, and Connect may be called again.
    m_alive.reset();
    if (!m_network) return;
    m_network->Shutdown();
    m_network.reset();
}

// Runs on the main thread, through the callback that PostEvent queued, so m_handlers needs no
// lock.
void SocketIoClient::Deliver(const std::string& event, const std::string& text) {
    auto it = m_handlers.find(event);
    if (it == m_handlers.end()) {
        // The server may send any event, as often as it likes: each unhandled one is written once.
        switch (m_unhandled.Note(event)) {
            case LoggedKinds::Verdict::First:
                LogDebug("socketio: no handler for \"{}\"; later ones are not written", event);
                break;
            case LoggedKinds::Verdict::Overflow:
                LogDebug("socketio: no handler for more events; none of them is written");
                break;
            default:
                break;
        }
        return;
    }
    auto handler = it->second;  // the handler may replace itself, or close the client
    handler(text);
}

}  // namespace engine::net
