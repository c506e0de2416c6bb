// "Créer une variable" asks before a name binds and before an edit is saved. Formula fields and
// scripts name questions by name: a new variable that takes a name such a definition writes
// becomes what it stands for, so the analyst is told which definitions, and "Non" leaves the
// questionnaire as it was. Editing a variable that definitions are built on names them first.
#include "app/ChampEtude.h"
#include "app/IdName.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "gui/variables/CalExpressionPage.h"
#include "gui/variables/CalScriptPanneau.h"
#include "gui/variables/CreerVariableDlg.h"
#include "recodes/AppliquerChampEtude.h"
#include "recodes/StockageChampsEtude.h"
#include "variables/SqlTestSupport.h"
#include "variables/VariablesTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using K = CVariableCalculee;
using variables_test::Query;
using variables_test::Rows;

// The ages of the six interviews, by hand from the survey: 25, 40, 31, 60, 18, 52.
class QuestionNamesTest : public variables_test::VariablesFixture {
protected:
    void SetUp() override {
        VariablesFixture::SetUp();
        CContexteEtude::RegisterContext(&context);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        VariablesFixture::TearDown();
    }

    void StoreFormulaField(const std::string& name, const std::string& formula) {
        CChampEtude field;
        field.name = name;
        field.complexCondition = true;
        field.complexConditionText = formula;
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    }

    // "Par script" chosen, the script typed, the label too when one is given, OK pressed with
    // the analyst's replies to what is asked: whether the dialog closed.
    bool Accept(CCreerVariableDlg& dialog, const std::string& label, const std::string& script,
                std::vector<bool> replies) {
        dialog.show();
        if (!label.empty())
            dialog.LibelleEdit().setText(QString::fromStdString(label));
        for (int i = 0; i < CCreerVariableDlg::kNombreTypes; ++i)
            if (CCreerVariableDlg::TypeDuBouton(i) == K::kScript)
                dialog.Bouton(i).click();
        auto* page = qobject_cast<CCalScriptPanneau*>(dialog.Panneau(K::kScript));
        EXPECT_NE(page, nullptr);
        if (page != nullptr)
            page->Page().SetText(QString::fromStdString(script));
        ui->asked.clear();
        ui->ScriptReplies(std::move(replies));
        dialog.OkButton().click();
        return dialog.result() == QDialog::Accepted;
    }

    std::vector<std::string> Asked() const {
        std::vector<std::string> asked;
        for (const Message& question : ui->asked)
            asked.push_back(StringTable::Format(question));
        return asked;
    }

    Rows Variables() { return Query(context.questionnairePath, "SELECT Libelle, Expression FROM \"MFW Variable\""); }

    // The interviews (1 .. 6) the field keeps; empty when it cannot be applied.
    std::vector<int> Kept(const std::string& name) {
        std::vector<std::unique_ptr<CIdName>> list;
        EXPECT_TRUE(context.DonnerListeChampsEtude(list));
        std::int32_t id = 0;
        for (const auto& entry : list)
            if (entry->name == name)
                id = entry->id;
        CVecteurDouble weights(context.DonnerNbreInterviews());
        weights.Remplir(1.0);
        std::string error;
        std::vector<int> kept;
        if (AppliquerChampEtude(id, 0, weights, context, error))
            for (int i = 0; i < weights.GetSize(); ++i)
                kept.push_back(weights.GetAt(i) != 0.0 ? 1 : 0);
        return kept;
    }
};

// The field "Âgés" was written on a NOUV4 that is gone. A new NOUV4, twice the age, would give it
// every interview from 25 years on: the analyst is asked first.
TEST_F(QuestionNamesTest, ANameAFormulaFieldWritesIsAskedAboutAndNoChangesNothing) {
    StoreFormulaField("Âgés", "??NOUV4?? >= 50");
    BuildScript("DOUBLE", "??AGE?? * 2");
    const Rows before = Variables();
    const std::vector<std::string> asked{
        "Le nom 'NOUV4' figure déjà dans : champ d'étude 'Âgés'.\nCes définitions porteront désormais sur cette "
        "question. Souhaitez-vous continuer ?"};
    {
        CCreerVariableDlg dialog(context);
        EXPECT_FALSE(Accept(dialog, "NOUV4", "??AGE?? * 2", {false}));
        EXPECT_EQ(Asked(), asked);
    }
    EXPECT_EQ(context.TrouverQuestionParNom("NOUV4"), nullptr);
    EXPECT_EQ(Variables(), before);
    // The field still finds no NOUV4.
    EXPECT_TRUE(Kept("Âgés").empty());

    // "Oui": the field stands for the new question, 50 and more: interviews 1 to 4 and 6.
    CCreerVariableDlg dialog(context);
    EXPECT_TRUE(Accept(dialog, "NOUV4", "??AGE?? * 2", {true}));
    EXPECT_EQ(Asked(), asked);
    EXPECT_NE(context.TrouverQuestionParNom("NOUV4"), nullptr);
    EXPECT_EQ(Kept("Âgés"), (std::vector<int>{1, 1, 1, 1, 0, 1}));
}

// A name no stored formula or script writes is not asked about.
TEST_F(QuestionNamesTest, ANameNoDefinitionWritesIsNotAskedAbout) {
    StoreFormulaField("Âgés", "??AGE?? >= 50");
    BuildScript("DOUBLE", "??AGE?? * 2");
    CCreerVariableDlg dialog(context);
    EXPECT_TRUE(Accept(dialog, "NOUV4", "??AGE??", {}));
    EXPECT_TRUE(Asked().empty());
}

// Editing a variable that a field and a script are built on names them before it is saved; "Non"
// keeps the definition stored as it was. Nothing built on it: nothing asked.
TEST_F(QuestionNamesTest, AnEditedVariableNamesItsUsersBeforeItIsSaved) {
    CQuestionEtendue* nouv = BuildScript("NOUV", "??AGE?? + 1");
    ASSERT_NE(nouv, nullptr);
    {
        CCreerVariableDlg dialog(context, nouv);
        EXPECT_TRUE(Accept(dialog, "", "??AGE?? + 2", {}));
        EXPECT_TRUE(Asked().empty());
    }
    StoreFormulaField("Âgés", "??NOUV?? >= 50");
    BuildScript("TRIPLE", "??NOUV?? * 3");
    const Rows before = Variables();
    {
        CCreerVariableDlg dialog(context, nouv);
        EXPECT_FALSE(Accept(dialog, "", "??AGE?? * 2", {false}));
        EXPECT_EQ(Asked(), std::vector<std::string>{"Cette question est utilisée par : champ d'étude 'Âgés', "
                                                    "question calculée 'TRIPLE'.\nSouhaitez-vous enregistrer la "
                                                    "modification ?"});
    }
    EXPECT_EQ(Variables(), before);
    // AGE + 2 >= 50: interviews 4 and 6.
    EXPECT_EQ(Kept("Âgés"), (std::vector<int>{0, 0, 0, 1, 0, 1}));

    CCreerVariableDlg dialog(context, nouv);
    EXPECT_TRUE(Accept(dialog, "", "??AGE?? * 2", {true}));
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_NE(Variables(), before);
    EXPECT_EQ(Kept("Âgés"), (std::vector<int>{1, 1, 1, 1, 0, 1}));
}

} // namespace
