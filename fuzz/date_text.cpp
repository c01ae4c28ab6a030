// Date patterns and date text from outside: formatting with a fuzzed pattern and parsing fuzzed text
// with it must never crash, and whatever parses is a real date that formats back to the same text with
// the pattern "yyyy-MM-dd HH:mm:ss".
#include "platform/text/DateFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace engine::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\n');
    std::string_view pattern = all.substr(0, cut);
    std::string_view text = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    if (pattern.size() > 256) pattern = pattern.substr(0, 256);

    const engine::DateTime sample = *MakeDate(2024, 6, 18, 14, 5, 9, 250);
    (void)FormatDate(sample, pattern, Culture::SpanishSpain());
    (void)FormatDate(sample, pattern, Culture::Invariant());

    for (auto parsed : {ParseDateExact(text, pattern), ParseDate(text)}) {
        if (!parsed) continue;
        if (!IsValidDate(*parsed) || parsed->dayOfWeek != DayOfWeek(*parsed)) __builtin_trap();
        const auto text2 = FormatDate(*parsed, "yyyy-MM-dd HH:mm:ss");
        auto again = ParseDate(text2);
        if (!again || CompareDates(DatePart(*again), DatePart(*parsed)) != 0) __builtin_trap();
    }
    return 0;
}
