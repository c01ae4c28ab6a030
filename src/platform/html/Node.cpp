/*
 * Searches a node's attributes and collects the text under it, reading the parsed tree without
 * changing it.
 */
#include "platform/html/Node.h"

#include "platform/engine/Ascii.h"

namespace engine::html {

const std::string* Node::FindAttribute(std::string_view name) const {
    for (const auto& a : m_attributes)
        if (EqualsIgnoreCase(a.name, name)) return &a.value;
    return nullptr;
}

std::string Node::InnerText() const {
    std::string out;
    // Iterative on purpose: documents can be deep.
    std::vector<const Node*> pending{this};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (n->IsText()) out += n->m_text;
        // Pushed last to first, so the first child is popped next and the text comes out in
        // reading order.
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) pending.push_back(*it);
    }
    return out;
}

}  // namespace engine::html
