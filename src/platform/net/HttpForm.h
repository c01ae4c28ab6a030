#pragma once
// The fields of a form POST, in the order they were added; a name may repeat. Without a file part the
// form goes as "application/x-www-form-urlencoded" (UTF-8, percent-encoded), with one as
// "multipart/form-data" with a generated boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

struct HttpFormPart {
    std::string name;
    std::string value;  // a field's text
    bool isFile{false};
    std::string fileName;             // file parts only
    std::string contentType;          // file parts only, e.g. "image/jpeg"
    std::vector<std::uint8_t> bytes;  // file parts only
};

class HttpForm {
public:
    struct Encoded {
        std::string contentType;  // with the boundary for multipart
        std::string body;
    };

    void AddField(std::string name, std::string value);
    // Integers go as their decimal text.
    void AddField(std::string name, std::int64_t value);
    void AddFile(std::string name, std::string fileName, std::string contentType, std::vector<std::uint8_t> bytes);

    const std::vector<HttpFormPart>& Parts() const { return m_parts; }
    bool HasFile() const;
    // The value of the first field of that name (tests and fakes read forms this way).
    std::optional<std::string> Field(std::string_view name) const;

    // A fresh random boundary each call for multipart, chosen so it occurs in no part.
    Encoded Encode() const;

    // Every byte but A-Z a-z 0-9 "-" "." "_" "~" as %XX (upper-case hex); a space too, as "%20".
    static std::string UrlEncode(std::string_view text);

private:
    std::string EncodeUrlEncoded() const;
    std::string EncodeMultipart(const std::string& boundary) const;
    bool Contains(const std::string& boundary) const;

    std::vector<HttpFormPart> m_parts;
};

}  // namespace engine::net
