/*
 * Checks that RequestText::Parse turns a request text, one key and its words per line, into the
 * CTraitement the dialogs would build against the fixture's survey, or refuses it with a line
 * number and a French message. Every test is table-driven: each case pairs a text with what the
 * parsed request must hold (type, axis kinds, questions, modality or calculation codes, profile
 * lines, style lines, title) or with the line and the start of the refusal. The helpers Codes and
 * Lines flatten axes, calculations and profiles into plain vectors so that whole lists compare in
 * one expectation. The survey's names and codes come from RequestFixture, so the expected values
 * below hold only for it.
 */
#include "tabulation/RequestTestSupport.h"
#include "tabulation/CalculEvolue.h"
#include "tabulation/Profil.h"
#include "tabulation/Style.h"
#include "tools/qesrun/RequestText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using qesrun::RequestText;

// Requests read against the in-memory survey of RequestFixture: levels "Interviews" (0) and
// "Membres" (7), study field 3 "Hommes", weighting 4 "Redressement A", closed Q1 (1, 2, 3) and
// Q2 (1, 2), Q12 and its grouping Q12G, numeric Q30, open Q31.
class RequestTextTest : public tabulation_test::RequestFixture {
protected:
    // Parsing always goes through the fixture's survey; when the text is refused, request is null
    // and line and error say why.
    RequestText::Result Parse(const std::string& text) { return RequestText::Parse(text, survey); }
};

// Keeps the lines' order, so the order a text gives its modalities is checked too. The cases
// expect a Total line as code -4 and a statistic line of a mixed table as its statistic code:
// "lignes Q1 1 stat:0 2 stat:13" gives {1, 0, 2, 13}.
std::vector<std::int32_t> Codes(const CTraitement::Lignes& lines) {
    std::vector<std::int32_t> codes;
    for (const auto& line : lines)
        codes.push_back(line->code);
    return codes;
}

// Also keeps the given order rather than sorting: "calculs 13 2" must come back as {13, 2}.
std::vector<std::int32_t> Codes(const CTraitement::Calculs& calculations) {
    std::vector<std::int32_t> codes;
    for (const auto& calculation : calculations)
        codes.push_back(calculation->code);
    return codes;
}

// What an accepted text must give.
struct Accepted {
    const char* text;
    std::int16_t type;
    std::int16_t rowKind;
    std::int16_t columnKind;
    const char* rowQuestion;
    // Codes in the order they end up in the request, -4 for Total; empty when the row question is
    // numeric or a grouping.
    std::vector<std::int32_t> rowLines;
    const char* columnQuestion; // "" for none
    std::vector<std::int32_t> columnLines;
    // Where the text has no calculs key, the closed-question types of these cases expect {0, 1};
    // classement takes none and expects {}.
    std::vector<std::int32_t> calculations;
    // Without a titre key the title is the row question's name, or "ROWS x COLUMNS" when there is
    // a column question.
    const char* title;
};

