/*
 * Runs HTTP requests on one libcurl multi handle and reports each outcome through its callback
 * from Poll(). A request moves between three maps under the same id: m_transfers while curl works
 * on it, m_decoding while a worker decodes its picture, and m_ready once only the callback is
 * left. Begin() fills the first, or goes straight to m_ready when it refuses a request.
 * CollectFinished() moves ended transfers on, and Deliver() empties m_ready. Cancelling, or the
 * owner's expiry, drops the entry without a callback.
 */
#include "platform/net/CurlHttpClient.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/media/ImageCodec.h"
#include "platform/threads/Workers.h"

#include <curl/curl.h>

#include <mutex>
#include <new>
#include <vector>

namespace engine::net {
namespace {

// curl_global_init must run before other libcurl use and is not thread-safe in every build, so the
// once_flag lets a single call through however many clients are made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsSafeHeaderText(std::string_view text) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // view would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A colon in the name would shift the split between name and value: name "A:B" with value "c"
// would go out as header A with value "B: c".
bool IsSafeHeader(const HttpHeader& header) {
    return !header.name.empty() && header.name.find(':') == std::string::npos && IsSafeHeaderText(header.name) &&
           IsSafeHeaderText(header.value);
}

std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Everything one request needs while curl works on it. Curl keeps raw pointers to this object, its
// error buffer, its body and its header list, so it must not move in memory; m_transfers therefore
// holds it by unique_ptr.
struct CurlHttpClient::Transfer {
    HttpRequestId id{0};
    CURL* easy{nullptr};
    curl_slist* headers{nullptr};
    std::string url;
    std::string requestBody;  // curl reads it during the transfer
    std::string received;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE]{};
    bool decodeImage{false};
    media::ImageLimits imageLimits;
    std::size_t maxReply{0};  // 0: no limit
    bool tooLarge{false};
    bool hasOwner{false};
    std::weak_ptr<const void> owner;
    HttpCallback onDone;

    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle, so code that erases a transfer removes it there beforehand.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Returning a count other than the one given makes curl abort the transfer. The subtraction
    // cannot wrap, since received never grows past maxReply. With a limit of 10 and 8 bytes held,
    // a chunk of 2 is accepted and a chunk of 3 is refused.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        // A reply past the limit is never held whole: the transfer stops at the byte that crosses it.
        if (transfer->maxReply > 0 && size * count > transfer->maxReply - transfer->received.size()) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->received.append(data, size * count);
        return size * count;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        std::string_view line(data, size * count);
        // The last status line wins: a redirect or interim response is followed by the real one.
        if (line.substr(0, 5) == "HTTP/") static_cast<Transfer*>(self)->statusLine = TrimLineEnd(line);
        return size * count;
    }
};

CurlHttpClient::CurlHttpClient() {
    InitCurlOnce();
    m_multi = curl_multi_init();
    if (!m_multi) LogError("http: libcurl multi handle unavailable; every request will fail");
}

// Handles leave the multi handle, then are freed, then the multi handle itself is freed, the order
// libcurl asks for. Requests still open end without their callbacks.
CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, transfer] : m_transfers)
        if (m_multi) curl_multi_remove_handle(m_multi, transfer->easy);
    m_transfers.clear();
    if (m_multi) curl_multi_cleanup(m_multi);
}

