// The request dialogs driven as the analyst drives them, on the demo questionnaire: the requests
// they build give the tables of the same requests written as qesrun texts; every refusal on OK;
// the choices kept as the next dialog's defaults; a table's definition edited.
#include "RequestDialogTestSupport.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "gui/requests/AppliquerChoixAuContexte.h"
#include "gui/requests/PageGeneraleDlg.h"
#include "gui/requests/RequestDialogKind.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using namespace requests_test;
using T = CTraitement;

// Each test opens a request dialog through the fixture's NewDialog or EditDialog, changes its
// lists with the support helpers (tick, select, move, relabel) and presses OK with ClickOk, which
// returns the CTraitement built, or null when OK is refused. Refusals are checked through the
// message ids recorded in m_ui->shown. Requests are compared either field by field or by the
// tables Computed gives for them. The fixture's m_context is state shared across the dialogs of
// one test: AppliquerChoixAuContexte writes a request's choices into it, and the next NewDialog
// reads them as defaults. The current level is also read from it. The installed choosers and the
// registry's merge flag are process-wide settings that some tests set.
class RequestDialogTest : public DemoRequestTest {};

// ---- The requests built give the tables qesrun gives ----------------------------------------

struct SameTables {
    // Passed to SCOPED_TRACE so a failing case can be told apart inside the loop.
    const char* name;
    // One of the CTraitement type constants; it picks which dialog NewDialog opens.
    std::int16_t type;
    // Question names in axis order: the row question first, then the column question for the
    // two-question types.
    std::vector<std::string> questions;
    // What the analyst changes in the dialog before OK.
    std::function<void(RequestDialog&)> choose;
    // The same request as a qesrun text (without its title, which the dialog's gives).
    const char* text;
};

// Each dialog-built request is checked against a request parsed from the equivalent qesrun text,
// by comparing the computed tables rather than the request fields.
TEST_F(RequestDialogTest, RequestsBuiltGiveTheTablesOfTheSameRequestsAsText) {
    const std::vector<SameTables> cases = {
        {"cross table with counts, row and column percentages and marks",
         T::kTriCroise,
         {"SATISF", "REGION"},
         [](RequestDialog& dialog) {
             // The cross table's defaults already give calculations 0 and 1; ticking these two
             // adds the 2 and 4 of the text's "calculs 0 1 2 4".
             CCalculListCtrl& calculations = dialog.GetPageCalculs(0)->GetList();
             TickLabelled(calculations, "Profil colonne", true);
             TickLabelled(calculations, "Significativité", true);
         },
         "type tri-croise\nlignes SATISF total\ncolonnes REGION total\ncalculs 0 1 2 4\n"},
        {"cross table of chosen lines in another order",
         T::kTriCroise,
         {"TRANCHE", "SEXE"},
         [](RequestDialog& dialog) {
             // Unticking "18-24 ans" drops code 1 from the text's row list. Moving "65 ans et
             // plus" up one row puts 5 before 4, giving "2 3 5 4".
             CModaliteListCtrl& rows = dialog.GetPageLignes(0)->GetList();
             TickLabelled(rows, "18-24 ans", false);
             SelectRows(rows, {RowLabelled(rows, "65 ans et plus")});
             QTest::mouseClick(&dialog.GetPageLignes(0)->GetButtons().UpButton(), Qt::LeftButton);
             // The column axis loses its Total line, which is why the text's column list "SEXE 1 2
             // -2" has no "total".
             TickLabelled(dialog.GetPageLignes(1)->GetList(), "Total", false);
         },
         "type tri-croise\nlignes TRANCHE 2 3 5 4 -2 total\ncolonnes SEXE 1 2 -2\ncalculs 0 1\n"},
        {"flat sort with cumulated percentages",
         T::kTriSimple,
         {"CSP"},
         [](RequestDialog& dialog) {
             // The flat sort's defaults give calculations 0 and 1, and the cumulated percentages
             // add the 2 of "calculs 0 1 2".
             TickLabelled(dialog.GetPageCalculs(0)->GetList(), "Pourcentages cumulés", true);
         },
         "type tri-simple\nlignes CSP total\ncalculs 0 1 2\n"},
        {"statistics with the median, the mean unticked",
         T::kStatistiques,
         {"AGE"},
         [](RequestDialog& dialog) {
             // With the mean unticked, only the standard deviation and the median remain, written
             // in the text as "calculs 1 10".
             CCalculListCtrl& calculations = dialog.GetPageCalculs(0)->GetList();
             TickLabelled(calculations, "Moyenne", false);
             TickLabelled(calculations, "Médiane", true);
         },
         "type statistiques\nlignes AGE\ncalculs 1 10\n"},
        {"mean table",
         T::kTableauMoyenne,
         {"SATISF", "REVENU"},
         [](RequestDialog&) {},
         "type moyenne\nlignes SATISF total\ncolonnes REVENU\ncalculs 0 1\n"},
    };
    // Every case builds through the dialog first and then parses its text; each must give
    // non-empty, equal tables.
    for (const SameTables& test : cases) {
        SCOPED_TRACE(test.name);
        auto dialog = NewDialog(test.type, test.questions);
        ASSERT_NE(dialog, nullptr);
        test.choose(*dialog);
        // The title is read before OK and appended to the text, so the two requests cannot differ
        // by title.
        const std::string title = dialog->GetPageGenerale()->GetTitre();
        std::unique_ptr<CTraitement> built = ClickOk(*dialog);
        ASSERT_NE(built, nullptr);
        // An accepted OK must show no message at all.
        EXPECT_TRUE(m_ui->shown.empty());
        std::unique_ptr<CTraitement> written = FromText(std::string(test.text) + "titre " + title + "\n");
        ASSERT_NE(written, nullptr);
        const std::string tables = Computed(*built);
        // This guards against two empty results comparing equal and passing for no reason.
        EXPECT_FALSE(tables.empty());
        EXPECT_EQ(tables, Computed(*written));
    }
}

