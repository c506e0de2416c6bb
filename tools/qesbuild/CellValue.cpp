/*
 * Turns the text of one fixture cell into a database value of a field's type, throwing
 * invalid_argument with the text for any cell its type cannot hold. Numbers go through NumberText.
 * Dates are either such a number or a year-month-day text with optional time, turned by DayCount
 * into days and a fraction since 1899-12-30. Integers are read whole and checked against their
 * type's range.
 */
#include "tools/qesbuild/CellValue.h"

#include "app/StringTable.h"
#include "platform/db/NumberText.h"
#include "tools/qesbuild/FixtureError.h"

#include <charconv>
#include <stdexcept>

namespace qesbuild {

namespace {

// True only when the whole text is a base-ten integer that fits a long long. from_chars takes a
// leading minus but no plus or spaces, and on "12a" it stops early, so end falls short.
bool ReadWhole(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The one reader of numbers written as text: "nan", "inf" or an overflow is no number of a survey.
bool ReadNumber(std::string_view text, double& value) {
    const std::optional<double> number = db::NumberText::Read(text);
    if (number)
        value = *number;
    return number.has_value();
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    // Moving January and February into the previous year starts each year in March, so the leap
    // day falls last and day-of-year needs no leap test. The final constant makes 1970-01-01
    // return 0: year 1969, era 4, year-of-era 369, day-of-year 306, day-of-era 135080, and 4 ×
    // 146097 + 135080 − 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

bool DaysInMonthOk(int year, int month, int day) {
    // February allows 29 here, and the leap test below then refuses 29 February outside leap
    // years: 1900 is refused, while 2000 and 2024 pass.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// Reads exactly length characters at pos as an integer. A field running past the end of the text
// is refused rather than cut short.
bool ReadField(std::string_view text, std::size_t pos, std::size_t length, int& value) {
    long long number = 0;
    if (pos + length > text.size() || !ReadWhole(text.substr(pos, length), number))
        return false;
    value = static_cast<int>(number);
    return true;
}

// A plain number is taken first, as a day count already. Otherwise the accepted shapes are
// YYYY-MM-DD (10 characters), then " HH:MM" or "THH:MM" (16), then ":SS" (19); 17 or 18 characters
// are refused. "2024-03-04T18:30" gives 45355 + 66600 / 86400 ≈ 45355.7708.
bool ReadDate(std::string_view text, double& value) {
    if (ReadNumber(text, value))
        return true;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !ReadField(text, 0, 4, year) ||
        !ReadField(text, 5, 2, month) || !ReadField(text, 8, 2, day) || !DaysInMonthOk(year, month, day))
        return false;
    if (text.size() > 10) {
        if ((text[10] != ' ' && text[10] != 'T') || text.size() < 16 || text[13] != ':' ||
            !ReadField(text, 11, 2, hour) || !ReadField(text, 14, 2, minute))
            return false;
        if (text.size() > 16 && (text.size() != 19 || text[16] != ':' || !ReadField(text, 17, 2, second)))
            return false;
        if (hour > 23 || minute > 59 || second > 59)
            return false;
    }
    value = DayCount(year, month, day, hour, minute, second);
    return true;
}

} // namespace

// Days are counted from 1899-12-30, so that date is 0 and 1900-01-01 is 2. The time of day adds a
// fraction, with 06:00:00 adding 0.25.
double DayCount(int year, int month, int day, int hour, int minute, int second) {
    const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                           DaysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// An absent cell gives the empty db::Value whatever the type. A present but empty text stays an
// empty string for Text and Memo.
db::Value CellValue(const std::optional<std::string>& cell, db::FieldType type) {
    if (!cell)
        return {};
    const std::string& text = *cell;
    switch (type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return db::Value(text);
    case db::FieldType::Double:
    case db::FieldType::Single:
    case db::FieldType::Currency: {
        double value = 0.0;
        if (!ReadNumber(text, value))
            throw std::invalid_argument(FixtureMessage(StringTable::kFixtureValeurNonNombre, {text}));
        return db::Value(value);
    }
    case db::FieldType::Date: {
        double value = 0.0;
        if (!ReadDate(text, value))
            throw std::invalid_argument(FixtureMessage(StringTable::kFixtureValeurNonDate, {text}));
        return db::Value(value);
    }
    // Only these four spellings are accepted, with exact case: "True" or "yes" is refused.
    case db::FieldType::Boolean:
        if (text == "true" || text == "1")
            return db::Value(true);
        if (text == "false" || text == "0")
            return db::Value(false);
        throw std::invalid_argument(FixtureMessage(StringTable::kFixtureValeurNonBooleen, {text}));
    // Every type not listed above is read as a whole integer.
    default: {
        long long value = 0;
        if (!ReadWhole(text, value))
            throw std::invalid_argument(FixtureMessage(StringTable::kFixtureValeurNonEntier, {text}));
        // A type with no range from integerRangeOf accepts any long long. A type with a range
        // refuses values outside it, and the message names the text and both bounds.
        const auto range = db::integerRangeOf(type);
        if (range && (value < range->minimum || value > range->maximum))
            throw std::invalid_argument(
                FixtureMessage(StringTable::kFixtureValeurHorsLimites,
                               {text, std::to_string(range->minimum), std::to_string(range->maximum)}));
        return db::Value(value);
    }
    }
}

} // namespace qesbuild
