// The correspondence analysis of the forms of an open question by the categories of a closed one,
// run from its window as the analyst runs it.
//
// The answers below are made so that the lexical table of the forms nord, est, sud, ouest by the
// three categories of GROUPE is the 4 x 3 table {{10, 5, 3}, {4, 12, 6}, {2, 3, 15}, {8, 8, 8}}.
// Reference values of that table: R 4.2.2 with FactoMineR 2.7, CA(t, graph = FALSE), run by hand
// ($eig[, 1], $row$coord, $col$coord); axes compare up to their sign.
#include "gui/statistics/StudyWindowTest.h"

#include "app/StringTable.h"
#include "framework/Document.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/OuvCorrespondanceView.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "openanswers/OuvCorpus.h"
#include "portfolio/ElementDossier.h"
#include "statistics/Mapping.h"
#include "support/DemoSurveyFolder.h"
#include "support/NumberText.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/FonctionsStatistiques.h"
#include "tabulation/Tableau.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace statistics_ui_test {
namespace {

const int kCounts[4][3] = {{10, 5, 3}, {4, 12, 6}, {2, 3, 15}, {8, 8, 8}};
const char* const kForms[] = {"nord", "est", "sud", "ouest"};
const double kEigenvalues[] = {0.201239695866, 0.076325389512};
const double kRows[4][2] = {{-0.527594749185, 0.326019696277},
                            {-0.129436911581, -0.432155623144},
                            {0.749455795659, 0.131827578123},
                            {-0.110199932211, 0.041771567239}};
const double kColumns[3][2] = {
    {-0.480793220021, 0.321152964152}, {-0.224863435800, -0.365339885281}, {0.557350421341, 0.078807676507}};

// One interview per category and form holding the form as many times as the table says (SEXE
// "Homme" for the Jeune ones, "Femme" for the others, "Autre" never), then an interview without
// category for either question naming "ailleurs" twice.
std::string Description() {
    std::string text = "questionnaire \"Régions\" language=fr\n"
                       "language 1036 fr \"Français\"\n"
                       "question 1 AVIS open\n"
                       "question 2 GROUPE closed\n"
                       "  caption fr \"Groupe\"\n"
                       "  modality 1 fr \"Jeune\"\n  modality 2 fr \"Adulte\"\n  modality 3 fr \"Senior\"\n"
                       "question 3 SEXE closed\n"
                       "  modality 1 fr \"Homme\"\n  modality 2 fr \"Femme\"\n  modality 3 fr \"Autre\"\n"
                       "question 4 UNIQUE closed\n"
                       "  modality 1 fr \"Seule\"\n"
                       "records\n"
                       "Cle1,1;1,2;1,3;1,4;1\n";
    int key = 0;
    for (int form = 0; form < 4; ++form)
        for (int category = 0; category < 3; ++category) {
            std::string answer;
            for (int k = 0; k < kCounts[form][category]; ++k)
                answer += std::string(k > 0 ? " " : "") + kForms[form];
            text += std::to_string(++key) + ",\"" + answer + "\"," + std::to_string(category + 1) + "," +
                    (category == 0 ? "1" : "2") + ",1\n";
        }
    text += std::to_string(++key) + ",\"ailleurs ailleurs\",,,1\n";
    return text + "end\n";
}

class CorrespondanceWindowTest : public StudyWindowTest {
protected:
    COuvCorrespondanceView& Open(const char* question = "AVIS") {
        CMultiDocTemplate& docTemplate = AddTemplate<COuvCorpusDoc, COuvCorrespondanceView>();
        CDocument* document = docTemplate.OpenDocumentFile(DocumentSource::FromObject(&Named(question)));
        EXPECT_NE(document, nullptr);
        QApplication::processEvents();
        return *dynamic_cast<COuvCorrespondanceView*>(document->GetViews().front());
    }

