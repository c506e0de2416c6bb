// The style of an advanced table as the analyst edits it: the operation dialog and its checks, the
// list of operations of the general page, and the styles kept in the questionnaire and in the
// shared library. Each test works on a copy of the demo questionnaire of its own, since styles
// are written into it.
#include "StyleTestSupport.h"
#include "app/Bibliotheque.h"
#include "app/Crc32c.h"
#include "app/IdName.h"
#include "platform/db/Database.h"
#include "presentation/PresentationTableau.h"
#include "gui/requests/PageGeneraleProfilsDlg.h"
#include "gui/requests/SelectionnerDlg.h"
#include "tabulation/Style.h"
#include "support/ExecuteSql.h"

#include <QComboBox>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace requests_test;
using Reply = UserInterface::Reply;

// A CRC32C over a file's bytes tells whether a click wrote to the file: equal hashes before and
// after mean unchanged. A file that cannot be opened reads as no bytes.
std::uint32_t FileHash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Crc32c::Of(bytes.data(), bytes.size());
}

// The combo's entries in order, not only the current one.
std::vector<std::string> ComboItems(const QComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.itemText(i).toStdString());
    return items;
}

// The operations of a list, as the page's columns show them.
std::vector<std::vector<std::string>> Rows(const QTreeWidget& list) {
    // One vector per top-level item with one cell per column. Child items are not read.
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < list.columnCount(); ++column)
            cells.push_back(list.topLevelItem(row)->text(column).toStdString());
        rows.push_back(cells);
    }
    return rows;
}

// Each test gets two private copies of the demo questionnaire and an empty library, and works on
// the first copy. The second copy stands for another questionnaire sharing the same library.
class StylePageTest : public DemoRequestTest {
protected:
    void SetUp() override {
        DemoRequestTest::SetUp();
        // The test name makes the file names unique per test, e.g. "style-<test>-1.qes", so tests
        // that write styles never share a file.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::filesystem::path folder = DemoSurveyFolder::Get(kInterviews);
        m_first = (folder / ("style-" + name + "-1.qes")).string();
        m_second = (folder / ("style-" + name + "-2.qes")).string();
        m_library = (folder / ("style-" + name + ".bib")).string();
        // Stale copies from an earlier run are removed first, since copy_file with default options
        // reports an error when the target exists.
        for (const std::string& copy : {m_first, m_second}) {
            std::filesystem::remove(copy);
            std::filesystem::copy_file(m_context.questionnairePath, copy);
        }
        std::filesystem::remove(m_library);
        { db::Database created(m_library, db::Database::Access::ReadWrite, db::Database::Creation::CreateIfMissing); }
        // The context must point at the new library before any page reads it.
        m_context.libraryPath = m_library;
        // Open clears the messages of opening, so each test starts with empty shown and asked
        // lists.
        Open(m_first);
    }

    void Open(const std::string& path) {
        // The page is destroyed before the study is reopened, so no page outlives the study it was
        // built on.
        m_page.reset();
        m_context.questionnairePath = path;
        // An ASSERT in a void helper only leaves the helper. The calling test goes on, marked
        // failed, with GetLastError in the message.
        ASSERT_TRUE(m_context.OuvrirEtude()) << m_context.GetLastError();
        m_ui->shown.clear();
        m_ui->asked.clear();
    }

    // A new page, shown.
    CPageGeneraleProfilsDlg& NewPage() {
        // Assigning destroys the previous page, so a reference from an earlier NewPage call must
        // not be used after the next call.
        m_page = std::make_unique<CPageGeneraleProfilsDlg>(m_context, m_presentation, "Tableau", m_level);
        m_page->show();
        return *m_page;
    }

    // The two operations most tests start from: counts in the cells, then a column of totals.
    void AddCountsAndTotals(CPageGeneraleProfilsDlg& page) {
        // Stored, these two read "-1;-1;0;0;2;0;Eff.;|-1;-1;0;1;1;9;Tot.;|": Eff. is type 0, and
        // Tot. is type 1 at position 1.
        AddOperations(page, {{0, "Effectifs", "Eff."}, {1, "Total", "Tot.", 1}});
    }

