/*
 * Drives the factor-analysis windows through their commands, buttons and tree double-clicks on a
 * per-test copy of the demo questionnaire, and answers each modal dialog they open with a prepared
 * step. A test opens an analysis window, picks its questions and interviews through the selection
 * dialogs, reruns it with a chosen number of axes, then checks the result tree, the table and map
 * windows it opens, and the questions it generates. Eigenvalues are compared with those the
 * statistics tool prints for the same analysis, and generated questions are read back through the
 * data layer.
 */
#include "MorvaneAppTestSupport.h"
#include "app/DataAccess.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "framework/MultiTree.h"
#include "gui/requests/ProfilNumeriqueDlg.h"
#include "gui/requests/ProfilsActifsIllustratifsDlg.h"
#include "statistics/Mapping.h"
#include "gui/statistics/GenererVariableDlg.h"
#include "gui/statistics/MorvaneDirecteDoc.h"
#include "gui/statistics/MorvaneDirecteView.h"
#include "gui/statistics/MorvaneFactorielleDoc.h"
#include "gui/statistics/MorvaneFactorielleView.h"
#include "gui/statistics/SelInterviewsDlg.h"
#include "gui/statistics/SelNbAxesDlg.h"
#include "gui/presentation/MappingView.h"
#include "shell/DossierDoc.h"
#include "portfolio/ElementDossier.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tools/screenshot/ModalAnswers.h"
#include "tools/statrun/StatisticsCommand.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sstream>

// The factor-analysis windows reached as the analyst reaches them: a table sent to an analysis
// from its window's "Edition" menu, and the analyses of questions from the "Morvane" menu, on
// the demo questionnaire; their dialogs answered as he answers them.
namespace shell_test {
namespace {

// Command ids passed to Run and IsEnabled; the table window's two "send to" commands come first,
// then the two analyses reached without a table.
constexpr unsigned kEnvoyerVersAcp = 32875;
constexpr unsigned kEnvoyerVersAfc = 32876;
constexpr unsigned kAcp = 32863;
constexpr unsigned kAfcDisjonctive = 32864;

// Builds a rows x columns table titled "Comptes" whose row and column labels count from 1, so row
// index 3 is labelled "Ligne 4".
std::unique_ptr<CTableau> CountTable(int rows, int columns) {
    auto table = std::make_unique<CTableau>(1, 1, rows, columns, CTableauBase::kMarqueParColonne);
    table->title = "Comptes";
    for (int i = 0; i < rows; ++i) {
        const CLigne label("Ligne " + std::to_string(i + 1));
        table->SetLibelleLigne(0, i, &label);
        for (int j = 0; j < columns; ++j)
            table->SetValeur(i, j, 1 + (i * 7 + j * 3) % 11);
    }
    for (int j = 0; j < columns; ++j) {
        const CLigne label("Colonne " + std::to_string(j + 1));
        table->SetLibelleColonne(0, j, &label);
    }
    return table;
}

// A dialog step that expects the axis-count dialog, sets its spin box to `axes` and accepts; any
// other dialog fails the step.
ModalAnswers::Step Axes(int axes) {
    return [axes](QDialog& shown) {
        auto* dialog = qobject_cast<CSelNbAxesDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->GetSpin().setValue(axes);
        dialog->accept();
    };
}

// Sends a real mouse double-click to the viewport, so the tree's own double-click handling runs
// rather than a direct call to the slot.
void DoubleClick(QTreeWidget& tree, int row) {
    QTreeWidgetItem* item = tree.topLevelItem(row);
    ASSERT_NE(item, nullptr) << row;
    tree.scrollToItem(item);
    const QRect rect = tree.visualItemRect(item);
    QWidget* viewport = tree.viewport();
    // A point inside the item's row, 24 pixels from its left edge and at its vertical centre, in
    // viewport coordinates.
    const QPoint point(rect.left() + 24, rect.center().y());
    // Press, release, double-click, release is the sequence a real double-click produces; the
    // second release completes it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // Releases report no button held; the press and the double-click report the left button
        // held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// Returns the index of the first top-level item whose first column equals `text`, or -1 when none
// does, which the tests reject with ASSERT_GE.
int ItemNamed(const QTreeWidget& tree, const std::string& text) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0).toStdString() == text)
            return i;
    return -1;
}