// This checks what a new dialog gives when OK is pressed with no change: the caption, axis kinds,
// questions, generated title, and the default study field and weighting.
TEST_F(RequestDialogTest, NewRequestHasTheTypeKindsQuestionsAndTitleOfItsDialog) {
    struct Expected {
        std::int16_t type;
        std::vector<std::string> questions;
        const char* caption;
        // The axis kind codes as GetTypeAxe returns them. Single-question dialogs expect 4 on
        // columns; AGE as statistics rows and REVENU as mean columns expect 5.
        std::int16_t rowKind;
        std::int16_t columnKind;
        const char* rowQuestion;
        const char* columnQuestion; // "" none
        const char* title;
    };
    const std::vector<Expected> cases = {
        {T::kTriSimple, {"SEXE"}, "Tri simple", 0, 4, "SEXE", "", "Sexe"},
        {T::kTriCroise, {"SEXE", "REGION"}, "Tri croisé", 0, 0, "SEXE", "REGION", "Sexe x Région"},
        {T::kTauxImportanceCroise, {"SEXE", "REGION"}, "Tri croisé", 0, 0, "SEXE", "REGION", "Sexe x Région"},
        {T::kStatistiques, {"AGE"}, "Statistiques", 5, 4, "AGE", "", "Âge"},
        {T::kTableauMoyenne,
         {"SEXE", "REVENU"},
         "Tableau de moyenne",
         0,
         5,
         "SEXE",
         "REVENU",
         "Sexe x Revenu mensuel"},
        {T::kTriClassement,
         {"CLASSEMENT"},
         "Tri de classement",
         0,
         4,
         "CLASSEMENT",
         "",
         "Critères de choix"},
        {T::kTraitementMixte,
         {"SATISF"},
         "Traitement mixte (Tri simple et Statistique)",
         0,
         4,
         "SATISF",
         "",
         "Satisfaction globale"},
    };
    for (const Expected& test : cases) {
        SCOPED_TRACE(test.caption);
        auto dialog = NewDialog(test.type, test.questions);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), test.caption);
        std::unique_ptr<CTraitement> request = ClickOk(*dialog);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->type, test.type);
        EXPECT_EQ(request->GetTypeAxe(T::kLignes), test.rowKind);
        EXPECT_EQ(request->GetTypeAxe(T::kColonnes), test.columnKind);
        EXPECT_EQ(request->GetQuestionAxe(T::kLignes), Question(test.rowQuestion));
        EXPECT_EQ(request->GetQuestionAxe(T::kColonnes),
                  *test.columnQuestion != '\0' ? Question(test.columnQuestion) : nullptr);
        EXPECT_EQ(request->title, test.title);
        // A new request covers all interviews (id -1) and has no weighting, whatever the case.
        EXPECT_EQ(request->studyFieldId, -1);
        EXPECT_EQ(request->studyFieldName, "Toutes les interviews");
        EXPECT_EQ(request->weightingName, "Aucun redressement");
    }
}

