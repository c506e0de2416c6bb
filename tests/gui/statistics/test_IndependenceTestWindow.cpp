#include "StudyWindowTest.h"

#include "framework/CmdUI.h"
#include "framework/FrameworkCommands.h"
#include "gui/requests/ModaliteListCtrl.h"
#include "gui/requests/PageQuestionsCalculsDlg.h"
#include "gui/statistics/SelModalitesDlg.h"
#include "gui/statistics/TstIndependanceDoc.h"
#include "gui/statistics/TstIndependanceView.h"
#include "gui/tabulation/TableCellTexts.h"
#include "gui/tabulation/TableauDoc.h"
#include "gui/tabulation/TableauView.h"
#include "support/IndependenceFixture.h"
#include "support/WeightByQuestion.h"
#include "tabulation/Tableau.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// The independence test window on the weighted fixture of the reference data: what the analyst
// reads in its edits, its verdict (text and colour) and its tabs.
namespace statistics_ui_test {
namespace {

class IndependenceTestWindowTest : public StudyWindowTest {
protected:
    void SetUp() override {
        StudyWindowTest::SetUp();
        OpenSurvey(independence_fixture::kSurvey);
    }

    void Weighted() { m_context.weightingCode = WeightByQuestion(m_context, Named("W"), 3); }

    CTstIndependanceView& OpenTest(const char* row, const char* column) {
        const CTstIndependanceDoc::Questions questions{&Named(row), &Named(column)};
        return Open<CTstIndependanceDoc, CTstIndependanceView>(DocumentSource::FromObject(&questions));
    }

    static QColor VerdictColour(const CTstIndependanceView& view) {
        return view.GetVerdict().palette().color(QPalette::WindowText);
    }

    // The text the table window shows in the cell under the row and column headers given.
    static QString Cell(const CTstIndependanceView& view, const std::string& row, const std::string& column) {
        const CTableauBase& table = view.GetTableau().GetTableau();
        for (int i = 0; i < table.RowCount(); ++i)
            for (int j = 0; j < table.ColumnCount(); ++j)
                if (RowLabel(table, i) == row && table.DisplayedColumnLabel(0, j)->label == column)
                    return QString::fromStdString(TableCellTexts::DataText(table, i, j));
        ADD_FAILURE() << row << " x " << column;
        return {};
    }
    static std::string RowLabel(const CTableauBase& table, int row) {
        const CLigne* label = table.DisplayedRowLabel(0, row);
        return label != nullptr ? label->label : std::string();
    }
    static std::vector<std::string> RowLabels(const CTstIndependanceView& view) {
        std::vector<std::string> labels;
        const CTableauBase& table = view.GetTableau().GetTableau();
        for (int i = 0; i < table.RowCount(); ++i)
            labels.push_back(RowLabel(table, i));
        return labels;
    }
    static bool Runs(CTstIndependanceView& view, unsigned id) { return view.OnCmdMsg(id, CmdMsg::kCommand, nullptr); }
    static bool Enabled(CTstIndependanceView& view, unsigned id) {
        CCmdUI state(id);
        return view.OnCmdMsg(id, CmdMsg::kUpdateCommandUI, &state) && state.IsEnabled();
    }