// The eigenvalues statistics-run prints for the same analysis, read back exactly.
std::vector<double> ToolEigenvalues(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(statrun::Run(arguments, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<double> values;
    // Skips every line up to and including the "Valeurs propres" heading; if it never appears, the
    // result stays empty.
    while (std::getline(lines, line) && line != "Valeurs propres") {
    }
    std::getline(lines, line); // the headings
    // Reads one value per line that starts with "Axe " and stops at the first line that doesn't,
    // so the count equals the number of axes printed.
    while (std::getline(lines, line) && line.rfind("Axe ", 0) == 0) {
        // Drops the axis label up to the first tab and parses the first number after it: "Axe
        // 2\t0.75\t..." gives 0.75.
        std::istringstream cells(line.substr(line.find('\t') + 1));
        double value = 0;
        cells >> value;
        values.push_back(value);
    }
    return values;
}

// Each test starts the application on its own copy of the demo, because generating a question
// writes into the questionnaire.
class FactorAnalysisWindowsTest : public MorvaneAppTest {
protected:
    // The analyses generate questions: they go to a copy of the demo, which the other tests of
    // the process share.
    void SetUp() override {
        MorvaneAppTest::SetUp();
        m_copy = s_folder / ("factor-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                             ".qes");
        // overwrite_existing lets a copy left behind by an interrupted run be replaced instead of
        // failing the copy.
        std::filesystem::copy_file(DemoPath(), m_copy, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Start(m_copy.string()));
    }
    void TearDown() override {
        MorvaneAppTest::TearDown();
        // The copy is removed only after the base teardown, while no open application still uses
        // it.
        std::filesystem::remove(m_copy);
    }

    std::filesystem::path m_copy;

    // Returns null unless the template holds exactly one document with at least one view of type
    // View, so a test can assert that the command opened exactly one window.
    template <class View> View* OnlyView(TemplateKind kind) const {
        const std::vector<CDocument*> documents = m_app->GetTemplate(kind).GetDocuments();
        if (documents.size() != 1 || documents.front()->GetViews().empty())
            return nullptr;
        return dynamic_cast<View*>(documents.front()->GetViews().front());
    }

    // The answers are installed before the click so the dialogs it opens modally find them; after
    // the click, each step must have been used and no unanswered dialog seen.
    void ClickWithAnswers(QPushButton& button, std::vector<ModalAnswers::Step> steps) {
        const std::size_t expected = steps.size();
        ModalAnswers answers(std::move(steps));
        QTest::mouseClick(&button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(answers.Unexpected(), 0);
        EXPECT_EQ(answers.Answered(), expected);
    }

    // The pair dialog's step: the active questions moved to the active side, the illustrative ones
    // to the active side then down to the illustrative one, then OK.
    template <class Dialog>
    ModalAnswers::Step ChooseQuestions(std::vector<std::string> actives, std::vector<std::string> illustratives = {}) {
        // The lists are captured by value because the step runs later, when the click opens the
        // dialog, after this call has returned.
        return [this, actives, illustratives](QDialog& shown) {
            auto* dialog = qobject_cast<Dialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            // The closed questions' trees show their names, the numeric questions' their captions.
            const auto find = [this](CMultiTree& tree, const std::string& name) {
                QList<QTreeWidgetItem*> found = tree.findItems(QString::fromStdString(name), Qt::MatchExactly);
                if (found.isEmpty())
                    found = tree.findItems(QString::fromStdString(QuestionNamed(name).GetCaption()), Qt::MatchExactly);
                return found;
            };
            const auto toActives = [&](const std::string& name) {
                const QList<QTreeWidgetItem*> found = find(dialog->QuestionnaireTree(), name);
                // Exactly one match is required, so an ambiguous or missing name fails the step
                // instead of moving the wrong question.
                ASSERT_EQ(found.size(), 1) << name;
                dialog->QuestionnaireTree().SelectItem(found.front());
                QTest::mouseClick(&dialog->Bouton(Dialog::kVersActives), Qt::LeftButton);
            };
            for (const std::string& name : actives)
                toActives(name);
            // An illustrative question is reached only through the active side: it is moved there,
            // reselected in the active tree and sent down.
            for (const std::string& name : illustratives) {
                toActives(name);
                const QList<QTreeWidgetItem*> found = find(dialog->ActiveTree(), name);
                ASSERT_EQ(found.size(), 1) << name;
                dialog->ActiveTree().SelectItem(found.front());
                QTest::mouseClick(&dialog->Bouton(Dialog::kVersIllustratives), Qt::LeftButton);
            }
            dialog->accept();
        };
    }

    // "&Générer..." answered with a label, a result and an axis (from 1).
    ModalAnswers::Step Generate(const std::string& label, int result, int axis) {
        // The result index selects an entry of the result combo box; the axis is given from 1 as
        // the spin box shows it.
        return [label, result, axis](QDialog& shown) {
            auto* dialog = qobject_cast<CGenererVariableDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            dialog->GetEditLibelle().setText(QString::fromStdString(label));
            dialog->GetComboResultat().setCurrentIndex(result);
            dialog->GetSpinAxe().setValue(axis);
            dialog->accept();
            // A refused label keeps the dialog open after accept, so it is rejected here to let
            // the click return; the test with a duplicate label relies on this.
            if (dialog->isVisible())
                dialog->reject();
        };
    }

    // Reads the question's values at level 0, one per interview, and fails the expectation with
    // the data layer's error text when the read fails.
    std::vector<double> ReadValues(const std::string& name) {
        CQuestionEtendue& question = QuestionNamed(name);
        CDataAccess access(*m_app, false);
        CVecteurDouble values;
        EXPECT_TRUE(access.LireValeursNumeriquesNiveau(question, 0, values)) << access.GetErrorText();
        return std::vector<double>(values.Valeurs().begin(), values.Valeurs().end());
    }
};

TEST_F(FactorAnalysisWindowsTest, ATableGoesToAnAnalysisWhoseRerunClosesItsTableWindows) {
    ASSERT_NE(m_app->OuvrirTableau(CountTable(2, 5)), nullptr);
    QApplication::processEvents();
    // With only the 2 x 5 table open the send-to-PCA command stays disabled; it is enabled once
    // the 4 x 3 table is open.
    EXPECT_FALSE(IsEnabled(kEnvoyerVersAcp)) << "2 x 5";
    ASSERT_NE(m_app->OuvrirTableau(CountTable(4, 3)), nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(IsEnabled(kEnvoyerVersAcp));
    ASSERT_TRUE(IsEnabled(kEnvoyerVersAfc));
    ASSERT_TRUE(Run(kEnvoyerVersAfc));
    auto* view = OnlyView<CMorvaneDirecteView>(TemplateKind::kMorvaneDirecte);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle(), QStringLiteral("AFC"));
    EXPECT_EQ(dynamic_cast<CMorvaneDirecteDoc*>(view->GetDocument())->GetType(), CMorvaneDirecteDoc::kAfc);

    ClickWithAnswers(view->GetBouton(CMorvaneDirecteView::kRecalculer), {Axes(2)});
    const int coordinates = ItemNamed(view->GetArbre(), "Coordonnées des lignes");
    ASSERT_GE(coordinates, 0);
    // Counted before the double-click so exactly one new table window can be expected.
    const std::size_t before = TableDocuments().size();
    DoubleClick(view->GetArbre(), coordinates);
    QApplication::processEvents();
    ASSERT_EQ(TableDocuments().size(), before + 1);
    const CTableau* shown = TableDocuments().back()->GetTableau();
    EXPECT_EQ(shown->title, "Coordonnées des lignes");
    // The shown table records the analysis document as its owner, which is what lets a rerun or a
    // close of the analysis reach it.
    EXPECT_EQ(shown->ownerDocument, view->GetDocument());
    EXPECT_EQ(shown->GetLibelleLigne(0, 3), "Ligne 4");

    // A rerun with the table window still open brings the count back to its earlier value: the
    // window on the old results is closed.
    ClickWithAnswers(view->GetBouton(CMorvaneDirecteView::kRecalculer), {Axes(2)});
    EXPECT_EQ(TableDocuments().size(), before) << "the window on the previous results closed";
    // Closing the analysis closes what it opened.
    DoubleClick(view->GetArbre(), coordinates);
    QApplication::processEvents();
    ASSERT_EQ(TableDocuments().size(), before + 1);
    // Closing the analysis document closes the table window reopened from its tree.
    view->GetDocument()->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_EQ(TableDocuments().size(), before);
}

// A table of an analysis form has no request: "Ajouter au Dossier" on its window adds it and says,
// once, that it will come back as a chapter of its name.
TEST_F(FactorAnalysisWindowsTest, AnAnalysisTableAddedToThePortfolioIsSaidToBecomeAChapter) {
    // Command id of the table window's "Ajouter au Dossier".
    constexpr unsigned kAjouterAuDossier = 32786;
    ASSERT_NE(m_app->OuvrirTableau(CountTable(4, 3)), nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(Run(kEnvoyerVersAfc));
    auto* view = OnlyView<CMorvaneDirecteView>(TemplateKind::kMorvaneDirecte);
    ASSERT_NE(view, nullptr);
    ClickWithAnswers(view->GetBouton(CMorvaneDirecteView::kRecalculer), {Axes(2)});
    const int coordinates = ItemNamed(view->GetArbre(), "Coordonnées des lignes");
    ASSERT_GE(coordinates, 0);
    DoubleClick(view->GetArbre(), coordinates);
    QApplication::processEvents();
    ASSERT_EQ(TableDocuments().back()->GetTableau()->title, "Coordonnées des lignes");
    // Cleared so that only the message the addition shows is counted.
    m_ui->shown.clear();

    ASSERT_TRUE(IsEnabled(kAjouterAuDossier));
    ASSERT_TRUE(Run(kAjouterAuDossier));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].icon, UserInterface::Icon::Information);
    EXPECT_EQ(m_ui->ShownTexts().front(),
              "Le dossier garde la définition de ses tableaux, pas leurs nombres. Le tableau "
              "'Coordonnées des lignes' n'a pas de définition : il est ajouté, mais à la prochaine "
              "ouverture du dossier il ne sera plus qu'un chapitre de ce nom.");
    const std::vector<CDocument*> portfolios = m_app->GetTemplate(TemplateKind::kDossier).GetDocuments();
    ASSERT_EQ(portfolios.size(), 1u);
    // Leaves the portfolio marked unmodified at the end of the test.
    portfolios.front()->SetModifiedFlag(false);
}

TEST_F(FactorAnalysisWindowsTest, PrincipalComponentsOfTheDemoAgreeWithTheStatisticsTool) {
    ASSERT_TRUE(IsEnabled(kAcp));
    ASSERT_TRUE(Run(kAcp));
    auto* view = OnlyView<CMorvaneFactorielleView>(TemplateKind::kMorvaneFactorielle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle(), QStringLiteral("ACP"));
    // Before any selection every interview of the demo counts as active, and generation is
    // disabled while no results exist.
    EXPECT_EQ(view->GetCompte(CMorvaneFactorielleView::kInterviewsActives).text(), QString::number(kInterviews));
    EXPECT_FALSE(view->GetBouton(CMorvaneFactorielleView::kGenerer).isEnabled());

    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kSelection),
                     {ChooseQuestions<CProfilNumeriqueDlg>({"AGE", "FOYER", "REVENU"})});
    EXPECT_EQ(view->GetCompte(CMorvaneFactorielleView::kActives).text(), QStringLiteral("3"));
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kRecalculer), {Axes(3)});

    const FactorResults& results = view->GetResultats();
    ASSERT_TRUE(results.Existe());
    const std::vector<double> tool = ToolEigenvalues(
        {"pca", DemoPath(), "--questions", "AGE,FOYER,REVENU", "--axes", "3", "--digits", "17"});
    ASSERT_EQ(tool.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(results.ValeursPropres()[3 * k], tool[k], 1e-10) << k;
    const std::vector<std::string> expected{"Valeurs propres",         "Matrice de corrélation",
                                            "Coordonnées des lignes",  "Qualité des lignes",
                                            "Contribution des lignes", "Corrélations Questions x Axes",
                                            "Mapping Axe 1 x 2",       "Mapping Axe 1 x 3",
                                            "Mapping Axe 2 x 3"};
    // With 3 axes the tree ends with one mapping per pair of axes: 1 x 2, 1 x 3 and 2 x 3.
    ASSERT_EQ(view->GetArbre().topLevelItemCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < view->GetArbre().topLevelItemCount(); ++i)
        EXPECT_EQ(view->GetArbre().topLevelItem(i)->text(0).toStdString(), expected[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(view->GetBouton(CMorvaneFactorielleView::kGenerer).isEnabled());

    // The generated coordinate question holds the result table's column, read back through the
    // data layer.
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kGenerer), {Generate("Axe 2 de l'ACP", 0, 2)});
    const std::vector<double> generated = ReadValues("Axe 2 de l'ACP");
    ASSERT_EQ(generated.size(), static_cast<std::size_t>(kInterviews));
    const std::vector<double> column = results.Coordonnees(FactorResults::kLignes, 1);
    // Maps each result row to its interview's index, so generated values are compared interview by
    // interview.
    const std::vector<std::int32_t>& rows = view->GetInterviewsLignes();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(generated[static_cast<std::size_t>(rows[i])], column[i]) << i;
}

