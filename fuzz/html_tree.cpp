// The HTML tree builder on any bytes: it must never crash, and every node it gives must hang together
// (each child names its parent, the root is the document).
#include "platform/html/Document.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::html::Document::Parse(text);
    if (!doc) return 0;
    if (doc->Root().Kind() != engine::html::NodeKind::Document) __builtin_trap();
    for (const auto& node : doc->Nodes()) {
        for (const auto* child : node.Children())
            if (child->Parent() != &node) __builtin_trap();
        if (node.IsElement() && node.Name().empty() && node.Attributes().size() > 1000000) __builtin_trap();
    }
    (void)doc->Root().InnerText();
    return 0;
}
