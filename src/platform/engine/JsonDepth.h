#pragma once
// How deep a JSON text nests, read before it is parsed. Copying, writing out or walking a parsed value
// recurses once per level, so text nested deeper than kMaxJsonDepth is refused wherever JSON comes in
// (server replies, realtime packets, the log's redaction) instead of overflowing the stack.

#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 128;

// Whether the JSON text nests arrays and objects at most `limit` deep (strings are skipped; the text
// need not be valid JSON).
bool JsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace engine
