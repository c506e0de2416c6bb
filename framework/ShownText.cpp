/*
 * Three regular-expression passes over a copy of the text swap French spaces for no-break spaces
 * and join word hyphens to the next letter.
 */
#include "framework/ShownText.h"

#include <QRegularExpression>

#include "app/Message.h"
#include "app/StringTable.h"

namespace {

const QChar kNoBreakSpace(0x00A0);
const QChar kWordJoiner(0x2060);

} // namespace

QString ShownText(const QString& text) {
    // Only the space is matched; the lookahead leaves the sign in place.
    static const QRegularExpression kSpaceBeforeSign(QStringLiteral(" (?=[:;?!\u00BB])"));
    static const QRegularExpression kSpaceAfterQuote(QStringLiteral("(?<=\u00AB) "));
    // With Unicode properties, \w matches accented letters, so the hyphen of "Peut-être" is joined
    // too.
    static const QRegularExpression kHyphenInWord(QStringLiteral(R"((?<=\w)-(?=\w))"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    QString shown = text;
    shown.replace(kSpaceBeforeSign, kNoBreakSpace);
    shown.replace(kSpaceAfterQuote, kNoBreakSpace);
    // The hyphen stays, with the word joiner right after it.
    return shown.replace(kHyphenInWord, QString(QChar('-')) + kWordJoiner);
}

QString ShownText(const Message& message) { return ShownText(QString::fromStdString(StringTable::Format(message))); }
