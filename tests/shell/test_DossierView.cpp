// The portfolio window, driven as the analyst drives it: tables sent from a request or a table
// window, chapters inserted, items moved with Alt and the arrows, renamed with F2, deleted with
// the Delete key (the sub-items kept, deleted, or the walk stopped), copied into another portfolio
// and pasted there (computed again), and the study field or weighting of every table changed,
// which computes their bases again. On a small survey whose numbers are counted by hand.
#include "DesktopOpenings.h"
#include "MorvaneAppTestSupport.h"
#include "app/ChampEtude.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "export/XlsxReader.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "framework/UtilArbre.h"
#include "framework/WindowListMenu.h"
#include "portfolio/ElementDossier.h"
#include "recodes/ObjectifRedressement.h"
#include "recodes/StockageChampsEtude.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "gui/recodes/RedressementDlg.h"
#include "shell/DossierDoc.h"
#include "shell/DossierView.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "gui/openanswers/OuvSegmentView.h"
#include "gui/openanswers/OuvConcordanceView.h"
#include "gui/requests/ModaliteListCtrl.h"
#include "gui/requests/PageQuestionsCalculsDlg.h"
#include "gui/statistics/SelModalitesDlg.h"
#include "gui/statistics/TstIndependanceView.h"
#include "openanswers/OuvCorpus.h"
#include "statistics/IndependenceTest.h"
#include "portfolio/RecalculDossier.h"
#include "statistics/Dendogramme.h"
#include "PresentationDialogSteps.h"
#include "gui/tabulation/TableLayout.h"
#include "gui/tabulation/TableauView.h"
#include "framework/View.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <cmath>
#include <iterator>

namespace {

using shell_test::MorvaneAppTest;

// Six interviews. Men: 1, 2, 6; women: 3, 4, 5. POIDS weighs interview n by n, so the whole
// survey weighs 21 and the men 1 + 2 + 6 = 9.
constexpr const char* kSurvey = R"(
questionnaire "Dossier" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 REGION closed noanswer
  modality 1 fr "Nord"
  modality 2 fr "Sud"
question 3 POIDS numeric min=0 max=100
records
Cle1,1;1,2;1,3;1
1,1,1,1
2,1,2,2
3,2,1,3
4,2,2,4
5,2,1,5
6,1,,6
end
)";

constexpr unsigned kAjouterAuDossier = 32786;
constexpr unsigned kCopier = 57634;
constexpr unsigned kColler = 57637;

class DossierViewTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(StartOnFixture(Description(), "dossier"));
        m_path = m_fixturePath;
    }
    void TearDown() override {
        MorvaneAppTest::TearDown();
        std::filesystem::remove(m_path.string() + ".dos");
    }

    virtual const char* Description() const { return kSurvey; }

    // Sends the request's tables to the portfolio, as a request whose destination is "Dossier".
    void SendToPortfolio(const std::string& text) {
        std::unique_ptr<CTraitement> request = Request(text);
        ASSERT_NE(request, nullptr);
        request->SetVersDossier(true);
        ASSERT_TRUE(CMainFrame::LancerTraitement(std::move(request)));
        QApplication::processEvents();
    }

    std::vector<CDossierDoc*> Portfolios() const {
        std::vector<CDossierDoc*> portfolios;
        for (CDocument* document : m_app->GetTemplate(TemplateKind::kDossier).GetDocuments())
            portfolios.push_back(dynamic_cast<CDossierDoc*>(document));
        return portfolios;
    }

    CDossierView& View(std::size_t which = 0) const { return *Portfolios().at(which)->GetPremiereVue(); }

    QTreeWidgetItem* Item(const std::string& text, std::size_t which = 0) const {
        const QList<QTreeWidgetItem*> found =
            View(which).findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // The tree as "text/depth" in display order.
    static std::vector<std::string> Outline(CDossierView& view) {
        std::vector<std::string> outline;
        for (QTreeWidgetItemIterator it(&view); *it != nullptr; ++it)
            outline.push_back((*it)->text(0).toStdString() + "/" +
                              std::to_string(CUtilArbre::Profondeur(*it) - 1));
        return outline;
    }

    void Click(const std::string& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               std::size_t which = 0) {
        QTreeWidgetItem* item = Item(text, which);
        ASSERT_NE(item, nullptr) << text;
        CDossierView& view = View(which);
        view.scrollToItem(item);
        const QRect place = view.visualItemRect(item);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers,
                          QPoint(place.left() + 30, place.center().y()));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, std::size_t which = 0) {
        QTest::keyClick(&View(which), key, modifiers);
        QApplication::processEvents();
    }

    // Base of the portfolio's table element of that name.
    double Base(const std::string& name, std::size_t which = 0) const {
        const CElementDossier* element = View(which).GetElement(Item(name, which));
        EXPECT_NE(element, nullptr) << name;
        EXPECT_NE(element != nullptr ? element->GetTableau() : nullptr, nullptr) << name;
        return element != nullptr && element->GetTableau() != nullptr ? element->GetTableau()->base : -1;
    }

    // "Chapitre 1" holding "Sexe", then "Chapitre 2" holding "Région", built as the analyst
    // builds them: tables sent, chapters inserted after the caret, Alt and the arrows.
    void BuildTwoChapters() {
        SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
        ASSERT_EQ(Portfolios().size(), 1u);
        Click("Sexe");
        ASSERT_TRUE(Run(CDossierDoc::kInserer));
        Key(Qt::Key_Up, Qt::AltModifier);
        Click("Sexe");
        Key(Qt::Key_Right, Qt::AltModifier);
        Click("Chapitre 1");
        ASSERT_TRUE(Run(CDossierDoc::kInserer));
        SendToPortfolio("type tri-simple\nlignes REGION total\ncalculs 0\ntitre Région\n");
        Click("Région");
        Key(Qt::Key_Right, Qt::AltModifier);
    }

    // "Dossier/Changer le champ d'étude..." (or "...le redressement...") answered with the field (or
    // the weighting) of that name.
    static ModalAnswers::Step ChooseTheField(const char* name) {
        return [name](QDialog& shown) {
            auto* dialog = qobject_cast<CChampEtudeDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            dialog->NameCombo().setCurrentIndex(dialog->NameCombo().findText(QString::fromUtf8(name)));
            dialog->OkButton().click();
        };
    }
    void ChangeTheStudyFieldTo(const char* name) {
        ModalAnswers field({ChooseTheField(name)});
        ASSERT_TRUE(Run(CDossierView::kChangerChampEtude));
        EXPECT_EQ(field.Unexpected(), 0);
    }
    void ChangeTheWeightingTo(const char* name) {
        ModalAnswers weights({[name](QDialog& shown) {
            auto* dialog = qobject_cast<CRedressementDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Redressement");
            const int index = dialog->NameCombo().findText(QString::fromUtf8(name));
            ASSERT_GE(index, 0);
            dialog->NameCombo().setCurrentIndex(index);
            dialog->OkButton().click();
        }});
        ASSERT_TRUE(Run(CDossierView::kChangerRedressement));
        EXPECT_EQ(weights.Unexpected(), 0);
    }

    // The weighting "Par poids" (id 5), whose weights are those of the survey's question POIDS.
    void DefineTheWeightingByPoids() {
        std::int32_t code = 0;
        std::string keys;
        std::int32_t recode = 0;
        CEnquete::DonnerReferenceQuestion(&QuestionNamed("POIDS"), code, keys, recode);
        CRedressement weighting;
        weighting.id = 5;
        weighting.name = "Par poids";
        weighting.definition = std::to_string(code) + "@" + keys + "@" + std::to_string(recode) + "~" +
                               CObjectifRedressement().EcrireDefinition(*m_app, false, 0);
        m_app->MettreAJourRedressement(weighting);
    }

    // Saves the portfolio beside the survey, closes it and opens the file again; answers the file.
    std::string SaveAndReopen() {
        const std::string saved = m_path.string() + ".dos";
        EXPECT_TRUE(Portfolios().front()->OnSaveDocument(saved));
        CloseAllPortfolios();
        EXPECT_NE(m_app->OpenDocumentFile(saved), nullptr);
        QApplication::processEvents();
        EXPECT_EQ(Portfolios().size(), 1u);
        return saved;
    }

    void CloseAllPortfolios() {
        for (CDossierDoc* portfolio : Portfolios()) {
            portfolio->SetModifiedFlag(false);
            portfolio->OnCloseDocument();
        }
        QApplication::processEvents();
    }

    std::filesystem::path m_path;
};