    static void ChooseStyle(QComboBox& combo, const std::string& name) {
        // findText gives -1 for a name the combo lacks, which the assertion reports with the name.
        const int index = combo.findText(QString::fromStdString(name));
        ASSERT_GE(index, 0) << name;
        // setCurrentIndex emits no activated signal, since Qt sends that only for a user's choice.
        // It is emitted by hand so the page handles the pick as if the user made it.
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }

    static void TypeStyleName(CPageGeneraleProfilsDlg& page, const QString& name) {
        // The combo is editable and its line edit holds the name. selectAll makes the typed text
        // replace the current name, and keyClicks types it one key at a time.
        QLineEdit* edit = page.StyleCombo().lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }

    static std::string Definitions(const CPageGeneraleProfilsDlg& page) {
        // The operations are copied into a fresh style and serialized, leaving the page untouched.
        // Fields are separated by ';', and each operation ends with '|'.
        CStyle style;
        for (const auto& operation : page.GetOperations())
            style.Add(std::make_unique<CCalculEvolue>(*operation));
        return style.DonnerChaine();
    }

    std::vector<std::string> ShownTexts() const { return m_ui->ShownTexts(); }

    // Paths of the two questionnaire copies and of the library, all set in SetUp.
    std::string m_first;
    std::string m_second;
    std::string m_library;
    // Handed unchanged to every page, along with level 0 below.
    CPresentationTableau m_presentation;
    std::int32_t m_level = 0;
    // Owns the current page: NewPage replaces it and Open destroys it.
    std::unique_ptr<CPageGeneraleProfilsDlg> m_page;
};

// ---- "Opération" ---------------------------------------------------------------------------------

// Each type offers its list of operations (the context's lists, as the calculation lists of the
// program name them) and the fields it can change.
TEST_F(StylePageTest, EachTypeOffersItsOperationsAndFields) {
    // position, operation and testLine tell whether the position combo, the operation combo and
    // the test text are enabled for the type.
    struct Case {
        int type;
        std::vector<std::string> operations;
        bool position;
        bool operation;
        bool testLine;
    };
    const std::vector<Case> cases = {
        {0, {"Effectifs", "Profil ligne", "Profil colonne", "Fréquence totale", "Significativité", "Valeur test",
             "Indice d'affinité"}, false, true, false},
        {1, {"Effectifs", "Pourcentage", "Coefficient de pondération", "Taux d'importance", "Total"}, true, true, false},
        {2, {"Moyenne", "Ecart-type", "Nbre de réponses", "Nbre de 'Non-réponses'", "Somme", "Minimum", "Maximum",
             "IC sur moyenne(-)", "IC sur moyenne (+)", "Variance", "Significativité"}, false, true, false},
        {3, {}, false, false, true},
    };
    // One dialog serves all the cases. Changing the type index alone, without an activated signal,
    // is expected to refill the operation combo and switch the fields.
    COperationDlg dialog(m_context, CCalculEvolue());
    dialog.show();
    EXPECT_EQ(ComboItems(dialog.TypeCombo()),
              (std::vector<std::string>{"Croisement", "Total", "Sous total (stats)", "Ligne de test"}));
    EXPECT_EQ(ComboItems(dialog.PositionCombo()),
              (std::vector<std::string>{"Total lignes uniquement", "Total colonnes uniquement",
                                        "Total lignes et colonnes"}));
    // Type 3, a test line, is the only one with a test text and no operation list; only type 1 has
    // a position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        dialog.TypeCombo().setCurrentIndex(c.type);
        EXPECT_EQ(ComboItems(dialog.OperationCombo()), c.operations);
        EXPECT_EQ(dialog.PositionCombo().isEnabled(), c.position);
        EXPECT_EQ(dialog.OperationCombo().isEnabled(), c.operation);
        EXPECT_EQ(dialog.TestLineEdit().isEnabled(), c.testLine);
    }
}

