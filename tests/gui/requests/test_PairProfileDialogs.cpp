// The pair dialogs of the analysis windows, "Profils" of modalities and "Profils numériques",
// driven as the analyst drives them on a copy of the demo: the active and illustrative trees
// built by moves, a named pair kept in the questionnaire and read back after it is opened
// again, and the refusals and cancels that leave the file as it was.
#include "ProfileDialogTestSupport.h"
#include "app/StringTable.h"
#include "gui/requests/ProfilNumeriqueDlg.h"
#include "gui/requests/ProfilsActifsIllustratifsDlg.h"

#include <sqlite3.h>

namespace {

using namespace requests_test;
using Reply = UserInterface::Reply;

// The label and both texts of every record of a list table, in key order.
std::vector<std::vector<std::string>> StoredPairs(const std::string& path, const std::string& table,
                                                  const std::string& active, const std::string& illustrative) {
    std::vector<std::vector<std::string>> records;
    sqlite3* db = nullptr;
    // Any failure to open or prepare returns an empty list, so a test reading a table with no
    // records sees the same thing as a failed read.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a connection even when it fails, so it is closed here
        // before the early return.
        sqlite3_close(db);
        return records;
    }
    // The double quotes are needed because the table names contain a space. For example, the
    // numeric table gives: select "Libelle", "QuestionsActives", "QuestionsIllustratives" from
    // "MFW ListeNumerique" order by "NroListe".
    const std::string sql = "select \"Libelle\", \"" + active + "\", \"" + illustrative + "\" from \"" + table +
                            "\" order by \"NroListe\"";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto& record = records.emplace_back();
            // Each record always gets three entries: the label, then the active text, then the
            // illustrative text. A NULL column is stored as an empty string.
            for (int i = 0; i < 3; ++i) {
                const unsigned char* value = sqlite3_column_text(statement, i);
                record.emplace_back(value != nullptr ? reinterpret_cast<const char*>(value) : "");
            }
        }
    }
    // This runs on both paths: sqlite3_finalize does nothing when given a null statement, which is
    // the case after a failed prepare.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return records;
}

// One click of the analyst on an item of a tree (by its text; "Q/m" for the modality m of the
// question line Q), which highlights it alone and makes it current, then one on a button.
struct Action {
    // This is the index into the array built by TreeOf, so only 0, 1 and 2 are meaningful.
    int tree; // 0 questionnaire, 1 active, 2 illustrative
    const char* item;
    // This is kept as an int so that one list can serve both dialogs; Play casts it to the
    // dialog's own Button type.
    int button;
};

// The order of the array must match the numbering in Action::tree.
template <class Dialog>
QTreeWidget& TreeOf(Dialog& dialog, int tree) {
    QTreeWidget* trees[] = {&dialog.QuestionnaireTree(), &dialog.ActiveTree(), &dialog.IllustrativeTree()};
    return *trees[tree];
}

// For each action it finds the item, clicks it, then presses the button. A failed ASSERT ends only
// Play, not the test, so the tree comparisons that follow then fail as well.
template <class Dialog>
void Play(Dialog& dialog, const std::vector<Action>& actions) {
    for (const Action& action : actions) {
        QTreeWidget& tree = TreeOf(dialog, action.tree);
        const std::string item = action.item;
        // With no slash, substr(0, npos) is the whole text, so "Âge" names a root line.
        // "Région/Nord-Ouest" gives the root "Région" and the child "Nord-Ouest".
        const std::size_t slash = item.find('/');
        QTreeWidgetItem* line = RootItem(tree, item.substr(0, slash));
        ASSERT_NE(line, nullptr) << item;
        if (slash != std::string::npos) {
            // The line is unfolded first, as the analyst would do, before its modality is looked
            // up and clicked.
            Unfold(tree, line);
            line = ChildItem(*line, item.substr(slash + 1));
            ASSERT_NE(line, nullptr) << item;
        }
        // This is a plain click with no Ctrl, so any earlier highlight is dropped and only this
        // item goes with the button.
        ClickItem(tree, line);
        Click(dialog.Bouton(static_cast<typename Dialog::Button>(action.button)));
    }
}

