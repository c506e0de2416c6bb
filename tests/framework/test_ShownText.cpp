// French texts shown in a window keep a sign with the word before it: Qt breaks a line at any
// space, and the portfolio's box was seen to start a line with ":". Only the spaces before the
// signs and inside the quotes change; a sign without a space before it, a time or an address
// stay as written, and the box shows the text so changed.
#include "app/StringTable.h"
#include "framework/QtUserInterface.h"
#include "framework/ShownText.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

const QString kNbsp(QChar(0x00A0));
const QString kJoiner(QChar(0x2060));

TEST(ShownTextTest, SignsStayWithTheWordBefore) {
    const struct {
        QString written;
        QString shown;
    } kCases[] = {
        {"Cette question est utilisée par : champ d'étude 'Nord'.",
         "Cette question est utilisée par" + kNbsp + ": champ d'étude 'Nord'."},
        {"Ligne %d : %s ; colonne %d", "Ligne %d" + kNbsp + ": %s" + kNbsp + "; colonne %d"},
        {"Ligne 3 :", "Ligne 3" + kNbsp + ":"},
        {"Enregistrer ? Oui ! Non ?", "Enregistrer" + kNbsp + "? Oui" + kNbsp + "! Non" + kNbsp + "?"},
        {QString::fromUtf8("le nom « Région » est pris"),
         QString::fromUtf8("le nom «") + kNbsp + QString::fromUtf8("Région") + kNbsp + QString::fromUtf8("» est pris")},
        // A line that starts with the sign has no space to keep.
        {": la suite", ": la suite"},
        {"fin\n: la suite", "fin\n: la suite"},
        {"http://exemple.fr/a?b=1", "http://exemple.fr/a?b=1"},
        {"ouvert à 12:30", "ouvert à 12:30"},
        {"Attention: sans espace; rien!", "Attention: sans espace; rien!"},
        {"", ""},
        {"Souhaitez-vous continuer ?", "Souhaitez-" + kJoiner + "vous continuer" + kNbsp + "?"},
        {"un - tiret", "un - tiret"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ShownText(c.written), c.shown) << c.written.toStdString();
}

// The box shows the message as the helper gives it; the string table keeps its text.
TEST(ShownTextTest, AMessageBoxShowsTheSignsWithTheirWord) {
    const Message message(StringTable::kModifierQuestionUtilisee, {"champ d'étude 'Nord'"});
    const std::string written = StringTable::Format(message);
    ASSERT_NE(written.find(" : "), std::string::npos);
    QtUserInterface ui;
    QString shown;
    ModalAnswers answers({[&](QDialog& box) {
        shown = static_cast<QMessageBox&>(box).text();
        box.accept();
    }});
    ui.ShowMessage(message, UserInterface::Icon::Information);
    EXPECT_EQ(answers.Answered(), 1u);
    EXPECT_EQ(shown, ShownText(message));
    EXPECT_FALSE(shown.contains(" :"));
    EXPECT_TRUE(shown.contains(kNbsp + ":"));
    EXPECT_EQ(StringTable::Format(message), written);
}

} // namespace