// What OK keeps of each choice: the kind is the code of the operation chosen (a test line's is
// -1 and only a test line keeps its text); a type without position takes the first.
TEST_F(StylePageTest, OkGivesTheOperationDefined) {
    struct Case {
        OperationChoice choice;
        const char* definition; // study field, weighting, level code, type, position, kind, label, test
    };
    // Kinds are not rows: "Profil colonne", third for type 0, has kind 2, while "Valeur test",
    // sixth, has kind 6. The test text "ignoré" given to type 0 leaves the last field empty.
    const std::vector<Case> cases = {
        {{0, "Valeur test", "VT", 2, "ignoré"}, "-1;-1;0;0;2;6;VT;"},
        {{1, "Taux d'importance", "Taux", 1}, "-1;-1;0;1;1;4;Taux;"},
        {{2, "Variance", "Var. de l'âge"}, "-1;-1;0;2;2;9;Var. de l'âge;"},
        {{3, "", "Khi deux", 0, "khi2=??K?? p=??P??"}, "-1;-1;0;3;0;-1;Khi deux;khi2=??K?? p=??P??"},
    };
    for (const Case& c : cases) {
        // The expected definition names the case in a failure.
        SCOPED_TRACE(c.definition);
        COperationDlg dialog(m_context, CCalculEvolue());
        dialog.show();
        Fill(dialog, c.choice);
        // OK is clicked with the mouse, as the user would click it, rather than through accept().
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetCalcul().DonnerDefinition(), c.definition);
    }
    // No case shows any message.
    EXPECT_TRUE(m_ui->shown.empty());
}

// A refused OK leaves the dialog open, says why and keeps the operation as it was.
TEST_F(StylePageTest, OkRefusesWhatCannotBeStored) {
    struct Case {
        const char* name;
        OperationChoice choice;
        bool clearPosition;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"semicolon in the label", {0, "Effectifs", "Eff;total"}, false,
         "Vous ne pouvez utiliser les caractères suivants ; et |"},
        {"bar in the label", {2, "Moyenne", "a|b"}, false, "Vous ne pouvez utiliser les caractères suivants ; et |"},
        {"bar in the test text", {3, "", "Khi2", 0, "khi2|p"}, false,
         "Vous ne pouvez utiliser les caractères suivants ; et |"},
        {"no operation chosen", {1, "", "Rien"}, false, "Vous devez sélectionner  un calcul..."},
        {"a total without position", {1, "Total", "Tot."}, true, "Sélectionner un type total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui->shown.clear();
        CCalculEvolue original;
        original.code = 99; // in no list: no operation selected at first
        // The label "Avant" lets the final check see that the label was kept too.
        original.label = "Avant";
        COperationDlg dialog(m_context, original);
        dialog.show();
        Fill(dialog, c.choice);
        // Fill chooses a position, and emptying the combo afterwards leaves a total without one.
        if (c.clearPosition)
            dialog.PositionCombo().setCurrentIndex(-1);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // ';' and '|' are refused in the label and in the test text, since they separate the
        // fields and the operations of the stored definition, as Definitions shows.
        EXPECT_EQ(ShownTexts(), (std::vector<std::string>{c.message}));
        // GetCalcul still gives the original operation.
        EXPECT_EQ(dialog.GetCalcul().DonnerDefinition(), original.DonnerDefinition());
    }
    // A blank is no separator.
    m_ui->shown.clear();
    COperationDlg dialog(m_context, CCalculEvolue());
    dialog.show();
    // Spaces in a label pass: OK accepts without a message.
    Fill(dialog, {0, "Effectifs", "Effectifs bruts"});
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_ui->shown.empty());
}

// ---- The list of operations ---------------------------------------------------------------------