TEST_F(RequestTextTest, AcceptedTextsGiveTheRequestTheDialogsWouldBuild) {
    // The axis kinds these cases expect: 0 for a closed question, 1 for a grouping, 5 for a
    // numeric question, and 4 on the column axis when no column question is given.
    const std::vector<Accepted> cases = {
        // Every modality, the calculations the closed-question list selects by default.
        {"type tri-simple\nlignes Q1\n", 1, 0, 4, "Q1", {1, 2, 3}, "", {}, {0, 1}, "Q1"},
        // Type and questions by code; modalities in the order given, the Total line where named.
        {"type 2\nlignes Q1 2 1 total\ncolonnes 2\ncalculs 0 2 4\n",
         2,
         0,
         0,
         "Q1",
         {2, 1, -4},
         "Q2",
         {1, 2},
         {0, 2, 4},
         "Q1 x Q2"},
        // Without a modality named, every modality comes first.
        {"type taux-importance\nlignes Q1 total\ncolonnes Q2\n",
         16,
         0,
         0,
         "Q1",
         {1, 2, 3, -4},
         "Q2",
         {1, 2},
         {0, 1},
         "Q1 x Q2"},
        // Comments, blank lines, blanks around words, CR-LF line ends.
        {"# statistics\r\n\r\n  type   statistiques  \r\nlignes Q30\r\ncalculs 13 2\r\n",
         3,
         5,
         4,
         "Q30",
         {},
         "",
         {},
         {13, 2},
         "Q30"},
        {"type moyenne\nlignes Q1 total\ncolonnes Q30\ntitre Revenu moyen  par groupe\n",
         7,
         0,
         5,
         "Q1",
         {1, 2, 3, -4},
         "Q30",
         {},
         {0, 1},
         "Revenu moyen  par groupe"},
        {"type regroupement\nlignes Q12G\ncalculs 0\n", 9, 1, 4, "Q12G", {}, "", {}, {0}, "Q12G"},
        {"type 12\nlignes Q12G\ncolonnes Q2 total\n",
         12,
         1,
         0,
         "Q12G",
         {},
         "Q2",
         {1, 2, -4},
         {0, 1},
         "Q12G x Q2"},
        {"type classement\nlignes Q1 3\n", 11, 0, 4, "Q1", {3}, "", {}, {}, "Q1"},
        {"type mixte\nlignes Q1 1 stat:0 2 stat:13\n", 15, 0, 4, "Q1", {1, 0, 2, 13}, "", {}, {0, 1}, "Q1"},
    };
    for (const Accepted& expected : cases) {
        SCOPED_TRACE(expected.text);
        const RequestText::Result result = Parse(expected.text);
        // ASSERT rather than EXPECT, because the lines below dereference the request; the message
        // shows where and why it was refused.
        ASSERT_NE(result.request, nullptr) << result.line << ": " << result.error;
        const CTraitement& request = *result.request;
        EXPECT_EQ(request.type, expected.type);
        EXPECT_EQ(request.GetTypeAxe(CTraitement::kLignes), expected.rowKind);
        EXPECT_EQ(request.GetTypeAxe(CTraitement::kColonnes), expected.columnKind);
        // The row question is read through a pointer, so its presence is asserted before its name
        // is compared.
        ASSERT_NE(request.GetQuestionAxe(CTraitement::kLignes), nullptr);
        EXPECT_EQ(request.GetQuestionAxe(CTraitement::kLignes)->name, expected.rowQuestion);
        EXPECT_EQ(Codes(request.GetModalitesAxe(CTraitement::kLignes)), expected.rowLines);
        const CQuestionEtendue* column = request.GetQuestionAxe(CTraitement::kColonnes);
        // A missing column question is compared as an empty string, which is what "" in a case
        // stands for.
        EXPECT_EQ(column != nullptr ? column->name : std::string(), expected.columnQuestion);
        EXPECT_EQ(Codes(request.GetModalitesAxe(CTraitement::kColonnes)), expected.columnLines);
        EXPECT_EQ(Codes(request.GetCalculsLignes()), expected.calculations);
        EXPECT_EQ(request.title, expected.title);
        // No accepted text, whatever its keys, may set the request to go to a folder.
        EXPECT_EQ(request.mergeOptions.EstVersDossier, 0);
    }
}

