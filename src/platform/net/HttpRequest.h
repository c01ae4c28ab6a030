#pragma once
// One HTTP request as the program describes it: a form POST, a GET whose body is text, or an image GET
// whose body is decoded to an Image.

#include "platform/media/ImageCodec.h"
#include "platform/net/HttpForm.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::net {

struct HttpHeader {
    std::string name;
    std::string value;  // never logged: it may be the bearer token
};

struct HttpRequest {
    std::string url;
    std::vector<HttpHeader> headers;  // sent in this order, after the client's own ("Host", "Accept")
    std::optional<HttpForm> form;     // present: a POST of this form; absent: a GET
    bool decodeImage{false};          // GET only: decode the body as PNG or JPEG, on a worker thread
    media::ImageLimits imageLimits;   // the decode's bounds

    static HttpRequest Post(std::string url, HttpForm form) {
        HttpRequest request;
        request.url = std::move(url);
        request.form = std::move(form);
        return request;
    }
    static HttpRequest Get(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }
    static HttpRequest ImageGet(std::string url, media::ImageLimits limits = {}) {
        HttpRequest request = Get(std::move(url));
        request.decodeImage = true;
        request.imageLimits = limits;
        return request;
    }
    HttpRequest& AddHeader(std::string name, std::string value) {
        headers.push_back({std::move(name), std::move(value)});
        return *this;
    }
};

}  // namespace engine::net