    // Moves the entries of those texts to the analysis, in that order of selection.
    static void Choose(COuvCorrespondanceView& view, std::vector<std::string> texts) {
        QTreeWidget& available = view.GetListe(COuvCorrespondanceView::kDisponibles);
        available.clearSelection();
        for (const std::string& text : texts) {
            const auto found = available.findItems(QString::fromStdString(text), Qt::MatchExactly, 0);
            ASSERT_EQ(found.size(), 1) << text;
            found.front()->setSelected(true);
        }
        view.GetBouton(COuvCorrespondanceView::kVersChoisies).click();
    }

    static std::vector<std::string> Texts(const QTreeWidget& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts.push_back(list.topLevelItem(i)->text(0).toStdString());
        return texts;
    }

    void Recalculate(COuvCorrespondanceView& view, int axes) {
        std::vector<ModalAnswers::Step> steps;
        if (axes > 0)
            steps.push_back(Axes(axes));
        ModalAnswers answers(steps);
        QTest::mouseClick(&view.GetBouton(COuvCorrespondanceView::kRecalculer), Qt::LeftButton);
        EXPECT_EQ(answers.Unexpected(), 0);
        EXPECT_EQ(answers.Answered(), steps.size());
    }
};

class OuvCorrespondanceTest : public CorrespondanceWindowTest {
protected:
    void SetUp() override {
        CorrespondanceWindowTest::SetUp();
        OpenSurvey(Description());
    }
};

TEST_F(OuvCorrespondanceTest, TheFormsByGroupGiveTheEigenvaluesAndCoordinatesOfTheReference) {
    COuvCorrespondanceView& view = Open();
    EXPECT_EQ(view.GetDocument()->GetTitle(), QStringLiteral("AFC des réponses ouvertes"));
    // Every entry, by frequency then text: nord 18, sud 20, est 22, ouest 24, ailleurs 2.
    EXPECT_EQ(Texts(view.GetListe(COuvCorrespondanceView::kDisponibles)),
              (std::vector<std::string>{"ouest", "est", "sud", "nord", "ailleurs"}));
    Choose(view, {"nord", "est", "sud", "ouest"});
    // Sorted by frequency, then by text, as a click on a column's header sorts.
    view.Trier(COuvCorrespondanceView::kChoisies, COuvCorrespondanceView::kColonneEffectif);
    EXPECT_EQ(Texts(view.GetListe(COuvCorrespondanceView::kChoisies)),
              (std::vector<std::string>{"ouest", "est", "sud", "nord"}));
    view.Trier(COuvCorrespondanceView::kChoisies, COuvCorrespondanceView::kColonneTexte);
    EXPECT_EQ(Texts(view.GetListe(COuvCorrespondanceView::kChoisies)),
              (std::vector<std::string>{"est", "nord", "ouest", "sud"}));
    // The rows in the order of the table above.
    QTreeWidget& list = view.GetListe(COuvCorrespondanceView::kChoisies);
    std::vector<QTreeWidgetItem*> items;
    while (list.topLevelItemCount() > 0)
        items.push_back(list.takeTopLevelItem(0));
    for (const char* form : kForms)
        for (QTreeWidgetItem* item : items)
            if (item->text(0) == form)
                list.addTopLevelItem(item);
    view.ChoisirQuestion(&Named("GROUPE"));
    Recalculate(view, 2);

    // GROUPE's fourth column, the not asked, holds none of these forms: it changes no axis.
    const std::vector<double>& data = view.GetDonnees();
    ASSERT_EQ(data.size(), 16u);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(data[static_cast<std::size_t>(4 * i + j)], j < 3 ? kCounts[i][j] : 0) << kForms[i] << " " << j;
    const FactorResults& results = view.GetResultats();
    ASSERT_TRUE(results.Existe());
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(results.ValeursPropres()[static_cast<std::size_t>(3 * k)], kEigenvalues[k], 1e-10) << k;
    for (int k = 0; k < 2; ++k) {
        const double sign = results.CoordonneesLignes()[static_cast<std::size_t>(k)] * kRows[0][k] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * results.CoordonneesLignes()[static_cast<std::size_t>(2 * i + k)], kRows[i][k], 1e-9);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(sign * results.CoordonneesColonnes()[static_cast<std::size_t>(2 * j + k)], kColumns[j][k], 1e-9);
        // The not-asked column weighs nothing: it has no coordinate.
        EXPECT_EQ(results.CoordonneesColonnes()[static_cast<std::size_t>(6 + k)], kValeurManquante);
    }
    std::vector<std::string> tree;
    for (int i = 0; i < view.GetArbre().topLevelItemCount(); ++i)
        tree.push_back(view.GetArbre().topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(tree, (std::vector<std::string>{"Données", "Valeurs propres", "Coordonnées des lignes",
                                              "Coordonnées des colonnes", "Qualité des lignes",
                                              "Qualité des colonnes", "Contribution des lignes",
                                              "Contribution des colonnes", "Mapping Axe 1 x 2"}));
    // The forms' points show their labels.
    ASSERT_NE(view.GetMapping(8), nullptr);
    EXPECT_TRUE(view.GetMapping(8)->presentation.GetPointSet(CPresentationMapping::kRowPoints).GetEstLibelleVisible());
    const CTableau* table = view.GetElement(0).GetTableau();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetLibelleLigne(0, 2), "sud");
    EXPECT_EQ(table->GetLibelleColonne(0, 1), "Adulte");

