/*
 * Collects form parts in order and encodes them as a request body with its content type. Encode()
 * picks the format: URL-encoded text when there are only fields, multipart as soon as one part is
 * a file. For multipart it draws random boundaries until Contains() finds none of them in the
 * parts, since a boundary inside the data would end a part early.
 */
#include "platform/net/HttpForm.h"

#include <random>

namespace engine::net {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Quotes and line breaks inside the quoted names of a part header are percent-encoded, as browsers do,
// so a name cannot end the header or start another.
std::string QuotedHeaderValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

// The generator is seeded once and kept between calls. 32 hex digits give 128 random bits, and the
// whole stays under the 70 characters multipart allows.
std::string NewBoundary() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string boundary = "----karuvel";
    for (int i = 0; i < 32; ++i) boundary += kHex[generator() % 16];
    return boundary;
}

}  // namespace

// Names are not checked for duplicates: a repeated name is sent again, in the order added.
void HttpForm::AddField(std::string name, std::string value) {
    HttpFormPart part;
    part.name = std::move(name);
    part.value = std::move(value);
    m_parts.push_back(std::move(part));
}

void HttpForm::AddField(std::string name, std::int64_t value) { AddField(std::move(name), std::to_string(value)); }

void HttpForm::AddFile(std::string name, std::string fileName, std::string contentType,
                       std::vector<std::uint8_t> bytes) {
    HttpFormPart part;
    part.name = std::move(name);
    part.isFile = true;
    part.fileName = std::move(fileName);
    part.contentType = std::move(contentType);
    part.bytes = std::move(bytes);
    m_parts.push_back(std::move(part));
}

bool HttpForm::HasFile() const {
    for (const auto& part : m_parts)
        if (part.isFile) return true;
    return false;
}

// The first field of that name wins and files are passed over. An empty result means no such
// field, as opposed to a field with an empty value.
std::optional<std::string> HttpForm::Field(std::string_view name) const {
    for (const auto& part : m_parts)
        if (!part.isFile && part.name == name) return part.value;
    return std::nullopt;
}

// Works byte by byte, so a UTF-8 character becomes several escapes. A space becomes %20, not '+'.
std::string HttpForm::UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex.
        // Unsigned, it gives 12 and 3, hence "%C3".
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
    return out;
}

HttpForm::Encoded HttpForm::Encode() const {
    // An empty form also takes this path and gives an empty body.
    if (!HasFile()) return {"application/x-www-form-urlencoded", EncodeUrlEncoded()};
    std::string boundary = NewBoundary();
    while (Contains(boundary)) boundary = NewBoundary();
    return {"multipart/form-data; boundary=" + boundary, EncodeMultipart(boundary)};
}

std::string HttpForm::EncodeUrlEncoded() const {
    std::string body;
    for (const auto& part : m_parts) {
        // The body is empty only before the first part, as even a part with no name and no value
        // adds '='. Fields a = "1" and b = "x y" give "a=1&b=x%20y".
        if (!body.empty()) body += '&';
        body += UrlEncode(part.name);
        body += '=';
        body += UrlEncode(part.value);
    }
    return body;
}

std::string HttpForm::EncodeMultipart(const std::string& boundary) const {
    std::string body;
    for (const auto& part : m_parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuotedHeaderValue(part.name) + "\"";
        if (part.isFile) {
            body += "; filename=\"" + QuotedHeaderValue(part.fileName) + "\"\r\n";
            body += "Content-Type: " +
                    QuotedHeaderValue(part.contentType.empty() ? "application/octet-stream" : part.contentType) +
                    "\r\n\r\n";
            // File bytes go in raw, which is why the body's length must travel with it rather than
            // be found by a NUL.
            body.append(part.bytes.begin(), part.bytes.end());
        } else {
            body += "\r\n\r\n";
            body += part.value;
        }
        // This line break belongs to the delimiter that follows, so the receiver does not count it
        // as part of the value or file.
        body += "\r\n";
    }
    // The two trailing dashes mark the end of the last part.
    body += "--" + boundary + "--\r\n";
    return body;
}

bool HttpForm::Contains(const std::string& boundary) const {
    for (const auto& part : m_parts) {
        if (part.value.find(boundary) != std::string::npos || part.name.find(boundary) != std::string::npos ||
            part.fileName.find(boundary) != std::string::npos)
            return true;
        // Views the file bytes as text without copying them; the search runs by length, so NULs do
        // not stop it.
        std::string_view bytes(reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size());
        if (bytes.find(boundary) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace engine::net
