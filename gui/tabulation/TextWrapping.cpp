/*
 * Splits a cell's text into the pieces that must stay whole on one line, and forces line breaks
 * inside words too wide for a column. WholeWordViews scans the text for blanks and line breaks,
 * and folds closing signs into the word before them on the same line. WholeWords and
 * WidestWholeWord build on WholeWordViews. WrapToColumn works on its own: it rebuilds the text one
 * UTF-8 sequence at a time and measures it through FontMetricsSource.
 */
#include "gui/tabulation/TextWrapping.h"

#include "gui/tabulation/FontMetricsSource.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

// The number of bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte, so that
// malformed text still advances).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    // Leads from 0xF8 up also reach this test and give 1. Example: 0xC3 gives 2, and a
    // continuation byte such as 0x9F gives 1.
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// Closing punctuation that follows its word after a blank and must not begin a line.
bool IsClosingSign(std::string_view word) {
    static constexpr std::string_view kSigns[] = {":", ";", "!", "?", "%", "\xC2\xBB" /* » in UTF-8 */};
    if (word.empty())
        return false;
    // The whole word must be made of signs, matched one after another from its start: "?!" counts
    // as a closing sign, but "%)" does not, because ")" matches no sign.
    for (std::size_t at = 0; at < word.size();) {
        const auto sign = std::find_if(std::begin(kSigns), std::end(kSigns), [&](std::string_view s) {
            return word.compare(at, s.size(), s) == 0;
        });
        if (sign == std::end(kSigns))
            return false;
        at += sign->size();
    }
    return true;
}

} // namespace

namespace TextWrapping {

std::vector<std::string> WholeWords(const std::string& text) {
    const std::vector<std::string_view> views = WholeWordViews(text);
    return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string_view> WholeWordViews(std::string_view text) {
    std::vector<std::string_view> words;
    WholeWordViews(text, words);
    return words;
}

void WholeWordViews(std::string_view text, std::vector<std::string_view>& words) {
    words.clear();
    // Where the last word of the current line starts in the text; npos at the start of a line.
    std::size_t lastWordStart = std::string::npos;
    for (std::size_t at = 0; at < text.size();) {
        if (IsLineBreak(text[at])) {
            lastWordStart = std::string::npos;
            ++at;
            continue;
        }
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]) && !IsLineBreak(text[end]))
            ++end;
        const std::string_view word = text.substr(at, end - at);
        // A sign joins the word before it only on the same line; after a line break, or at the
        // text's start, it stays a word of its own. The merged view spans the blank, so "100.0 %"
        // gives one piece. lastWordStart is not moved, so a further sign, as in "a : ;", joins the
        // same piece.
        if (lastWordStart != std::string::npos && IsClosingSign(word)) {
            words.back() = text.substr(lastWordStart, end - lastWordStart);
        } else {
            words.push_back(word);
            lastWordStart = at;
        }
        at = end;
    }
}

std::string WrapToColumn(const std::string& text, int left, int right, const CPoliceAna& font,
                         const FontMetricsSource& metrics) {
    const int width = right - left;
    if (width <= 1)
        return text;
    // A text whose wrapped measure already fits needs no forced break and comes back unchanged.
    if (metrics.MeasureWrapped(font, text, width).width <= width)
        return text;

    std::string wrapped;
    // Each sequence is at least one byte and gets at most one inserted break, so the result is at
    // most twice the text's size.
    wrapped.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        // The min keeps a sequence cut short at the text's end from reaching past it.
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::size_t before = wrapped.size();
        wrapped.append(text, at, length);
        // The text built so far is measured again after each sequence. When the new sequence makes
        // it overflow, a break goes in before that sequence so that it starts the next line, and
        // later measures include that break.
        if (metrics.MeasureWrapped(font, wrapped, width).width > width)
            wrapped.insert(before, 1, '\n');
        at += length;
    }
    return wrapped;
}

int WidestWholeWord(const std::string& text, const CPoliceAna& font, const FontMetricsSource& metrics) {
    int widest = 0;
    for (const std::string_view word : WholeWordViews(text))
        widest = std::max(widest, metrics.MeasureLine(font, std::string(word)));
    return widest;
}

} // namespace TextWrapping
