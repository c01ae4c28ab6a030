#pragma once
// A scripted HttpClient for tests: nothing goes on the wire. Every started request is recorded; it is
// answered in a later Poll() by the first scripted reply whose address part it contains (each reply is
// used once, in the order scripted) or by Answer(). A request with no reply stays pending, as with a
// server that has not answered yet. Owners and cancellation behave as in the real client.

#include "platform/net/HttpClient.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::net {

class FakeHttpClient final : public HttpClient {
public:
    struct Record {
        HttpRequestId id{0};
        HttpRequest request;
        bool cancelled{false};
        bool delivered{false};
    };

    // Answers the next request whose url contains `urlPart` ("" matches every address).
    void Reply(std::string urlPart, HttpResponse response);
    // Answers that pending request in the next Poll(). False when it is not pending.
    bool Answer(HttpRequestId id, HttpResponse response);

    // Every request started, in order, with what became of it.
    const std::vector<Record>& Requests() const { return m_records; }
    // The last request started, or null.
    const HttpRequest* Last() const { return m_records.empty() ? nullptr : &m_records.back().request; }
    std::vector<HttpRequestId> Pending() const;
    std::size_t UnusedReplies() const { return m_replies.size(); }

    void Cancel(HttpRequestId id) override;
    void Poll() override;
    std::size_t ActiveCount() const override { return m_active.size(); }

private:
    struct Active {
        HttpRequestId id{0};
        HttpCallback onDone;
        bool hasOwner{false};
        std::weak_ptr<const void> owner;
        std::optional<HttpResponse> answer;
    };
    struct Scripted {
        std::string urlPart;
        HttpResponse response;
    };

    HttpRequestId Begin(HttpRequest request, HttpCallback onDone, bool hasOwner,
                        std::weak_ptr<const void> owner) override;
    Record* Find(HttpRequestId id);

    std::vector<Record> m_records;
    std::vector<Active> m_active;
    std::vector<Scripted> m_replies;
    HttpRequestId m_nextId{1};
    bool m_polling{false};
};

}  // namespace engine::net
