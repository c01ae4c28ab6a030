#pragma once
// The fixed client texts of request outcomes, by TypeMessage, and a list of message records by id.

#include "core/TypeMessage.h"
#include "platform/json/JsonText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace karuvel {

struct StructMessage {
    std::string id;
    std::string content;
    std::int32_t code{0};
};

class MessagesDisplay {
public:
    using Json = engine::json::Json;

    // An empty list.
    MessagesDisplay();
    // The records of a JSON array text of {"id", "content", "code"} objects; anything else leaves the
    // list empty (logged).
    explicit MessagesDisplay(std::string_view jsonText);

    // The content of the first record whose id is `id`, or an empty text.
    std::string GetMessage(std::string_view id) const;

    // The text shown for each outcome; a value outside the table has an empty text.
    static std::string StaticMessage(TypeMessage type);

    Json msgList = Json::array();
};

}  // namespace karuvel
