/*
 * Runs ICU regular expressions over UTF-8 text. The constructor compiles the pattern once; each
 * search, listing or replacement then converts its input to ICU's UTF-16, makes its own matcher
 * with the limits from the options, and turns results back into UTF-8. Failures come back as a
 * status rather than an exception. A null m_impl marks an object without a usable pattern, and the
 * three operations test it before anything else.
 */
#include "platform/text/Regex.h"

#include "platform/engine/Log.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <climits>

namespace engine::text {
namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// UTF-8 byte offset of a UTF-16 index of the same text.
std::size_t Utf8Offset(const icu::UnicodeString& text, int32_t index) {
    // Converts the whole prefix and counts its bytes, so the cost grows with the index. In "é1"
    // the digit has UTF-16 index 1 but byte offset 2.
    return ToUtf8(text.tempSubString(0, index)).size();
}

std::string ErrorText(UErrorCode code) {
    if (code == U_REGEX_TIME_OUT) return "regular expression: match limit reached";
    if (code == U_REGEX_STACK_OVERFLOW) return "regular expression: stack limit reached";
    return std::string("regular expression: ") + u_errorName(code);
}

}  // namespace

struct Regex::Impl {
    // The matcher refers to both this pattern and the caller's input without copying them, so both
    // must outlive it. That is why callers keep the converted input in a named local.
    std::unique_ptr<icu::RegexPattern> pattern;

    // A fresh matcher per call: a pattern may be shared, a matcher holds state.
    std::unique_ptr<icu::RegexMatcher> Matcher(const icu::UnicodeString& input, const Options& options,
                                               UErrorCode& status) const {
        std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(input, status));
        if (U_FAILURE(status)) return nullptr;
        // ICU counts this limit in steps of its match engine, not in milliseconds. Reaching it
        // makes find() fail with U_REGEX_TIME_OUT.
        m->setTimeLimit(options.timeLimit, status);
        m->setStackLimit(options.stackLimit, status);
        if (U_FAILURE(status)) return nullptr;
        return m;
    }
};

Regex::Regex(std::string_view pattern) : Regex(pattern, Options{}) {}

Regex::Regex(std::string_view pattern, Options options) : m_options(options) {
    // ICU lengths are int32_t, and the cast in FromUtf8 would not keep a larger size.
    if (pattern.size() > static_cast<std::size_t>(INT32_MAX)) {
        m_compileError = "regular expression: pattern too long";
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const uint32_t flags = options.ignoreCase ? UREGEX_CASE_INSENSITIVE : 0;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(FromUtf8(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        m_compileError = ErrorText(status) + " at offset " + std::to_string(parseError.offset);
        LogWarning("{}", m_compileError);
        return;
    }
    // Set only after a successful compile, so a non-null m_impl always comes with a pattern.
    m_impl = std::make_unique<Impl>();
    m_impl->pattern = std::move(compiled);
}

// Defaulted here, where Impl is a complete type, as destroying its unique_ptr requires.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

Regex::Status Regex::Search(std::string_view text) const {
    // Also true of a moved-from object, whose m_impl is null.
    if (!m_impl) return Status::Error;
    icu::UnicodeString input = FromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    auto matcher = m_impl->Matcher(input, m_options, status);
    if (!matcher) return Status::Error;
    const bool found = matcher->find(status);
    if (U_FAILURE(status)) {
        LogWarning("{}", ErrorText(status));
        return Status::Error;
    }
    return found ? Status::Match : Status::NoMatch;
}

Regex::Matches Regex::FindAll(std::string_view text) const {
    Matches result;
    if (!m_impl) {
        result.status = Status::Error;
        result.error = m_compileError;
        return result;
    }
    icu::UnicodeString input = FromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    auto matcher = m_impl->Matcher(input, m_options, status);
    // find() steps past an empty match by itself, so the loop ends: "x*" on "ab" gives empty
    // matches at 0, 1 and 2.
    while (matcher && U_SUCCESS(status) && matcher->find(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status)) break;
        result.matches.push_back({Utf8Offset(input, start), ToUtf8(input.tempSubStringBetween(start, end))});
    }
    if (!matcher || U_FAILURE(status)) {
        result.status = Status::Error;
        result.error = ErrorText(status);
        // A limit can be hit after some matches were found; a partial list is not handed out.
        result.matches.clear();
        LogWarning("{}", result.error);
        return result;
    }
    result.status = result.matches.empty() ? Status::NoMatch : Status::Match;
    return result;
}

Regex::Replaced Regex::ReplaceAll(std::string_view text, std::string_view replacement) const {
    Replaced result;
    // Set first, so that every early return, on error or without a match, gives back the input
    // bytes unchanged.
    result.text = std::string(text);
    if (!m_impl) {
        result.status = Status::Error;
        result.error = m_compileError;
        return result;
    }
    icu::UnicodeString input = FromUtf8(text);
    icu::UnicodeString literal = FromUtf8(replacement);
    UErrorCode status = U_ZERO_ERROR;
    auto matcher = m_impl->Matcher(input, m_options, status);
    icu::UnicodeString out;
    int32_t last = 0;
    bool any = false;
    while (matcher && U_SUCCESS(status) && matcher->find(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status)) break;
        out.append(input, last, start - last);
        // Appended as it stands: "$1" in the replacement stays "$1", with no group expansion.
        out.append(literal);
        last = end;
        any = true;
    }
    if (!matcher || U_FAILURE(status)) {
        result.status = Status::Error;
        result.error = ErrorText(status);
        LogWarning("{}", result.error);
        return result;
    }
    if (!any) return result;
    // Adds the tail after the last match. For "\d+" and "#" on "a1b22", the loop writes "a#" then
    // "b#" and leaves last at 5, so the tail is empty.
    out.append(input, last, input.length() - last);
    result.text = ToUtf8(out);
    result.status = Status::Match;
    return result;
}

}  // namespace engine::text