TEST_F(StylePageTest, TheListShowsEachOperationAndIsEditedInPlace) {
    CPageGeneraleProfilsDlg& page = NewPage();
    // The third operation is a test line, with its test text as the last field.
    AddOperations(page, {{0, "Effectifs", "Eff."}, {1, "Total", "Tot.", 1}, {3, "", "Test", 0, "khi2=??K??"}});
    const std::vector<std::string> header{"Calcul", "Nom", "Champ d'étude", "Redressement", "Niveau"};
    QTreeWidgetItem* headerItem = page.OperationList().headerItem();
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(headerItem->text(column).toStdString(), header[static_cast<std::size_t>(column)]);
    // A new operation shows all interviews as study field, no weighting and the interviews level.
    EXPECT_EQ(Rows(page.OperationList()),
              (std::vector<std::vector<std::string>>{
                  {"Effectifs", "Eff.", "Toutes les interviews", "Aucun redressement", "Interviews"},
                  {"Total", "Tot.", "Toutes les interviews", "Aucun redressement", "Interviews"},
                  {"Test khi2", "Test", "Toutes les interviews", "Aucun redressement", "Interviews"}}));

    // Edited: the second becomes a percentage; moved up twice it stops at the top.
    SelectRows(page.OperationList(), {1});
    // ClickAnswered answers the edit dialog the button opens: row 1 becomes a percentage at
    // position 2, labelled Pct.
    ClickAnswered(page.EditButton(), {Answer({1, "Pourcentage", "Pct", 2})});
    // Row 1 is selected again. The first Up brings Pct to the top, and the second finds it there
    // and changes nothing, so Pct comes first in the definitions.
    SelectRows(page.OperationList(), {1});
    QTest::mouseClick(&page.UpButton(), Qt::LeftButton);
    QTest::mouseClick(&page.UpButton(), Qt::LeftButton);
    EXPECT_EQ(Definitions(page), "-1;-1;0;1;2;1;Pct;|-1;-1;0;0;2;0;Eff.;|-1;-1;0;3;0;-1;Test;khi2=??K??|");
    // Alt+Down moves it back down; Delete asks first, and No keeps the operation.
    QTest::keyClick(&page.OperationList(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(page.GetOperations()[1]->label, "Pct");
    // Replies are used in order: No for the Delete key, Yes for the button, each asking about the
    // selected row, Pct.
    m_ui->ScriptReplies({false, true});
    QTest::keyClick(&page.OperationList(), Qt::Key_Delete);
    EXPECT_EQ(page.GetOperations().size(), 3u);
    QTest::mouseClick(&page.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Definitions(page), "-1;-1;0;0;2;0;Eff.;|-1;-1;0;3;0;-1;Test;khi2=??K??|");
    // Confirmations go to asked, not to shown.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
    ASSERT_EQ(m_ui->asked.size(), 2u);
    // asked[0] is formatted through StringTable so its text can be compared.
    EXPECT_EQ(StringTable::Format(m_ui->asked[0]), "Êtes-vous sûr de vouloir supprimer cette opération ?");
}

// Editing an operation again and again leaves the list, and the page around it, as wide as it was.
TEST_F(StylePageTest, EditingAnOperationKeepsThePagesWidth) {
    CPageGeneraleProfilsDlg& page = NewPage();
    AddCountsAndTotals(page);
    page.adjustSize();
    // Taken after adjustSize, so the baseline is the page's settled size.
    const int listWidth = page.OperationList().minimumWidth();
    const int pageWidth = page.width();
    // Two rounds, so a growth that appears only on a second edit is caught.
    for (int time = 0; time < 2; ++time) {
        SelectRows(page.OperationList(), {0});
        // The answer repeats the operation unchanged.
        ClickAnswered(page.EditButton(), {Answer({0, "Effectifs", "Eff."})});
        page.adjustSize();
        EXPECT_EQ(page.OperationList().minimumWidth(), listWidth) << time;
        EXPECT_EQ(page.width(), pageWidth) << time;
    }
}

// ---- Styles in the questionnaire and in the library -------------------------------------------

TEST_F(StylePageTest, AStyleSavedInTheQuestionnaireAndTheLibraryIsReadBackEqual) {
    CPageGeneraleProfilsDlg& page = NewPage();
    QTest::mouseClick(&page.NewStyleButton(), Qt::LeftButton);
    // A new style starts named "Nouveau style", with id -1 as it is not yet stored.
    EXPECT_EQ(page.StyleCombo().currentText(), QStringLiteral("Nouveau style"));
    EXPECT_EQ(page.GetStyleId(), -1);
    // "Effectifs" under type 1 at position 0 is stored with kind 0 and position 0, as expected
    // shows.
    AddOperations(page, {{1, "Effectifs", "Base", 0}, {0, "Profil colonne", "% col."}, {3, "", "Khi2", 0, "p=??P??"}});
    TypeStyleName(page, QStringLiteral("Satisfaction"));
    QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
    // Saving into the questionnaire gives a positive id and clears the changed flag.
    EXPECT_GT(page.GetStyleId(), 0);
    EXPECT_FALSE(page.EstModifie());
    QTest::mouseClick(&page.SaveToLibraryButton(), Qt::LeftButton);
    // The library save shows a success message, the only message of this part.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Ajout avec succès à la bibliothèque"}));
    const std::string expected = "-1;-1;0;1;0;0;Base;|-1;-1;0;0;2;2;% col.;|-1;-1;0;3;0;-1;Khi2;p=??P??|";
    ASSERT_EQ(Definitions(page), expected);

    // A new page of the same questionnaire offers it and reads it back.
    CPageGeneraleProfilsDlg& again = NewPage();
    // A fresh page lists the stored style but loads no operations until a style is chosen.
    EXPECT_EQ(ComboItems(again.StyleCombo()), (std::vector<std::string>{"Satisfaction"}));
    EXPECT_TRUE(again.GetOperations().empty());
    ChooseStyle(again.StyleCombo(), "Satisfaction");
    EXPECT_EQ(Definitions(again), expected);

    // Another questionnaire has no style of its own, and takes it from the library.
    Open(m_second);
    // Open cleared shown, so the success message above is gone before the final check.
    CPageGeneraleProfilsDlg& other = NewPage();
    // The second copy was made in SetUp, before any style was stored.
    EXPECT_TRUE(ComboItems(other.StyleCombo()).empty());
    // The lambda runs on the dialog the button opens. It must be a CSelectionnerDlg listing
    // "Satisfaction" exactly once, and choosing that line and accepting loads its operations.
    ClickAnswered(other.LoadFromLibraryButton(), {[](QDialog& shown) {
                      auto* chooser = qobject_cast<CSelectionnerDlg*>(&shown);
                      ASSERT_NE(chooser, nullptr);
                      const auto found = chooser->GetList().findItems(QStringLiteral("Satisfaction"), Qt::MatchExactly);
                      ASSERT_EQ(found.size(), 1);
                      chooser->GetList().setCurrentItem(found.front());
                      chooser->accept();
                  }});
    EXPECT_EQ(Definitions(other), expected);
    EXPECT_EQ(other.StyleCombo().currentText(), QStringLiteral("Satisfaction"));
    // Saved into the second questionnaire, then read back by a new page of it.
    QTest::mouseClick(&other.SaveStyleButton(), Qt::LeftButton);
    CPageGeneraleProfilsDlg& reopened = NewPage();
    ChooseStyle(reopened.StyleCombo(), "Satisfaction");
    EXPECT_EQ(Definitions(reopened), expected);
    // The streamed text is built only when the check fails, so front() is never read on an empty
    // list.
    EXPECT_TRUE(m_ui->shown.empty()) << ShownTexts().front();
}

// A library that cannot be reached or refuses the write says so, and never that it succeeded.
TEST_F(StylePageTest, ALibraryThatFailsShowsAnErrorAndNoSuccess) {
    struct Case {
        const char* name;
        // prepare points the context at a broken library before the click.
        std::function<void()> prepare;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a folder in its place",
         [this] {
             // A directory at the library path exists but is no regular file, so existed is false
             // and must stay false.
             m_context.libraryPath = m_library + ".dossier";
             std::filesystem::create_directories(m_context.libraryPath);
         },
         "Ne peut pas ouvrir le fichier bibliothèque"},
        {"not a database",
         [this] {
             m_context.libraryPath = m_library + ".txt";
             // The temporary stream writes and closes within the statement, so the file is
             // complete before the click.
             std::ofstream(m_context.libraryPath) << "pas une bibliothèque";
         },
         "Ne peut pas ouvrir le fichier bibliothèque"},
        {"refusing the write",
         [this] {
             m_context.libraryPath = m_library;
             // A real library is opened, given one style and closed. The trigger added next makes
             // SQLite abort every later insert into the style table with the text "disque plein",
             // which the page's message repeats after the colon.
             CBibliotheque library(m_context);
             ASSERT_TRUE(library.Open());
             CStyle kept;
             kept.name = "Autre";
             kept.Add(std::make_unique<CCalculEvolue>());
             ASSERT_TRUE(library.SaveStyle(kept)) << library.GetLastError();
             library.Close();
             test_support::ExecuteSql(m_library, "CREATE TRIGGER \"plein\" BEFORE INSERT ON \"MFW Style\" "
                                     "BEGIN SELECT RAISE(ABORT, 'disque plein'); END;");
         },
         "Le style n'a pas pu être ajouté à la bibliothèque : disque plein"},
    };
    // One page, with operations and a name, is tried against each library in turn.
    CPageGeneraleProfilsDlg& page = NewPage();
    AddCountsAndTotals(page);
    TypeStyleName(page, QStringLiteral("Essai"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Taken after prepare: the file must neither appear nor change.
        const bool existed = std::filesystem::is_regular_file(m_context.libraryPath);
        // 0 only stands in when there is no file, and is compared only when the file existed.
        const std::uint32_t before = existed ? FileHash(m_context.libraryPath) : 0;
        m_ui->shown.clear();
        QTest::mouseClick(&page.SaveToLibraryButton(), Qt::LeftButton);
        // Exactly one message, with the error icon, so no success message follows the error.
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(ShownTexts().front(), c.message);
        EXPECT_EQ(m_ui->shown.front().icon, UserInterface::Icon::Error);
        EXPECT_EQ(std::filesystem::is_regular_file(m_context.libraryPath), existed);
        if (existed) {
            // The same bytes: the failed write left the library untouched.
            EXPECT_EQ(FileHash(m_context.libraryPath), before);
        }
    }
}

// ---- What is refused, and what a No or a Cancel leaves ------------------------------------------

TEST_F(StylePageTest, AStyleWithoutOperationOrUnderATakenNameIsNotStored) {
    CPageGeneraleProfilsDlg& page = NewPage();
    // A new style without operations.
    QTest::mouseClick(&page.NewStyleButton(), Qt::LeftButton);
    const std::uint32_t before = FileHash(m_first);
    QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
    QTest::mouseClick(&page.SaveToLibraryButton(), Qt::LeftButton);
    // Both saves refuse with the same message, one each. Valider then adds its own, read as the
    // last.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Vous devez définir au moins une opération.",
                                                      "Vous devez définir au moins une opération."}));
    EXPECT_FALSE(page.Valider());
    EXPECT_EQ(ShownTexts().back(), "Vous devez sélectionner au moins un traitement...");
    // Nothing reached the questionnaire.
    EXPECT_EQ(FileHash(m_first), before);

    // A first style stored, a second one under the same name is refused and stays changed.
    AddCountsAndTotals(page);
    // "Base" is stored first.
    TypeStyleName(page, QStringLiteral("Base"));
    QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
    ASSERT_GT(page.GetStyleId(), 0);
    QTest::mouseClick(&page.NewStyleButton(), Qt::LeftButton);
    AddOperations(page, {{0, "Profil ligne", "% ligne"}});
    TypeStyleName(page, QStringLiteral("Base"));
    m_ui->shown.clear();
    // The hash is taken after the first save, so the check covers only the refused one.
    const std::uint32_t stored = FileHash(m_first);
    QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Nom déjà utilisé..."}));
    // The refusal keeps the edits unsaved: the page is still changed, and the id is -1.
    EXPECT_TRUE(page.EstModifie());
    EXPECT_EQ(page.GetStyleId(), -1);
    EXPECT_EQ(FileHash(m_first), stored);
}

