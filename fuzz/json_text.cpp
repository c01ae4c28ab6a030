// Any bytes as a server reply: parsing, reading members as text and reading text as numbers must
// give a value or an error, never crash or hang.
#include "platform/json/JsonText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::json::ParseInt32(text);
    engine::json::ParseInt64(text);
    if (auto number = engine::json::ParseDouble(text)) {
        // What we write for the server must read back as the same number.
        auto written = engine::json::NumberForServer(*number);
        auto reread = engine::json::ParseDouble(written);
        if (!reread || *reread != *number) __builtin_trap();
    }
    auto json = engine::json::Parse(text);
    if (!json) return 0;
    std::string error;
    engine::json::ValueAsText(*json, &error);
    for (const char* key : {"response", "data", "error", "msg"}) engine::json::MemberAsText(*json, key, &error);
    if (json->is_object() || json->is_array())
        for (const auto& item : *json) engine::json::ValueAsText(item, &error);
    return 0;
}