TEST_F(DossierViewTest, ARequestForThePortfolioAndTheTableWindowsCommandFillOnePortfolio) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    ASSERT_EQ(Portfolios().size(), 1u);
    EXPECT_TRUE(TableDocuments().empty());
    EXPECT_EQ(Base("Sexe"), 6.0);

    // From a table window: "Edition/Ajouter au Dossier" puts a copy in the same portfolio.
    std::unique_ptr<CTraitement> request =
        Request("type tri-simple\nlignes REGION total\ncalculs 0\ntitre Région\n");
    ASSERT_TRUE(CMainFrame::LancerTraitement(std::move(request)));
    QApplication::processEvents();
    ASSERT_EQ(TableDocuments().size(), 1u);
    ASSERT_TRUE(IsEnabled(kAjouterAuDossier));
    ASSERT_TRUE(Run(kAjouterAuDossier));
    ASSERT_EQ(Portfolios().size(), 1u);
    EXPECT_EQ(Outline(View()), (std::vector<std::string>{"Sexe/0", "Région/0"}));
    EXPECT_TRUE(Portfolios().front()->IsModified());
    // The portfolio came to the front.
    EXPECT_EQ(Frame().MDIGetActive()->GetActiveDocument(), Portfolios().front());
}

TEST_F(DossierViewTest, ChaptersAreNumberedAndItemsMoveWithAltAndTheArrows) {
    BuildTwoChapters();
    EXPECT_EQ(Outline(View()),
              (std::vector<std::string>{"Chapitre 1/0", "Sexe/1", "Chapitre 2/0", "Région/1"}));
    EXPECT_TRUE(m_ui->shown.empty());
    // Up out of its chapter, under the first one; then one level out, after it.
    Click("Région");
    Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Outline(View()),
              (std::vector<std::string>{"Chapitre 1/0", "Sexe/1", "Région/1", "Chapitre 2/0"}));
    Key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Outline(View()),
              (std::vector<std::string>{"Chapitre 1/0", "Sexe/1", "Région/0", "Chapitre 2/0"}));
    Click("Chapitre 2");
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Outline(View()),
              (std::vector<std::string>{"Chapitre 1/0", "Sexe/1", "Région/0", "Chapitre 2/0"}));
}