// NewDialog and EditDialog return null instead of a dialog when the type, question count or
// question cannot be used.
TEST_F(RequestDialogTest, NoDialogForATypeOrQuestionsItCannotTake) {
    EXPECT_EQ(NewDialog(T::kOuvertesDictionnaire, {}), nullptr);
    // The profile dialogs take no question.
    EXPECT_EQ(NewDialog(T::kProfilsSimples, {"SEXE"}), nullptr);
    // A cross table needs two questions, so one alone is refused.
    EXPECT_EQ(NewDialog(T::kTriCroise, {"SEXE"}), nullptr);
    // This calls the factory directly, so a null question pointer is refused, not only a bad name.
    EXPECT_EQ(RequestDialog::PourNouvelleDemande(m_context, T::kTriSimple, {nullptr}), nullptr);
    CTraitement unknown;
    unknown.type = T::kOuvertesDictionnaire;
    // An existing request of a type with no dialog cannot be edited either.
    EXPECT_EQ(EditDialog(unknown), nullptr);
}

TEST_F(RequestDialogTest, CancelBuildsNothing) {
    auto dialog = NewDialog(T::kTriCroise, {"SEXE", "REGION"});
    // Cancel must reject the dialog and leave it with no request.
    QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->GetTraitement(), nullptr);
}

// ---- Refusals on OK ----------------------------------------------------------------------------

struct Refusal {
    const char* name;
    std::int16_t type;
    std::vector<std::string> questions;
    // Undoes the defaults on one page so that OK has something to refuse.
    std::function<void(RequestDialog&)> spoil;
    // The StringTable id expected as the single message shown.
    int message;
};