TEST_F(FactorAnalysisWindowsTest, MultipleCorrespondenceOfFiveClosedQuestionsWithIllustrativeOnes) {
    ASSERT_TRUE(Run(kAfcDisjonctive));
    auto* view = OnlyView<CMorvaneFactorielleView>(TemplateKind::kMorvaneFactorielle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle(), QStringLiteral("AFC Disjonctive"));
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kSelection),
                     {ChooseQuestions<CProfilsActifsIllustratifsDlg>({"SEXE", "TRANCHE", "REGION", "CSP", "SATISF"},
                                                                     {"MARQUES"})});
    EXPECT_GT(view->GetCompte(CMorvaneFactorielleView::kIllustratives).text().toInt(), 0);

    // The first five interviews become illustrative.
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kInterviews), {[](QDialog& shown) {
                         // Moves the first five interviews of the active list to the illustrative
                         // one before accepting.
                         auto& dialog = dynamic_cast<CSelInterviewsDlg&>(shown);
                         QTreeWidget& active = dialog.GetListe(CSelInterviewsDlg::kActif);
                         for (int i = 0; i < 5; ++i)
                             active.topLevelItem(i)->setSelected(true);
                         QTest::mouseClick(&dialog.GetBouton(CSelInterviewsDlg::kActifVersIllustratif),
                                           Qt::LeftButton);
                         dialog.accept();
                     }});
    EXPECT_EQ(view->GetCompte(CMorvaneFactorielleView::kInterviewsIllustratives).text(), QStringLiteral("5"));
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kRecalculer), {Axes(2)});
    const FactorResults& results = view->GetResultats();
    ASSERT_TRUE(results.Existe());
    // The five illustrative interviews stay among the result rows but not among the active ones.
    EXPECT_EQ(results.LignesActives(), kInterviews - 5);
    EXPECT_EQ(results.Lignes(), kInterviews);
    // With 2 axes there is a single mapping item, and it is the last of the tree.
    EXPECT_EQ(ItemNamed(view->GetArbre(), "Mapping Axe 1 x 2"), view->GetArbre().topLevelItemCount() - 1);

    // A duplicate label is refused and the dialog stays; then a contribution question, not
    // asked of the illustrative interviews.
    m_ui->shown.clear();
    // "SEXE" is already a question's label: the refusal is shown once and SEXE does not become a
    // computed question.
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kGenerer), {Generate("SEXE", 2, 1)});
    EXPECT_EQ(m_ui->ShownTexts(), std::vector<std::string>{StringTable::Text(StringTable::kLibelleDejaUtilise)});
    EXPECT_EQ(m_app->TrouverQuestionParNom("SEXE")->GetQuestionCalculee(), nullptr);
    // Result index 2 and axis 1 give the contributions to axis 1, column 0 of the row
    // contributions.
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kGenerer), {Generate("Contribution axe 1", 2, 1)});
    const std::vector<double> generated = ReadValues("Contribution axe 1");
    ASSERT_EQ(generated.size(), static_cast<std::size_t>(kInterviews));
    const std::vector<double> contributions = results.Contributions(FactorResults::kLignes, 0);
    const std::vector<std::int32_t>& rows = view->GetInterviewsLignes();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double value = generated[static_cast<std::size_t>(rows[i])];
        // The test takes the first LignesActives result rows as the active interviews; the others
        // must hold the value written for interviews without a contribution.
        if (static_cast<int>(i) < results.LignesActives())
            EXPECT_DOUBLE_EQ(value, contributions[i]) << i;
        else
            EXPECT_EQ(value, -888888.88) << i;
    }
}

