#include "platform/html/CharacterReferences.h"

#include "platform/html/Document.h"

namespace engine::html {

std::string DecodeCharacterReferences(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    // Inside <textarea> references are decoded and nothing else is markup; "<" is written as a
    // reference so no tag can open. The "x" keeps a leading line feed, which <textarea> would drop.
    std::string wrapped = "<textarea>x";
    for (char c : text) {
        if (c == '<') wrapped += "&lt;";
        else wrapped += c;
    }
    auto doc = Document::Parse(wrapped);
    if (!doc) return std::string(text);
    for (const Node& node : doc->Nodes()) {
        if (!node.IsElement() || node.Name() != "textarea") continue;
        std::string decoded = node.InnerText();
        if (!decoded.empty()) decoded.erase(0, 1);
        return decoded;
    }
    return std::string(text);
}

}  // namespace engine::html
