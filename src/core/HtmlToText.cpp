#include "core/HtmlToText.h"

#include "platform/html/CharacterReferences.h"
#include "platform/html/Document.h"
#include "platform/io/Files.h"
#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"

#include <memory>
#include <sstream>
#include <stdexcept>

namespace karuvel {
namespace {

using engine::html::Node;
using engine::text::Regex;

// White space as .NET sees it (ASCII or not): the platform's "\s", read code point by code point.
// Text that is not valid UTF-8 goes through the regular expressions instead, which read each bad byte
// as U+FFFD (a compile costs a millisecond, so valid text, all the server sends, never pays it).
const Regex& LeadingSpace() {
    static const Regex re(R"(\A\s+)");
    return re;
}
const Regex& TrailingSpace() {
    static const Regex re(R"(\s+\z)");
    return re;
}
const Regex& SpaceRuns() {
    static const Regex re(R"(\s{2,})");
    return re;
}
const Regex& LastIsSpace() {
    static const Regex re(R"(\s\z)");
    return re;
}

// Throws when the matcher gives up, so half-processed text never reaches the output.
std::string ReplaceAll(const Regex& re, std::string_view text, std::string_view with) {
    auto result = re.ReplaceAll(text, with);
    if (result.status == Regex::Status::Error) throw std::runtime_error("html to text: " + result.error);
    return result.text;
}

// The end of the white space that starts at byte `at`, and how many code points it holds.
std::size_t SpaceFrom(std::string_view t, std::size_t at, std::size_t* count = nullptr) {
    std::size_t n = 0;
    while (at < t.size()) {
        std::size_t next = at;
        if (!engine::text::IsWhiteSpace(engine::text::NextCodePoint(t, next))) break;
        at = next;
        ++n;
    }
    if (count) *count = n;
    return at;
}

// One past the last code point that is not white space.
std::size_t EndOfText(std::string_view t) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < t.size();)
        if (!engine::text::IsWhiteSpace(engine::text::NextCodePoint(t, at))) end = at;
    return end;
}

std::string TrimStart(std::string_view t) {
    if (!engine::text::IsValidUtf8(t)) return ReplaceAll(LeadingSpace(), t, "");
    return std::string(t.substr(SpaceFrom(t, 0)));
}

std::string TrimEnd(std::string_view t) {
    if (!engine::text::IsValidUtf8(t)) return ReplaceAll(TrailingSpace(), t, "");
    return std::string(t.substr(0, EndOfText(t)));
}

// Each run of two or more white-space code points becomes one plain space.
std::string CollapseRuns(std::string_view t) {
    if (!engine::text::IsValidUtf8(t)) return ReplaceAll(SpaceRuns(), t, " ");
    std::string out;
    out.reserve(t.size());
    for (std::size_t at = 0; at < t.size();) {
        std::size_t run = 0;
        const std::size_t end = SpaceFrom(t, at, &run);
        if (run >= 2) {
            out += ' ';
        } else if (run == 1) {
            out.append(t.substr(at, end - at));
        } else {
            const std::size_t from = at;
            engine::text::NextCodePoint(t, at);
            out.append(t.substr(from, at - from));
            continue;
        }
        at = end;
    }
    return out;
}

bool EndsInWhiteSpace(std::string_view t) {
    if (!engine::text::IsValidUtf8(t)) {
        const auto status = LastIsSpace().Search(t);
        if (status == Regex::Status::Error) throw std::runtime_error("html to text: white-space test gave up");
        return status == Regex::Status::Match;
    }
    return EndOfText(t) < t.size();
}

// A closing tag the parser kept as text ("</font>").
bool IsOverlappedClosingElement(std::string_view t) {
    // The size test comes first, so an empty text never reaches the index reads.
    return t.size() > 4 && t[0] == '<' && t[1] == '/' && t.back() == '>';
}

bool IsBlock(const std::string& name) {
    static const char* const kBlocks[] = {"p",      "div",    "body", "section", "article", "aside",
                                          "header", "footer", "main", "address", "h1",      "h2"};
    for (const char* b : kBlocks)
        if (name == b) return true;
    return false;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // Both sides are upper-cased before the search, and an empty part counts as contained in any
    // text.
    return engine::text::ToUpper(text).find(engine::text::ToUpper(part)) != std::string::npos;
}

std::string Trim(std::string_view t) { return TrimEnd(TrimStart(t)); }

}  // namespace