// The fixture works on a copy of the demo, and m_copy names the file that the tests read and hash.
class PairProfileDialogTest : public DemoCopyTest {
protected:
    // By default both profiles are empty, so the dialog opens with nothing chosen. It is shown so
    // that isVisible tells whether OK closed it.
    template <class Dialog>
    std::unique_ptr<Dialog> Open(const CProfil& active = {}, const CProfil& illustrative = {}) {
        auto dialog = std::make_unique<Dialog>(m_context, active, illustrative);
        dialog->show();
        return dialog;
    }
};

// ---- Moves ------------------------------------------------------------------------------------

TEST_F(PairProfileDialogTest, NumericQuestionsMoveBetweenTheThreeTrees) {
    using D = CProfilNumeriqueDlg;
    // Each expected text is what TreeText gives for one tree: its root items separated by spaces,
    // and an empty string for an empty tree.
    struct Case {
        const char* what;
        std::vector<Action> actions;
        const char* questionnaire;
        const char* active;
        const char* illustrative;
    };
    // Trace of the "line up" case: all to the actives gives Âge, Personnes du foyer, Revenu
    // mensuel. The first press puts Revenu mensuel above Personnes du foyer and the second puts it
    // above Âge. The third press finds it already first, so nothing moves.
    const std::vector<Case> cases = {
        {"one to the actives", {{0, "Revenu mensuel", D::kVersActives}}, "Âge Personnes du foyer", "Revenu mensuel", ""},
        {"all to the actives, in the questionnaire's order", {{0, "Âge", D::kToutVersActives}}, "",
         "Âge Personnes du foyer Revenu mensuel", ""},
        {"an active made illustrative, then back at the end",
         {{0, "Âge", D::kToutVersActives}, {1, "Âge", D::kVersIllustratives}, {2, "Âge", D::kIllustrativeVersActives}},
         "", "Personnes du foyer Revenu mensuel Âge", ""},
        {"back to the questionnaire in its place",
         {{0, "Revenu mensuel", D::kVersActives}, {0, "Âge", D::kVersActives}, {1, "Revenu mensuel", D::kRetour}},
         "Personnes du foyer Revenu mensuel", "Âge", ""},
        {"all actives illustrative", {{0, "Âge", D::kToutVersActives}, {1, "Âge", D::kToutVersIllustratives}}, "", "",
         "Âge Personnes du foyer Revenu mensuel"},
        {"a line up, then the first one up: nothing moves",
         {{0, "Âge", D::kToutVersActives}, {1, "Revenu mensuel", D::kMonterActive}, {1, "Revenu mensuel", D::kMonterActive},
          {1, "Revenu mensuel", D::kMonterActive}},
         "", "Revenu mensuel Âge Personnes du foyer", ""},
        {"an illustrative line down",
         {{0, "Âge", D::kToutVersActives}, {1, "Âge", D::kToutVersIllustratives}, {2, "Âge", D::kDescendreIllustrative}},
         "", "", "Personnes du foyer Âge Revenu mensuel"},
    };
    // Each case opens a new dialog, so no move carries over from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = Open<D>();
        Play(*dialog, c.actions);
        EXPECT_EQ(TreeText(dialog->QuestionnaireTree()), c.questionnaire);
        EXPECT_EQ(TreeText(dialog->ActiveTree()), c.active);
        EXPECT_EQ(TreeText(dialog->IllustrativeTree()), c.illustrative);
    }
}

