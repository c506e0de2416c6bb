// The settings files of earlier versions of the program were written by Qt's settings class: the
// program's own reader finds every value in them, and what it writes reads back the same through
// Qt's class (an earlier version started again keeps them). Qt's class itself writes and reads the
// files here: it is the reference.
#include "app/IniFile.h"
#include "app/IniSettingsStore.h"
#include "support/HostileFiles.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's temporary folder.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "morvane-reglages-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string File(const std::string& name) const { return (fs::path(m_path) / name).string(); }

private:
    std::string m_path;
};

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// What the program reads as a text from a value as Qt's class reads it: a list's items joined,
// a value that is no text (a list without items, written "@Invalid()", a rectangle...) none.
std::optional<std::string> AsRead(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return S(value.toStringList().join(QStringLiteral(", ")));
    case QMetaType::QByteArray:
        return std::string(value.toByteArray().constData(), static_cast<std::size_t>(value.toByteArray().size()));
    case QMetaType::QString:
        return S(value.toString());
    default:
        return std::nullopt;
    }
}

struct Setting {
    std::string section;
    std::string key;
    std::string text; // as the program writes and reads it
};

// Every character that the format escapes or quotes, a name with blanks and letters beyond ASCII,
// the section Qt keeps for keys without one, a value starting with its '@' mark.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {"Options", "CaptionType", "1"},
        {"Options", "SignificanceThreshold1", "2.5"},
        {"Recent File List", "File1", "/home/étude/a b, c;d=e.qes"},
        {"Recent File List", "File2", " blancs autour "},
        {"Tableau", "MarqueurAvant", "tab\there\nligne \"guillemets\" barre\\oblique \x01" "a\x1f" "F"},
        {"Tableau", "MarqueurApres", "@début"},
        {"Tableau", "MarqueurSurLigne", ""},
        {"Tableau", "Suppr", "\x7f" "fin\r"},
        {"CACI", "LabelPath1", "€ 中文 😀"},
        {"CACI", "Nul", std::string("a\0b", 3)},
        {"General", "Clé", "valeur"},
        {"Section/Sous", "Clé 中", "x"},
    };
    return settings;
}

TEST(EarlierSettingsFiles, EveryValueWrittenByQtsSettingsClassIsRead) {
    Scratch scratch;
    const std::string file = scratch.File("Morvane.ini");
    {
        QSettings qt(Q(file), QSettings::IniFormat);
        for (const Setting& s : Settings())
            qt.setValue(Q(s.section) + '/' + Q(s.key), Q(s.text));
        qt.setValue(QStringLiteral("Options/TotalType"), 1);
        qt.setValue(QStringLiteral("CACI/Liste"), QStringList{QStringLiteral("a"), QStringLiteral("b c")});
        qt.setValue(QStringLiteral("CACI/Vide"), QStringList{});
        qt.setValue(QStringLiteral("CACI/Octets"), QByteArray("octets"));
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }
    IniSettingsStore store(file);
    ASSERT_EQ(store.Load(), 0);
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.section + "/" + s.key);
        EXPECT_EQ(store.ReadString(s.section, s.key), s.text) << hostile::Bytes(file);
    }
    EXPECT_EQ(store.ReadInteger("Options", "TotalType"), 1);
    EXPECT_EQ(store.ReadString("CACI", "Liste"), "a, b c");
    EXPECT_EQ(store.ReadString("CACI", "Vide"), std::nullopt);
    EXPECT_EQ(store.ReadString("CACI", "Octets"), "octets");
}

