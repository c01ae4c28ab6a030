/*
 * Checks the plain text made from HTML, down to each line break and space. Most cases wrap a
 * fragment in a full document and go through ConvertHtml; one passes a single parsed node to
 * ConvertTo, and one asks Convert for a file that cannot be read.
 */
#include "core/HtmlToText.h"

#include "platform/html/Document.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace karuvel {
namespace {

// The server's contact texts arrive as fragments and are wrapped in a document this way.
std::string FromFragment(const std::string& fragment) {
    const std::string indent(12, ' ');
    return HtmlToText::ConvertHtml("<!DOCTYPE html>\r\n" + indent + "<html>\r\n" + indent + "<body>" + fragment +
                                   "</body>\r\n" + indent + "</html>");
}

// A finished document ends in a line break of its own, even an empty one. So the nested case has
// three: one for the paragraph, one for the div and one for the document. A paragraph starts on a
// new line only when something has been written before it.
TEST(HtmlToText, Fragments) {
    struct Case {
        const char* what;
        std::string fragment;
        std::string text;
    };
    // Runs of raw white space shrink to one space, but spaces written as entities stay as they
    // are, so collapsing must not be applied to the decoded text. A link's address is added in
    // angle brackets unless the link text already contains it, ignoring case and the white space
    // around the address.
    const Case cases[] = {
        {"two paragraphs", "<p>Hola</p><p>Chau</p>", "Hola\r\n\r\nChau\r\n\r\n"},
        {"white space between blocks", "<p>Hola</p>\n   <p>Chau</p>", "Hola\r\n\r\nChau\r\n\r\n"},
        {"numbered list", "<ol><li>a</li><li>b</li></ol>", "\r\n1.\ta\r\n2.\tb\r\n\r\n"},
        {"bulleted list", "<ul>\n<li>a</li>\n<li>b</li>\n</ul>", "\r\n\na\r\n\nb\r\n\r\n"},
        {"runs of white space", "<p>uno   dos</p>", "uno dos\r\n\r\n"},
        {"encoded ampersand", "<p>a &amp; b</p>", "a & b\r\n\r\n"},
        {"encoded spaces are not collapsed", "<p>a&nbsp;&nbsp;b&#32;&#32;c</p>",
         "a\xC2\xA0\xC2\xA0"
         "b  c\r\n\r\n"},
        {"space before an inline element", "<p>Hola <b>mundo</b></p>", "Hola mundo\r\n\r\n"},
        {"link to its own address", "<p><a href=\"http://x.com\">http://x.com</a></p>", "http://x.com\r\n\r\n"},
        {"link text holds the address in other case", "<p><a href=\" HTTP://X.com \">ver http://x.com</a></p>",
         "ver http://x.com\r\n\r\n"},
        {"link with other text", "<p><a href=\" http://x.com \">Sitio</a></p>", "Sitio<http://x.com>\r\n\r\n"},
        {"script, style and nav left out",
         "<p>a</p><script>var x = 1;</script><style>p { color: red }</style><nav>menu</nav>", "a\r\n\r\n"},
        {"strong", "<strong>Aviso</strong>", "<b>Aviso\r</b>\r\n"},
        {"image", "<img alt=\"logo\" src=\"l.png\">", "[logo<l.png>]\r\n"},
        {"image without alt", "<img src=\"l.png\">", "<l.png>\r\n"},
        {"line break", "<p>uno<br>  dos</p>", "uno\r\ndos\r\n\r\n"},
        {"heading then paragraph", "<h1>T</h1><p>texto</p>", "T\r\n\r\ntexto\r\n\r\n"},
        // The parser puts the wrapper's white space after </body> into the body's last text: one space.
        {"text last in the body", "uno<br>dos", "uno\r\ndos \r\n"},
        {"nested blocks", "<div><p>x</p></div>", "x\r\n\r\n\r\n"},
        {"empty", "", "\r\n"},
        // White space beyond ASCII, as the server's texts may hold it raw: a no-break space, an em space,
        // an ideographic space, a next-line control and a vertical tab.
        {"a run of spaces beyond ASCII",
         "<p>a\xC2\xA0\xE2\x80\x83"
         "b</p>",
         "a b\r\n\r\n"},
        {"one space beyond ASCII is kept",
         "<p>a\xE2\x80\x83"
         "b</p>",
         "a\xE2\x80\x83"
         "b\r\n\r\n"},
        {"spaces beyond ASCII around a text",
         "<p>\xE3\x80\x80"
         "x\xE3\x80\x80</p><p>\xC2\x85\x0B"
         "y</p>",
         "x \r\n\r\ny\r\n\r\n"},
        {"text after an element that ends in such a space",
         "<p><b>a\xE2\x80\x83</b>\xE2\x80\x83"
         "b</p>",
         "a b\r\n\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(FromFragment(c.fragment), c.text) << c.what;
}

// The list is converted on its own although a paragraph precedes it in the document. Its numbering
// starts at 1, nothing of the paragraph shows, and the extra line break that ends a whole document
// is absent.
TEST(HtmlToText, ConvertToStartsWithNothingWritten) {
    auto doc = engine::html::Document::Parse("<body><p>x</p><ol><li>a</li><li>b</li></ol></body>");
    ASSERT_TRUE(doc.has_value());
    // Points at a node owned by doc, so doc has to stay alive until ConvertTo is done.
    const engine::html::Node* list = nullptr;
    for (const auto& n : doc->Nodes())
        if (n.IsElement() && n.Name() == "ol") list = &n;
    ASSERT_NE(list, nullptr);
    std::ostringstream out;
    HtmlToText::ConvertTo(*list, out);
    EXPECT_EQ(out.str(), "\r\n1.\ta\r\n2.\tb\r\n");
}

// A missing file throws instead of giving an empty text, which could be taken for an empty page.
TEST(HtmlToText, UnreadableFileIsAnError) {
    EXPECT_THROW(HtmlToText::Convert("/nonexistent/contact.html"), std::runtime_error);
}

}  // namespace
}  // namespace karuvel