    // A new run closes the windows of the last one.
    m_windows.closed.clear();
    Recalculate(view, 2);
    EXPECT_EQ(m_windows.closed, std::vector<const void*>{view.GetDocument()});
}

// The row of the reference of a form's text.
int FormOf(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == kForms[i])
            return i;
    ADD_FAILURE() << text;
    return 0;
}

// The sign that turns the reference's axis k into the window's: the axis is the same up to it.
double ReferenceSign(const COuvCorrespondanceView& view, int k) {
    const int row = FormOf(view.GetElement(2).GetTableau()->GetLibelleLigne(0, 0));
    const double value = view.GetResultats().CoordonneesLignes()[static_cast<std::size_t>(2 * 0 + k)];
    return value * kRows[row][k] < 0 ? -1.0 : 1.0;
}

// FactoMineR's numbers written to the digits a table of this window shows them: four decimals for
// eigenvalues and coordinates (they are mostly below 1), one for the shares of inertia.
std::string Digits(double value, int decimals) {
    const std::string text = test_support::FixedText(value, decimals);
    return text == "-0.0000" ? "0.0000" : text;
}

TEST_F(OuvCorrespondanceTest, TheTablesShowTheReferenceToItsDigits) {
    COuvCorrespondanceView& view = Open();
    Choose(view, {"nord", "est", "sud", "ouest"});
    view.ChoisirQuestion(&Named("GROUPE"));
    Recalculate(view, 2);
    const auto text = [&](int element, int row, int column) {
        const CTableau* table = view.GetElement(element).GetTableau();
        return table != nullptr ? CellFormatter::DataText(*table, row, column, CellFormatter::kExport) : std::string();
    };
    // "Valeurs propres": the eigenvalue as a real number, then the two shares of inertia as
    // percentages. GROUPE's not-asked column, empty, adds a third eigenvalue of 0.
    const CTableau& eigenvalues = *view.GetElement(1).GetTableau();
    EXPECT_EQ(eigenvalues.title, "Valeurs propres");
    ASSERT_EQ(eigenvalues.RowCount(), 3);
    EXPECT_EQ(eigenvalues.GetMarque(0, 0), CTableauBase::kMarqueReel);
    EXPECT_EQ(eigenvalues.GetMarque(0, 1), CTableauBase::kMarquePourcentage);
    EXPECT_EQ(eigenvalues.GetMarque(0, 2), CTableauBase::kMarquePourcentage);
    const double inertia = kEigenvalues[0] + kEigenvalues[1];
    double cumulated = 0.0;
    for (int k = 0; k < 2; ++k) {
        cumulated += kEigenvalues[k] / inertia * 100.0;
        EXPECT_EQ(text(1, k, 0), Digits(kEigenvalues[k], 4)) << k;
        EXPECT_EQ(text(1, k, 1).rfind(Digits(kEigenvalues[k] / inertia * 100.0, 1), 0), 0u) << text(1, k, 1);
        EXPECT_EQ(text(1, k, 2).rfind(Digits(cumulated, 1), 0), 0u) << text(1, k, 2);
    }
    EXPECT_EQ(text(1, 2, 0), "0.0000");
    // "Coordonnées des lignes" and "des colonnes", up to the sign of each axis; the rows are in
    // the order of the list of the analysis.
    const CTableau& rows = *view.GetElement(2).GetTableau();
    for (int k = 0; k < 2; ++k) {
        const double sign = ReferenceSign(view, k);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(text(2, i, k), Digits(sign * kRows[FormOf(rows.GetLibelleLigne(0, i))][k], 4)) << i << " " << k;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(text(3, j, k), Digits(sign * kColumns[j][k], 4)) << j << " " << k;
    }
}

