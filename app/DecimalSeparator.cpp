/*
 * Keeps one decimal separator for shown numbers in an atomic that TakeFromLocale sets, and a
 * thread-local flag through which a PointScope forces '.' on its own thread; Show rewrites the
 * first point of a number formatted with '.' into that separator.
 */
#include "app/DecimalSeparator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <clocale>

#include "platform/questionnaire/StaticTools.h"

namespace {

constexpr char kPoint = '.';
constexpr char kComma = ',';

// Set once at start-up, read by every thread that formats a number.
std::atomic<char> g_decided{kPoint};

thread_local bool t_pointHeld = false;

} // namespace

void DecimalSeparator::TakeFromLocale() {
    const std::lconv* numeric = std::localeconv();
    // Only a leading ',' in the locale's decimal_point chooses the comma; anything else, or a null
    // lconv, gives '.'.
    const bool comma = numeric != nullptr && numeric->decimal_point != nullptr &&
                       numeric->decimal_point[0] == kComma;
    g_decided.store(comma ? kComma : kPoint);
}

char DecimalSeparator::Shown() { return t_pointHeld ? kPoint : g_decided.load(); }

std::string DecimalSeparator::Show(std::string number) {
    const char separator = Shown();
    if (separator != kPoint)
        if (const std::size_t point = number.find(kPoint); point != std::string::npos)
            number[point] = separator;
    return number;
}

std::string DecimalSeparator::ShowG(double value, int precision) {
    return Show(CStaticTools::FormatG(value, precision));
}

std::string DecimalSeparator::ShowFixed(double value, int decimals) {
    // The largest double takes 309 digits before the point.
    std::array<char, 400> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, std::max(decimals, 0));
    // Negative decimals are taken as 0; a conversion that does not fit the buffer gives an empty
    // string.
    return error == std::errc() ? Show(std::string(text.data(), end)) : std::string();
}

DecimalSeparator::PointScope::PointScope() : m_previous(t_pointHeld) { t_pointHeld = true; }

DecimalSeparator::PointScope::~PointScope() { t_pointHeld = m_previous; }
