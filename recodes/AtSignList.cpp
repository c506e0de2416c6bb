/*
 * Turns recode numbers into at-sign lists and back using the platform's formatting and parsing
 * helpers; Read relies on ReadWhole and drops its verdict.
 */
#include "recodes/AtSignList.h"

#include "platform/questionnaire/StaticTools.h"

std::string AtSignList::Write(const std::vector<double>& values, int precision) {
    std::string text;
    for (double value : values) {
        text += CStaticTools::FormatG(value, precision);
        text += kSeparator;
    }
    return text;
}

std::vector<double> AtSignList::Read(const std::string& text) {
    std::vector<double> values;
    ReadWhole(text, values);
    return values;
}

bool AtSignList::ReadWhole(const std::string& text, std::vector<double>& values) {
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, kSeparator, items);
    values.clear();
    // An empty list starts as not whole, so text with no items yields no values and false.
    bool whole = !items.empty();
    for (const std::string& item : items) {
        double value = 0.0;
        // EstDouble runs before the check on `whole`, so every item is still parsed and pushed
        // after a failure, keeping one value per item.
        whole = CStaticTools::EstDouble(item, value) && whole;
        values.push_back(value);
    }
    return whole;
}