// GROUPE's not-asked column holds no occurrence: it has no profile, and the map leaves it out
// rather than drawing it at the origin; the three categories keep their places and labels, and
// the column stays in the tables with empty values.
TEST_F(OuvCorrespondanceTest, TheMapLeavesOutTheColumnWithoutOccurrence) {
    COuvCorrespondanceView& view = Open();
    Choose(view, {"nord", "est", "sud", "ouest"});
    view.ChoisirQuestion(&Named("GROUPE"));
    Recalculate(view, 2);
    ASSERT_EQ(view.GetResultats().Colonnes(), 4);
    const CMapping* mapping = view.GetMapping(8);
    ASSERT_NE(mapping, nullptr);
    ASSERT_EQ(mapping->DonnerNombrePoints(CMapping::kColonnes), 4);
    ASSERT_EQ(mapping->DonnerNombrePoints(CMapping::kLignes), 4);
    EXPECT_FALSE(mapping->EstPlace(CMapping::kColonnes, 3));
    const double sign[2] = {ReferenceSign(view, 0), ReferenceSign(view, 1)};
    const char* const categories[] = {"Jeune", "Adulte", "Senior"};
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(mapping->EstPlace(CMapping::kColonnes, j)) << j;
        EXPECT_EQ(mapping->DonnerLibelle(CMapping::kColonnes, j), categories[j]);
        double x = 0.0;
        double y = 0.0;
        mapping->DonnerPoint(CMapping::kColonnes, j, x, y);
        EXPECT_NEAR(sign[0] * x, kColumns[j][0], 1e-9) << j;
        EXPECT_NEAR(sign[1] * y, kColumns[j][1], 1e-9) << j;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(mapping->EstPlace(CMapping::kLignes, i)) << i;
        const int form = FormOf(mapping->DonnerLibelle(CMapping::kLignes, i));
        double x = 0.0;
        double y = 0.0;
        mapping->DonnerPoint(CMapping::kLignes, i, x, y);
        EXPECT_NEAR(sign[0] * x, kRows[form][0], 1e-9) << i;
        EXPECT_NEAR(sign[1] * y, kRows[form][1], 1e-9) << i;
    }
    // The plotting window is the placed points': [-1, 1] across (from -0.75 to 0.56).
    BoiteMapping window;
    GraduationMapping graduation;
    mapping->CalculerFenetre(window, graduation);
    EXPECT_EQ(window.xMin, -1.0);
    EXPECT_EQ(window.xMax, 1.0);
    // What colours and sizes the points leaves the column out of its spread.
    const std::vector<double> coordinates = view.DonnerCoordonnees(CMapping::kColonnes, 0);
    ASSERT_EQ(coordinates.size(), 4u);
    EXPECT_EQ(coordinates[3], kValeurManquante);
    EXPECT_EQ(view.DonnerContributions(CMapping::kColonnes, 1)[3], kValeurManquante);
    // "Coordonnées des colonnes", "Qualité des colonnes", "Contribution des colonnes": the
    // not-asked row is there, empty.
    for (int element : {3, 5, 7}) {
        const CTableau* table = view.GetElement(element).GetTableau();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->RowCount(), 4) << table->title;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(CellFormatter::DataText(*table, 3, k, CellFormatter::kExport), "") << table->title;
            EXPECT_NE(CellFormatter::DataText(*table, 0, k, CellFormatter::kExport), "") << table->title;
        }
    }
}