TEST_F(RequestDialogTest, OkRefusesAPageWithNothingChosenAndKeepsTheDialogAsItWas) {
    // Builds a spoiler for one lines page: index 0 is the row question, 1 the column question.
    const auto noRow = [](int question) {
        return
            [question](RequestDialog& dialog) { TickAll(dialog.GetPageLignes(question)->GetList(), false); };
    };
    const auto noCalculation = [](RequestDialog& dialog) {
        TickAll(dialog.GetPageCalculs(0)->GetList(), false);
    };
    const std::vector<Refusal> cases = {
        {"cross table without a row line",
         T::kTriCroise,
         {"SEXE", "REGION"},
         noRow(0),
         StringTable::kSelectionnerUneModalite},
        {"cross table without a column line, its rows complete",
         T::kTriCroise,
         {"SEXE", "REGION"},
         noRow(1),
         StringTable::kSelectionnerUneModalite},
        {"cross table without a calculation",
         T::kTriCroise,
         {"SEXE", "REGION"},
         noCalculation,
         StringTable::kSelectionnerUnTraitement},
        {"importance-rate cross table without a calculation",
         T::kTauxImportanceCroise,
         {"SEXE", "REGION"},
         noCalculation,
         StringTable::kSelectionnerUnTraitement},
        {"flat sort without a line", T::kTriSimple, {"CSP"}, noRow(0), StringTable::kSelectionnerUneModalite},
        {"flat sort without a calculation",
         T::kTriSimple,
         {"CSP"},
         noCalculation,
         StringTable::kSelectionnerUnTraitement},
        {"statistics without a calculation",
         T::kStatistiques,
         {"AGE"},
         noCalculation,
         StringTable::kSelectionnerUnTraitement},
        {"mean table without a line",
         T::kTableauMoyenne,
         {"SEXE", "REVENU"},
         noRow(0),
         StringTable::kSelectionnerUneModalite},
        {"mean table without a calculation",
         T::kTableauMoyenne,
         {"SEXE", "REVENU"},
         noCalculation,
         StringTable::kSelectionnerUnTraitement},
        {"ranking table without a line",
         T::kTriClassement,
         {"CLASSEMENT"},
         noRow(0),
         StringTable::kSelectionnerUneModalite},
        {"mixed treatment without a line",
         T::kTraitementMixte,
         {"SATISF"},
         noRow(0),
         StringTable::kSelectionnerUneModalite},
        {"mixed treatment without a calculation",
         T::kTraitementMixte,
         {"SATISF"},
         noCalculation,
         StringTable::kSelectionnerUnTraitement},
    };
    for (const Refusal& test : cases) {
        SCOPED_TRACE(test.name);
        // The message log is cleared so that each case sees only its own refusal.
        m_ui->shown.clear();
        auto dialog = NewDialog(test.type, test.questions);
        ASSERT_NE(dialog, nullptr);
        test.spoil(*dialog);
        // A refused OK returns no request, shows exactly the expected message, and leaves the
        // dialog open.
        EXPECT_EQ(ClickOk(*dialog), nullptr);
        EXPECT_EQ(ShownIds(), std::vector<int>{test.message});
        EXPECT_TRUE(dialog->isVisible());
        // Nothing was lost: choosing again is accepted.
        for (CPageQuestionsCalculsDlg* page : {dialog->GetPageLignes(0), dialog->GetPageLignes(1)})
            if (page != nullptr && page->GetList().TickedLinesInOrder().empty())
                Tick(page->GetList(), 0, true);
        if (CPageCalculsDlg* page = dialog->GetPageCalculs(0);
            page && page->GetList().TickedLinesInOrder().empty())
            Tick(page->GetList(), 0, true);
        // The second OK must now succeed on the same dialog.
        EXPECT_NE(ClickOk(*dialog), nullptr);
    }
}

// The Total line counts as a chosen line, so unticking every modality but Total is still accepted.
TEST_F(RequestDialogTest, TheTotalAloneIsALineEnough) {
    auto dialog = NewDialog(T::kTriSimple, {"SEXE"});
    CModaliteListCtrl& rows = dialog->GetPageLignes(0)->GetList();
    TickAll(rows, false);
    TickLabelled(rows, "Total", true);
    std::unique_ptr<CTraitement> request = ClickOk(*dialog);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Codes(request->GetModalitesAxe(T::kLignes)), std::vector<std::int32_t>{CLigne::kTotalCode});
}

// ---- Where the tables go -----------------------------------------------------------------------

TEST_F(RequestDialogTest, TablesOfTheDialogsWithoutMergeOptionsAlwaysOpenInAWindow) {
    // Merging is switched towards a folder in the registry. Only dialogs that show the merge
    // button apply it; the others keep EstVersDossier at 0.
    CRegistre::SetFusionEstVersDossier(true);
    const std::vector<std::pair<std::int16_t, std::vector<std::string>>> alwaysInWindow = {
        {T::kTriSimple, {"SEXE"}},
        {T::kStatistiques, {"AGE"}},
        {T::kTableauMoyenne, {"SEXE", "AGE"}},
        {T::kTriClassement, {"CLASSEMENT"}},
        {T::kTraitementMixte, {"SEXE"}},
    };
    for (const auto& [type, questions] : alwaysInWindow) {
        SCOPED_TRACE(type);
        auto dialog = NewDialog(type, questions);
        EXPECT_EQ(dialog->GetPageGenerale()->FusionButton(), nullptr);
        std::unique_ptr<CTraitement> request = ClickOk(*dialog);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->mergeOptions.EstVersDossier, 0);
    }
    auto cross = NewDialog(T::kTriCroise, {"SEXE", "REGION"});
    EXPECT_NE(cross->GetPageGenerale()->FusionButton(), nullptr);
    // The cross table has the button, so it picks up the registry's folder setting and gives 1.
    EXPECT_EQ(ClickOk(*cross)->mergeOptions.EstVersDossier, 1);
}

