#pragma once

#include <QChar>
#include <QString>

namespace shell_test {

// The letter Alt reaches in a caption, in capitals: the one after its first single '&' ("&&"
// shows an '&'); null when there is none.
inline QChar Mnemonic(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

} // namespace shell_test