    // "&Lignes" (side 0) or "&Colonnes" (side 1), the modality at `untick` unticked, OK.
    static void Untick(CTstIndependanceView& view, int side, int untick) {
        ModalAnswers answers({[untick](QDialog& shown) {
            auto& dialog = dynamic_cast<CSelModalitesDlg&>(shown);
            dialog.GetPage().GetList().SetRowTicked(untick, false);
            dialog.accept();
        }});
        QTest::mouseClick(&view.GetBouton(side), Qt::LeftButton);
        EXPECT_EQ(answers.Answered(), 1u);
    }
};

// PSPP and R: chi-square 3.111111111, df 4, risk 53.94064 %; the contribution of A1 x B1 is
// 2.142857 % and that of A2 x B3 -24.107143 % (wave-3 references).
TEST_F(IndependenceTestWindowTest, WeightedFixtureShowsTheReferenceTestInBlack) {
    Weighted();
    CTstIndependanceView& view = OpenTest("A", "B");
    EXPECT_EQ(view.GetKhiDeux().text(), QStringLiteral("3.11111"));
    EXPECT_EQ(view.GetDegresLibertes().text(), QStringLiteral("4"));
    EXPECT_EQ(view.GetVerdict().text(),
              QStringLiteral("En refusant l'hypothèse, vous avez 53.9 % de chances de vous tromper."));
    EXPECT_EQ(VerdictColour(view), QColor(0, 0, 0));
    EXPECT_EQ(view.GetDocument()->GetTitle(), QStringLiteral("Test d'indépendance"));

    const QTabBar& tabs = view.GetOnglets();
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.tabText(3), QStringLiteral("Contribution au Khi 2"));
    // A1 x B1 weighs 1.0 + 1.0 (interviews 1 and 7): a count, as every table window shows one.
    EXPECT_EQ(Cell(view, "A1", "B1"), QStringLiteral("2"));
    view.GetOnglets().setCurrentIndex(3);
    EXPECT_EQ(Cell(view, "A1", "B1"), QStringLiteral("2.1 %"));
    EXPECT_EQ(Cell(view, "A2", "B3"), QStringLiteral("-24.1 %"));
    // Expected count of A1 x B1: margins 5.0 and 4.0 of a total of 12 (by hand), 1.67, a count.
    view.GetOnglets().setCurrentIndex(4);
    EXPECT_EQ(Cell(view, "A1", "B1"), QStringLiteral("2"));
    EXPECT_EQ(view.GetTableau().GetTableau().title, "Question A x Question B - Effectif à l'indépendance");
}

// The planes are shown in a table window: printed, exported and added to the portfolio by the
// table commands while the test window is active, the plane of the tab shown each time.
TEST_F(IndependenceTestWindowTest, ThePlanesArePrintedExportedAndCopiedAsTables) {
    Weighted();
    CTstIndependanceView& view = OpenTest("A", "B");
    view.GetOnglets().setCurrentIndex(1);
    for (const unsigned id : {unsigned{FrameworkCommands::kFilePrint}, unsigned{FrameworkCommands::kFilePrintPreview},
                              unsigned{CTableauView::kExporterWord}, unsigned{CTableauView::kExporterExcel},
                              unsigned{CTableauView::kExporterAscii}, unsigned{CTableauView::kTailleCellulesFixes}})
        EXPECT_TRUE(view.OnCmdMsg(id, CmdMsg::kFindHandler, nullptr)) << id;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::filesystem::path pdf = m_folder / "profils.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(view.GetTableau().Imprimer(printer));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);

    // The text export, its file chosen in the save dialog: the row profiles, A1 holding B1, B2
    // and B3 as 2.0, 2.0 and 1.0 of its 5.0 (interviews 1 and 7, 2, 10, by hand).
    const std::filesystem::path text = m_folder / "profils.txt";
    ModalAnswers answers({[&text](QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(text.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    EXPECT_TRUE(Runs(view, CTableauView::kExporterAscii));
    EXPECT_EQ(answers.Answered(), 1u);
    std::ifstream file(text);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_NE(written.str().find("Question A x Question B - Profils lignes"), std::string::npos) << written.str();
    EXPECT_NE(written.str().find("A1\t40.0 %\t40.0 %\t20.0 %"), std::string::npos) << written.str();

    // "Ajouter au Dossier": a copy of the plane shown goes to the portfolio.
    std::vector<CTableau> added;
    CTableauDoc::SetAjoutDossier([&added](const CTableau& table) { added.push_back(table); });
    EXPECT_TRUE(Enabled(view, CTableauDoc::kAjouterAuDossier));
    view.GetOnglets().setCurrentIndex(0);
    EXPECT_TRUE(Runs(view, CTableauDoc::kAjouterAuDossier));
    CTableauDoc::SetAjoutDossier({});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].title, "Question A x Question B - Effectif");
    EXPECT_DOUBLE_EQ(added[0].base, 12.0) << "the weighted count crossed";
    EXPECT_EQ(added[0].RowCount(), 5) << "A1, A2, A3, Non interrogé and the Total";
    EXPECT_DOUBLE_EQ(added[0].GetValeur(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(added[0].GetValeur(4, 4), 12.0);
    EXPECT_FALSE(Enabled(view, CTableauDoc::kAjouterAuDossier)) << "no portfolio to add to";
}

// C by D crosses as 2 3 / 2 3, chi-square 0: a risk of 100 % in green. A by itself, weighted,
// is strongly dependent (chi-square 24 on 4 df, R: 1 - pchisq(24, 4) = 8.0e-5): red.
TEST_F(IndependenceTestWindowTest, VerdictColourOfIndependentAndDependentQuestions) {
    CTstIndependanceView& independent = OpenTest("C", "D");
    EXPECT_EQ(independent.GetKhiDeux().text(), QStringLiteral("0"));
    EXPECT_EQ(VerdictColour(independent), QColor(0, 127, 0));
    Weighted();
    CTstIndependanceView& dependent = OpenTest("A", "A");
    EXPECT_EQ(dependent.GetKhiDeux().text(), QStringLiteral("24"));
    EXPECT_EQ(VerdictColour(dependent), QColor(200, 0, 0));
}

// Without A1 the rows A2, A3 by B1..B3 (B3 still answered by interview 9) leave 1 x 2 degrees.
// The modality page offers the Total as every modality page does, ticked: it stays in all five
// planes, after "&Lignes" as after "&Colonnes", and sums what is left.
TEST_F(IndependenceTestWindowTest, DeselectingAModalityKeepsTheTotal) {
    Weighted();
    CTstIndependanceView& view = OpenTest("A", "B");
    Untick(view, 0, 0); // A1
    EXPECT_EQ(view.GetDegresLibertes().text(), QStringLiteral("2"));
    for (int tab = 0; tab < 5; ++tab) {
        view.GetOnglets().setCurrentIndex(tab);
        EXPECT_EQ(RowLabels(view), (std::vector<std::string>{"A2", "A3", "Non interrogé", "Total"})) << tab;
        EXPECT_EQ(view.GetTableau().GetTableau().ColumnCount(), 5) << "B1 .. B3, Non interrogé, Total, tab " << tab;
    }
    // A2 and A3 weigh 4.5 and 2.5 (interviews 3, 4, 8; 5, 6, 9), by hand.
    view.GetOnglets().setCurrentIndex(0);
    EXPECT_EQ(Cell(view, "Total", "Total"), QStringLiteral("7"));
    view.GetOnglets().setCurrentIndex(3);
    EXPECT_EQ(Cell(view, "Total", "Total"), QStringLiteral("100.0 %"));

    Untick(view, 1, 1); // B2
    view.GetOnglets().setCurrentIndex(2);
    EXPECT_EQ(view.GetTableau().GetTableau().DisplayedColumnLabel(0, 3)->label, "Total");
    EXPECT_EQ(Cell(view, "Total", "Total"), QStringLiteral("100.0 %"));
    EXPECT_EQ(RowLabels(view), (std::vector<std::string>{"A2", "A3", "Non interrogé", "Total"}));
}

// E is always E1: one non-empty row, no test; the sentence says why, in black.
TEST_F(IndependenceTestWindowTest, OneNonEmptyModalityGivesNoVerdict) {
    CTstIndependanceView& view = OpenTest("E", "B");
    EXPECT_EQ(view.GetDegresLibertes().text(), QStringLiteral("0"));
    EXPECT_EQ(view.GetVerdict().text(),
              QStringLiteral("Test impossible : il faut au moins deux modalités non vides en ligne et en colonne."));
    EXPECT_EQ(VerdictColour(view), QColor(0, 0, 0));
}

// A contribution too small to show at one decimal reads "0.0 %", without the sign of its side:
// rows R1 (weights 10 and 10) and R2 (10 and 10.01) by columns K1, K2, K3 put R1 x K3 at 10 for
// an expected 20 x 20.01 / 40.01 = 10.0025, a contribution of 0.0025^2 / 10.0025 / chi2 x 100,
// about -3e-6 % (chi2 about 20, by hand).
const char* const kTinyContribution = R"(
questionnaire "Contribution" language=fr
language 1036 fr "Français"
question 1 R closed
  caption fr "Ligne"
  modality 1 fr "R1"
  modality 2 fr "R2"
question 2 K closed
  caption fr "Colonne"
  modality 1 fr "K1"
  modality 2 fr "K2"
  modality 3 fr "K3"
question 3 P numeric
  caption fr "Poids"
records
Cle1,1;1,2;1,3;1
1,1,1,10
2,2,2,10
3,1,3,10
4,2,3,10.01
end
)";

class TinyContributionTest : public IndependenceTestWindowTest {
protected:
    void SetUp() override {
        StudyWindowTest::SetUp();
        OpenSurvey(kTinyContribution);
        m_context.weightingCode = WeightByQuestion(m_context, Named("P"), 5);
    }
};

TEST_F(TinyContributionTest, AContributionRoundingToZeroHasNoSign) {
    CTstIndependanceView& view = OpenTest("R", "K");
    view.GetOnglets().setCurrentIndex(3);
    const CTableauBase& table = view.GetTableau().GetTableau();
    ASSERT_LT(table.GetValeur(0, 2), 0.0);
    ASSERT_GT(table.GetValeur(0, 2), -1e-4);
    EXPECT_EQ(Cell(view, "R1", "K3"), QStringLiteral("0.0 %"));
}

} // namespace
} // namespace statistics_ui_test
