#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QStringView>
#include <optional>
#include <vector>

// The width a font gives a line of text, estimated from the widths of its letters and of each
// pair of neighbouring letters, each measured once: laying out every line of a long list shapes
// each one anew, which over a hundred thousand lines takes seconds.
//
// The estimate holds the font's kerning (a pair's width is measured, not summed) and the overhang
// of the last letter that a text layout adds to a line's width; what it leaves out spans three
// letters or more (long ligatures, contextual forms), and stays within `kError`. A text it
// cannot estimate gets none and is to be measured whole: control characters (tabs lay out at tab
// stops, line ends on several lines), combining marks, invisible marks and direction controls,
// and scripts whose letters join or reorder (from Hebrew on; the punctuation French is typed
// with, dashes, quotes, "…" and "€", is estimated).
class TextWidths {
public:
    // The most, in pixels, by which an estimate may differ from the text's laid-out width.
    static constexpr qreal kError = 1.0;

    explicit TextWidths(const QFont& font);

    std::optional<qreal> Estimate(QStringView text);

private:
    // A letter's width alone, and the overhang a line ending on it adds.
    struct Letter {
        float advance;
        float overhang;
    };

    const Letter& LetterOf(char16_t letter);
    // What the second letter adds to a text after the first: its width with their kerning.
    float Following(char16_t first, char16_t second);
    float MeasureFollowing(char16_t first, char16_t second) const;

    QFont m_font;
    QFontMetricsF m_metrics;
    std::vector<Letter> m_letters;
    // The pairs of the letters most texts are made of, in a square table; the others by key.
    std::vector<float> m_commonPairs;
    QHash<quint32, float> m_otherPairs;
};