// The lists tell a lemma from a form by the images the dictionary shows them with.
TEST_F(OuvCorrespondanceTest, LemmasAreShownWithTheirImage) {
    {
        COuvCorpus corpus(m_context, Named("AVIS"));
        ASSERT_TRUE(corpus.Ouvrir());
        int nord = -1;
        int sud = -1;
        ASSERT_TRUE(corpus.ChercherForme("nord", nord));
        ASSERT_TRUE(corpus.ChercherForme("sud", sud));
        corpus.CreerLemme({nord, sud});
    }
    COuvCorrespondanceView& view = Open();
    COuvDictionnaireView& dictionary =
        StudyWindowTest::Open<COuvDictionnaireDoc, COuvDictionnaireView>(DocumentSource::FromObject(&Named("AVIS")));
    const auto image = [](const QTreeWidget& list, const char* text) {
        const auto found = list.findItems(QString::fromUtf8(text), Qt::MatchExactly, 0);
        return found.size() == 1 ? found.front()->icon(0).pixmap(16, 16).toImage() : QImage();
    };
    const QTreeWidget& available = view.GetListe(COuvCorrespondanceView::kDisponibles);
    // The lemma takes the text of its first form; "est" and "ouest" are forms.
    const QImage lemma = image(available, "nord");
    const QImage form = image(available, "est");
    ASSERT_FALSE(lemma.isNull());
    ASSERT_FALSE(form.isNull());
    EXPECT_NE(lemma, form);
    EXPECT_EQ(image(available, "ouest"), form);
    EXPECT_EQ(lemma, image(dictionary.Liste(), "nord"));
    EXPECT_EQ(form, image(dictionary.Liste(), "est"));
    // Moved to the analysis, it keeps it.
    Choose(view, {"nord"});
    EXPECT_EQ(image(view.GetListe(COuvCorrespondanceView::kChoisies), "nord"), lemma);
}

// The demo's opinions of the service (SERVICE, 2,000 interviews) by the overall satisfaction
// (SATISF), the analysis of the twenty forms the list offers first (the most frequent): FactoMineR's
// CA of the table of those forms by the categories of SATISF gives the eigenvalues 0.037216 and
// 0.027796; a Jacobi diagonalisation of our own, in Python over the raw answers read with sqlite3
// and cut into words by a regular expression, gives those two and the third, 0.002039.
TEST_F(CorrespondanceWindowTest, DemoEigenvaluesOfTheFirstTwentyFormsAreFactoMineRs) {
    m_context.questionnairePath = DemoSurveyFolder::QuestionnairePath(qesbuild::DemoSurvey::kInterviews);
    ASSERT_TRUE(m_context.OuvrirEtude()) << m_context.GetLastError();
    COuvCorrespondanceView& view = Open("SERVICE");
    QTreeWidget& available = view.GetListe(COuvCorrespondanceView::kDisponibles);
    ASSERT_GE(available.topLevelItemCount(), 20);
    EXPECT_EQ(available.topLevelItem(0)->text(0), QStringLiteral("service"));
    for (int i = 0; i < 20; ++i)
        available.topLevelItem(i)->setSelected(true);
    view.GetBouton(COuvCorrespondanceView::kVersChoisies).click();
    view.ChoisirQuestion(&Named("SATISF"));
    Recalculate(view, 2);
    const CTableau* eigenvalues = view.GetElement(1).GetTableau();
    ASSERT_NE(eigenvalues, nullptr);
    const double reference[] = {0.037216, 0.027796, 0.002039};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CellFormatter::DataText(*eigenvalues, k, 0, CellFormatter::kExport), Digits(reference[k], 4)) << k;
        EXPECT_NEAR(view.GetResultats().ValeursPropres()[static_cast<std::size_t>(3 * k)], reference[k], 5e-7) << k;
    }
}

