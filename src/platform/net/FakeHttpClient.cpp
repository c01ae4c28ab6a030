/*
 * Plays out scripted HTTP answers without a network. Begin() files each request twice: as a record
 * that is kept for good, and as an active entry that lives until delivery or cancellation. Poll()
 * walks a snapshot of the active ids, finds an answer for each, set by Answer() or taken from the
 * scripted replies, and hands it to the callback. The id ties an active entry to its record.
 */
#include "platform/net/FakeHttpClient.h"

#include <algorithm>

namespace engine::net {

void FakeHttpClient::Reply(std::string urlPart, HttpResponse response) {
    m_replies.push_back({std::move(urlPart), std::move(response)});
}

bool FakeHttpClient::Answer(HttpRequestId id, HttpResponse response) {
    for (auto& active : m_active) {
        // An entry that already holds an answer is passed over, so a second Answer() before the
        // next poll returns false and the first one stands.
        if (active.id == id && !active.answer) {
            active.answer = std::move(response);
            return true;
        }
    }
    return false;
}

std::vector<HttpRequestId> FakeHttpClient::Pending() const {
    std::vector<HttpRequestId> ids;
    for (const auto& active : m_active) ids.push_back(active.id);
    return ids;
}

HttpRequestId FakeHttpClient::Begin(HttpRequest request, HttpCallback onDone, bool hasOwner,
                                    std::weak_ptr<const void> owner) {
    HttpRequestId id = m_nextId++;
    m_records.push_back({id, std::move(request)});
    m_active.push_back({id, std::move(onDone), hasOwner, std::move(owner), std::nullopt});
    return id;
}

FakeHttpClient::Record* FakeHttpClient::Find(HttpRequestId id) {
    for (auto& record : m_records)
        if (record.id == id) return &record;
    return nullptr;
}

void FakeHttpClient::Cancel(HttpRequestId id) {
    auto it = std::find_if(m_active.begin(), m_active.end(), [&](const Active& a) { return a.id == id; });
    // Leaving here keeps the record of a delivered request from being marked cancelled as well.
    if (it == m_active.end()) return;
    m_active.erase(it);
    if (Record* record = Find(id)) record->cancelled = true;
}

void FakeHttpClient::Poll() {
    if (m_polling) return;
    struct PollingScope {
        bool& flag;
        explicit PollingScope(bool& f) : flag(f) { flag = true; }
        // Cleared in a destructor, so a callback that throws does not leave later polls blocked.
        ~PollingScope() { flag = false; }
    } scope(m_polling);
    // Requests a callback starts are answered in a later poll.
    std::vector<HttpRequestId> ids = Pending();
    for (HttpRequestId id : ids) {
        // Looked up afresh by id: an earlier callback may have added or erased entries, which
        // invalidates iterators.
        auto it = std::find_if(m_active.begin(), m_active.end(), [&](const Active& a) { return a.id == id; });
        if (it == m_active.end()) continue;  // cancelled by an earlier callback
        Record* record = Find(id);
        if (it->hasOwner && it->owner.expired()) {
            record->cancelled = true;
            m_active.erase(it);
            continue;
        }
        if (!it->answer) {
            auto reply = std::find_if(m_replies.begin(), m_replies.end(), [&](const Scripted& s) {
                return record->request.url.find(s.urlPart) != std::string::npos;
            });
            if (reply == m_replies.end()) continue;
            it->answer = std::move(reply->response);
            m_replies.erase(reply);
        }
        HttpCallback onDone = std::move(it->onDone);
        HttpResponse response = std::move(*it->answer);
        // The entry goes before the callback runs. A callback may start requests and so move the
        // storage of both vectors; neither the iterator nor the record is touched after the call.
        m_active.erase(it);
        record->delivered = true;
        if (onDone) onDone(std::move(response));
    }
}

}  // namespace engine::net