TEST_F(PairProfileDialogTest, QuestionsAndModalitiesMoveBetweenTheThreeTrees) {
    using D = CProfilsActifsIllustratifsDlg;
    struct Case {
        const char* what;
        std::vector<Action> actions;
        const char* active;
        const char* illustrative;
    };
    // A question line is shown as its name followed by its modalities in brackets. A moved
    // modality takes its question line with it, and the line goes away once it is empty.
    const std::vector<Case> cases = {
        {"a question with its modalities", {{0, "Sexe", D::kVersActives}}, "Sexe(Homme,Femme,Non interrogé)", ""},
        {"one modality, then its line made illustrative",
         {{0, "Région/Nord-Ouest", D::kVersActives}, {1, "Région", D::kVersIllustratives}}, "", "Région(Nord-Ouest)"},
        {"a modality back: its line goes when empty",
         {{0, "Région/Nord-Ouest", D::kVersActives}, {1, "Région/Nord-Ouest", D::kRetour}}, "", ""},
        {"an illustrative modality joins the active line at its end",
         {{0, "Sexe", D::kVersActives}, {1, "Sexe/Homme", D::kVersIllustratives},
          {2, "Sexe/Homme", D::kIllustrativeVersActives}},
         "Sexe(Femme,Non interrogé,Homme)", ""},
        {"the missing answers removed from the actives",
         {{0, "Sexe", D::kVersActives}, {1, "Sexe", D::kSansManquantes}}, "Sexe(Homme,Femme)", ""},
        {"a line down",
         {{0, "Sexe", D::kVersActives}, {0, "Région/Nord-Ouest", D::kVersActives}, {1, "Sexe", D::kDescendreActive}},
         "Région(Nord-Ouest) Sexe(Homme,Femme,Non interrogé)", ""},
    };
    // These cases check only the active and illustrative trees, not the questionnaire tree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = Open<D>();
        Play(*dialog, c.actions);
        EXPECT_EQ(TreeText(dialog->ActiveTree()), c.active);
        EXPECT_EQ(TreeText(dialog->IllustrativeTree()), c.illustrative);
    }
}

// Ctrl+click highlights several items: one ">" takes them all, each once, in the order shown.
// The items moved are then the only ones highlighted, so that a second ">" moves nothing the
// analyst did not choose, and the next move takes them on together.
TEST_F(PairProfileDialogTest, EveryHighlightedItemMovesWithOneClick) {
    {
        using D = CProfilNumeriqueDlg;
        auto dialog = Open<D>();
        CMultiTree& questionnaire = dialog->QuestionnaireTree();
        CMultiTree& actives = dialog->ActiveTree();
        // The first click is plain; the two after it pass true to add to the highlight, as with
        // Ctrl.
        ClickItem(questionnaire, RootItem(questionnaire, "Revenu mensuel"));
        ClickItem(questionnaire, RootItem(questionnaire, "Âge"), true);
        ClickItem(questionnaire, RootItem(questionnaire, "Personnes du foyer"), true);
        Click(dialog->Bouton(D::kVersActives));
        // The items arrive in the questionnaire's order, not in the order they were clicked:
        // Revenu mensuel was clicked first but ends up last.
        EXPECT_EQ(TreeText(actives), "Âge Personnes du foyer Revenu mensuel");
        EXPECT_EQ(TreeText(questionnaire), "");
        ClickItem(actives, RootItem(actives, "Âge"));
        ClickItem(actives, RootItem(actives, "Revenu mensuel"), true);
        Click(dialog->Bouton(D::kVersIllustratives));
        EXPECT_EQ(TreeText(actives), "Personnes du foyer");
        EXPECT_EQ(TreeText(dialog->IllustrativeTree()), "Âge Revenu mensuel");
        // The two items just moved are now highlighted in the illustrative tree and nothing is
        // highlighted among the actives, so this second press changes nothing.
        Click(dialog->Bouton(D::kVersIllustratives));
        EXPECT_EQ(TreeText(actives), "Personnes du foyer");
        EXPECT_EQ(TreeText(dialog->IllustrativeTree()), "Âge Revenu mensuel");
        // The same two highlighted items go back together and are placed after Personnes du foyer.
        Click(dialog->Bouton(D::kIllustrativeVersActives));
        EXPECT_EQ(TreeText(actives), "Personnes du foyer Âge Revenu mensuel");
        EXPECT_EQ(TreeText(dialog->IllustrativeTree()), "");
    }
    using D = CProfilsActifsIllustratifsDlg;
    auto dialog = Open<D>();
    CMultiTree& questionnaire = dialog->QuestionnaireTree();
    ClickItem(questionnaire, RootItem(questionnaire, "Sexe"));
    ClickItem(questionnaire, RootItem(questionnaire, "Satisfaction globale"), true);
    QTreeWidgetItem* region = RootItem(questionnaire, "Région");
    Unfold(questionnaire, region);
    // A single modality of a third line is highlighted alongside the two whole questions.
    ClickItem(questionnaire, ChildItem(*region, "Nord-Ouest"), true);
    Click(dialog->Bouton(D::kVersActives));
    // Région sits between the two whole questions because the moved lines follow the
    // questionnaire's order.
    const std::string moved = "Sexe(Homme,Femme,Non interrogé) Région(Nord-Ouest) "
                              "Satisfaction globale(Très satisfait,Plutôt satisfait,Ni satisfait ni insatisfait,"
                              "Plutôt insatisfait,Pas du tout satisfait,Non réponse,Non interrogé)";
    EXPECT_EQ(TreeText(dialog->ActiveTree()), moved);
    // The remaining questionnaire tree is kept so that the second press can be shown to take
    // nothing more from it.
    const std::string left = TreeText(questionnaire);
    Click(dialog->Bouton(D::kVersActives));
    EXPECT_EQ(TreeText(questionnaire), left);
    EXPECT_EQ(TreeText(dialog->ActiveTree()), moved);
    // All three moved lines are still highlighted in the active tree, so one press moves them all
    // across.
    Click(dialog->Bouton(D::kVersIllustratives));
    EXPECT_EQ(TreeText(dialog->ActiveTree()), "");
    EXPECT_EQ(TreeText(dialog->IllustrativeTree()), moved);
}

