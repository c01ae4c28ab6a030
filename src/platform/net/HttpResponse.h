#pragma once
// How a request ended. Exactly one of these reaches the request's callback (unless it was cancelled).

#include "platform/media/Image.h"

#include <optional>
#include <string>

namespace engine::net {

enum class HttpOutcome {
    Done,          // a status below 300; `body` (and `image` for an image GET) hold the answer
    NetworkError,  // no answer: refused, time-out, stall, TLS failure, bad address; `error` says which
    HttpError,  // the server answered with status 300 or above (redirects are not followed); `error` is its status line
    DecodeError,  // image GET only: the answer was not a PNG or JPEG picture; `error` says why
};

struct HttpResponse {
    HttpOutcome outcome{HttpOutcome::NetworkError};
    long status{0};     // the HTTP status, 0 when there was no answer
    std::string error;  // the client's error text, empty when Done
    std::string body;   // the answer's body as received (also for HttpError)
    std::optional<media::Image> image;

    bool Ok() const { return outcome == HttpOutcome::Done; }

    static HttpResponse Body(std::string body, long status = 200) {
        HttpResponse r;
        r.outcome = HttpOutcome::Done;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static HttpResponse WithImage(media::Image image) {
        HttpResponse r = Body({});
        r.image = std::move(image);
        return r;
    }
    static HttpResponse Network(std::string error) {
        HttpResponse r;
        r.outcome = HttpOutcome::NetworkError;
        r.error = std::move(error);
        return r;
    }
    // `error` as a client writes it: "HTTP/1.1 500 Internal Server Error".
    static HttpResponse ErrorStatus(long status, std::string error, std::string body = {}) {
        HttpResponse r;
        r.outcome = HttpOutcome::HttpError;
        r.status = status;
        r.error = std::move(error);
        r.body = std::move(body);
        return r;
    }
};

}  // namespace engine::net
