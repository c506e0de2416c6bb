#include "framework/TextWidths.h"

#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <limits>

namespace {

struct Range {
    char16_t first;
    char16_t last;
};

// Latin, Greek and Cyrillic, without control characters and combining marks; and the
// punctuation French text is typed with (’ – … “ ” ‹ ›, the narrow no-break space, €), without
// the invisible marks and the direction controls of the same block.
constexpr Range kEstimated[] = {{0x20, 0x7E},     {0xA0, 0x2FF},    {0x370, 0x482},   {0x48A, 0x52F},
                                {0x2010, 0x2027}, {0x202F, 0x205E}, {0x20AC, 0x20AC}};
constexpr char16_t kLetters = 0x20AD;
// Latin-1 and Latin Extended-A, which hold every letter of French ("œ" is U+0153).
constexpr char16_t kCommonLetters = 0x180;
constexpr float kUnmeasured = std::numeric_limits<float>::quiet_NaN();

bool Estimated(char16_t letter) {
    for (const Range& range : kEstimated)
        if (letter >= range.first && letter <= range.last)
            return true;
    return false;
}

// The width an item view's text layout gives the text on one line: what its delegate measures.
qreal LaidOutWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    const qreal width = line.naturalTextWidth();
    layout.endLayout();
    return width;
}

} // namespace

TextWidths::TextWidths(const QFont& font)
    : m_font(font), m_metrics(font), m_letters(kLetters, Letter{kUnmeasured, kUnmeasured}),
      m_commonPairs(static_cast<std::size_t>(kCommonLetters) * kCommonLetters, kUnmeasured) {}

std::optional<qreal> TextWidths::Estimate(QStringView text) {
    if (text.isEmpty())
        return 0.0;
    char16_t previous = text.front().unicode();
    if (!Estimated(previous))
        return std::nullopt;
    qreal width = LetterOf(previous).advance;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t letter = text[i].unicode();
        if (!Estimated(letter))
            return std::nullopt;
        width += Following(previous, letter);
        previous = letter;
    }
    return width + LetterOf(previous).overhang;
}

const TextWidths::Letter& TextWidths::LetterOf(char16_t letter) {
    Letter& known = m_letters[letter];
    if (std::isnan(known.advance)) {
        const QString alone(QChar{letter});
        known.advance = static_cast<float>(m_metrics.horizontalAdvance(alone));
        known.overhang = static_cast<float>(LaidOutWidth(alone, m_font)) - known.advance;
    }
    return known;
}

float TextWidths::Following(char16_t first, char16_t second) {
    if (first < kCommonLetters && second < kCommonLetters) {
        float& known = m_commonPairs[static_cast<std::size_t>(first) * kCommonLetters + second];
        if (std::isnan(known))
            known = MeasureFollowing(first, second);
        return known;
    }
    const quint32 key = (static_cast<quint32>(first) << 16) | second;
    auto known = m_otherPairs.constFind(key);
    if (known == m_otherPairs.constEnd())
        known = m_otherPairs.insert(key, MeasureFollowing(first, second));
    return *known;
}

float TextWidths::MeasureFollowing(char16_t first, char16_t second) const {
    const QChar pair[] = {QChar{first}, QChar{second}};
    return static_cast<float>(m_metrics.horizontalAdvance(QString(pair, 2)) -
                              m_metrics.horizontalAdvance(QString(QChar{first})));
}
