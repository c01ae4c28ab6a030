#include "platform/html/Document.h"

#include "platform/engine/Ascii.h"
#include "platform/engine/Log.h"

#include <gumbo.h>

#include <cctype>
#include <utility>
#include <vector>

namespace engine::html {
namespace {

std::string TagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return ToLowerAscii(gumbo_normalized_tagname(element.tag));
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return ToLowerAscii(std::string_view(original.data ? original.data : "", original.data ? original.length : 0));
}

// The text written back as source: what a reader of the source must not collapse or parse stays a
// reference.
std::string EscapeAsSource(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            out += "&nbsp;";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// gumbo's original text of a text node spans every character it merged into the node, so text that
// was joined across a tag (an end tag between two runs, or foster-parented text) carries that tag
// too. Such a piece is not the node's source: the node's own text, written back, stands in for it.
// (A "<" in plain text is read as text too, and written back the same.)
std::string SourceOf(std::string_view original, const std::string& text) {
    if (original.find('<') == std::string_view::npos) return std::string(original);
    return EscapeAsSource(text);
}

const GumboVector* ChildrenOf(const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node->v.element.children;
        default:
            return nullptr;
    }
}

// Every "<" followed by a letter may open an element: an upper bound that costs one pass.
std::size_t CountTagStarts(std::string_view html) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < html.size(); ++i)
        if (html[i] == '<' && std::isalpha(static_cast<unsigned char>(html[i + 1]))) ++count;
    return count;
}

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

std::optional<Document> Document::Parse(std::string_view html) {
    if (html.size() > kMaxInputBytes) {
        LogWarning("html: document of {} bytes refused", html.size());
        return std::nullopt;
    }
    if (CountTagStarts(html) > kMaxTags) {
        LogWarning("html: document with more than {} tags refused", kMaxTags);
        return std::nullopt;
    }
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // nobody reads the parse errors; don't let bad markup grow a list
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&options, html.data(), html.size()));
    if (!output || !output->document) {
        LogWarning("html: the parser gave no document");
        return std::nullopt;
    }

    Document doc;
    struct Pending {
        const GumboNode* source;
        Node* parent;
        std::size_t depth;
    };
    std::vector<Pending> pending{{output->document, nullptr, 0}};
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const GumboNode* g = item.source;
        if (g->type == GUMBO_NODE_COMMENT) continue;
        if (item.depth > kMaxDepth) {
            LogWarning("html: document nested deeper than {} refused", kMaxDepth);
            return std::nullopt;
        }
        Node& node = doc.m_nodes->emplace_back();
        node.m_parent = item.parent;
        switch (g->type) {
            case GUMBO_NODE_DOCUMENT:
                node.m_kind = NodeKind::Document;
                doc.m_root = &node;
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                node.m_kind = NodeKind::Element;
                node.m_name = TagName(g->v.element);
                const GumboVector& attributes = g->v.element.attributes;
                for (unsigned i = 0; i < attributes.length; ++i) {
                    const auto* a = static_cast<const GumboAttribute*>(attributes.data[i]);
                    node.m_attributes.push_back({ToLowerAscii(a->name ? a->name : ""), a->value ? a->value : ""});
                }
                break;
            }
            default:  // text, white space, CDATA
                node.m_kind = NodeKind::Text;
                node.m_text = g->v.text.text ? g->v.text.text : "";
                if (g->v.text.original_text.data)
                    node.m_sourceText = SourceOf(
                        std::string_view(g->v.text.original_text.data, g->v.text.original_text.length), node.m_text);
                break;
        }
        if (item.parent) item.parent->m_children.push_back(&node);
        if (const GumboVector* children = ChildrenOf(g)) {
            // Pushed in reverse so they come off the stack, and into the deque, in document order.
            for (unsigned i = children->length; i-- > 0;)
                pending.push_back({static_cast<const GumboNode*>(children->data[i]), &node, item.depth + 1});
        }
    }
    return doc;
}

}  // namespace engine::html
