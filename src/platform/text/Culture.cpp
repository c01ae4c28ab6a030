/*
 * Holds the texts and symbols by which numbers and dates are written in two cultures, the
 * invariant one and Spanish of Spain. Each has a constant table of C strings, from which the
 * constructor builds a Culture on the first call of its accessor; that single object then lives
 * until the program ends. Current and SetCurrent share one atomic pointer to a Culture, which
 * starts at the invariant one, so a switch changes no object and references handed out earlier
 * stay as they were.
 */
#include "platform/text/Culture.h"

#include "platform/engine/Ascii.h"

#include <atomic>

namespace engine::text {

// Filled by position, so a new member has to be inserted at the same place in both tables; a swap
// between neighbours of one type would still compile.
struct Culture::Data {
    const char* name;
    const char* decimalSeparator;
    const char* groupSeparator;
    const char* percentPositive;
    const char* percentNegative;
    const char* currencySymbol;
    const char* currencyPositive;
    const char* currencyNegative;
    const char* positiveInfinity;
    const char* negativeInfinity;
    std::array<const char*, 12> months;
    std::array<const char*, 12> abbreviatedMonths;
    std::array<const char*, 7> days;
    std::array<const char*, 7> abbreviatedDays;
    const char* am;
    const char* pm;
};

namespace {

const Culture::Data kInvariant{
    "",
    ".",
    ",",
    "n %",
    "-n %",
    "\xC2\xA4",  // the generic currency sign
    "\xC2\xA4n",
    "(\xC2\xA4n)",
    "Infinity",
    "-Infinity",
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    "AM",
    "PM",
};

// A fixed table rather than the system's locale data, so month names never depend on what the machine
// has installed. The symbols are those of the .NET runtime the texts were written against: an ordinary
// space before "%" and "€", abbreviations with their full stop ("ene.", "mié."), "Infinito".
const Culture::Data kSpanishSpain{
    "es-ES",
    ",",
    ".",
    "n %",
    "-n %",
    "\xE2\x82\xAC",
    "n \xE2\x82\xAC",
    "-n \xE2\x82\xAC",
    "Infinito",
    "-Infinito",
    {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre",
     "diciembre"},
    {"ene.", "feb.", "mar.", "abr.", "may.", "jun.", "jul.", "ago.", "sept.", "oct.", "nov.", "dic."},
    {"domingo", "lunes", "martes", "mi\xC3\xA9rcoles", "jueves", "viernes",
     "s\xC3\xA1"
     "bado"},
    {"dom.", "lun.", "mar.", "mi\xC3\xA9.", "jue.", "vie.",
     "s\xC3\xA1"
     "b."},
    "a. m.",
    "p. m.",
};

// The name lookups return references, so an index out of range needs a lasting object to refer to.
const std::string kEmpty;

// A static inside a function is set up on first use, so the pointer is valid even when asked for
// while other statics are still being built.
std::atomic<const Culture*>& CurrentSlot() {
    static std::atomic<const Culture*> current{&Culture::Invariant()};
    return current;
}

}  // namespace

// Copies the table's texts into strings; the signs and date separators written out here are common
// to both cultures.
Culture::Culture(const Data& d)
    : m_name(d.name),
      m_decimalSeparator(d.decimalSeparator),
      m_groupSeparator(d.groupSeparator),
      m_negativeSign("-"),
      m_positiveSign("+"),
      m_percentSymbol("%"),
      m_perMilleSymbol("\xE2\x80\xB0"),
      m_currencySymbol(d.currencySymbol),
      m_nanSymbol("NaN"),
      m_positiveInfinity(d.positiveInfinity),
      m_negativeInfinity(d.negativeInfinity),
      m_percentPositive(d.percentPositive),
      m_percentNegative(d.percentNegative),
      m_currencyPositive(d.currencyPositive),
      m_currencyNegative(d.currencyNegative),
      m_am(d.am),
      m_pm(d.pm),
      m_dateSeparator("/"),
      m_timeSeparator(":") {
    for (std::size_t i = 0; i < 12; ++i) {
        m_months[i] = d.months[i];
        m_abbreviatedMonths[i] = d.abbreviatedMonths[i];
    }
    for (std::size_t i = 0; i < 7; ++i) {
        m_days[i] = d.days[i];
        m_abbreviatedDays[i] = d.abbreviatedDays[i];
    }
}

const Culture& Culture::Invariant() {
    static const Culture culture(kInvariant);
    return culture;
}

// One object for the whole run, so callers may compare cultures by address, as ExpandStandard
// does.
const Culture& Culture::SpanishSpain() {
    static const Culture culture(kSpanishSpain);
    return culture;
}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty() || EqualsIgnoreCase(name, "invariant")) return &Invariant();
    if (EqualsIgnoreCase(name, "es-ES")) return &SpanishSpain();
    return nullptr;
}

const Culture& Culture::Current() { return *CurrentSlot().load(std::memory_order_acquire); }

// Stores the address alone, so the culture must outlive every later use of Current(). The release
// pairs with the acquire there: a thread that sees the pointer also sees the finished object.
void Culture::SetCurrent(const Culture& culture) { CurrentSlot().store(&culture, std::memory_order_release); }

const std::string& Culture::MonthName(int month) const {
    return (month >= 1 && month <= 12) ? m_months[static_cast<std::size_t>(month - 1)] : kEmpty;
}

const std::string& Culture::AbbreviatedMonthName(int month) const {
    return (month >= 1 && month <= 12) ? m_abbreviatedMonths[static_cast<std::size_t>(month - 1)] : kEmpty;
}

// Days count from 0 already, so unlike the months they need no shift.
const std::string& Culture::DayName(int dayOfWeek) const {
    return (dayOfWeek >= 0 && dayOfWeek <= 6) ? m_days[static_cast<std::size_t>(dayOfWeek)] : kEmpty;
}

const std::string& Culture::AbbreviatedDayName(int dayOfWeek) const {
    return (dayOfWeek >= 0 && dayOfWeek <= 6) ? m_abbreviatedDays[static_cast<std::size_t>(dayOfWeek)] : kEmpty;
}

}  // namespace engine::text