TEST_F(RequestTextTest, LinesAreModalityTotalOrStatisticLinesWithTheirLabels) {
    // One row list mixing the three kinds of line: a modality, the Total and a statistic, with
    // calculations 0 and 4 for their labels.
    const RequestText::Result result = Parse("type mixte\nlignes Q1 2 total stat:1\ncalculs 0 4\n");
    ASSERT_NE(result.request, nullptr) << result.error;
    const CTraitement::Lignes& lines = result.request->GetModalitesAxe(CTraitement::kLignes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->label, "M2");
    // Statistic lines are CCalcul objects and modality lines are not, so the cast is how the kinds
    // are told apart.
    EXPECT_EQ(dynamic_cast<const CCalcul*>(lines[0].get()), nullptr);
    EXPECT_TRUE(lines[1]->EstTotal());
    EXPECT_EQ(lines[1]->label, "Total");
    // Asserted before reading the label, since the statistic line is expected to be a CCalcul.
    ASSERT_NE(dynamic_cast<const CCalcul*>(lines[2].get()), nullptr);
    EXPECT_EQ(lines[2]->label, "Ecart-type");
    // Calculations take the labels of the context's list, kept.
    const CTraitement::Calculs& calculations = result.request->GetCalculsLignes();
    ASSERT_EQ(calculations.size(), 2u);
    EXPECT_EQ(calculations[0]->label, "Effectifs");
    EXPECT_EQ(calculations[1]->label, "Taux d'importance");
    // The calculation of code 4 is the second one here and must come with kept set to 1.
    EXPECT_EQ(calculations[1]->kept, 1);
}

// Study field, weighting and level are looked up by their names and stored as the ids the survey
// gives them.
TEST_F(RequestTextTest, PopulationLevelAndMergeAreFoundByName) {
    const RequestText::Result byName = Parse("type tri-croise\nlignes Q1\ncolonnes Q2\nchamp Hommes\n"
                                             "redressement Redressement A\nniveau Membres\nfusion 0\n");
    ASSERT_NE(byName.request, nullptr) << byName.error;
    EXPECT_EQ(byName.request->studyFieldId, 3);
    EXPECT_EQ(byName.request->studyFieldName, "Hommes");
    EXPECT_EQ(byName.request->weightingId, 4);
    EXPECT_EQ(byName.request->weightingName, "Redressement A");
    // level holds the level's place in the survey's list, not its code: Membres, of code 7, lands
    // at 1.
    EXPECT_EQ(byName.request->level, 1);
    EXPECT_EQ(byName.request->mergeOptions.Type, 0);

    // Without them: every interview, no weighting, the interviews' level, the default layout.
    const RequestText::Result plain = Parse("type tri-croise\nlignes Q1\ncolonnes Q2\nniveau 7\n");
    ASSERT_NE(plain.request, nullptr) << plain.error;
    // -1 is the value these requests carry for "no study field" and "no weighting".
    EXPECT_EQ(plain.request->studyFieldId, -1);
    EXPECT_EQ(plain.request->weightingId, -1);
    EXPECT_EQ(plain.request->level, 1); // the level of code 7
    // Without a fusion key the layout is kBlocksInColumns.
    EXPECT_EQ(plain.request->mergeOptions.Type, CTypeFusion::kBlocksInColumns);
}

// What a refused text must say: the line (0: the text as a whole) and a part of the message.
struct Refused {
    const char* text;
    // 0 when the fault is in the text as a whole, such as a missing key; otherwise the 1-based
    // line where the fault is, counting blank and comment lines.
    int line;
    const char* message;
};