// ---- The profiles and their names ---------------------------------------------------------------

TEST_F(PairProfileDialogTest, AnEmptyActiveSideIsRefusedWithItsMessage) {
    {
        auto dialog = Open<CProfilNumeriqueDlg>();
        // Âge is moved to the actives and then on to the illustratives, which leaves the active
        // side empty when OK is clicked.
        Play(*dialog, {{0, "Âge", CProfilNumeriqueDlg::kVersActives}, {1, "Âge", CProfilNumeriqueDlg::kVersIllustratives}});
        Click(dialog->OkButton());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(ShownIds(), (std::vector<int>{StringTable::kSelectionnerUneQuestion}));
    }
    // The messages from the numeric dialog are cleared so that the check below sees only the
    // modality dialog's message.
    m_ui->shown.clear();
    auto dialog = Open<CProfilsActifsIllustratifsDlg>();
    Click(dialog->OkButton());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ShownIds(), (std::vector<int>{StringTable::kSelectionnerUneModalite}));
}

TEST_F(PairProfileDialogTest, ANamedPairIsSavedListedReadBackAfterReopeningAndDeleted) {
    using D = CProfilNumeriqueDlg;
    auto dialog = Open<D>();
    // Nouveau starts a named pair, and TypeName then gives it its name.
    Click(dialog->NouveauButton());
    TypeName(dialog->NameCombo(), QStringLiteral("Budget"));
    Play(*dialog, {{0, "Revenu mensuel", D::kVersActives},
                   {0, "Âge", D::kVersActives},
                   {0, "Personnes du foyer", D::kVersActives},
                   {1, "Personnes du foyer", D::kVersIllustratives}});
    // This scripts the answer to the three-way question raised by OK; with Yes the pair is written
    // and the dialog closes.
    m_ui->ScriptThreeWayReplies({Reply::Yes});
    Click(dialog->OkButton());
    ASSERT_FALSE(dialog->isVisible());
    // AGE is question 2, REVENU 7 and FOYER 6, written by hand.
    EXPECT_EQ(StoredPairs(m_copy, "MFW ListeNumerique", "QuestionsActives", "QuestionsIllustratives"),
              (std::vector<std::vector<std::string>>{{"Budget", "7@@0|2@@0|", "6@@0|"}}));
    CProfil active;
    CProfil illustrative;
    // GetProfils gives the id under which the pair was stored, which is used below to open it
    // again.
    dialog->GetProfils(active, illustrative);
    EXPECT_EQ(active.label, "Budget");
    ASSERT_EQ(illustrative.GetCount(), 1);

    // The questionnaire opened again: the name is listed and gives both trees back.
    ASSERT_TRUE(m_context.OuvrirEtude()) << m_context.GetLastError();
    CProfil named;
    // Only the id is set; the dialog rebuilds both trees from the stored record.
    named.id = active.id;
    auto again = Open<D>(named);
    EXPECT_EQ(again->NameCombo().currentText(), QStringLiteral("Budget"));
    EXPECT_EQ(again->NameCombo().count(), 2); // "{Aucun}" and the pair
    EXPECT_EQ(TreeText(again->ActiveTree()), "Revenu mensuel Âge");
    EXPECT_EQ(TreeText(again->IllustrativeTree()), "Personnes du foyer");

    // The true reply confirms the deletion, which removes the record from the file and the name
    // from the list.
    m_ui->ScriptReplies({true});
    Click(again->SupprimerButton());
    EXPECT_TRUE(StoredPairs(m_copy, "MFW ListeNumerique", "QuestionsActives", "QuestionsIllustratives").empty());
    // Only "{Aucun}" remains.
    EXPECT_EQ(again->NameCombo().count(), 1);
}