// Leaving a changed style asks whether to save it; No and Cancel write nothing, Cancel keeps the
// style and its edits, No keeps the edits as no style, Yes saves them.
TEST_F(StylePageTest, LeavingAChangedStyleAsksAndOnlyYesWrites) {
    {
        // Scoped so this page reference is not used after the cases' NewPage calls replace it.
        // Premier holds counts and totals; Second is started by "Nouveau" from Premier's
        // operations, with "% ligne" added.
        CPageGeneraleProfilsDlg& page = NewPage();
        QTest::mouseClick(&page.NewStyleButton(), Qt::LeftButton);
        AddCountsAndTotals(page);
        TypeStyleName(page, QStringLiteral("Premier"));
        QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
        QTest::mouseClick(&page.NewStyleButton(), Qt::LeftButton);
        AddOperations(page, {{0, "Profil ligne", "% ligne"}});
        TypeStyleName(page, QStringLiteral("Second"));
        QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
        ASSERT_TRUE(m_ui->shown.empty()) << ShownTexts().front();
    }
    struct Case {
        Reply reply;
        bool staysOnFirst;
        bool written;
    };
    // Yes comes last because it writes the edit into Premier, while the earlier cases must start
    // from Premier as first stored.
    const std::vector<Case> cases = {
        {Reply::Cancel, true, false},
        {Reply::No, false, false},
        {Reply::Yes, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reply));
        // A new page per case, read from the file, so an unsaved edit from an earlier case is
        // gone.
        CPageGeneraleProfilsDlg& page = NewPage();
        ChooseStyle(page.StyleCombo(), "Premier");
        const std::int32_t first = page.GetStyleId();
        SelectRows(page.OperationList(), {0});
        // Premier's first operation becomes the test value "VT", which marks the style changed.
        ClickAnswered(page.EditButton(), {Answer({0, "Valeur test", "VT"})});
        const std::string edited = Definitions(page);
        ASSERT_TRUE(page.EstModifie());
        m_ui->asked.clear();
        // One three-way reply is scripted for the question that switching styles raises.
        m_ui->ScriptThreeWayReplies({c.reply});
        const std::uint32_t before = FileHash(m_first);
        ChooseStyle(page.StyleCombo(), "Second");
        // Switching to Second with Premier changed asks exactly once.
        ASSERT_EQ(m_ui->asked.size(), 1u);
        EXPECT_EQ(StringTable::Format(m_ui->asked[0]), "Ce style a changé. Voulez-vous le sauvegarder ?");
        // The file changes only under Yes.
        EXPECT_EQ(FileHash(m_first) != before, c.written);
        if (c.staysOnFirst) {
            EXPECT_EQ(page.GetStyleId(), first);
            EXPECT_EQ(page.StyleCombo().currentText(), QStringLiteral("Premier"));
            EXPECT_EQ(Definitions(page), edited);
            EXPECT_TRUE(page.EstModifie());
        } else {
            EXPECT_EQ(page.StyleCombo().currentText(), QStringLiteral("Second"));
            // "Nouveau" started the second style from the first one's operations.
            EXPECT_EQ(Definitions(page), "-1;-1;0;0;2;0;Eff.;|-1;-1;0;1;1;9;Tot.;|-1;-1;0;0;2;1;% ligne;|");
        }
    }
    // Yes stored the edit: the first style now reads back edited.
    CPageGeneraleProfilsDlg& page = NewPage();
    ChooseStyle(page.StyleCombo(), "Premier");
    // The first operation of Premier now carries the label "VT" that Yes stored.
    EXPECT_EQ(page.GetOperations().front()->label, "VT");
}

