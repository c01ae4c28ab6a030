#pragma once
// Decoding of HTML character references ("&amp;", "&nbsp;", "&#233;", "&eacute" without ";"...) in a
// piece of text, by the same HTML5 rules the parser applies, for callers that must transform the
// text as written (Node::SourceText) before decoding it.

#include <string>
#include <string_view>

namespace engine::html {

// Text too large for the parser comes back unchanged.
std::string DecodeCharacterReferences(std::string_view text);

}  // namespace engine::html