// ---- The choices kept for the next dialog -------------------------------------------------------

TEST_F(RequestDialogTest, TheChoicesWrittenBackOpenTheNextDialog) {
    // This first cross table's row, formatting, column and calculation choices are written into
    // the context, then read back by later dialogs.
    auto first = NewDialog(T::kTriCroise, {"SATISF", "REGION"});
    CModaliteListCtrl& rows = first->GetPageLignes(0)->GetList();
    TickLabelled(rows, "Ni satisfait ni insatisfait", false);
    SelectRows(rows, {RowLabelled(rows, "Très satisfait")});
    // The italic option applies to the selected row, "Très satisfait".
    QTest::mouseClick(&first->GetPageLignes(0)->GetButtons().OptionButton(LineListWidget::kItalic),
                      Qt::LeftButton);
    TickLabelled(first->GetPageLignes(1)->GetList(), "Sud-Est", false);
    CCalculListCtrl& calculations = first->GetPageCalculs(0)->GetList();
    TickLabelled(calculations, "Profil ligne", false);
    TickLabelled(calculations, "Valeur test", true);
    std::unique_ptr<CTraitement> request = ClickOk(*first);
    ASSERT_NE(request, nullptr);
    // After this call, m_context holds the choices that the next dialogs use as defaults.
    AppliquerChoixAuContexte(*request, m_context);

    auto next = NewDialog(T::kTriCroise, {"SATISF", "REGION"});
    CModaliteListCtrl& nextRows = next->GetPageLignes(0)->GetList();
    EXPECT_EQ(nextRows.topLevelItem(RowLabelled(nextRows, "Ni satisfait ni insatisfait"))->checkState(0),
              Qt::Unchecked);
    EXPECT_TRUE(nextRows.topLevelItem(RowLabelled(nextRows, "Très satisfait"))->font(0).italic());
    // The ticked column labels in order: Sud-Est, unticked in the first dialog, is gone.
    EXPECT_EQ(Labels(next->GetPageLignes(1)->GetList(), true),
              (std::vector<std::string>{"Île-de-France", "Nord-Est", "Nord-Ouest", "Sud-Ouest",
                                        "Non interrogé", "Total"}));
    // "Profil ligne", unticked before, is gone and "Valeur test" is kept.
    EXPECT_EQ(Labels(next->GetPageCalculs(0)->GetList(), true),
              (std::vector<std::string>{"Effectifs", "Valeur test"}));

    // A flat sort of the same question keeps the row choices; its calculations are its own.
    auto flat = NewDialog(T::kTriSimple, {"SATISF"});
    // The row choices belong to the question, so they carry over from the cross table to the flat
    // sort of SATISF.
    CModaliteListCtrl& flatRows = flat->GetPageLignes(0)->GetList();
    EXPECT_EQ(flatRows.topLevelItem(RowLabelled(flatRows, "Ni satisfait ni insatisfait"))->checkState(0),
              Qt::Unchecked);
    // The flat sort shows its own default calculations, not the cross table's.
    EXPECT_EQ(Labels(flat->GetPageCalculs(0)->GetList(), true),
              (std::vector<std::string>{"Effectifs", "Pourcentage"}));
}