TEST_F(RequestTextTest, RefusedTextsNameTheLineAndWhatIsWrong) {
    const std::vector<Refused> cases = {
        {"lignes Q1\n", 0, "la requête n'a pas de clé 'type'."},
        {"type tri-simple\n", 0, "la requête n'a pas de clé 'lignes'."},
        {"type tri-simple\nlignes Q1\nfoo bar\n", 3, "la clé 'foo' n'existe pas (clés : type, lignes"},
        {"type tri-simple\nLignes Q1\n", 2, "la clé 'Lignes' n'existe pas"},
        {"type 1\n# again\ntype 2\n", 3, "la clé 'type' est déjà donnée à la ligne 1."},
        {"type tri-simple\nlignes Q1\ntitre\n", 3, "la clé 'titre' attend une valeur."},
        {"type profils\nlignes Q1\n", 1,
         "le type 'profils' n'existe pas ou n'est pas pris en charge (types : tri-simple (1)"},
        {"type 6\nlignes Q1\n", 1, "le type '6' n'existe pas ou n'est pas pris en charge"},
        {"type tri-simple croise\nlignes Q1\n", 1, "la clé 'type' attend un seul nom ou code."},
        {"type tri-simple\nlignes QX\n", 2, "la question 'QX' n'existe pas."},
        {"type tri-simple\nlignes 99\n", 2, "la question '99' n'existe pas."},
        {"type tri-simple\nlignes Q30\n", 2,
         "la question 'Q30' n'est pas une question fermée, or la clé 'lignes' du type tri-simple en demande "
         "une."},
        {"type tri-simple\nlignes Q31\n", 2, "la question 'Q31' n'est pas une question fermée"},
        {"type statistiques\nlignes Q1\n", 2, "la question 'Q1' n'est pas une question numérique"},
        {"type statistiques\nlignes Q30 1\n", 2,
         "la clé 'lignes' du type statistiques prend une question seule."},
        {"type regroupement\nlignes Q12\n", 2,
         "la question 'Q12' n'a pas de regroupement de ses modalités, or la clé 'lignes' du type "
         "regroupement demande une question recodée en sous-totaux."},
        {"type tri-simple\nlignes Q1 1 9\n", 2, "la question 'Q1' n'a pas de modalité 9."},
        {"type tri-simple\nlignes Q1 1 tous\n", 2,
         "'tous' n'est ni un code de modalité, ni 'total', ni 'stat:CODE'."},
        {"type tri-simple\nlignes Q1 stat:0\n", 2,
         "les lignes de statistiques comme 'stat:0' sont réservées au type mixte."},
        {"type mixte\nlignes Q1 stat:99\n", 2, "la statistique 'stat:99' n'existe pas."},
        {"type tri-croise\nlignes Q1\n", 0, "le type tri-croise demande la clé 'colonnes'."},
        {"type tri-simple\nlignes Q1\ncolonnes Q2\n", 3,
         "le type tri-simple ne prend pas la clé 'colonnes'."},
        {"type moyenne\nlignes Q1\ncolonnes Q2\n", 3,
         "la question 'Q2' n'est pas une question numérique, or la clé 'colonnes' du type moyenne en demande "
         "une."},
        {"type tri-croise\nlignes Q1\ncolonnes Q2 3\n", 3, "la question 'Q2' n'a pas de modalité 3."},
        // The closed-question list of flat tables stops before "Coefficient de pondération".
        {"type tri-simple\nlignes Q1\ncalculs 0 8\n", 3,
         "le calcul '8' n'est pas offert pour tri-simple (codes : 0 1 2 4 3 5 6 7)."},
        {"type tri-croise\nlignes Q1\ncolonnes Q2\ncalculs 5\n", 4,
         "le calcul '5' n'est pas offert pour tri-croise"},
        {"type classement\nlignes Q1\ncalculs 0\n", 3, "le type classement ne prend pas la clé 'calculs'."},
        {"type tri-simple\nlignes Q1\nchamp Femmes\n", 3, "le champ d'étude 'Femmes' n'existe pas."},
        {"type tri-simple\nlignes Q1\nredressement B\n", 3, "le redressement 'B' n'existe pas."},
        {"type tri-simple\nlignes Q1\nniveau Foyers\n", 3, "le niveau 'Foyers' n'existe pas."},
        {"type tri-simple\nlignes Q1\nniveau 8\n", 3, "le niveau '8' n'existe pas."},
        {"type tri-simple\nlignes Q1\nfusion 3\n", 3, "la clé 'fusion' attend 0 (un tableau par calcul)"},
        {"type dictionnaire\nlignes Q1\n", 2,
         "la question 'Q1' n'est pas une question ouverte, or la clé 'lignes' du type dictionnaire en "
         "demande une."},
        {"type reponses-selon\nlignes Q31\ncolonnes Q30\n", 3,
         "la question 'Q30' n'est pas une question fermée, or la clé 'colonnes' du type reponses-selon en "
         "demande une."},
        {"type dictionnaire\nlignes Q31\ntri longueur\n", 3, "la clé 'tri' attend texte ou frequence."},
        {"type dictionnaire\nlignes Q31\nfrequence-minimum -1\n", 3,
         "la clé 'frequence-minimum' attend un nombre entier de 0 à 32767."},
        {"type segments\nlignes Q31\nmots-outils 1\n", 3,
         "le type segments ne prend pas la clé 'mots-outils'."},
        {"type tri-simple\nlignes Q1\ntri texte\n", 3, "le type tri-simple ne prend pas la clé 'tri'."},
        {"type reponses\nlignes Q31\ncalculs 0\n", 3, "le type reponses ne prend pas la clé 'calculs'."},
    };
    // The message is matched with find, so a case need only give the start of a long message such
    // as the list of valid keys or types.
    for (const Refused& expected : cases) {
        SCOPED_TRACE(expected.text);
        const RequestText::Result result = Parse(expected.text);
        // A refused text must give no request at all, not a partial one.
        EXPECT_EQ(result.request, nullptr);
        EXPECT_EQ(result.line, expected.line);
        EXPECT_NE(result.error.find(expected.message), std::string::npos) << result.error;
    }
}

