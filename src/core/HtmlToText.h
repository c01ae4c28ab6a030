#pragma once
// Plain text from HTML, for the wallet's text fields: line breaks for blocks, numbers for ordered-list
// items, link addresses and image descriptions in angle brackets; scripts, styles and navigation left out.

#include "core/PreceedingDomTextInfo.h"

#include <ostream>
#include <string>
#include <string_view>

namespace engine::html {
class Document;
class Node;
}  // namespace engine::html

namespace karuvel {

class HtmlToText {
public:
    HtmlToText() = delete;

    static std::string ConvertDoc(const engine::html::Document& doc);
    // Parse, then convert. Throw std::runtime_error when the text cannot be parsed (or the file read).
    static std::string ConvertHtml(std::string_view html);
    static std::string Convert(const std::string& path);
    // Converts `node` with a fresh text state (nothing written yet).
    static void ConvertTo(const engine::html::Node& node, std::ostream& outText);

private:
    static void ConvertTo(const engine::html::Node& node, std::ostream& outText, PreceedingDomTextInfo& textInfo);
    static void ConvertContentTo(const engine::html::Node& node, std::ostream& outText,
                                 PreceedingDomTextInfo& textInfo);
};

}  // namespace karuvel
