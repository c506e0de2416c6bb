// A portfolio holding a dictionary and a segment inventory of an open question: saved, reopened,
// and computed again through the dispatcher from the requests they keep, even with the lexical
// cache files gone; the open-answer elements given a study field by a batch change, counted on
// it, and left alone by a batch weighting or level change.
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PortfolioTestSupport.h"
#include "app/ChampEtude.h"
#include "app/StringTable.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "portfolio/ChangementsLot.h"
#include "portfolio/ExportsDossier.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"

namespace {

constexpr const char* kOpenSurvey = R"(
questionnaire "Avis" language=fr
language 1036 fr "Français"
question 1 AVIS open
  caption fr "Votre avis"
records
Cle1,1;1
1,"Très bon produit, livraison rapide."
2,"Bon produit mais livraison lente"
3,""
4,"livraison rapide, bon produit"
end
)";

class OpenAnswerPortfolioTest : public portfolio_test::PortfolioTest {
protected:
    void SetUp() override {
        PortfolioTest::SetUp();
        EnregistrerOuvertes();
    }
};

void ExpectSameTable(const CTableau& again, const CTableau& direct) {
    ASSERT_EQ(again.RowCount(), direct.RowCount());
    ASSERT_EQ(again.ColumnCount(), direct.ColumnCount());
    for (std::int32_t r = 0; r < direct.RowCount(); ++r) {
        EXPECT_EQ(again.GetLibelleLigne(0, r), direct.GetLibelleLigne(0, r)) << r;
        EXPECT_EQ(again.GetValeur(r, 0), direct.GetValeur(r, 0)) << r;
    }
    EXPECT_EQ(again.title, direct.title);
    EXPECT_EQ(again.base, direct.base);
}

TEST_F(OpenAnswerPortfolioTest, DictionaryAndSegmentsComputedAgainWhenReopened) {
    Open(kOpenSurvey);
    const std::unique_ptr<CTableau> dictionary =
        Compute("type dictionnaire\nlignes AVIS\nfrequence-minimum 2\ntri frequence\ntitre Dictionnaire\n");
    const std::unique_ptr<CTableau> segments = Compute("type segments\nlignes AVIS\ntri longueur\ntitre Segments\n");
    ASSERT_TRUE(dictionary && segments);
    // By hand: bon 3, livraison 3, produit 3, rapide 2; segments «bon produit» 3, «livraison
    // rapide» 2.
    ASSERT_EQ(dictionary->RowCount(), 4);
    EXPECT_EQ(dictionary->GetLibelleLigne(0, 3), "rapide");
    EXPECT_EQ(portfolio_test::Cell(*dictionary, "livraison", "Effectif"), 3);
    EXPECT_EQ(portfolio_test::Cell(*segments, "bon produit", "Effectif"), 3);
    EXPECT_EQ(portfolio_test::Cell(*segments, "livraison rapide", "Effectif"), 2);

    std::vector<std::unique_ptr<CElementDossier>> elements;
    elements.push_back(std::make_unique<CElementDossier>(*dictionary));
    elements.push_back(std::make_unique<CElementDossier>(*segments));
    Message error;
    ASSERT_TRUE(PortfolioArchive::Enregistrer(FilePath("ouvertes.dos"), portfolio_test::Pointers(elements), error))
        << StringTable::Format(error);
    std::filesystem::remove_all(context.DonnerRepertoireInversion());

    std::vector<std::unique_ptr<CElementDossier>> read;
    int version = 0;
    ASSERT_TRUE(PortfolioArchive::Charger(FilePath("ouvertes.dos"), read, version, error)) << StringTable::Format(error);
    ASSERT_EQ(read.size(), 2u);
    RecalculDossier recalcul(context);
    for (const auto& element : read)
        ASSERT_TRUE(recalcul.RecalculerElement(*element));
    EXPECT_TRUE(recalcul.AucunEchec());
    ExpectSameTable(*read[0]->GetTableau(), *dictionary);
    ExpectSameTable(*read[1]->GetTableau(), *segments);
    EXPECT_EQ(read[0]->GetTableau()->GetTraitement()->type, CTraitement::kOuvertesDictionnaire);
    EXPECT_EQ(read[1]->GetTableau()->GetTraitement()->type, CTraitement::kOuvertesSegments);
    // Computed again, not read from the file: the engine wrote its caches anew.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(context.DonnerRepertoireInversion()) / "Sgm1"));
}

