// A recode reopened by "Edition/Modifier..." in its dialog and accepted without a change keeps its
// record of "MFW Recode" byte for byte and asks nothing of what is built on it; renamed, it names
// what is built on it first. Sub-totals of modalities, intervals of a number and of a date,
// discrete values, and the three changes of level. The dialogs show the numbers with the
// analyst's separator.
#include "app/ChampEtude.h"
#include "app/StringTable.h"
#include "gui/recodes/RecodeModaliteNiveauDlg.h"
#include "gui/recodes/RecodeNumeriqueNiveauDlg.h"
#include "gui/recodes/RecodeOuverteNiveauDlg.h"
#include "gui/recodes/RegroupementDlg.h"
#include "gui/recodes/RegrouperIntervallesDlg.h"
#include "gui/recodes/RegrouperValeursDlg.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageDiscrete.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageLevelModalite.h"
#include "recodes/RecodageLevelNumerique.h"
#include "recodes/RecodageLevelOpen.h"
#include "recodes/RecodageModalite.h"
#include "recodes/StockageChampsEtude.h"
#include "support/FixtureStudyTest.h"
#include "support/ShownNumbers.h"
#include "variables/QuestionUsers.h"
#include "variables/SqlTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using variables_test::Query;
using variables_test::Rows;

// Four households and their persons, a level of its own.
constexpr const char* kSurvey = R"(
questionnaire "Recodes rouverts" language=fr
language 1036 fr "Français"
question 1 REVENU numeric
question 2 REGION closed
  modality 1 fr "Nord"
  modality 2 fr "Sud"
  modality 3 fr "Est"
  modality 4 fr "Ouest"
question 3 NAISSANCE date datekind=1
loop 500 PERSONNES count=3
  question 51 AGEP numeric
  question 52 LIEN closed
    modality 1 fr "Parent"
    modality 2 fr "Enfant"
  question 53 PRENOM open
end
records
Cle1,1;1,2;1,3;1
1,2500.5,1,1970-03-15
2,4000.75,3,1985-11-02
3,3000,2,2001-07-30
4,-999999.99,4,
end
records loop=500
Cle1,Cle2,Ordre,51;1,52;1,53;1
1,1,1,45,1,"Anne"
1,2,2,12,2,"Paul"
2,1,1,38,1,"Lise"
3,1,1,22,1,"Marc"
3,2,2,2,2,"Léa"
end
)";

class ReopenedRecodeTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerRecodages();
        OpenFixture(kSurvey, "recodes");
        CContexteEtude::RegisterContext(&context);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        FixtureStudyTest::TearDown();
    }

public:
    CContexteEtude& Context() { return context; }
    CQuestionEtendue& Question(const std::string& name) { return Named(name); }

    // Stores the recode of the question, labelled, as its dialog does; answers the question it
    // makes.
    CQuestionEtendue* Store(CRecodage& recode, const std::string& source, const std::string& label) {
        recode.sourceQuestionCode = Named(source).code;
        recode.sourceRecodeCode = Named(source).recodeId;
        recode.label = label;
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(recode, context, nullptr, error)) << error;
        return context.TrouverQuestionParNom(label);
    }

    // A study field of one condition on the recoded question: what an edit of the recode names
    // first.
    void StoreFieldOn(const CQuestionEtendue& recoded) {
        CChampEtude field;
        field.name = "Sur le recodage";
        field.connectors = {1, 1, 1};
        field.conditions[0].SetQuestion(context.TrouverQuestionParNom(recoded.name));
        field.conditions[0].SetModalites({0});
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        ASSERT_EQ(QuestionUsers::Utilisateurs(context, recoded),
                  (std::vector<QuestionUser>{{QuestionUser::Kind::ChampEtude, "Sur le recodage"}}));
    }

    // How many times the analyst was asked whether to save an edit of a question something is
    // built on.
    long AskedAboutUsers() const {
        return std::count_if(ui->asked.begin(), ui->asked.end(), [](const Message& question) {
            return question.id == StringTable::kModifierQuestionUtilisee;
        });
    }

    Rows Record(const CQuestionEtendue& recoded) {
        return Query(context.questionnairePath, "SELECT * FROM \"MFW Recode\" WHERE CodeRecodage = " +
                                                    std::to_string(recoded.GetRecodage()->id));
    }
};

// A dialog opened on a recoded question: what it shows, then OK.
struct Opened {
    std::unique_ptr<QDialog> dialog;
    QLineEdit* label;
    QPushButton* ok;
};