TEST_F(OuvCorrespondanceTest, MovingFormsNeverLeavesOneInBothLists) {
    COuvCorrespondanceView& view = Open();
    Choose(view, {"nord", "sud"});
    QTreeWidget& chosen = view.GetListe(COuvCorrespondanceView::kChoisies);
    chosen.topLevelItem(0)->setSelected(true);
    view.GetBouton(COuvCorrespondanceView::kVersDisponibles).click();
    Choose(view, {"est", "ailleurs"});
    std::vector<std::string> all = Texts(view.GetListe(COuvCorrespondanceView::kDisponibles));
    const std::vector<std::string> analysed = Texts(chosen);
    all.insert(all.end(), analysed.begin(), analysed.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"ailleurs", "est", "nord", "ouest", "sud"}));
    EXPECT_EQ(analysed.size(), 3u);
}

// nord, est and sud by Homme and Femme are {{10, 8}, {4, 18}}, {2, 18}}: FactoMineR's CA of it (run
// as above) has the one eigenvalue 0.188877410468 and the row coordinates -0.653274579918,
// 0.191870855640 and 0.376889180722. Nobody answered "Autre" and the not asked never named these
// forms: those two columns are zero, and give no NaN.
TEST_F(OuvCorrespondanceTest, ThreeFormsByTwoCategoriesGiveOneAxisNoMapAndNoNaN) {
    COuvCorrespondanceView& view = Open();
    Choose(view, {"nord", "sud", "est"});
    view.ChoisirQuestion(&Named("SEXE"));
    Recalculate(view, 1);
    // The rows in the list's order, by text: est, nord, sud; the columns Homme, Femme, Autre and
    // the not asked.
    EXPECT_EQ(view.GetDonnees(), (std::vector<double>{4, 18, 0, 0, 10, 8, 0, 0, 2, 18, 0, 0}));
    const FactorResults& results = view.GetResultats();
    ASSERT_TRUE(results.Existe());
    EXPECT_EQ(results.Axes(), 1);
    EXPECT_NEAR(results.ValeursPropres()[0], 0.188877410468, 1e-10);
    const double expected[] = {0.191870855640, -0.653274579918, 0.376889180722};
    const double sign = results.CoordonneesLignes()[0] * expected[0] < 0 ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sign * results.CoordonneesLignes()[static_cast<std::size_t>(i)], expected[i], 1e-9) << i;
    for (const std::vector<double>* values : {&results.CoordonneesLignes(), &results.CoordonneesColonnes(),
                                             &results.Correspondances().qualitesColonnes,
                                             &results.Correspondances().contributionsColonnes})
        for (const double value : *values)
            EXPECT_TRUE(std::isfinite(value));
    for (int i = 0; i < view.GetNombreElements(); ++i)
        EXPECT_EQ(view.GetMapping(i), nullptr);
}

TEST_F(OuvCorrespondanceTest, RunsWithoutTheirDataAreRefusedBeforeAnyComputation) {
    COuvCorrespondanceView& view = Open();
    Choose(view, {"nord", "sud"});
    Recalculate(view, 0);
    view.ChoisirQuestion(&Named("GROUPE"));
    Recalculate(view, 0);
    Choose(view, {"est"});
    view.ChoisirQuestion(&Named("UNIQUE"));
    Recalculate(view, 0);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{
                                StringTable::Text(StringTable::kSelectionnerQuestion),
                                StringTable::Text(StringTable::kAuMoinsTroisFormes),
                                StringTable::Format(Message(StringTable::kQuestionAExpliquerDeuxModalites,
                                                            {Named("UNIQUE").GetCaption()}))}));
    EXPECT_FALSE(view.GetResultats().Existe());
    EXPECT_EQ(view.GetNombreElements(), 0);
}

} // namespace
} // namespace statistics_ui_test
