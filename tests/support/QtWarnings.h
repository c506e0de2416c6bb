#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

// The warnings Qt writes on the error stream while it lives, kept to be read.
class QtWarnings {
public:
    QtWarnings() : m_previous(qInstallMessageHandler(&QtWarnings::Keep)) { Kept().clear(); }
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    static std::vector<std::string>& Kept() {
        static std::vector<std::string> kept;
        return kept;
    }

private:
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            Kept().push_back(text.toStdString());
    }

    QtMessageHandler m_previous;
};