// ---- Profiles and styles

// The lines of a profile as "NAME:CODE,CODE" ("|" for a separator, "NAME" for a question alone).
std::vector<std::string> Lines(const CProfil* profile) {
    // A null profile gives an empty vector, which is what cases with no column side expect.
    std::vector<std::string> lines;
    for (int i = 0; profile != nullptr && i < profile->GetCount(); ++i) {
        const CSousProfil* line = profile->GetSousProfil(i);
        // A separator has no question, so it is written as "|" and nothing more is read from it.
        if (line->IsSeparator()) {
            lines.emplace_back("|");
            continue;
        }
        std::string text = line->GetQuestion()->name;
        // The first code is put after ":" and the others after ","; a numeric question with no
        // modalities stays as its bare name, e.g. "Q30".
        for (std::size_t k = 0; k < line->Modalites().size(); ++k)
            text += (k == 0 ? ":" : ",") + std::to_string(line->Modalites()[k]->code);
        lines.push_back(text);
    }
    return lines;
}

TEST_F(RequestTextTest, ProfileSidesListTheirQuestionsModalitiesSeparatorsAndTotal) {
    // rowTotal and columnTotal are the axis's Total flag, set by a "total" word standing alone
    // after the questions; a "total" inside a modality list is a line of code -4 instead.
    struct Case {
        const char* text;
        std::int16_t type;
        std::int16_t rowKind;
        std::int16_t columnKind;
        std::vector<std::string> rows;
        std::int32_t rowTotal;
        std::vector<std::string> columns;
        std::int32_t columnTotal;
        std::vector<std::int32_t> calculations;
        const char* title;
    };
    // In the first case bare Q1 expands to every modality 1,2,3, "Q2:2,total" keeps its order with
    // -4 last, the trailing total sets the row flag to 1, and the column "2:1" names Q2 by its
    // code. Profiles default to the type's own title, not the question names.
    const std::vector<Case> cases = {
        // Every modality without a list; a list in its order, the Total of the axis inside it.
        {"type profils-croises\nlignes Q1 | Q2:2,total total\ncolonnes 2:1\ncalculs 0 2\n", 8, 2, 2,
         {"Q1:1,2,3", "|", "Q2:2,-4"}, 1, {"Q2:1"}, 0, {0, 2}, "Profils croisés"},
        {"type profils-simples\nlignes | Q1:3 |\n", 4, 2, 4, {"|", "Q1:3", "|"}, 0, {}, 0, {0, 1},
         "Profils simples"},
        {"type profils-statistiques\nlignes Q30 Q30\ncalculs 0 2\n", 5, 3, 4, {"Q30", "Q30"}, 0, {}, 0, {0, 2},
         "Profils statistiques"},
        {"type comparaison\nlignes Q1:1,2 Q2:2,1\n", 10, 2, 4, {"Q1:1,2", "Q2:2,1"}, 0, {}, 0, {0, 1},
         "Comparaison de modalités"},
        {"type profils-moyennes\nlignes Q1 total\ncolonnes Q30\ncalculs 0 10\ntitre Moyennes\n", 13, 2, 3,
         {"Q1:1,2,3"}, 1, {"Q30"}, 0, {0, 10}, "Moyennes"},
        {"type profil-ouvertes\nlignes Q31\n", 21, 7, -1, {"Q31"}, 0, {}, 0, {}, "Profil d'ouvertes"},
    };
    // Row kinds expected here are 2 for closed-question profiles, 3 for numeric ones and 7 for the
    // open-answer profile, whose column kind is -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RequestText::Result result = Parse(c.text);
        ASSERT_NE(result.request, nullptr) << result.error;
        const CTraitement& request = *result.request;
        EXPECT_EQ(request.type, c.type);
        EXPECT_EQ(request.GetTypeAxe(CTraitement::kLignes), c.rowKind);
        EXPECT_EQ(request.GetTypeAxe(CTraitement::kColonnes), c.columnKind);
        EXPECT_EQ(Lines(request.GetProfilAxe(CTraitement::kLignes)), c.rows);
        EXPECT_EQ(request.GetTotalAxe(CTraitement::kLignes), c.rowTotal);
        EXPECT_EQ(Lines(request.GetProfilAxe(CTraitement::kColonnes)), c.columns);
        EXPECT_EQ(request.GetTotalAxe(CTraitement::kColonnes), c.columnTotal);
        EXPECT_EQ(Codes(request.GetCalculsLignes()), c.calculations);
        // No profile type of these cases takes column calculations, and none gets a style.
        EXPECT_TRUE(request.GetCalculsColonnes().empty());
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.GetStyle(), nullptr);
    }
}