TEST_F(DossierViewTest, F2RenamesAnItemAndAnEmptyNameKeepsTheOldOne) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"Répartition par sexe", "Répartition par sexe"},
                 {"", "Répartition par sexe"},
                 {"   ", "Répartition par sexe"}};
    for (const auto& rename : cases) {
        SCOPED_TRACE(rename.typed);
        CDossierView& view = View();
        view.setFocus();
        view.setCurrentItem(view.topLevelItem(0));
        Key(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        editor->insert(QString::fromUtf8(rename.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const CElementDossier* element = view.GetElement(view.topLevelItem(0));
        EXPECT_EQ(view.topLevelItem(0)->text(0).toStdString(), rename.kept);
        EXPECT_EQ(element->name, rename.kept);
        EXPECT_EQ(element->GetTableau()->title, rename.kept);
    }
}

// F2 on a table renames its request too: the new title comes back however the table is computed
// again. Two renamed tables copied and pasted, changed together ("Changer le champ d'étude...",
// the field kept), saved and opened again.
TEST_F(DossierViewTest, ARenamedTableKeepsItsTitleWhenItIsComputedAgain) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    SendToPortfolio("type tri-simple\nlignes REGION total\ncalculs 0\ntitre Région\n");
    const std::vector<std::pair<std::string, std::string>> renames{{"Sexe", "Répartition par sexe"},
                                                                   {"Région", "Répartition par région"}};
    for (const auto& [old, renamed] : renames) {
        CDossierView& view = View();
        view.setFocus();
        view.setCurrentItem(Item(old));
        Key(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(QString::fromStdString(renamed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    const auto titles = [this](std::size_t which) {
        std::vector<std::string> seen;
        for (QTreeWidgetItemIterator it(&View(which)); *it != nullptr; ++it) {
            const CElementDossier* element = View(which).GetElement(*it);
            const CTableau* table = element != nullptr ? element->GetTableau() : nullptr;
            const std::string title = table != nullptr ? table->title : "(chapitre)";
            seen.push_back((*it)->text(0).toStdString() + "=" + title);
        }
        return seen;
    };
    const std::vector<std::string> renamed{"Répartition par sexe=Répartition par sexe",
                                           "Répartition par région=Répartition par région"};
    ASSERT_EQ(titles(0), renamed);

    // Pasted into a second portfolio: computed again from the copied requests.
    View().SelectAll(false);
    Click("Répartition par sexe");
    Click("Répartition par région", Qt::ControlModifier);
    ASSERT_TRUE(Run(kCopier));
    ASSERT_NE(m_app->GetTemplate(TemplateKind::kDossier).OpenDocumentFile(DocumentSource::None()), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(Portfolios().size(), 2u);
    ASSERT_TRUE(Run(kColler));
    EXPECT_EQ(titles(1), renamed) << "after a paste";
    Portfolios()[1]->SetModifiedFlag(false);
    Portfolios()[1]->OnCloseDocument();
    QApplication::processEvents();

    // Both tables changed at once, nothing selected.
    Frame().GetMdiArea().setActiveSubWindow(View().GetParentFrame());
    View().SelectAll(false);
    {
        ModalAnswers field({[](QDialog& shown) {
            auto* dialog = qobject_cast<CChampEtudeDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            dialog->OkButton().click();
        }});
        ASSERT_TRUE(Run(CDossierView::kChangerChampEtude));
        EXPECT_EQ(field.Answered(), 1u);
    }
    EXPECT_EQ(titles(0), renamed) << "after a batch change";
    EXPECT_EQ(Base("Répartition par sexe"), 6.0);

    SaveAndReopen();
    EXPECT_EQ(titles(0), renamed) << "after opening the file again";
    EXPECT_TRUE(m_ui->shown.empty()) << m_ui->ShownTexts().front();
}

// Delete on a chapter with sub-items asks twice: the deletion, then whether the sub-items go too.
TEST_F(DossierViewTest, DeletingAChapterAsksAboutItsSubItems) {
    using Reply = UserInterface::Reply;
    const struct {
        const char* name;
        Reply reply;
        std::vector<std::string> outline;
    } cases[] = {
        {"No keeps the tables at the chapter's place", Reply::No, {"Sexe/0", "Chapitre 2/0", "Région/1"}},
        {"Yes deletes them", Reply::Yes, {"Chapitre 2/0", "Région/1"}},
        {"Cancel stops", Reply::Cancel, {"Chapitre 1/0", "Sexe/1", "Chapitre 2/0", "Région/1"}},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        CloseAllPortfolios();
        BuildTwoChapters();
        ASSERT_EQ(Outline(View()),
                  (std::vector<std::string>{"Chapitre 1/0", "Sexe/1", "Chapitre 2/0", "Région/1"}));
        m_ui->asked.clear();
        m_ui->ScriptReplies({true});
        m_ui->ScriptThreeWayReplies({tested.reply});
        Click("Chapitre 1");
        Key(Qt::Key_Delete);
        ASSERT_EQ(m_ui->asked.size(), 2u);
        EXPECT_EQ(m_ui->asked[0].id, StringTable::kSupprimerEnregistrements);
        EXPECT_EQ(m_ui->asked[1].id, StringTable::kSupprimerSousItems);
        EXPECT_EQ(Outline(View()), tested.outline);
    }
}

TEST_F(DossierViewTest, AnsweringNoToTheFirstQuestionDeletesNothing) {
    BuildTwoChapters();
    const std::vector<std::string> before = Outline(View());
    m_ui->ScriptReplies({false});
    Click("Sexe");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Outline(View()), before);
}

// A chapter and one of its tables copied: the table once. Pasted into another portfolio after its
// caret, computed again there, with their depths.
TEST_F(DossierViewTest, CopyAndPasteBetweenTwoPortfolios) {
    SendToPortfolio("type tri-croise\nlignes REGION\ncolonnes SEXE\ncalculs 0\ntitre Croisé\n");
    const std::string saved = m_path.string() + ".dos";
    ASSERT_TRUE(Portfolios().front()->OnSaveDocument(saved));
    CloseAllPortfolios();

    BuildTwoChapters();
    ASSERT_NE(m_app->OpenDocumentFile(saved), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(Portfolios().size(), 2u);
    EXPECT_EQ(Outline(View(1)), (std::vector<std::string>{"Croisé/0"}));

    Frame().GetMdiArea().setActiveSubWindow(View(0).GetParentFrame());
    Click("Chapitre 1", Qt::NoModifier, 0);
    Click("Sexe", Qt::ControlModifier, 0);
    ASSERT_TRUE(IsEnabled(kCopier));
    ASSERT_TRUE(Run(kCopier));

    Frame().GetMdiArea().setActiveSubWindow(View(1).GetParentFrame());
    QApplication::processEvents();
    Click("Croisé", Qt::NoModifier, 1);
    ASSERT_TRUE(IsEnabled(kColler));
    ASSERT_TRUE(Run(kColler));
    EXPECT_EQ(Outline(View(1)), (std::vector<std::string>{"Croisé/0", "Chapitre 1/0", "Sexe/1"}));
    EXPECT_EQ(Base("Sexe", 1), 6.0);
    EXPECT_TRUE(Portfolios()[1]->IsModified());
    EXPECT_TRUE(m_ui->shown.empty());
}

// Another program's bytes under our format are refused with the message, the portfolio unchanged.
TEST_F(DossierViewTest, PastingForeignBytesUnderOurFormatIsRefused) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    auto* data = new QMimeData();
    data->setData(QString::fromUtf8(CMorvaneApp::kPortfolioMimeType), QByteArray("pas un dossier"));
    QApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(Run(kColler));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kLirePressePapiersImpossible);
    EXPECT_EQ(Outline(View()), (std::vector<std::string>{"Sexe/0"}));
}

// Nothing selected: the change applies to every table, computed again with the new base (6
// interviews; 3 men; weighted by POIDS, 21; the men weighted, 9). A window on a portfolio table
// is closed first.
TEST_F(DossierViewTest, ChangingTheStudyFieldAndTheWeightingComputesTheBasesAgain) {
    CChampEtude men;
    men.name = "Hommes";
    men.complexCondition = true;
    men.complexConditionText = "??SEXE?? = 1";
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(men, *m_app, error)) << error;
    DefineTheWeightingByPoids();

    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    SendToPortfolio("type tri-simple\nlignes REGION total\ncalculs 0\ntitre Région\n");
    EXPECT_EQ(Base("Sexe"), 6.0);
    View().SelectAll(false);
    // A table of the portfolio shown in a window.
    emit View().itemDoubleClicked(Item("Sexe"), 0);
    QApplication::processEvents();
    ASSERT_EQ(TableDocuments().size(), 1u);
    // Back to the portfolio, nothing selected.
    Frame().GetMdiArea().setActiveSubWindow(View().GetParentFrame());
    View().SelectAll(false);

    {
        ChangeTheStudyFieldTo("Hommes");
        EXPECT_TRUE(TableDocuments().empty());
        EXPECT_EQ(Base("Sexe"), 3.0);
        EXPECT_EQ(Base("Région"), 3.0);
    }

    {
        ChangeTheWeightingTo("Par poids");
        EXPECT_EQ(Base("Sexe"), 9.0);
        EXPECT_EQ(Base("Région"), 9.0);
    }
    EXPECT_TRUE(Portfolios().front()->IsModified());
}

// A table whose weighting was deleted is kept, not computed: said once on opening, greyed in the
// tree with why under the mouse and on a double click (no window opens), saved back as it was
// read, and computed again once the weighting is back. The other table is computed as ever.
TEST_F(DossierViewTest, ATableThatCannotBeComputedIsKeptGreyedAndSavedAsRead) {
    DefineTheWeightingByPoids();
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\nredressement Par poids\ntitre Sexe pondéré\n");
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    const std::string path = SaveAndReopen();
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Base("Sexe pondéré"), 21.0); // POIDS: 1 + 2 + ... + 6
    CloseAllPortfolios();
    m_app->SupprimerRedressement(5);
    m_ui->shown.clear();

    ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(m_ui->shown.size(), 1u) << "one message for the opening";
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kDossierElementNonCalcule);
    const std::string said = m_ui->ShownTexts().front();
    EXPECT_NE(said.find("\nSexe pondéré : "), std::string::npos) << said;
    EXPECT_NE(said.find("Par poids"), std::string::npos) << said;
    EXPECT_EQ(said.find("\nSexe : "), std::string::npos) << said;
    m_ui->shown.clear();

    QTreeWidgetItem* kept = Item("Sexe pondéré");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(View().GetElement(kept)->type, CElementDossier::kTableau);
    EXPECT_EQ(kept->foreground(0).color(), View().palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_NE(kept->toolTip(0).toStdString().find("Par poids"), std::string::npos);
    // As a window shows French: no line of the tip starts with a colon.
    EXPECT_FALSE(kept->toolTip(0).contains(QStringLiteral(" :"))) << kept->toolTip(0).toStdString();
    EXPECT_TRUE(Item("Sexe")->toolTip(0).isEmpty());
    emit View().itemDoubleClicked(kept, 0);
    QApplication::processEvents();
    EXPECT_TRUE(TableDocuments().empty());
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kDossierTableauNonCalcule);

    ASSERT_TRUE(Portfolios().front()->OnSaveDocument(path));
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), saved);

    CloseAllPortfolios();
    DefineTheWeightingByPoids();
    ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Base("Sexe pondéré"), 21.0);
    EXPECT_TRUE(Item("Sexe pondéré")->toolTip(0).isEmpty());
}