struct RecodeCase {
    const char* name;
    const char* source;
    // Stores the recode; answers the recoded question.
    std::function<CQuestionEtendue*(ReopenedRecodeTest&)> store;
    // The dialog of its kind on it, as "Modifier..." opens it.
    std::function<Opened(ReopenedRecodeTest&, CQuestionEtendue& recoded, CQuestionEtendue& source)> open;
    // The entries the list shows, written with ".", for the kinds that have a list.
    std::vector<std::string> entries = {};
};

std::ostream& operator<<(std::ostream& out, const RecodeCase& c) {
    return out << c.name;
}

template <class Dialog>
Opened OpenedByRecoded(ReopenedRecodeTest& test, CQuestionEtendue& recoded, CQuestionEtendue& source) {
    auto dialog = std::make_unique<Dialog>(test.Context(), recoded, source);
    QLineEdit* label = &dialog->LabelEdit();
    QPushButton* ok = &dialog->OkButton();
    return {std::move(dialog), label, ok};
}

template <class Dialog>
Opened OpenedBySource(ReopenedRecodeTest& test, CQuestionEtendue& recoded, CQuestionEtendue& source) {
    auto dialog = std::make_unique<Dialog>(test.Context(), source, &recoded);
    QLineEdit* label = &dialog->LabelEdit();
    QPushButton* ok = &dialog->OkButton();
    return {std::move(dialog), label, ok};
}

// North and East together, South alone under a sub-total of its own, West left as it is; an
// interview counted once in each sub-total it is in.
CQuestionEtendue* StoreGrouping(ReopenedRecodeTest& test, const std::string& label) {
    CContexteEtude& context = test.Context();
    CQuestionEtendue& region = test.Question("REGION");
    CRecodageModalite recode(&context);
    const auto group = [&](const std::string& caption) {
        auto node = std::make_unique<CModaliteGroupe>(&context, 0, caption, 0);
        node->SetLocalisedShortCaption(context.currentLanguage, caption);
        recode.AjouterNoeud(std::move(node));
    };
    const auto modality = [&](int position, std::int16_t level) {
        auto node = std::make_unique<CModaliteGroupe>(&context, *region.GetModaliteEtendue(position));
        node->level = level;
        recode.AjouterNoeud(std::move(node));
    };
    group("Nord et Est");
    modality(0, 1);
    modality(2, 1);
    group("Sud seul");
    modality(1, 1);
    modality(3, 0);
    recode.SetEstCumule(true);
    recode.Reinitialiser();
    return test.Store(recode, "REGION", label);
}

// Closed on the right, with the class above the last bound, whole numbers, in euros.
CQuestionEtendue* StoreIntervals(ReopenedRecodeTest& test, const std::string& label) {
    CRecodageIntervalle recode(&test.Context());
    recode.SetUnite("€");
    recode.SetSousType(1);
    recode.SetEstPlus(true);
    recode.SetEstEntier(true);
    recode.AjouterValeur(2500.5);
    recode.AjouterValeur(4000.75);
    return test.Store(recode, "REVENU", label);
}

// The persons' question carried to their households by the method.
template <class Recode>
CQuestionEtendue* StoreLevelChange(ReopenedRecodeTest& test, const std::string& source,
                                   const std::string& label, std::int16_t method) {
    Recode recode(&test.Context());
    recode.SetNiveauDepart(test.Question(source).level);
    recode.SetNiveauArrivee(0);
    recode.SetSousType(method);
    return test.Store(recode, source, label);
}