// Calculations chosen for statistics on AGE become the defaults for statistics on another
// question, REVENU, with "Somme" after the defaults Moyenne and Ecart-type.
TEST_F(RequestDialogTest, StatisticsChoicesBecomeTheNumericDefaults) {
    auto first = NewDialog(T::kStatistiques, {"AGE"});
    TickLabelled(first->GetPageCalculs(0)->GetList(), "Somme", true);
    AppliquerChoixAuContexte(*ClickOk(*first), m_context);
    auto next = NewDialog(T::kStatistiques, {"REVENU"});
    EXPECT_EQ(Labels(next->GetPageCalculs(0)->GetList(), true),
              (std::vector<std::string>{"Moyenne", "Ecart-type", "Somme"}));
}

// ---- A table's definition edited --------------------------------------------------------------

TEST_F(RequestDialogTest, AnEditedRequestLosesWhatIsRemovedAndNeverGainsALine) {
    // Editing must start from the request's own choices, not from the question's defaults.
    auto first = NewDialog(T::kTriCroise, {"SATISF", "REGION"});
    TickLabelled(first->GetPageLignes(0)->GetList(), "Ni satisfait ni insatisfait", false);
    TickLabelled(first->GetPageCalculs(0)->GetList(), "Profil colonne", true);
    std::unique_ptr<CTraitement> original = ClickOk(*first);
    ASSERT_NE(original, nullptr);
    // The question's own defaults still select every modality: the edited request does not.
    ASSERT_TRUE(Question("SATISF")->GetModaliteEtendue(2)->selected);

    auto edit = EditDialog(*original);
    ASSERT_NE(edit, nullptr);
    // The edit dialog shows the request's three calculations, including the column profile added
    // in the first dialog.
    EXPECT_EQ(Labels(edit->GetPageCalculs(0)->GetList(), true),
              (std::vector<std::string>{"Effectifs", "Profil ligne", "Profil colonne"}));
    TickLabelled(edit->GetPageCalculs(0)->GetList(), "Profil ligne", false);
    std::unique_ptr<CTraitement> edited = ClickOk(*edit);
    ASSERT_NE(edited, nullptr);

    // Effectifs (0) and Profil colonne (2) remain; Profil ligne (1) was removed in the edit.
    EXPECT_EQ(Codes(edited->GetCalculsLignes()), (std::vector<std::int32_t>{0, 2}));
    // The line lists are unchanged, so the unticked "Ni satisfait ni insatisfait" did not come
    // back from the question's defaults.
    EXPECT_EQ(Codes(edited->GetModalitesAxe(T::kLignes)), Codes(original->GetModalitesAxe(T::kLignes)));
    EXPECT_EQ(Codes(edited->GetModalitesAxe(T::kColonnes)), Codes(original->GetModalitesAxe(T::kColonnes)));
    // The edit builds a new request; the original still has all three calculations.
    EXPECT_EQ(Codes(original->GetCalculsLignes()), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(RequestDialogTest, EditingKeepsTheTypeLabelsLevelStudyFieldAndWeightingOfTheRequest) {
    auto first = NewDialog(T::kTauxImportanceCroise, {"SATISF", "REGION"});
    CModaliteListCtrl& rows = first->GetPageLignes(0)->GetList();
    // The first row is selected, edited in place and relabelled "Ravis", so the label travels with
    // the request.
    SelectRows(rows, {0});
    rows.EditFirstSelected();
    TypeLabel(rows, "Ravis");
    first->GetPageGenerale()->TitleEdit().setText("Mon taux");
    std::unique_ptr<CTraitement> original = ClickOk(*first);
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->GetModalitesAxe(T::kLignes).front()->label, "Ravis");
    // The study field and weighting are set straight on the request; the edit must keep them as
    // given.
    original->studyFieldId = 3;
    original->studyFieldName = "Hommes";
    original->weightingId = 4;
    original->weightingName = "Redressement A";

    // The context's level is changed before the edit, but the edited request must keep its own
    // level 0.
    m_context.currentLevel = 1;
    auto edit = EditDialog(*original);
    ASSERT_NE(edit, nullptr);
    // The importance-rate cross table opens under the cross table's caption and keeps its own
    // type.
    EXPECT_EQ(edit->windowTitle(), "Tri croisé");
    EXPECT_EQ(edit->GetPageGenerale()->TitleEdit().text(), "Mon taux");
    std::unique_ptr<CTraitement> edited = ClickOk(*edit);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->type, T::kTauxImportanceCroise);
    EXPECT_EQ(edited->title, "Mon taux");
    EXPECT_EQ(edited->level, 0);
    EXPECT_EQ(edited->studyFieldId, 3);
    EXPECT_EQ(edited->studyFieldName, "Hommes");
    EXPECT_EQ(edited->weightingId, 4);
    EXPECT_EQ(edited->weightingName, "Redressement A");
    EXPECT_EQ(edited->GetModalitesAxe(T::kLignes).front()->label, "Ravis");
}