// "Présentation des tableaux" opens on the defaults; the tables concerned take the presentation
// chosen, their requests too, and are not computed again.
ModalAnswers::Step UnderlinedCellsWithDigits(const char* digits, bool ok) {
    return shell_test::steps::CellsStyledWithDigits(CPagePoliceDlg::kSouligne, digits, ok, [](CPresentationTableauDlg& dialog) {
        EXPECT_TRUE(dialog.GetPresentation() == CPresentationTableau());
    });
}

TEST_F(DossierViewTest, ChangingThePresentationRestylesTheConcernedTablesWithoutComputingThem) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    SendToPortfolio("type tri-simple\nlignes REGION total\ncalculs 0\ntitre Région\n");
    CDossierDoc& portfolio = *Portfolios().front();
    const auto presentationOf = [this](const std::string& name) -> const CPresentationTableau& {
        return View().GetElement(Item(name))->GetTableau()->GetPresentation();
    };
    const auto requestOf = [this](const std::string& name) -> const CPresentationTableau& {
        return View().GetElement(Item(name))->GetTableau()->GetTraitement()->presentation;
    };
    const CTableau* sexe = View().GetElement(Item("Sexe"))->GetTableau();
    const CPresentationTableau before = presentationOf("Sexe");
    ASSERT_EQ(before.GetEffectif(), 0);
    // "Sexe" shown in a window, laid out as it is.
    View().SelectAll(false);
    emit View().itemDoubleClicked(Item("Sexe"), 0);
    QApplication::processEvents();
    ASSERT_EQ(TableDocuments().size(), 1u);
    auto& window = *dynamic_cast<CTableauView*>(TableDocuments().front()->GetViews().front());
    window.ScreenLayout();
    Frame().GetMdiArea().setActiveSubWindow(View().GetParentFrame());

    // Annuler: nothing changes.
    portfolio.SetModifiedFlag(false);
    View().SelectAll(false);
    Click("Région");
    {
        ModalAnswers answers({UnderlinedCellsWithDigits("2", false)});
        ASSERT_TRUE(Run(CDossierView::kChangerPresentation));
        EXPECT_EQ(answers.Answered(), 1u);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_TRUE(presentationOf("Région") == before);
    EXPECT_FALSE(portfolio.IsModified());

    // The selected table only.
    {
        ModalAnswers answers({UnderlinedCellsWithDigits("2", true)});
        ASSERT_TRUE(Run(CDossierView::kChangerPresentation));
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_EQ(presentationOf("Région").GetEffectif(), 2);
    EXPECT_TRUE(presentationOf("Région").GetCellule().GetSouligne());
    EXPECT_TRUE(requestOf("Région") == presentationOf("Région"));
    EXPECT_TRUE(presentationOf("Sexe") == before);
    EXPECT_TRUE(portfolio.IsModified());

    // Nothing selected: every table; the table window stays open on the same table, drawn anew.
    View().SelectAll(false);
    {
        ModalAnswers answers({UnderlinedCellsWithDigits("3", true)});
        ASSERT_TRUE(Run(CDossierView::kChangerPresentation));
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    for (const char* name : {"Sexe", "Région"}) {
        EXPECT_EQ(presentationOf(name).GetEffectif(), 3) << name;
        EXPECT_TRUE(requestOf(name) == presentationOf(name)) << name;
    }
    // Not computed again: the same table, with its base.
    EXPECT_EQ(View().GetElement(Item("Sexe"))->GetTableau(), sexe);
    EXPECT_EQ(Base("Sexe"), 6.0);
    ASSERT_EQ(TableDocuments().size(), 1u);
    const std::vector<CPoliceAna>& fonts = window.ScreenLayout().Fonts();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), presentationOf("Sexe").GetCellule()), fonts.end());
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A dendrogram in a portfolio keeps its node only (its tree is the classification's): saved and
// reopened it comes back under its chapter with its name and type, without a tree and without a
// word to the user; double-clicked it opens nothing and says why; saving it again writes the same
// file.
TEST_F(DossierViewTest, ADendrogramSavedAndReopenedKeepsItsNode) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    Click("Sexe");
    ASSERT_TRUE(Run(CDossierDoc::kInserer));
    auto tree = std::make_unique<CDendogramme>();
    tree->titre = "Dendrogramme";
    tree->AjouterNoeudArbre(std::make_unique<CClassificationGroupe>());
    std::vector<std::unique_ptr<CElementDossier>> elements;
    elements.push_back(std::make_unique<CElementDossier>(std::move(tree)));
    RecalculDossier report(*m_app);
    // As a paste does it: computed (a dendrogram stays as it is), appended, then shown after the
    // caret.
    View().InsererElementArbre(Portfolios().front()->InsererElements(std::move(elements), report));
    EXPECT_TRUE(report.AucunEchec());
    Click("Dendrogramme");
    Key(Qt::Key_Right, Qt::AltModifier);
    const std::vector<std::string> outline{"Sexe/0", "Chapitre 1/0", "Dendrogramme/1"};
    ASSERT_EQ(Outline(View()), outline);

    const std::string saved = SaveAndReopen();
    ASSERT_EQ(Portfolios().size(), 1u);
    EXPECT_EQ(Outline(View()), outline);
    const CElementDossier* element = View().GetElement(Item("Dendrogramme"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->type, CElementDossier::kDendogramme);
    EXPECT_EQ(element->GetDendogramme(), nullptr);
    EXPECT_EQ(element->GetTableau(), nullptr);
    // Its icon tells it from the tables and the chapter, as in the classification's tree.
    const auto picture = [this](const char* item) { return Item(item)->icon(0).pixmap(16, 16).toImage(); };
    ASSERT_FALSE(Item("Dendrogramme")->icon(0).isNull());
    EXPECT_NE(picture("Dendrogramme"), picture("Sexe"));
    EXPECT_NE(picture("Dendrogramme"), picture("Chapitre 1"));
    EXPECT_EQ(Base("Sexe"), 6.0);
    EXPECT_TRUE(m_ui->shown.empty()) << m_ui->ShownTexts().front();
    const int windows = WindowCount();
    emit View().itemDoubleClicked(Item("Dendrogramme"), 0);
    QApplication::processEvents();
    EXPECT_EQ(WindowCount(), windows);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message,
              Message(StringTable::kDossierDendrogrammeSansContenu, {"Dendrogramme"}));

    const std::string again = m_path.string() + ".2.dos";
    ASSERT_TRUE(Portfolios().front()->OnSaveDocument(again));
    EXPECT_EQ(FileBytes(again), FileBytes(saved));
    std::filesystem::remove(again);
}

