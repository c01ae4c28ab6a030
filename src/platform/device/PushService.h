#pragma once
// The cloud push-message service, stood in locally. The token is the "push-token" setting (or a random
// one made once per run) and is issued when a token handler is subscribed. Like the real service, the
// dependency check, the token and every message arrive on a thread of the service: a receiver that
// touches game state hands the work to the main thread (engine::MainThreadDispatcher) itself.
// The token is a secret: it never reaches the log.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine::device {

class PushService {
public:
    using MessageData = std::map<std::string, std::string>;
    static constexpr int kAvailable = 0;

    static PushService& Get();
    ~PushService();

    // `done` runs on the service's thread with kAvailable.
    void CheckDependencies(std::function<void(int status)> done);
    // Subscribing the token handler makes the service issue its token (on the service's thread).
    void OnTokenReceived(std::function<void(const std::string& token)> handler);
    void OnMessageReceived(std::function<void(const MessageData& data)> handler);

    // The stand-in's side, callable from any thread: a new token, a message. Without a handler they are
    // dropped, as a real service drops what nobody listens to.
    void IssueToken(std::string token);
    void DeliverMessage(MessageData data);

    // Tests: wait until everything queued so far has been delivered; forget handlers and the token.
    void Flush();
    void Reset();

private:
    void Enqueue(std::function<void()> job);
    void Run();
    std::string DefaultToken();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy{false};
    bool m_stopping{false};
    std::thread m_thread;
    std::function<void(const std::string&)> m_tokenHandler;
    std::function<void(const MessageData&)> m_messageHandler;
    std::string m_generatedToken;
};

}  // namespace engine::device
