#pragma once
// One node of a parsed HTML document: the document itself, an element, or text. Comments are left out
// while parsing; white-space text between tags is kept as text. Nodes belong to their Document.

#include <string>
#include <string_view>
#include <vector>

namespace engine::html {

enum class NodeKind { Document, Element, Text };

struct Attribute {
    std::string name;   // lower case
    std::string value;  // character references decoded
};

class Node {
public:
    NodeKind Kind() const { return m_kind; }
    bool IsElement() const { return m_kind == NodeKind::Element; }
    bool IsText() const { return m_kind == NodeKind::Text; }

    // Elements: the tag name in lower case ("p", "a", "br"; unknown tags keep their own name).
    const std::string& Name() const { return m_name; }
    // Elements: attributes in document order.
    const std::vector<Attribute>& Attributes() const { return m_attributes; }
    // The value of the first attribute of that name (compared ignoring case), or nullptr.
    const std::string* FindAttribute(std::string_view name) const;

    // Text nodes: the text with character references decoded ("&amp;" is "&").
    const std::string& Text() const { return m_text; }
    // Text nodes: the text as written in the source, references not decoded.
    const std::string& SourceText() const { return m_sourceText; }
    // The decoded text of every text node below this one, in document order.
    std::string InnerText() const;

    const Node* Parent() const { return m_parent; }
    const std::vector<const Node*>& Children() const { return m_children; }

private:
    friend class Document;
    NodeKind m_kind{NodeKind::Text};
    std::string m_name;
    std::vector<Attribute> m_attributes;
    std::string m_text;
    std::string m_sourceText;
    const Node* m_parent{nullptr};
    std::vector<const Node*> m_children;
};

}  // namespace engine::html