// Eight interviews who all answer both questions, counted by hand:
//            Oui  Non  Sans avis  Total
//   Homme     2    1      1         4     (interviews 1, 2; 3; 8)
//   Femme     1    2      1         4     (4; 5, 6; 7)
//   Total     3    3      2         8
constexpr const char* kSurveyForTheTest = R"(
questionnaire "Independance" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  caption fr "Sexe"
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AVIS closed
  caption fr "Avis"
  modality 1 fr "Oui"
  modality 2 fr "Non"
  modality 3 fr "Sans avis"
records
Cle1,1;1,2;1
1,1,1
2,1,1
3,1,2
4,2,1
5,2,2
6,2,2
7,2,3
8,1,3
end
)";

class IndependenceDossierTest : public DossierViewTest {
protected:
    const char* Description() const override { return kSurveyForTheTest; }

    CTstIndependanceView& OpenTest() {
        CDocument* document = m_app->OuvrirTstIndependance(&QuestionNamed("SEXE"), &QuestionNamed("AVIS"));
        EXPECT_NE(document, nullptr);
        QApplication::processEvents();
        return *dynamic_cast<CTstIndependanceView*>(document->GetViews().front());
    }

    // "Edition/Ajouter au Dossier" on the plane of the tab.
    static void Add(CTstIndependanceView& view, int tab) {
        view.GetOnglets().setCurrentIndex(tab);
        ASSERT_TRUE(view.OnCmdMsg(kAjouterAuDossier, CmdMsg::kCommand, nullptr));
        QApplication::processEvents();
    }

    // The cells as "row|column=value", values to 0.001, labels as shown.
    static std::vector<std::string> Cells(const CTableauBase& table) {
        std::vector<std::string> cells;
        for (int i = 0; i < table.RowCount(); ++i)
            for (int j = 0; j < table.ColumnCount(); ++j)
                cells.push_back(Cell(table.DisplayedRowLabel(0, i)->label,
                                     table.DisplayedColumnLabel(0, j)->label, table.GetValeur(i, j)));
        return cells;
    }

    static std::string Cell(const std::string& row, const std::string& column, double value) {
        return row + "|" + column + "=" + std::to_string(std::lround(value * 1000.0));
    }

    static bool Holds(const std::vector<std::string>& cells, const std::string& cell) {
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    }
};

// The count and profile planes keep a cross of the two questions over their ticked modalities with
// the plane's calculation: saved, opened again and shown, they hold the numbers they were added
// with, counted by hand. A plane no calculation of the cross list gives is said when it is added,
// and comes back as a chapter of its name.
TEST_F(IndependenceDossierTest, CountAndProfilePlanesComeBackWithTheirNumbers) {
    CTstIndependanceView& test = OpenTest();
    Add(test, IndependenceTest::kProfilsLignes);
    const std::vector<std::string> profiles = Cells(test.GetTableau().GetTableau());
    // Row profiles, by hand: 2/4, 1/4, 1/4 and 1/4, 2/4, 1/4; the Total line 3/8, 3/8, 2/8.
    for (const std::string& cell :
         {Cell("Homme", "Oui", 50.0), Cell("Homme", "Non", 25.0), Cell("Homme", "Sans avis", 25.0),
          Cell("Femme", "Oui", 25.0), Cell("Femme", "Non", 50.0), Cell("Femme", "Sans avis", 25.0),
          Cell("Total", "Oui", 37.5), Cell("Total", "Non", 37.5), Cell("Total", "Sans avis", 25.0),
          Cell("Homme", "Total", 100.0)})
        EXPECT_TRUE(Holds(profiles, cell)) << cell;

    // "Sans avis" unticked in the columns, then the counts.
    ModalAnswers answers({[](QDialog& shown) {
        auto& dialog = dynamic_cast<CSelModalitesDlg&>(shown);
        dialog.GetPage().GetList().SetRowTicked(2, false);
        dialog.accept();
    }});
    QTest::mouseClick(&test.GetBouton(IndependenceTest::kColonnes), Qt::LeftButton);
    ASSERT_EQ(answers.Answered(), 1u);
    Add(test, IndependenceTest::kEffectif);
    const std::vector<std::string> counts = Cells(test.GetTableau().GetTableau());
    for (const std::string& cell : {Cell("Homme", "Oui", 2.0), Cell("Homme", "Non", 1.0), Cell("Femme", "Oui", 1.0),
                                    Cell("Femme", "Non", 2.0), Cell("Total", "Oui", 3.0),
                                    Cell("Total", "Non", 3.0)})
        EXPECT_TRUE(Holds(counts, cell)) << cell;
    for (const std::string& cell : counts)
        EXPECT_EQ(cell.find("Sans avis"), std::string::npos) << cell;
    EXPECT_TRUE(m_ui->shown.empty()) << m_ui->ShownTexts().front();

    // The contributions: said once, with the name the chapter will keep.
    Add(test, IndependenceTest::kContribution);
    const std::string contributions = "Sexe x Avis - Contribution au Khi 2";
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kDossierTableauDevientChapitre);
    EXPECT_EQ(m_ui->shown[0].message.arguments, std::vector<std::string>{contributions});
    m_ui->shown.clear();

    test.GetDocument()->OnCloseDocument();
    SaveAndReopen();
    EXPECT_EQ(Outline(View()), (std::vector<std::string>{"Sexe x Avis - Profils lignes/0",
                                                         "Sexe x Avis - Effectif/0", contributions + "/0"}));
    EXPECT_EQ(View().GetElement(Item(contributions))->type, CElementDossier::kChapitre);
    ASSERT_EQ(m_ui->shown.size(), 1u) << "the chapter is listed on opening";
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kDossierElementNonCalcule);

    // Shown again from the portfolio, as the analyst opens them.
    for (const auto& [name, cells] : {std::pair{std::string("Sexe x Avis - Profils lignes"), profiles},
                                      std::pair{std::string("Sexe x Avis - Effectif"), counts}}) {
        SCOPED_TRACE(name);
        const CElementDossier* element = View().GetElement(Item(name));
        ASSERT_NE(element, nullptr);
        ASSERT_EQ(element->type, CElementDossier::kTableau);
        const std::size_t before = TableDocuments().size();
        emit View().itemDoubleClicked(Item(name), 0);
        QApplication::processEvents();
        ASSERT_EQ(TableDocuments().size(), before + 1);
        const CTableau& shown = *TableDocuments().back()->GetTableau();
        EXPECT_EQ(shown.title, name);
        EXPECT_EQ(Cells(shown), cells);
    }
}

