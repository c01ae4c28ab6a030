#pragma once
// The two cultures the program knows. Everything that goes to or comes from the server is written and
// read with Invariant(), always passed explicitly. What the player reads uses Current(): it starts as
// the invariant culture and one screen switches it to "es-ES" at run time, for good.

#include <array>
#include <string>
#include <string_view>

namespace engine::text {

class Culture {
public:
    static const Culture& Invariant();
    static const Culture& SpanishSpain();  // "es-ES"
    // A culture by name ("", "invariant" or "es-ES", case-insensitive); nullptr when unknown.
    static const Culture* Find(std::string_view name);

    // The process-wide culture of player-facing formatting. Safe to read from any thread.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);

    const std::string& Name() const { return m_name; }

    // Number symbols, .NET style: groups of three digits everywhere.
    const std::string& DecimalSeparator() const { return m_decimalSeparator; }
    const std::string& GroupSeparator() const { return m_groupSeparator; }
    const std::string& NegativeSign() const { return m_negativeSign; }
    const std::string& PositiveSign() const { return m_positiveSign; }
    const std::string& PercentSymbol() const { return m_percentSymbol; }
    const std::string& PerMilleSymbol() const { return m_perMilleSymbol; }
    const std::string& CurrencySymbol() const { return m_currencySymbol; }
    const std::string& NaNSymbol() const { return m_nanSymbol; }
    const std::string& PositiveInfinitySymbol() const { return m_positiveInfinity; }
    const std::string& NegativeInfinitySymbol() const { return m_negativeInfinity; }
    // Where the number goes in a percent or currency text: "n" stands for the digits.
    const std::string& PercentPositivePattern() const { return m_percentPositive; }
    const std::string& PercentNegativePattern() const { return m_percentNegative; }
    const std::string& CurrencyPositivePattern() const { return m_currencyPositive; }
    const std::string& CurrencyNegativePattern() const { return m_currencyNegative; }

    // Date symbols. Months 1..12; an out-of-range month gives the empty text.
    const std::string& MonthName(int month) const;
    const std::string& AbbreviatedMonthName(int month) const;
    // Days of the week, 0 = Sunday.
    const std::string& DayName(int dayOfWeek) const;
    const std::string& AbbreviatedDayName(int dayOfWeek) const;
    const std::string& AmDesignator() const { return m_am; }
    const std::string& PmDesignator() const { return m_pm; }
    const std::string& DateSeparator() const { return m_dateSeparator; }
    const std::string& TimeSeparator() const { return m_timeSeparator; }

    struct Data;
    explicit Culture(const Data& data);

private:
    std::string m_name;
    std::string m_decimalSeparator;
    std::string m_groupSeparator;
    std::string m_negativeSign;
    std::string m_positiveSign;
    std::string m_percentSymbol;
    std::string m_perMilleSymbol;
    std::string m_currencySymbol;
    std::string m_nanSymbol;
    std::string m_positiveInfinity;
    std::string m_negativeInfinity;
    std::string m_percentPositive;
    std::string m_percentNegative;
    std::string m_currencyPositive;
    std::string m_currencyNegative;
    std::array<std::string, 12> m_months;
    std::array<std::string, 12> m_abbreviatedMonths;
    std::array<std::string, 7> m_days;
    std::array<std::string, 7> m_abbreviatedDays;
    std::string m_am;
    std::string m_pm;
    std::string m_dateSeparator;
    std::string m_timeSeparator;
};

}  // namespace engine::text