const std::vector<RecodeCase> kCases{
    {"SousTotaux", "REGION", [](ReopenedRecodeTest& test) { return StoreGrouping(test, "Régions"); },
     &OpenedByRecoded<CRegroupementDlg>},
    {"Intervalles",
     "REVENU",
     [](ReopenedRecodeTest& test) { return StoreIntervals(test, "Tranches de revenu"); },
     &OpenedBySource<CRegrouperIntervallesDlg>,
     {"2500.5", "4000.75"}},
    // Days of birth, compared by date only: 1980-01-01 and 2000-01-01 as serial days.
    {"IntervallesDeDates", "NAISSANCE",
     [](ReopenedRecodeTest& test) {
         CRecodageIntervalle recode(&test.Context());
         recode.SetDateType(CRecodageIntervalle::kDateOnly);
         recode.SetEstMoins(true);
         recode.AjouterValeur(29221);
         recode.AjouterValeur(36526);
         return test.Store(recode, "NAISSANCE", "Générations");
     },
     &OpenedBySource<CRegrouperIntervallesDlg>},
    {"Valeurs",
     "REVENU",
     [](ReopenedRecodeTest& test) {
         CRecodageDiscrete recode(&test.Context());
         recode.SetUnite("€");
         recode.SetEstEntier(true);
         recode.AjouterValeur(2500.5);
         recode.AjouterValeur(3000);
         recode.AjouterValeur(4000.75);
         return test.Store(recode, "REVENU", "Revenus ronds");
     },
     &OpenedBySource<CRegrouperValeursDlg>,
     {"2500.5", "3000", "4000.75"}},
    {"NiveauNumerique", "AGEP",
     [](ReopenedRecodeTest& test) {
         return StoreLevelChange<CRecodageLevelNumerique>(test, "AGEP", "Âge médian", 5);
     },
     &OpenedByRecoded<CRecodeNumeriqueNiveauDlg>},
    {"NiveauModalites", "LIEN",
     [](ReopenedRecodeTest& test) {
         return StoreLevelChange<CRecodageLevelModalite>(test, "LIEN", "Dernier lien", 3);
     },
     &OpenedByRecoded<CRecodeModaliteNiveauDlg>},
    {"NiveauOuverte", "PRENOM",
     [](ReopenedRecodeTest& test) {
         return StoreLevelChange<CRecodageLevelOpen>(test, "PRENOM", "Prénoms", 0);
     },
     &OpenedByRecoded<CRecodeOuverteNiveauDlg>},
    // A label longer than one typed, as a program may make it.
    {"LibelleLong", "REVENU",
     [](ReopenedRecodeTest& test) { return StoreIntervals(test, std::string(50, 'T') + " (2)"); },
     &OpenedBySource<CRegrouperIntervallesDlg>},
};

class ReopenedRecode : public ReopenedRecodeTest, public ::testing::WithParamInterface<RecodeCase> {};

std::vector<std::string> EntryTexts(const QDialog& dialog) {
    std::vector<std::string> texts;
    if (const auto* list = dynamic_cast<const RecodeListDialog*>(&dialog))
        for (int i = 0; i < list->EntryList().topLevelItemCount(); ++i)
            texts.push_back(list->EntryList().topLevelItem(i)->text(0).toStdString());
    return texts;
}

TEST_P(ReopenedRecode, IsStoredUnchangedByOk) {
    const RecodeCase& c = GetParam();
    const test_support::ShownNumbersOfTheRun program;
    CQuestionEtendue* recoded = c.store(*this);
    ASSERT_NE(recoded, nullptr);
    ASSERT_NE(recoded->GetRecodage(), nullptr);
    const Rows stored = Record(*recoded);
    ASSERT_EQ(stored.size(), 1u);
    StoreFieldOn(*recoded);

    Opened opened = c.open(*this, *recoded, Named(c.source));
    opened.dialog->show();
    if (!c.entries.empty()) {
        std::vector<std::string> shown;
        for (const std::string& entry : c.entries)
            shown.push_back(test_support::Shown(entry));
        EXPECT_EQ(EntryTexts(*opened.dialog), shown);
    }
    const std::string label = recoded->GetRecodage()->label;
    EXPECT_EQ(opened.label->text().toStdString(), label);
    ui->ScriptReplies({false});
    opened.ok->click();
    ASSERT_EQ(opened.dialog->result(), QDialog::Accepted)
        << (ui->shown.empty() ? "" : StringTable::Format(ui->shown.back().message));
    EXPECT_EQ(AskedAboutUsers(), 0);
    EXPECT_EQ(Record(*recoded), stored);
}

// Renamed, the recode stores another record: the analyst is told what is built on it first, and
// "Non" keeps the record as it was.
TEST_P(ReopenedRecode, ARenameNamesWhatIsBuiltOnIt) {
    const RecodeCase& c = GetParam();
    CQuestionEtendue* recoded = c.store(*this);
    ASSERT_NE(recoded, nullptr);
    const Rows stored = Record(*recoded);
    StoreFieldOn(*recoded);

    Opened opened = c.open(*this, *recoded, Named(c.source));
    opened.dialog->show();
    opened.label->setText("Renommé");
    ui->ScriptReplies({false});
    opened.ok->click();
    EXPECT_NE(opened.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(AskedAboutUsers(), 1);
    EXPECT_EQ(Record(*recoded), stored);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReopenedRecode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RecodeCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