// The survey above with the opinions of four interviews.
constexpr const char* kSurveyWithOpinions = R"(
questionnaire "Dossier" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AVIS open
  caption fr "Votre avis"
records
Cle1,1;1,2;1
1,1,"Très bon produit, livraison rapide."
2,1,"Bon produit mais livraison lente"
3,2,""
4,2,"livraison rapide, bon produit"
end
)";

class OpenAnswerDossierTest : public DossierViewTest {
protected:
    const char* Description() const override { return kSurveyWithOpinions; }

    // Rows (labels and values), title and base of the table, to compare a table with its copy.
    static std::vector<std::string> Contents(const CTableau& table) {
        std::vector<std::string> contents{table.title, std::to_string(table.base)};
        for (std::int32_t r = 0; r < table.RowCount(); ++r)
            contents.push_back(table.GetLibelleLigne(0, r) + "=" + std::to_string(table.GetValeur(r, 0)));
        return contents;
    }
};

// The dictionary and the segment inventory sent from their windows: the portfolio saved, closed
// and reopened computes them again from their requests into the same tables, counted by hand.
TEST_F(OpenAnswerDossierTest, ADictionaryAndASegmentTableFromTheirWindowsComeBackEqual) {
    CQuestionEtendue& avis = QuestionNamed("AVIS");
    CDocument* dictionary = m_app->OuvrirOuvDictionnaire(avis);
    ASSERT_NE(dictionary, nullptr);
    auto* words = dynamic_cast<COuvDictionnaireView*>(dictionary->GetViews().front());
    ASSERT_NE(words, nullptr);
    words->FrequenceMinimale().setValue(2);
    words->TrierPar(COuvDictionnaireView::kFrequence);
    ASSERT_TRUE(words->HandleOwnCommand(COuvDictionnaireView::kAjouterAuDossier, CmdMsg::kCommand, nullptr));
    CDocument* segments = m_app->OuvrirOuvSegment(avis);
    ASSERT_NE(segments, nullptr);
    auto* inventory = dynamic_cast<COuvSegmentView*>(segments->GetViews().front());
    ASSERT_NE(inventory, nullptr);
    inventory->Trier(2);
    inventory->OnAjouterAuDossier();
    QApplication::processEvents();
    ASSERT_EQ(Portfolios().size(), 1u);
    ASSERT_EQ(View().topLevelItemCount(), 2);
    const CTableau* sentWords = View().GetElement(View().topLevelItem(0))->GetTableau();
    const CTableau* sentSegments = View().GetElement(View().topLevelItem(1))->GetTableau();
    ASSERT_TRUE(sentWords != nullptr && sentSegments != nullptr);
    // By hand: bon, livraison and produit 3 times each, rapide twice; «bon produit» 3 times,
    // «livraison rapide» twice.
    const std::vector<std::string> sentWordContents = Contents(*sentWords);
    EXPECT_EQ(sentWords->title, "Dictionnaire de 'Votre avis'");
    EXPECT_EQ(std::vector<std::string>(sentWordContents.begin() + 2, sentWordContents.end()),
              (std::vector<std::string>{"bon=" + std::to_string(3.0), "livraison=" + std::to_string(3.0),
                                        "produit=" + std::to_string(3.0), "rapide=" + std::to_string(2.0)}));
    const std::vector<std::string> sentSegmentContents = Contents(*sentSegments);
    EXPECT_NE(std::find(sentSegmentContents.begin(), sentSegmentContents.end(), "bon produit=" + std::to_string(3.0)),
              sentSegmentContents.end());
    EXPECT_NE(std::find(sentSegmentContents.begin(), sentSegmentContents.end(),
                        "livraison rapide=" + std::to_string(2.0)),
              sentSegmentContents.end());

    SaveAndReopen();
    ASSERT_EQ(Portfolios().size(), 1u);
    ASSERT_EQ(View().topLevelItemCount(), 2);
    const CTableau* readWords = View().GetElement(View().topLevelItem(0))->GetTableau();
    const CTableau* readSegments = View().GetElement(View().topLevelItem(1))->GetTableau();
    ASSERT_TRUE(readWords != nullptr && readSegments != nullptr);
    EXPECT_EQ(Contents(*readWords), sentWordContents);
    EXPECT_EQ(Contents(*readSegments), sentSegmentContents);
    EXPECT_TRUE(m_ui->shown.empty()) << m_ui->ShownTexts().front();
}

// Seven interviews, their sexes and opinions, and POIDS weighing interview n by n. By hand: the
// women are interviews 2, 3, 4 and 6; their opinions hold «bon» 3 times, «produit» 3, «mais» 2,
// «livraison» 2, «lente», «et», «rapide», «service» and «lent» once each; «bon produit» 3 times,
// «livraison rapide» once.
constexpr const char* kSurveyWithWeightedOpinions = R"(
questionnaire "Dossier" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AVIS open
  caption fr "Votre avis"