// The interviews of the study field's test, with their sex (1 Homme, 2 Femme) and their opinion,
// from which the fixture is written and the expected counts are taken.
struct Interview {
    int sex;
    const char* opinion;
};
constexpr Interview kInterviews[] = {
    {1, "bon produit livraison rapide"},  {2, "bon produit mais livraison lente"},
    {2, ""},                              {2, "livraison rapide et bon produit"},
    {1, "produit cher"},                  {2, "service lent mais bon produit"},
    {1, "rapide et bon produit"},
};
constexpr int kFemme = 2;

std::string SurveyOfTheInterviews() {
    std::string text = R"(
questionnaire "Avis" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AVIS open
  caption fr "Votre avis"
records
Cle1,1;1,2;1
)";
    int key = 0;
    for (const Interview& interview : kInterviews)
        text +=
            std::to_string(++key) + "," + std::to_string(interview.sex) + ",\"" + interview.opinion + "\"\n";
    return text + "end\n";
}

// The words of an answer as an analyst counts them: runs of letters, lowered. The opinions above
// hold plain ASCII words only.
std::vector<std::string> Words(const std::string& answer) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : answer + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Counted by hand from kInterviews, without the program: the forms of the women's answers, the
// places of a run of words in them, their number, and their non-empty answers with their
// interview numbers.
std::map<std::string, double> FormsOfTheWomen() {
    std::map<std::string, double> forms;
    for (const Interview& interview : kInterviews)
        if (interview.sex == kFemme)
            for (const std::string& word : Words(interview.opinion))
                forms[word] += 1.0;
    return forms;
}

double PlacesAmongTheWomen(const std::vector<std::string>& run) {
    double places = 0.0;
    for (const Interview& interview : kInterviews) {
        const std::vector<std::string> words = Words(interview.opinion);
        for (std::size_t i = 0; interview.sex == kFemme && i + run.size() <= words.size(); ++i)
            places += std::equal(run.begin(), run.end(), words.begin() + static_cast<std::ptrdiff_t>(i))
                          ? 1.0
                          : 0.0;
    }
    return places;
}

double Women() {
    double women = 0.0;
    for (const Interview& interview : kInterviews)
        women += interview.sex == kFemme ? 1.0 : 0.0;
    return women;
}

std::map<std::string, double> AnswersOfTheWomen() {
    std::map<std::string, double> answers;
    double number = 0.0;
    for (const Interview& interview : kInterviews) {
        number += 1.0;
        if (interview.sex == kFemme && *interview.opinion != '\0')
            answers[interview.opinion] = number;
    }
    return answers;
}

// The rows of a one-column table as label = value, the label at the given header level.
std::map<std::string, double> Rows(const CTableau& table, int level = 0) {
    std::map<std::string, double> rows;
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
        rows[table.GetLibelleLigne(level, r)] = table.GetValeur(r, 0);
    return rows;
}

class OpenAnswerFieldTest : public OpenAnswerPortfolioTest {
protected:
    void SetUp() override {
        OpenAnswerPortfolioTest::SetUp();
        Open(SurveyOfTheInterviews().c_str());
        CChampEtude women;
        women.id = kChampFemmes;
        women.name = "Femmes";
        women.connectors = {1, 1, 1};
        women.conditions[0].SetQuestion(&Named("SEXE"));
        women.conditions[0].SetModalites({kFemme - 1});
        context.MettreAJourChampEtude(women);
    }

    // The four open-answer elements, as the windows and the request dialogs send them: on every
    // interview.
    std::vector<std::unique_ptr<CElementDossier>> Elements() {
        std::vector<std::unique_ptr<CElementDossier>> elements;
        for (const char* request :
             {"type dictionnaire\nlignes AVIS\nfrequence-minimum 1\ntitre Dictionnaire\n",
              "type segments\nlignes AVIS\nfrequence-minimum 1\ntitre Segments\n",
              "type reponses\nlignes AVIS\ntitre Réponses\n",
              "type reponses-selon\nlignes AVIS\ncolonnes SEXE\ntitre Réponses selon le sexe\n"})
            elements.push_back(TableElement(request));
        return elements;
    }

    static constexpr std::int32_t kChampFemmes = 7;
};