// This is a round trip: a request reopened and accepted unchanged must give equal fields and equal
// tables.
TEST_F(RequestDialogTest, EveryDialogReopensItsRequestAndGivesItBackUnchanged) {
    const std::vector<std::pair<std::int16_t, std::vector<std::string>>> dialogs = {
        {T::kTriSimple, {"CSP"}},
        {T::kTriCroise, {"SATISF", "REGION"}},
        {T::kStatistiques, {"AGE"}},
        {T::kTableauMoyenne, {"SATISF", "REVENU"}},
        {T::kTriClassement, {"CLASSEMENT"}},
        {T::kTraitementMixte, {"SATISF"}},
    };
    for (const auto& [type, questions] : dialogs) {
        SCOPED_TRACE(type);
        auto first = NewDialog(type, questions);
        // Another order and another choice than the defaults, on every list of the dialog.
        for (int question = 0; question < 2; ++question)
            if (CPageQuestionsCalculsDlg* page = first->GetPageLignes(question)) {
                Tick(page->GetList(), 0, false);
                SelectRows(page->GetList(), {page->GetList().topLevelItemCount() - 1});
                page->GetList().MoveFirstSelected(-1);
                Tick(page->GetList(), page->GetList().topLevelItemCount() - 2, true);
            }
        // The third calculation is ticked and moved up one place, so the calculation order differs
        // from the defaults too.
        if (CPageCalculsDlg* page = first->GetPageCalculs(0)) {
            Tick(page->GetList(), 2, true);
            SelectRows(page->GetList(), {2});
            page->GetList().MoveFirstSelected(-1);
        }
        std::unique_ptr<CTraitement> original = ClickOk(*first);
        ASSERT_NE(original, nullptr);
        auto edit = EditDialog(*original);
        ASSERT_NE(edit, nullptr);
        std::unique_ptr<CTraitement> again = ClickOk(*edit);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->type, original->type);
        EXPECT_EQ(again->title, original->title);
        // Both axes are compared, including a column axis that a single-question request lacks.
        for (int axis : {T::kLignes, T::kColonnes}) {
            EXPECT_EQ(again->GetTypeAxe(axis), original->GetTypeAxe(axis));
            EXPECT_EQ(again->GetQuestionAxe(axis), original->GetQuestionAxe(axis));
            EXPECT_EQ(Codes(again->GetModalitesAxe(axis)), Codes(original->GetModalitesAxe(axis)));
        }
        EXPECT_EQ(Codes(again->GetCalculsLignes()), Codes(original->GetCalculsLignes()));
        EXPECT_EQ(Computed(*again), Computed(*original));
    }
}

TEST_F(RequestDialogTest, ARequestThatNoLongerResolvesOpensNoDialog) {
    auto dialog = NewDialog(T::kTriCroise, {"SATISF", "REGION"});
    std::unique_ptr<CTraitement> request = ClickOk(*dialog);
    ASSERT_NE(request, nullptr);
    // Once the column question is removed, the request no longer resolves, and EditDialog must
    // return null.
    request->SetQuestionAxe(nullptr, T::kColonnes);
    EXPECT_EQ(EditDialog(*request), nullptr);
}