TEST_F(FactorAnalysisWindowsTest, MultipleCorrespondenceAgreesWithTheStatisticsTool) {
    ASSERT_TRUE(Run(kAfcDisjonctive));
    auto* view = OnlyView<CMorvaneFactorielleView>(TemplateKind::kMorvaneFactorielle);
    ASSERT_NE(view, nullptr);
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kSelection),
                     {ChooseQuestions<CProfilsActifsIllustratifsDlg>({"SEXE", "TRANCHE", "REGION", "CSP", "SATISF"},
                                                                     {"MARQUES"})});
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kRecalculer), {Axes(3)});
    const FactorResults& results = view->GetResultats();
    ASSERT_TRUE(results.Existe());
    const std::vector<double> tool =
        ToolEigenvalues({"mca", DemoPath(), "--questions", "SEXE,TRANCHE,REGION,CSP,SATISF", "--extra-questions",
                         "MARQUES", "--axes", "3", "--digits", "17"});
    // Only the first three eigenvalues the tool prints are compared with the window's three axes.
    ASSERT_GE(tool.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(results.ValeursPropres()[3 * k], tool[k], 1e-10) << k;
}

// "AFC Disjonctive" of SEXE, TRANCHE and CSP; its map coloured by SEXE and sized by the
// contributions, sent to a portfolio: the portfolio's copy keeps both once the analysis is gone,
// colours every woman red and every man blue as the window did, and offers the questions again.
TEST_F(FactorAnalysisWindowsTest, AMapColouredByAQuestionKeepsItsColoursInThePortfolio) {
    ASSERT_TRUE(Run(kAfcDisjonctive));
    auto* view = OnlyView<CMorvaneFactorielleView>(TemplateKind::kMorvaneFactorielle);
    ASSERT_NE(view, nullptr);
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kSelection),
                     {ChooseQuestions<CProfilsActifsIllustratifsDlg>({"SEXE", "TRANCHE", "CSP"})});
    ClickWithAnswers(view->GetBouton(CMorvaneFactorielleView::kRecalculer), {Axes(2)});
    const int item = ItemNamed(view->GetArbre(), "Mapping Axe 1 x 2");
    ASSERT_GE(item, 0);
    DoubleClick(view->GetArbre(), item);
    QApplication::processEvents();
    auto* window = OnlyView<CMappingView>(TemplateKind::kMapping);
    ASSERT_NE(window, nullptr);
    CMapping& shown = *window->GetMapping();
    // Rows coloured by the categories of SEXE and sized by their contributions, the two settings
    // the portfolio copy must keep.
    shown.brushing[CMapping::kLignes].mode = CParamBrushing::kQuestion;
    shown.brushing[CMapping::kLignes].question = &QuestionNamed("SEXE");
    shown.sizing[CMapping::kLignes].mode = CParamBrushing::kContributions;
    // Computed from the window's map before it is sent, to compare with the portfolio copy once
    // the analysis is closed.
    const std::vector<std::uint32_t> colours = shown.CalculerCouleurs(CMapping::kLignes);
    const std::vector<std::int32_t> sizes = shown.CalculerTailles(CMapping::kLignes);
    m_ui->shown.clear();
    ASSERT_TRUE(Run(CMappingView::kEnvoyerDossier));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    // Sending the map shows a single message, identified by kDossierCarteNomSeul.
    EXPECT_EQ(m_ui->shown[0].message.id, StringTable::kDossierCarteNomSeul);

    // The analysis is closed first, so the checks below use the portfolio copy alone.
    view->GetDocument()->OnCloseDocument();
    QApplication::processEvents();
    const std::vector<CDocument*> portfolios = m_app->GetTemplate(TemplateKind::kDossier).GetDocuments();
    ASSERT_EQ(portfolios.size(), 1u);
    auto* portfolio = dynamic_cast<CDossierDoc*>(portfolios.front());
    ASSERT_NE(portfolio, nullptr);
    const CMapping* kept = portfolio->GetElement(0)->GetMapping();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->brushing[CMapping::kLignes].mode, CParamBrushing::kQuestion);
    EXPECT_EQ(kept->brushing[CMapping::kLignes].question, &QuestionNamed("SEXE"));
    EXPECT_EQ(kept->sizing[CMapping::kLignes].mode, CParamBrushing::kContributions);
    ASSERT_NE(kept->source, nullptr);
    // The kept map can still offer questions, so its colouring by SEXE can be chosen again.
    EXPECT_TRUE(kept->source->DonnerQuestion());
    EXPECT_EQ(kept->CalculerCouleurs(CMapping::kLignes), colours);
    EXPECT_EQ(kept->CalculerTailles(CMapping::kLignes), sizes);
    // Two categories: the men take the low colour (blue), the women the high one (red), as many as
    // the frequency table of SEXE counts.
    CExecuteurTraitement executor(*m_app);
    executor.Executer(Request("type tri-simple\nlignes SEXE\ncalculs 0\n"));
    const std::vector<std::unique_ptr<CTableau>> sexes = executor.TakeTableaux();
    ASSERT_EQ(sexes.size(), 1u);
    const auto count = [&](std::uint32_t colour) {
        return static_cast<double>(std::count(colours.begin(), colours.end(), colour));
    };
    EXPECT_EQ(count(0xFF0000), sexes[0]->GetValeur(0, 0));
    EXPECT_EQ(count(0x0000FF), sexes[0]->GetValeur(1, 0));
    // One colour per interview, the men and women counts together covering them.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(kInterviews));
    // Leaves the portfolio marked unmodified once the map is checked.
    portfolio->SetModifiedFlag(false);
}

} // namespace
} // namespace shell_test