// "Dossier/Changer le champ d'étude..." on every element: each is computed again on the women
// alone, names the field and counts its interviews; the text export prints what they hold.
TEST_F(OpenAnswerFieldTest, ABatchStudyFieldChangeCountsTheOpenAnswerElementsOnTheField) {
    std::vector<std::unique_ptr<CElementDossier>> elements = Elements();
    ASSERT_EQ(elements.size(), 4u);
    RecalculDossier report(context);
    for (const auto& element : elements) {
        ASSERT_NE(element, nullptr);
        ChangementsLot::ChangerChampEtude(*element->GetTableau()->GetTraitement(), kChampFemmes, "Femmes");
        ASSERT_TRUE(report.RecalculerElement(*element)) << element->name;
    }
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    for (const auto& element : elements) {
        SCOPED_TRACE(element->name);
        const CTableau& table = *element->GetTableau();
        EXPECT_EQ(table.studyFieldCaption, "Femmes");
        EXPECT_EQ(table.base, Women());
    }
    EXPECT_EQ(Rows(*elements[0]->GetTableau()), FormsOfTheWomen());
    const std::map<std::string, double> segments = Rows(*elements[1]->GetTableau());
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"bon", "produit"}, std::vector<std::string>{"livraison", "rapide"}}) {
        const std::string text = run[0] + " " + run[1];
        ASSERT_EQ(segments.count(text), 1u) << text;
        EXPECT_EQ(segments.at(text), PlacesAmongTheWomen(run)) << text;
    }
    EXPECT_EQ(Rows(*elements[2]->GetTableau()), AnswersOfTheWomen());
    EXPECT_EQ(Rows(*elements[3]->GetTableau(), 1), AnswersOfTheWomen());
    for (std::int32_t r = 0; r < elements[3]->GetTableau()->RowCount(); ++r)
        EXPECT_EQ(elements[3]->GetTableau()->GetLibelleLigne(0, r), "Femme") << r;

    // The export prints the title block and the rows of the tables computed on the field.
    const std::string text = ExportsDossier::TexteAscii(portfolio_test::Pointers(elements));
    EXPECT_NE(text.find("Base : " + std::to_string(static_cast<int>(Women()))), std::string::npos) << text;
    EXPECT_EQ(text.find("Base : " + std::to_string(std::size(kInterviews))), std::string::npos) << text;
    EXPECT_NE(text.find("\nbon\t" + std::to_string(static_cast<int>(FormsOfTheWomen().at("bon")))),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("cher"), std::string::npos) << text;
}

// A portfolio written before the batch changes left them alone may hold open-answer requests that
// name a weighting: computed again, their title block names no weighting, and the level of their
// question, since their numbers follow neither.
TEST_F(OpenAnswerFieldTest, AnOpenAnswerElementNamesNoWeightingItsNumbersDoNotFollow) {
    std::vector<std::unique_ptr<CElementDossier>> elements = Elements();
    RecalculDossier report(context);
    for (const auto& element : elements) {
        ASSERT_NE(element, nullptr);
        SCOPED_TRACE(element->name);
        CTraitement& request = *element->GetTableau()->GetTraitement();
        request.weightingId = 5;
        request.weightingName = "Par poids";
        ASSERT_TRUE(report.RecalculerElement(*element));
        const CTableau& table = *element->GetTableau();
        EXPECT_EQ(table.weightingCaption, StringTable::Text(StringTable::kAucunRedressement));
        EXPECT_EQ(table.levelCaption, "Interviews");
        EXPECT_EQ(table.base, static_cast<double>(std::size(kInterviews)));
    }
}

// The weighting and the level of a batch change are not given to the open-answer tables, which
// count occurrences at their question's level; any other table takes them.
TEST_F(OpenAnswerFieldTest, ABatchWeightingOrLevelChangeLeavesTheOpenAnswerRequestsAsTheyAre) {
    const struct {
        const char* request;
        bool open;
    } cases[] = {
        {"type dictionnaire\nlignes AVIS\n", true},
        {"type segments\nlignes AVIS\n", true},
        {"type reponses\nlignes AVIS\n", true},
        {"type reponses-selon\nlignes AVIS\ncolonnes SEXE\n", true},
        {"type tri-simple\nlignes SEXE\ncalculs 0\n", false},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.request);
        qesrun::RequestText::Result parsed = qesrun::RequestText::Parse(tested.request, context);
        ASSERT_NE(parsed.request, nullptr) << parsed.error;
        CTraitement& request = *parsed.request;
        EXPECT_EQ(ChangementsLot::EstTableauOuvert(request), tested.open);
        EXPECT_EQ(ChangementsLot::ChangerRedressement(request, 5, "Par poids"), !tested.open);
        EXPECT_EQ(ChangementsLot::ChangerNiveau(request, 1), !tested.open);
        EXPECT_EQ(request.weightingId, tested.open ? -1 : 5);
        EXPECT_EQ(request.weightingName, tested.open ? "" : "Par poids");
        EXPECT_EQ(request.level, tested.open ? 0 : 1);
    }
}

} // namespace