// ---- The general page --------------------------------------------------------------------------

// Installs choosers for the test's life.
class ChoosersScope {
public:
    // InstallChoosers returns the choosers it replaces. They are kept so the destructor can put
    // them back.
    explicit ChoosersScope(CPageGeneraleDlg::Choosers choosers)
        : m_previous(CPageGeneraleDlg::InstallChoosers(std::move(choosers))) {}
    ~ChoosersScope() { CPageGeneraleDlg::InstallChoosers(std::move(m_previous)); }
    // Copying is deleted so the previous choosers are restored exactly once.
    ChoosersScope(const ChoosersScope&) = delete;
    ChoosersScope& operator=(const ChoosersScope&) = delete;

private:
    CPageGeneraleDlg::Choosers m_previous;
};

TEST_F(RequestDialogTest, AStudyFieldOrWeightingChosenChangesTheRequestOnly) {
    CIdName offered;
    CPageGeneraleDlg::Choosers choosers;
    // Records the value it was offered, then replaces it and returns true, so the new study field
    // is accepted.
    choosers.studyField = [&offered](QWidget*, CIdName& field) {
        offered = field;
        field = CIdName(3, "Hommes");
        return true;
    };
    // Writes a value but returns false, so the dialog must discard the change and keep no
    // weighting.
    choosers.weighting = [](QWidget*, CIdName& weighting) {
        weighting = CIdName(9, "Refusé");
        return false;
    };
    ChoosersScope scope(std::move(choosers));
    auto dialog = NewDialog(T::kTriSimple, {"SEXE"});
    CPageGeneraleDlg& page = *dialog->GetPageGenerale();
    EXPECT_FALSE(page.PresentationButton().isEnabled());
    QTest::mouseClick(&page.StudyFieldButton(), Qt::LeftButton);
    QTest::mouseClick(&page.WeightingButton(), Qt::LeftButton);
    // The chooser was offered the request's current study field, the all-interviews default.
    EXPECT_EQ(offered.id, -1);
    EXPECT_EQ(offered.name, "Toutes les interviews");
    std::unique_ptr<CTraitement> request = ClickOk(*dialog);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->studyFieldId, 3);
    EXPECT_EQ(request->studyFieldName, "Hommes");
    EXPECT_EQ(request->weightingId, -1);
    EXPECT_EQ(request->weightingName, "Aucun redressement");
    // The study field chosen changes only the request; the context's universe keeps its values.
    EXPECT_EQ(m_context.universeCode, -1);
    EXPECT_EQ(m_context.universeLabel, "Toutes les interviews");
}

// The presentation button has no chooser and stays disabled, while the study field, weighting and
// merge buttons are enabled for a cross table.
TEST_F(RequestDialogTest, WithoutTheirDialogsTheChooserButtonsAreDisabled) {
    auto dialog = NewDialog(T::kTriCroise, {"SEXE", "REGION"});
    CPageGeneraleDlg& page = *dialog->GetPageGenerale();
    EXPECT_FALSE(page.PresentationButton().isEnabled());
    // The study field and the weighting have their own dialogs, "Champ d'étude" and "Redressement".
    EXPECT_TRUE(page.StudyFieldButton().isEnabled());
    EXPECT_TRUE(page.WeightingButton().isEnabled());
    ASSERT_NE(page.FusionButton(), nullptr);
    EXPECT_TRUE(page.FusionButton()->isEnabled());
}

TEST_F(RequestDialogTest, ANewRequestIsComputedOnTheContextsCurrentLevel) {
    // A new request takes its level from the context's current level at the time the dialog is
    // created.
    m_context.currentLevel = 1;
    auto dialog = NewDialog(T::kTriSimple, {"LIEN"});
    std::unique_ptr<CTraitement> request = ClickOk(*dialog);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->level, 1);
}

} // namespace