std::string HtmlToText::ConvertDoc(const engine::html::Document& doc) {
    std::ostringstream sw;
    ConvertTo(doc.Root(), sw);
    return sw.str();
}

std::string HtmlToText::ConvertHtml(std::string_view html) {
    auto doc = engine::html::Document::Parse(html);
    if (!doc) throw std::runtime_error("html to text: the HTML could not be parsed");
    return ConvertDoc(*doc);
}

std::string HtmlToText::Convert(const std::string& path) {
    auto text = engine::io::ReadTextFile(path);
    if (!text) throw std::runtime_error("html to text: cannot read " + path);
    return ConvertHtml(*text);
}

void HtmlToText::ConvertTo(const Node& node, std::ostream& outText) {
    // The flag starts false for each conversion, which keeps a leading block from opening the
    // output with a line break.
    PreceedingDomTextInfo textInfo(std::make_shared<BoolWrapper>(false));
    ConvertTo(node, outText, textInfo);
}

void HtmlToText::ConvertContentTo(const Node& node, std::ostream& outText, PreceedingDomTextInfo& textInfo) {
    for (const Node* child : node.Children()) ConvertTo(*child, outText, textInfo);
}

void HtmlToText::ConvertTo(const Node& node, std::ostream& outText, PreceedingDomTextInfo& textInfo) {
    switch (node.Kind()) {
        case engine::html::NodeKind::Document:
            ConvertContentTo(node, outText, textInfo);
            return;

        case engine::html::NodeKind::Text: {
            if (const Node* parent = node.Parent();
                parent && parent->IsElement() && (parent->Name() == "script" || parent->Name() == "style"))
                return;
            // Work on the text as written: white space is collapsed before character references are
            // decoded, so an encoded space or no-break space survives.
            std::string t = node.SourceText();
            if (IsOverlappedClosingElement(t) || t.empty()) return;
            if (!textInfo.WritePrecedingWhiteSpace || textInfo.LastCharWasSpace) {
                t = TrimStart(t);
                if (t.empty()) return;
                textInfo.IsFirstTextOfDocWritten->Value = true;
                textInfo.WritePrecedingWhiteSpace = true;
            }
            outText << engine::html::DecodeCharacterReferences(CollapseRuns(TrimEnd(t)));
            textInfo.LastCharWasSpace = EndsInWhiteSpace(t);
            if (textInfo.LastCharWasSpace) outText << ' ';
            return;
        }

        case engine::html::NodeKind::Element:
            break;
    }

    const std::string& name = node.Name();
    if (name == "nav") return;
    if (name == "br") {
        outText << "\r\n";
        textInfo.WritePrecedingWhiteSpace = false;
        return;
    }

    std::string endElementString;
    bool isInline = true;
    int listIndex = 0;
    if (IsBlock(name)) {
        if (*textInfo.IsFirstTextOfDocWritten) outText << "\r\n";
        endElementString = "\r\n";
        isInline = false;
    } else if (name == "ul") {
        endElementString = "\r\n";
        isInline = false;
    } else if (name == "ol") {
        listIndex = 1;
        endElementString = "\r\n";
        isInline = false;
    } else if (name == "li") {
        if (textInfo.ListIndex > 0) {
            outText << "\r\n" << textInfo.ListIndex << ".\t";
            ++textInfo.ListIndex;
        } else {
            outText << "\r\n\n";
        }
        isInline = false;
    } else if (name == "strong") {
        outText << "<b>";
        endElementString = "\r</b>";
        isInline = false;
    } else if (name == "img") {
        if (const std::string* alt = node.FindAttribute("alt")) {
            outText << "[" << *alt;
            endElementString = ']';  // a char: g++ 12's -Wrestrict misfires on "]"
        }
        if (const std::string* src = node.FindAttribute("src")) outText << "<" << *src << ">";
    } else if (name == "a") {
        if (const std::string* href = node.FindAttribute("href")) {
            const std::string address = Trim(*href);
            if (!ContainsIgnoringCase(node.InnerText(), address)) endElementString = "<" + address + ">";
        }
    }

    if (!node.Children().empty()) {
        if (isInline) {
            ConvertContentTo(node, outText, textInfo);
        } else {
            PreceedingDomTextInfo inner(textInfo.IsFirstTextOfDocWritten);
            inner.ListIndex = listIndex;
            ConvertContentTo(node, outText, inner);
        }
    }
    outText << endElementString;
}

}  // namespace karuvel