// Written into an empty file, then over every value of a file Qt's class wrote.
TEST(EarlierSettingsFiles, WhatTheProgramWritesReadsBackTheSameThroughQtsSettingsClass) {
    Scratch scratch;
    const std::string file = scratch.File("Morvane.ini");
    for (const char* start : {"empty", "written by Qt"}) {
        SCOPED_TRACE(start);
        fs::remove(file);
        if (std::string(start) != "empty") {
            QSettings qt(Q(file), QSettings::IniFormat);
            for (const Setting& s : Settings())
                qt.setValue(Q(s.section) + '/' + Q(s.key), QStringLiteral("ancienne valeur"));
            qt.setValue(QStringLiteral("Autre/Garde"), QStringLiteral("gardée, telle quelle"));
        }
        IniSettingsStore store(file);
        ASSERT_EQ(store.Load(), 0);
        for (const Setting& s : Settings())
            store.WriteString(s.section, s.key, s.text);
        store.WriteInteger("Options", "TotalType", -12);

        const QSettings qt(Q(file), QSettings::IniFormat);
        ASSERT_EQ(qt.status(), QSettings::NoError) << hostile::Bytes(file);
        for (const Setting& s : Settings()) {
            SCOPED_TRACE(s.section + "/" + s.key);
            const QVariant value = qt.value(Q(s.section) + '/' + Q(s.key));
            EXPECT_EQ(value.typeId(), QMetaType::QString);
            EXPECT_EQ(S(value.toString()), s.text) << hostile::Bytes(file);
        }
        EXPECT_EQ(qt.value(QStringLiteral("Options/TotalType")).toInt(), -12);
        if (std::string(start) != "empty") {
            EXPECT_EQ(qt.value(QStringLiteral("Autre/Garde")).toString(), QStringLiteral("gardée, telle quelle"));
        }
    }
}

// Files edited by hand: comments, a quoted value over two lines, a line continued by '\', blanks
// around '=', a list, a repeated key, escapes Qt's class itself never writes. The program reads
// each key as Qt's class does.
TEST(EarlierSettingsFiles, AFileEditedByHandReadsAsQtsSettingsClassReadsIt) {
    Scratch scratch;
    const std::string file = scratch.File("Morvane.ini");
    hostile::Write(file, "\xEF\xBB\xBF; réglages\r\n"
                         "[Options]\r\n"
                         "  CaptionType = 0 ; en commentaire\r\n"
                         "Seuil=\"1,5\"\r\n"
                         "Seuil=2\r\n"
                         "# pas un commentaire=oui\r\n"
                         "Liste=a , \"b\" ,c\r\n"
                         "Long=\"première ligne\nseconde ligne\"\r\n"
                         "Suite=début\\\nfin\r\n"
                         "Codes=\\x41\\102\\u\\?\\'\r\n"
                         "ligne sans égal\r\n"
                         "[general]\r\n"
                         "Options\\TotalType=1\r\n"
                         "[%General]\r\n"
                         "Vraie=section\r\n"
                         "[options]\r\n"
                         "CaptionType=2\r\n"
                         "[Tableau]\r\n"
                         "Vide=\r\n"
                         "Blancs=  \"  a  \"  \r\n"
                         "Fin=@@x\r\n"
                         "Rect=@Rect(1 2 3 4)\r\n");
    const QSettings qt(Q(file), QSettings::IniFormat);
    IniFile ini(IniFile::Syntax::Escaped);
    ASSERT_EQ(ini.Load(file), 0);
    const QStringList keys = qt.allKeys();
    ASSERT_GE(keys.size(), 14);
    for (const QString& key : keys) {
        SCOPED_TRACE(S(key));
        const auto slash = key.lastIndexOf('/');
        const std::string section = slash < 0 ? std::string() : S(key.left(slash));
        const std::string name = S(key.mid(slash + 1));
        const QVariant value = qt.value(key);
        EXPECT_EQ(ini.Value(section, name), AsRead(value));
    }
    EXPECT_EQ(ini.Value("Tableau", "Rect"), std::nullopt);
    EXPECT_EQ(ini.Value("Options", "Inconnue"), std::nullopt);
}

// A quote opened by hand and never closed takes in every line after it: what is written after it
// must not vanish into it.
TEST(EarlierSettingsFiles, AValueWrittenAfterAQuoteLeftOpenReadsBack) {
    Scratch scratch;
    const std::string file = scratch.File("Morvane.ini");
    hostile::Write(file, "[Options]\nCaptionType=1\n[Tableau]\nMarqueurAvant=\"jamais fermé\n");
    IniSettingsStore store(file);
    ASSERT_EQ(store.Load(), 0);
    store.WriteString("Recent File List", "File1", "/a.qes");
    store.WriteString("Tableau", "MarqueurApres", ">>");
    const QSettings qt(Q(file), QSettings::IniFormat);
    EXPECT_EQ(qt.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/a.qes"));
    EXPECT_EQ(qt.value(QStringLiteral("Tableau/MarqueurApres")).toString(), QStringLiteral(">>"));
    EXPECT_EQ(qt.value(QStringLiteral("Options/CaptionType")).toInt(), 1);
}

} // namespace