question 3 POIDS numeric min=0 max=100
records
Cle1,1;1,2;1,3;1
1,1,"bon produit livraison rapide",1
2,2,"bon produit mais livraison lente",2
3,2,"",3
4,2,"livraison rapide et bon produit",4
5,1,"produit cher",5
6,2,"service lent mais bon produit",6
7,1,"rapide et bon produit",7
end
)";

class OpenAnswerBatchTest : public OpenAnswerDossierTest {
protected:
    const char* Description() const override { return kSurveyWithWeightedOpinions; }

    // The field "Femmes" (SEXE = Femme) and the weighting "Par poids" (POIDS).
    void DefineTheFieldAndTheWeighting() {
        CChampEtude women;
        women.name = "Femmes";
        women.connectors = {1, 1, 1};
        women.conditions[0].SetQuestion(&QuestionNamed("SEXE"));
        women.conditions[0].SetModalites({1});
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(women, *m_app, error)) << error;
        DefineTheWeightingByPoids();
    }

    // The dictionary and the segment inventory of AVIS sent from their windows, every form and
    // segment listed; with `field`, each window is first counted on the field of that name.
    void SendTheOpenAnswerWindows(const char* field = nullptr) {
        const auto countOn = [field](auto& window) {
            if (field == nullptr)
                return;
            ModalAnswers answers({ChooseTheField(field)});
            window.OnChampEtude();
            EXPECT_EQ(answers.Unexpected(), 0);
        };
        CQuestionEtendue& avis = QuestionNamed("AVIS");
        CDocument* dictionary = m_app->OuvrirOuvDictionnaire(avis);
        ASSERT_NE(dictionary, nullptr);
        auto* words = dynamic_cast<COuvDictionnaireView*>(dictionary->GetViews().front());
        ASSERT_NE(words, nullptr);
        words->FrequenceMinimale().setValue(1);
        countOn(*words);
        ASSERT_TRUE(words->HandleOwnCommand(COuvDictionnaireView::kAjouterAuDossier, CmdMsg::kCommand, nullptr));
        CDocument* segments = m_app->OuvrirOuvSegment(avis);
        ASSERT_NE(segments, nullptr);
        auto* inventory = dynamic_cast<COuvSegmentView*>(segments->GetViews().front());
        ASSERT_NE(inventory, nullptr);
        inventory->GetFrequenceMinimale().setValue(1);
        countOn(*inventory);
        inventory->OnAjouterAuDossier();
    }

    // The rows of the element's table as "label=value".
    std::vector<std::string> Rows(const std::string& name) const {
        const CTableau* table = View().GetElement(Item(name))->GetTableau();
        EXPECT_NE(table, nullptr) << name;
        std::vector<std::string> contents = Contents(*table);
        return std::vector<std::string>(contents.begin() + 2, contents.end());
    }

    static std::string Row(const std::string& label, double value) {
        return label + "=" + std::to_string(value);
    }

    // The forms of the women's opinions with their counts, by hand (above), in the dictionary's
    // order.
    static std::vector<std::string> FormsOfTheWomen() {
        return {Row("bon", 3),  Row("et", 1),      Row("lent", 1),   Row("lente", 1),  Row("livraison", 2),
                Row("mais", 2), Row("produit", 3), Row("rapide", 1), Row("service", 1)};
    }
};

// The dictionary and the segments from their windows, and a table: a batch study-field change
// counts all three on the women; a batch weighting change, then a batch level change, weigh the
// table and leave the open-answer elements as they are, saying once how many.
TEST_F(OpenAnswerBatchTest, OpenAnswerElementsFollowTheFieldAndAreLeftAloneByAWeighting) {
    DefineTheFieldAndTheWeighting();
    SendTheOpenAnswerWindows();
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    ASSERT_EQ(View().topLevelItemCount(), 3);
    const std::string dictionaryName = "Dictionnaire de 'Votre avis'";
    const std::string segmentsName = "Inventaire des segments répétés de 'Votre avis'";
    EXPECT_EQ(Base(dictionaryName), 7.0);
    m_ui->shown.clear();

    View().SelectAll(false);
    ChangeTheStudyFieldTo("Femmes");
    EXPECT_TRUE(m_ui->shown.empty()) << m_ui->ShownTexts().front();
    for (const std::string& name : {dictionaryName, segmentsName, std::string("Sexe")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Base(name), 4.0);
        EXPECT_EQ(View().GetElement(Item(name))->GetTableau()->studyFieldCaption, "Femmes");
    }
    EXPECT_EQ(Rows(dictionaryName), FormsOfTheWomen());
    const std::vector<std::string> segmentRows = Rows(segmentsName);
    for (const std::string& row : {Row("bon produit", 3), Row("livraison rapide", 1)})
        EXPECT_NE(std::find(segmentRows.begin(), segmentRows.end(), row), segmentRows.end()) << row;
    const std::vector<std::string> counted = Rows(dictionaryName);

    ChangeTheWeightingTo("Par poids");
    // The women weigh 2 + 3 + 4 + 6 = 15.
    EXPECT_EQ(Base("Sexe"), 15.0);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message, Message(StringTable::kDossierOuvertesSansRedressement, {"2"}));
    m_ui->shown.clear();
    for (const std::string& name : {dictionaryName, segmentsName}) {
        SCOPED_TRACE(name);
        const CTableau& table = *View().GetElement(Item(name))->GetTableau();
        EXPECT_EQ(table.base, 4.0);
        EXPECT_EQ(table.GetTraitement()->weightingId, -1);
        EXPECT_NE(table.weightingCaption, "Par poids");
    }
    EXPECT_EQ(Rows(dictionaryName), counted);

    {
        ModalAnswers level({[](QDialog& shown) { shown.accept(); }});
        ASSERT_TRUE(Run(CDossierView::kChangerNiveau));
        EXPECT_EQ(level.Unexpected(), 0);
    }
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message, Message(StringTable::kDossierOuvertesSansNiveau, {"2"}));
    EXPECT_EQ(Rows(dictionaryName), counted);
}