TEST_F(StylePageTest, DeletingAStyleAsksAndNoKeepsIt) {
    CPageGeneraleProfilsDlg& page = NewPage();
    QTest::mouseClick(&page.NewStyleButton(), Qt::LeftButton);
    AddCountsAndTotals(page);
    TypeStyleName(page, QStringLiteral("Jetable"));
    QTest::mouseClick(&page.SaveStyleButton(), Qt::LeftButton);
    const std::uint32_t stored = FileHash(m_first);
    // No is the reply to the first confirmation.
    m_ui->ScriptReplies({false});
    QTest::mouseClick(&page.DeleteStyleButton(), Qt::LeftButton);
    // Nothing was written, and the style is still listed.
    EXPECT_EQ(FileHash(m_first), stored);
    EXPECT_EQ(ComboItems(page.StyleCombo()), (std::vector<std::string>{"Jetable"}));
    m_ui->ScriptReplies({true});
    QTest::mouseClick(&page.DeleteStyleButton(), Qt::LeftButton);
    EXPECT_TRUE(ComboItems(page.StyleCombo()).empty());
    // After a deletion the id is 0, not the -1 of an unsaved new style.
    EXPECT_EQ(page.GetStyleId(), 0);
    ASSERT_EQ(m_ui->asked.size(), 2u);
    EXPECT_EQ(StringTable::Format(m_ui->asked[1]), "Êtes-vous sûr de vouloir supprimer ce style ?");
    // A new page reads no style from the file, so the deletion was written.
    EXPECT_TRUE(ComboItems(NewPage().StyleCombo()).empty());
}

} // namespace
