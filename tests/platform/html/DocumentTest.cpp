/*
 * Parses small HTML strings and checks the resulting tree, its decoded text and the source text
 * kept beside it. Document::Parse either yields a tree or refuses the input; broken markup still
 * gives a tree, while excessive size or nesting is refused. The tests then walk from a found
 * element through its parent, children and attributes. DecodeCharacterReferences is checked alone
 * and against the tree, since decoding a text node's source must give that node's text.
 */
#include "platform/html/CharacterReferences.h"
#include "platform/html/Document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::html {
namespace {

// Returns the first match in the order of doc.Nodes(), or null. Element names are stored in lower
// case and compared exactly, so pass a lower-case name. The result points into the document and is
// valid only while that lives.
const Node* FirstElement(const Document& doc, std::string_view name) {
    for (const Node& n : doc.Nodes())
        if (n.IsElement() && n.Name() == name) return &n;
    return nullptr;
}

TEST(HtmlDocument, BuildsElementsAndTextInOrder) {
    auto doc = Document::Parse(
        "<!DOCTYPE html>\r\n            <html>\r\n            <body><P Class=\"x\" id=1>Hola"
        " <B>mundo</B></P><!-- nota --><ol><li>a</li><li>b</li></ol></body>\r\n"
        "            </html>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Root().Kind(), NodeKind::Document);
    const Node* p = FirstElement(*doc, "p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Attributes().size(), 2u);
    EXPECT_EQ(p->Attributes()[0].name, "class");
    EXPECT_EQ(p->Attributes()[1].value, "1");
    // Lookup ignores case and returns a pointer, so a missing attribute (null) can be told from an
    // empty one.
    EXPECT_EQ(*p->FindAttribute("CLASS"), "x");
    EXPECT_EQ(p->FindAttribute("href"), nullptr);
    ASSERT_EQ(p->Children().size(), 2u);
    EXPECT_EQ(p->Children()[0]->Text(), "Hola ");
    EXPECT_EQ(p->Children()[1]->Name(), "b");
    EXPECT_EQ(p->Children()[1]->Parent(), p);
    EXPECT_EQ(p->InnerText(), "Hola mundo");
    // The comment is left out: the body holds the paragraph and the list only.
    const Node* body = p->Parent();
    ASSERT_EQ(body->Name(), "body");
    std::vector<std::string> elements;
    for (const Node* c : body->Children())
        if (c->IsElement()) elements.push_back(c->Name());
    EXPECT_EQ(elements, (std::vector<std::string>{"p", "ol"}));
    // White space after the body's closing tag is kept as text (HTML5 moves it into the body and reads
    // CR LF as LF).
    bool whiteText = false;
    // The input has CR LF followed by spaces; searching for LF and a space finds that run after
    // the line ending has been normalised.
    for (const Node* c : body->Children()) whiteText |= c->IsText() && c->Text().find("\n ") != std::string::npos;
    EXPECT_TRUE(whiteText);
}

TEST(HtmlDocument, DecodesReferencesButKeepsTheSource) {
    auto doc = Document::Parse("<p title='a&amp;b'>x &amp; y&nbsp;&#233;</p>");
    ASSERT_TRUE(doc);
    const Node* p = FirstElement(*doc, "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p->FindAttribute("title"), "a&b");
    // Plain text and three references end up in a single text node, not one node per reference.
    ASSERT_EQ(p->Children().size(), 1u);
    EXPECT_EQ(p->Children()[0]->Text(), "x & y\xC2\xA0\xC3\xA9");
    EXPECT_EQ(p->Children()[0]->SourceText(), "x &amp; y&nbsp;&#233;");
}

TEST(HtmlDocument, SourceOfTextJoinedAcrossATagIsTheTextWrittenBack) {
    // The parser joins "dos" and the white space after </body> into one node; its source must not carry
    // the end tags between them.
    auto doc = Document::Parse("<html><body>uno<br>dos&amp;\xC2\xA0</body>\r\n    </html>");
    ASSERT_TRUE(doc);
    const Node* body = FirstElement(*doc, "body");
    ASSERT_NE(body, nullptr);
    const Node* last = body->Children().back();
    ASSERT_TRUE(last->IsText());
    EXPECT_EQ(last->Text(), "dos&\xC2\xA0\n    ");
    // The source is rebuilt from the decoded text: & and the no-break space are written as
    // references again, and the line break stays a bare LF.
    EXPECT_EQ(last->SourceText(), "dos&amp;&nbsp;\n    ");
    EXPECT_EQ(DecodeCharacterReferences(last->SourceText()), last->Text());
}

TEST(HtmlDocument, BadInputStillGivesATree) {
    // The cases cover empty input, a lone bracket, an unfinished attribute, wrongly nested tags
    // and invalid UTF-8. The explicit length of 10 keeps the zero byte in the string, where a
    // plain literal would end.
    for (std::string text :
         {std::string(), std::string("<"), std::string("</p></div>text<a href="), std::string("<b><i>x</b></i>"),
          std::string("\xFF\xFE<p>\x00</p>", 10), std::string("<custom-Tag>y</custom-Tag>")}) {
        auto doc = Document::Parse(text);
        ASSERT_TRUE(doc) << text;
        EXPECT_EQ(doc->Root().Kind(), NodeKind::Document);
    }
    auto custom = Document::Parse("<Custom-Tag>y</Custom-Tag>");
    EXPECT_NE(FirstElement(*custom, "custom-tag"), nullptr);
}

TEST(HtmlDocument, RefusesHostileSizes) {
    std::string deep;
    for (int i = 0; i < 500; ++i) deep += "<div>";
    // Every div stays open, so 500 tags mean 500 levels of nesting.
    EXPECT_FALSE(Document::Parse(deep));
    // The parser's work grows with the square of the nesting: too many tags are refused before parsing.
    std::string many;
    // The <= adds one tag more than kMaxTags, the smallest count that must be refused.
    for (std::size_t i = 0; i <= Document::kMaxTags; ++i) many += "<i>";
    EXPECT_FALSE(Document::Parse(many));
    EXPECT_FALSE(Document::Parse(std::string(Document::kMaxInputBytes + 1, 'a')));
}

TEST(HtmlCharacterReferences, DecodedAsTheParserDoes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A known reference decodes even without its semicolon, as in &eacute, while an unknown one
    // and a bare & stay as written. The expected string is split before "A" because a hex escape
    // would otherwise take that letter as another digit.
    const Case cases[] = {
        {"a &amp; b", "a & b"},
        {"&nbsp;&#233;&#x41;&eacute",
         "\xC2\xA0\xC3\xA9"
         "A\xC3\xA9"},
        {"x &lt;b&gt; y", "x <b> y"},
        {"a < b </textarea> c", "a < b </textarea> c"},
        {"\n  dos  espacios", "\n  dos  espacios"},
        {"&unknown; &", "&unknown; &"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeCharacterReferences(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace engine::html