HttpRequestId CurlHttpClient::Begin(HttpRequest request, HttpCallback onDone, bool hasOwner,
                                    std::weak_ptr<const void> owner) {
    // The id is taken before any check, so a refused request has one too, and the caller can
    // cancel it before its callback runs.
    HttpRequestId id = m_nextId++;
    // A request that cannot go out still ends through its callback, in the next poll.
    auto refuse = [&](std::string error, HttpCallback callback, std::weak_ptr<const void> alive) {
        LogWarning("http: {} refused: {}", AddressForLog(request.url), error);
        m_ready[id] =
            Finished{std::move(callback), HttpResponse::Network(std::move(error)), hasOwner, std::move(alive)};
        return id;
    };
    for (const auto& header : request.headers) {
        if (!IsSafeHeader(header)) {
            // A name with a line break or NUL is replaced by the word "name", so it cannot split
            // the log line.
            std::string name = IsSafeHeaderText(header.name) ? header.name : "name";
            return refuse("invalid header " + name, std::move(onDone), std::move(owner));
        }
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->url = request.url;
    // A form takes precedence: the reply to a POST is handed over as plain bytes even if
    // decodeImage is set.
    transfer->decodeImage = request.decodeImage && !request.form;
    transfer->imageLimits = request.imageLimits;
    transfer->hasOwner = hasOwner;
    transfer->owner = std::move(owner);
    transfer->onDone = std::move(onDone);
    transfer->easy = curl_easy_init();
    if (!m_multi || !transfer->easy)
        return refuse("HTTP client unavailable", std::move(transfer->onDone), std::move(transfer->owner));

    for (const auto& header : request.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // A header with nothing after the colon tells curl to leave it out. Otherwise curl may
    // announce a larger POST body and wait for the server's go-ahead before sending it.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    CURL* easy = transfer->easy;
    Transfer* self = transfer.get();
    if (request.form) {
        HttpForm::Encoded encoded = request.form->Encode();
        transfer->requestBody = std::move(encoded.body);
        std::string contentType = "Content-Type: " + encoded.contentType;
        transfer->headers = curl_slist_append(transfer->headers, contentType.c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Curl does not copy this buffer, so the body has to be in its final place in the transfer
        // first. The size is passed separately because file bytes may contain NULs.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
    }
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Lets CollectFinished() get from curl's easy handle back to the Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, self);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, self);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, self);
    // Keeps libcurl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 is the value that makes curl match the certificate against the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const auto& settings = Settings::Get();
    // With CAINFO set, libcurl still trusts the system's CA folder (CAPATH), so the file adds trust.
    if (std::string caFile = settings.GetString("ca-file"); !caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    // Zero or less leaves libcurl's own default in force.
    if (long connect = static_cast<long>(settings.GetInt("connect-timeout")); connect > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connect);
    if (long stall = static_cast<long>(settings.GetInt("stall-limit")); stall > 0) {
        // Ends the transfer only when it stays below one byte per second for `stall` seconds; a
        // slow download that keeps moving goes on.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stall);
    }
    if (long long maxReply = settings.GetInt("http-max-reply"); maxReply > 0) {
        // Both limits are needed: curl's own check relies on the declared length, while OnBody
        // counts what really arrives, as with a chunked reply.
        transfer->maxReply = static_cast<std::size_t>(maxReply);
        // A declared length over the limit ends the transfer before its body comes.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReply));
    }

    if (CURLMcode rc = curl_multi_add_handle(m_multi, easy); rc != CURLM_OK)
        return refuse(curl_multi_strerror(rc), std::move(transfer->onDone), std::move(transfer->owner));
    m_transfers.emplace(id, std::move(transfer));
    return id;
}

// An id sits in at most one of the maps. A decode already on a worker is not interrupted; its
// result is dropped when it finds no entry in m_decoding.
void CurlHttpClient::Cancel(HttpRequestId id) {
    if (auto it = m_transfers.find(id); it != m_transfers.end()) {
        curl_multi_remove_handle(m_multi, it->second->easy);
        m_transfers.erase(it);
    }
    m_decoding.erase(id);
    m_ready.erase(id);
}

void CurlHttpClient::Poll() {
    if (m_polling) return;  // a callback polling again would deliver out of order
    struct PollingScope {
        bool& flag;
        explicit PollingScope(bool& f) : flag(f) { flag = true; }
        ~PollingScope() { flag = false; }  // also when a callback throws
    } scope(m_polling);
    // Orphans go first, so no more work is done for them. Deliver() runs even with no transfers,
    // because refused requests and decoded pictures also wait in m_ready.
    CancelOrphans();
    if (m_multi && !m_transfers.empty()) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        CollectFinished();
    }
    Deliver();
}

// Returns at once when nothing is on the wire, even if a picture is still being decoded.
void CurlHttpClient::Wait(int maxMs) {
    if (m_multi && !m_transfers.empty()) curl_multi_poll(m_multi, nullptr, 0, maxMs, nullptr);
}

// Covers the wire only; owners of requests that have already ended are checked in Deliver().
void CurlHttpClient::CancelOrphans() {
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if (it->second->hasOwner && it->second->owner.expired()) {
            curl_multi_remove_handle(m_multi, it->second->easy);
            it = m_transfers.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlHttpClient::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        HttpResponse response;
        // Tested before the general failure, because an abort by OnBody reaches here as a mere
        // write error.
        if (transfer->tooLarge || message->data.result == CURLE_FILESIZE_EXCEEDED) {
            response.outcome = HttpOutcome::NetworkError;
            response.error = fmt::format("reply larger than {} bytes", transfer->maxReply);
            LogWarning("http: {} failed: {}", AddressForLog(transfer->url), response.error);
        } else if (message->data.result != CURLE_OK) {
            response.outcome = HttpOutcome::NetworkError;
            // The buffer holds curl's detailed text, but curl may leave it empty; the generic text
            // for the code then stands in.
            response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(message->data.result);
            LogDebug("http: {} failed: {}", AddressForLog(transfer->url), response.error);
        } else {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
            // The body is kept for error statuses too, so a callback can read the server's
            // explanation.
            response.body = std::move(transfer->received);
            // Redirects are not followed: a 3xx is an error status, never an answer to apply.
            if (response.status >= 300) {
                response.outcome = HttpOutcome::HttpError;
                response.error =
                    transfer->statusLine.empty() ? "HTTP " + std::to_string(response.status) : transfer->statusLine;
            } else {
                response.outcome = HttpOutcome::Done;
            }
        }
        HttpRequestId id = transfer->id;
        const bool decode = transfer->decodeImage && response.outcome == HttpOutcome::Done;
        // Removing the handle invalidates `message`, so its result has to be read before this.
        curl_multi_remove_handle(m_multi, transfer->easy);
        // The extracted node keeps the Transfer alive to the end of this pass, while its members
        // are still being moved out.
        auto node = m_transfers.extract(id);
        Finished finished{std::move(transfer->onDone), std::move(response), transfer->hasOwner,
                          std::move(transfer->owner)};
        if (decode) DecodeOnWorker(id, std::move(finished), transfer->imageLimits);
        else m_ready[id] = std::move(finished);
    }
}

void CurlHttpClient::DecodeOnWorker(HttpRequestId id, Finished finished, media::ImageLimits limits) {
    // A large picture takes long to decode: the frame does not wait for it.
    auto decoded = std::make_shared<HttpResponse>(std::move(finished.response));
    // The entry stays behind without its response, as the sign that the request is still wanted;
    // Cancel() erases it.
    m_decoding[id] = std::move(finished);
    RunOnWorker(
        [decoded, limits] {
            std::string reason;
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(decoded->body.data()), decoded->body.size());
            try {
                decoded->image = media::DecodeImage(bytes, limits, &reason);
            } catch (const std::bad_alloc&) {
                reason = "not enough memory for the picture";
            }
            // Only the outcome changes on failure: a 200 whose body is no picture becomes
            // DecodeError and keeps its status and body.
            decoded->outcome = decoded->image ? HttpOutcome::Done : HttpOutcome::DecodeError;
            decoded->error = decoded->image ? std::string() : reason;
        },
        [this, id, decoded] {
            auto node = m_decoding.extract(id);
            if (node.empty()) return;  // cancelled meanwhile
            node.mapped().response = std::move(*decoded);
            m_ready[id] = std::move(node.mapped());
        },
        m_alive);
}

void CurlHttpClient::Deliver() {
    // Only what had ended before the first callback: requests a callback starts end in a later poll.
    // Looked up one at a time: a callback may cancel a request that ended in the same poll.
    std::vector<HttpRequestId> ids;
    ids.reserve(m_ready.size());
    for (const auto& entry : m_ready) ids.push_back(entry.first);
    for (HttpRequestId id : ids) {
        // Taken out of the map before the callback runs, so the callback can start or cancel
        // requests freely, and cancelling its own id does nothing.
        auto node = m_ready.extract(id);
        if (node.empty()) continue;
        Finished& finished = node.mapped();
        if (finished.hasOwner && finished.owner.expired()) continue;
        if (finished.onDone) finished.onDone(std::move(finished.response));
    }
}

}  // namespace engine::net