TEST_F(PairProfileDialogTest, ANamedModalityPairKeepsBothSides) {
    using D = CProfilsActifsIllustratifsDlg;
    auto dialog = Open<D>();
    Click(dialog->NouveauButton());
    TypeName(dialog->NameCombo(), QStringLiteral("Régions"));
    Play(*dialog, {{0, "Sexe", D::kVersActives}, {0, "Région/Nord-Ouest", D::kVersActives},
                   {1, "Région", D::kVersIllustratives}});
    m_ui->ScriptThreeWayReplies({Reply::Yes});
    Click(dialog->OkButton());
    ASSERT_FALSE(dialog->isVisible());
    // SEXE is question 1 (codes 1, 2, -2), REGION 4 (Nord-Ouest code 3).
    EXPECT_EQ(StoredPairs(m_copy, "MFW ListeVariable", "ModalitesActives", "ModalitesIllustratives"),
              (std::vector<std::vector<std::string>>{
                  {"Régions", "1@@0@1:0:0:0:0;2:0:0:0:0;-2:0:0:0:0;|", "4@@0@3:0:0:0:0;|"}}));
    CProfil active;
    CProfil illustrative;
    dialog->GetProfils(active, illustrative);
    ASSERT_TRUE(m_context.OuvrirEtude()) << m_context.GetLastError();
    CProfil named;
    named.id = active.id;
    auto again = Open<D>(named);
    EXPECT_EQ(TreeText(again->ActiveTree()), "Sexe(Homme,Femme,Non interrogé)");
    EXPECT_EQ(TreeText(again->IllustrativeTree()), "Région(Nord-Ouest)");
}

// The file's hash is taken before anything happens, so the final check covers every byte, not just
// the list tables.
TEST_F(PairProfileDialogTest, CancelLeavesTheQuestionnaireAsItWas) {
    const QByteArray before = FileHash(m_copy);
    auto numeric = Open<CProfilNumeriqueDlg>();
    Click(numeric->NouveauButton());
    TypeName(numeric->NameCombo(), QStringLiteral("Abandonné"));
    Play(*numeric, {{0, "Âge", CProfilNumeriqueDlg::kVersActives}});
    // reject() acts as Cancel, so the pair that was named and filled is dropped without being
    // written and without any question.
    numeric->reject();
    auto modalities = Open<CProfilsActifsIllustratifsDlg>();
    Click(modalities->NouveauButton());
    Play(*modalities, {{0, "Sexe", CProfilsActifsIllustratifsDlg::kVersActives}});
    modalities->reject();
    EXPECT_EQ(FileHash(m_copy), before);
    // No message is shown either, since cancelling asks nothing.
    EXPECT_TRUE(m_ui->shown.empty());
}

} // namespace