// The dictionary and the segments carry their parameters as row calculation codes: minimum
// frequency, stop words (dictionary only), sort key.
TEST_F(RequestTextTest, OpenAnswerTablesCarryTheirParametersAsCalculations) {
    // calculations holds the parameters in the order the first comment gives: for a dictionary
    // {minimum frequency, stop words, sort}, for segments {minimum frequency, sort}.
    struct Case {
        const char* text;
        std::int16_t type;
        std::int16_t columnKind;
        std::vector<std::int32_t> calculations;
    };
    // With no parameter keys a dictionary gets {0, 1, 0}; "tri frequence" sets the sort to 1 and
    // "tri longueur" to 2. reponses and reponses-selon carry no calculations; reponses-selon
    // expects column kind 6.
    const std::vector<Case> cases = {
        {"type dictionnaire\nlignes Q31\nfrequence-minimum 5\nmots-outils 0\ntri frequence\n", 19, 4, {5, 0, 1}},
        {"type dictionnaire\nlignes Q31\n", 19, 4, {0, 1, 0}},
        {"type segments\nlignes Q31\ntri longueur\n", 20, 4, {0, 2}},
        {"type reponses\nlignes Q31\n", 17, -1, {}},
        {"type reponses-selon\nlignes Q31\ncolonnes Q1\n", 18, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RequestText::Result result = Parse(c.text);
        ASSERT_NE(result.request, nullptr) << result.error;
        EXPECT_EQ(result.request->type, c.type);
        // Every open-answer type puts its question on the row axis as kAxeOuverte.
        EXPECT_EQ(result.request->GetTypeAxe(CTraitement::kLignes), CTraitement::kAxeOuverte);
        EXPECT_EQ(result.request->GetTypeAxe(CTraitement::kColonnes), c.columnKind);
        EXPECT_EQ(Codes(result.request->GetCalculsLignes()), c.calculations);
    }
}

TEST_F(RequestTextTest, ComparisonsTakeStatisticsInColumnsAndOptionsSetTheMergeOptions) {
    // calculs-colonnes fills the column calculations, and each word of options sets one merge
    // flag; fusion sets the layout type.
    const RequestText::Result result =
        Parse("type comparaison\nlignes Q1:1 Q2:1\ncalculs 1\ncalculs-colonnes 0 1\n"
              "options par-ligne ligne-vide sans-libelle\nfusion 2\n");
    ASSERT_NE(result.request, nullptr) << result.error;
    EXPECT_EQ(Codes(result.request->GetCalculsColonnes()), (std::vector<std::int32_t>{0, 1}));
    const CTypeFusion& options = result.request->mergeOptions;
    // par-ligne sets EstTableauParLigne to 1; par-colonne was not given, so EstTableauParColonne
    // stays 0.
    EXPECT_EQ(options.EstTableauParLigne, 1);
    EXPECT_EQ(options.EstTableauParColonne, 0);
    EXPECT_EQ(options.IsEmptyLinePerQuestion, 1);
    // sans-libelle turns EstLibelleTraitement off, while ligne-vide turns IsEmptyLinePerQuestion
    // on.
    EXPECT_EQ(options.EstLibelleTraitement, 0);
    EXPECT_EQ(options.Type, 2);
}

TEST_F(RequestTextTest, StyleLinesMakeTheStyleInTheirOrder) {
    // Each style line appends one line to the style, in the order of the text; the test line has
    // extra blanks before and after its text.
    const RequestText::Result result = Parse("type tableau-evolue\nlignes Q1\ncolonnes Q2\n"
                                             "style marge 0 colonne\n"
                                             "style cellule 2\n"
                                             "style marge 11\n"
                                             "style statistique 10 deux\n"
                                             "style test  khi2=??K?? ddl=??D?? \n"
                                             "style marge 1 ligne\n");
    ASSERT_NE(result.request, nullptr) << result.error;
    const CStyle* style = result.request->GetStyle();
    ASSERT_NE(style, nullptr);
    struct Line {
        std::int16_t type;
        std::int32_t kind;
        std::int16_t position;
        const char* label;
        const char* text;
    };
    // Types: cellule 0, marge 1, statistique 2, test 3. Places: colonne 0, ligne 1, deux 2, and 2
    // when no place is given, as for cellule 2 and marge 11. A test line takes code 0 and keeps
    // its text without the surrounding blanks.
    const std::vector<Line> expected = {
        {1, 0, 0, "Effectifs", ""},   {0, 2, 2, "Profils colonnes", ""},
        {1, 11, 2, "Ecart-type", ""}, {2, 10, 2, "Significativité", ""},
        {3, 0, 2, "Test khi2", "khi2=??K?? ddl=??D??"}, {1, 1, 1, "Pourcentage", ""},
    };
    // The count is asserted first so that the loop's index into expected stays in range.
    ASSERT_EQ(style->GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < style->GetCount(); ++i) {
        SCOPED_TRACE(i);
        const CCalculEvolue& line = *style->GetAt(i);
        const Line& want = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.type, want.type);
        EXPECT_EQ(line.code, want.kind);
        EXPECT_EQ(line.position, want.position);
        // Labels come from the calculation lists for each type, e.g. cellule 2 is "Profils
        // colonnes" and the test line is "Test khi2".
        EXPECT_EQ(line.label, want.label);
        EXPECT_EQ(line.testLineText, want.text);
        // No style line written in the text carries its own study field or weighting; both are -1.
        EXPECT_EQ(line.studyFieldId, -1);
        EXPECT_EQ(line.weightingId, -1);
    }
    // As for profiles, this type's default title is its own label.
    EXPECT_EQ(result.request->title, "Tableaux évolués");
}

