#include "platform/html/Node.h"

#include <cctype>

namespace engine::html {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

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
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) pending.push_back(*it);
    }
    return out;
}

}  // namespace engine::html