// The dictionary and the segments counted on a field in their windows keep it in the portfolio:
// sent, saved and reopened, they are counted on the women again and name the field.
TEST_F(OpenAnswerBatchTest, AFieldChosenInTheOpenAnswerWindowsStaysWithTheirElements) {
    DefineTheFieldAndTheWeighting();
    SendTheOpenAnswerWindows("Femmes");
    const std::string dictionaryName = "Dictionnaire de 'Votre avis'";
    const std::string segmentsName = "Inventaire des segments répétés de 'Votre avis'";
    EXPECT_EQ(Rows(dictionaryName), FormsOfTheWomen());

    SaveAndReopen();
    for (const std::string& name : {dictionaryName, segmentsName}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Base(name), 4.0);
        EXPECT_EQ(View().GetElement(Item(name))->GetTableau()->studyFieldCaption, "Femmes");
    }
    EXPECT_EQ(Rows(dictionaryName), FormsOfTheWomen());
    const std::vector<std::string> segmentRows = Rows(segmentsName);
    EXPECT_NE(std::find(segmentRows.begin(), segmentRows.end(), Row("bon produit", 3)), segmentRows.end());
}

// The concordance list has no request: added, the analyst is told it will come back as a chapter
// of its name; opened again, it is that chapter.
TEST_F(OpenAnswerDossierTest, AConcordanceListAddedIsSaidToBecomeAChapter) {
    CQuestionEtendue& avis = QuestionNamed("AVIS");
    int livraison = -1;
    {
        COuvCorpus corpus(*m_app, avis);
        ASSERT_TRUE(corpus.Ouvrir());
        ASSERT_TRUE(corpus.ChercherForme("livraison", livraison));
        livraison = corpus.DonnerForme(livraison)->id;
    }
    CDocument* concordance = m_app->OuvrirOuvConcordance(avis, livraison, 1);
    ASSERT_NE(concordance, nullptr);
    const std::string name = "Concordance de 'livraison'";
    auto* lines = dynamic_cast<COuvConcordanceView*>(concordance->GetViews().front());
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->OnCmdMsg(COuvConcordanceView::kAjouterAuDossier, CmdMsg::kCommand, nullptr));
    QApplication::processEvents();
    ASSERT_EQ(Portfolios().size(), 1u);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kDossierTableauDevientChapitre);
    EXPECT_EQ(m_ui->shown[0].message.arguments, std::vector<std::string>{name});
    EXPECT_NE(m_ui->ShownTexts().front().find("chapitre"), std::string::npos) << m_ui->ShownTexts().front();
    m_ui->shown.clear();

    SaveAndReopen();
    ASSERT_EQ(View().topLevelItemCount(), 1);
    const CElementDossier* element = View().GetElement(View().topLevelItem(0));
    EXPECT_EQ(element->type, CElementDossier::kChapitre);
    EXPECT_EQ(element->name, name);
}

// "Enregistrer" of a new portfolio asks for its file; saved, the portfolio takes the file's name
// everywhere it shows one: its window, the window list and the main window's title; "Enregistrer
// sous..." names it again.
TEST_F(DossierViewTest, SavedUnderANameThePortfolioShowsThatNameEverywhere) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    ASSERT_EQ(Portfolios().size(), 1u);
    CDossierDoc& portfolio = *Portfolios().front();
    CMDIChildWnd* window = View().GetParentFrame();
    ASSERT_NE(window, nullptr);
    Frame().GetMdiArea().setActiveSubWindow(window);
    QApplication::processEvents();
    EXPECT_EQ(portfolio.GetTitle().toStdString(), "Dossier1");
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Morvane - Dossier1");

    const auto saveAs = [this](unsigned command, const std::filesystem::path& path) {
        ModalAnswers answers({[&path](QDialog& shown) {
            auto* dialog = qobject_cast<QFileDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(path.string()));
            QMetaObject::invokeMethod(dialog, "accept");
        }});
        EXPECT_TRUE(Run(command));
        EXPECT_EQ(answers.Answered(), 1u);
    };
    const std::filesystem::path first = s_folder / "Ventes du printemps.dos";
    const std::filesystem::path second = s_folder / "ventes-ete.dos";
    for (const auto& [command, path] : {std::pair{unsigned{FrameworkCommands::kFileSave}, first},
                                        std::pair{unsigned{FrameworkCommands::kFileSaveAs}, second}}) {
        saveAs(command, path);
        const std::string name = path.filename().string();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_FALSE(portfolio.IsModified());
        EXPECT_EQ(portfolio.GetPathName(), path.string());
        EXPECT_EQ(portfolio.GetTitle().toStdString(), name);
        EXPECT_EQ(window->windowTitle().toStdString(), name);
        EXPECT_EQ(WindowListMenu::ListedTitle(*window).toStdString(), name);
        EXPECT_EQ(Frame().windowTitle().toStdString(), "Morvane - " + name);
        std::filesystem::remove(path);
    }
}

// The workbook of a portfolio holds its tables; its charts are left out, and the analyst is told
// which ones, before the workbook opens. Without a chart nothing is said.
TEST_F(DossierViewTest, TheWorkbookExportSaysWhichChartsItLeavesOut) {
    SendToPortfolio("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
    ASSERT_EQ(Portfolios().size(), 1u);
    CDossierDoc& portfolio = *Portfolios().front();
    shell_test::DesktopOpenings desktop;
    const std::filesystem::path path = s_folder / "dossier-graphiques.xlsx";
    ASSERT_TRUE(portfolio.ExporterExcel(path.string()));
    EXPECT_TRUE(m_ui->shown.empty());

    std::unique_ptr<CTraitement> chart = Request("type tri-simple\nlignes REGION\ncalculs 0\ntitre Région\n");
    chart->openAsChart = 1;
    chart->SetVersDossier(true);
    ASSERT_TRUE(CMainFrame::LancerTraitement(std::move(chart)));
    QApplication::processEvents();
    ASSERT_EQ(portfolio.GetNbreElements(), 2);
    ASSERT_EQ(portfolio.GetElement(1)->type, CElementDossier::kGraphique);
    ASSERT_TRUE(portfolio.ExporterExcel(path.string()));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].icon, UserInterface::Icon::Information);
    EXPECT_EQ(m_ui->ShownTexts().front(),
              "Le classeur ne contient que les tableaux du dossier ; ces éléments n'y sont pas :\nRégion");
    EXPECT_EQ(desktop.opened.size(), 2);

    // The table alone in the workbook: "Sexe" and its rows, no "Région" anywhere.
    const xlsx_test::Workbook workbook(path.string());
    ASSERT_EQ(workbook.SheetNames(), std::vector<std::string>{"Feuil1"});
    EXPECT_EQ(workbook.At("Feuil1", "A1")->text, "Sexe");
    for (int row = 1; row <= 30; ++row) {
        for (const char* column : {"A", "B", "C"}) {
            if (const std::optional<xlsx_test::Cell> cell = workbook.At("Feuil1", column + std::to_string(row))) {
                EXPECT_EQ(cell->text.find("Région"), std::string::npos) << column << row;
            }
        }
    }
    std::filesystem::remove(path);
}

} // namespace