TEST_F(RequestTextTest, FaultyProfilesAndStylesAreRefusedWithTheirLine) {
    const std::vector<Refused> cases = {
        {"type profils-croises\nlignes Q1\n", 0, "le type profils-croises demande la clé 'colonnes'."},
        {"type profils-simples\nlignes QX\n", 2, "la question 'QX' n'existe pas."},
        {"type profils-simples\nlignes Q1:1,9\n", 2, "la question 'Q1' n'a pas de modalité 9."},
        {"type profils-simples\nlignes Q1:1,,2\n", 2,
         "'', dans les modalités de 'Q1', n'est ni un code de modalité ni 'total'."},
        {"type profils-simples\nlignes Q1:\n", 2, "'Q1:' ne liste aucune modalité."},
        {"type profils-simples\nlignes Q30\n", 2,
         "la question 'Q30' n'est pas une question fermée, or ce profil ne prend que des questions fermées."},
        {"type profils-simples\nlignes | |\n", 2, "la clé 'lignes' ne nomme aucune question."},
        {"type profils-statistiques\nlignes Q1\n", 2,
         "la question 'Q1' n'est pas une question numérique, or ce profil ne prend que des questions "
         "numériques."},
        {"type profils-statistiques\nlignes Q30:1\n", 2,
         "la clé 'lignes' liste des questions seules, or 'Q30:1' nomme des modalités."},
        {"type profils-statistiques\nlignes Q30 total\n", 2,
         "'total' est réservé aux profils de questions fermées."},
        {"type profils-moyennes\nlignes Q1\ncolonnes Q2\n", 3,
         "la question 'Q2' n'est pas une question numérique, or ce profil ne prend que des questions "
         "numériques."},
        {"type profil-ouvertes\nlignes Q1\n", 2,
         "la question 'Q1' n'est pas une question ouverte, or ce profil ne prend que des questions "
         "ouvertes."},
        {"type profil-ouvertes\nlignes Q31\ncolonnes Q31\n", 3,
         "le type profil-ouvertes ne prend pas la clé 'colonnes'."},
        {"type profil-ouvertes\nlignes Q31\ncalculs 0\n", 3,
         "le type profil-ouvertes ne prend pas la clé 'calculs'."},
        {"type profils-simples\nlignes Q1\ncalculs-colonnes 0\n", 3,
         "le type profils-simples ne prend pas la clé 'calculs-colonnes'."},
        {"type comparaison\nlignes Q1\ncalculs-colonnes 99\n", 3,
         "le calcul '99' n'est pas offert pour comparaison"},
        {"type profils-simples\nlignes Q1\noptions tout\n", 3,
         "l'option 'tout' n'existe pas (options : par-ligne, par-colonne, ligne-vide, sans-libelle)."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\n", 0,
         "le type tableau-evolue demande au moins une ligne 'style'."},
        {"type profils-croises\nlignes Q1\ncolonnes Q2\nstyle cellule 0\n", 4,
         "le type profils-croises ne prend pas la clé 'style'."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle cellule 0\nstyle somme 0\n", 5,
         "la ligne de style 'somme' n'existe pas (lignes : cellule, marge, statistique, test)."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle cellule 5\n", 4,
         "le genre '5' n'existe pas pour une ligne cellule."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle marge 2\n", 4,
         "le genre '2' n'existe pas pour une ligne marge."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle cellule\n", 4,
         "'style cellule' attend un code de genre."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle cellule 0 ligne\n", 4,
         "'ligne' n'est pas une place : une ligne cellule n'en prend aucune."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle statistique 0 colonne\n", 4,
         "'colonne' n'est pas une place d'une ligne statistique (places : ligne, deux)."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle test\n", 4,
         "une ligne de test attend son texte."},
        {"type tableau-evolue\nlignes Q1\ncolonnes Q2\nstyle test a;b\n", 4,
         "le texte d'une ligne de test ne peut contenir ni ';' ni '|'."},
    };
    // Same checks as for the plain refusals: no request, the exact line, and the start of the
    // message.
    for (const Refused& expected : cases) {
        SCOPED_TRACE(expected.text);
        const RequestText::Result result = Parse(expected.text);
        EXPECT_EQ(result.request, nullptr);
        EXPECT_EQ(result.line, expected.line);
        EXPECT_NE(result.error.find(expected.message), std::string::npos) << result.error;
    }
}

} // namespace
