#pragma once
// An HTML document parsed the way a browser would (gumbo, HTML5 rules): any input gives a tree, with
// <html>, <head> and <body> added where the text leaves them out. Bad markup never fails; input too
// large to be a page of text is refused.

#include "platform/html/Node.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::html {

class Document {
public:
    // Inputs above these sizes are refused (empty optional) so a hostile text cannot exhaust memory or
    // the stack, or stall the frame: the parser's work grows with the square of the nesting.
    static constexpr std::size_t kMaxInputBytes = 1024 * 1024;
    static constexpr std::size_t kMaxTags = 5000;
    static constexpr std::size_t kMaxDepth = 400;

    static std::optional<Document> Parse(std::string_view html);

    const Node& Root() const { return *m_root; }
    // Nodes in document order (depth first), the root first.
    const std::deque<Node>& Nodes() const { return *m_nodes; }

private:
    std::unique_ptr<std::deque<Node>> m_nodes = std::make_unique<std::deque<Node>>();
    const Node* m_root{nullptr};
};

}  // namespace engine::html
