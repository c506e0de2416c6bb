// The study field of the dictionary and segment windows: the caption names the interviews the
// counts are of, whatever happens to the field.
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "app/ChampCondition.h"
#include "app/ChampEtude.h"
#include "app/StringTable.h"
#include "framework/DocumentSource.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "gui/openanswers/OuvSegmentView.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "openanswers/OpenAnswersFixture.h"
#include "recodes/StockageChampsEtude.h"
#include "tools/screenshot/ModalAnswers.h"

namespace {

// "chat" is said by interviews 1, 2 and 3, two of them of the category Un; the segment
// "chat noir" by the same three.
const std::vector<std::string> kAnswers = {"le chat noir", "le chat noir dort", "un chat noir", "rien"};
const std::vector<int> kCategories = {1, 2, 1, 3};

// A window of the open question, opened as the program opens it.
template <class Document, class View> struct Window {
    explicit Window(CQuestionEtendue& question) {
        EXPECT_TRUE(document.OnOpenDocument(DocumentSource::FromObject(&question)));
        document.AddView(view);
        view.OnInitialUpdate();
    }
    ~Window() { document.RemoveView(view); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Document document;
    View view;
};
using Dictionary = Window<COuvDictionnaireDoc, COuvDictionnaireView>;
using Segments = Window<COuvCorpusDoc, COuvSegmentView>;

class StudyFieldCaptionTest : public OpenAnswersTest {
protected:
    void SetUp() override {
        OpenAnswersTest::SetUp();
        OpenAnswers(kAnswers, kCategories);
        CContexteEtude::RegisterContext(&context);
        CChampEtude un;
        un.name = "Groupe un";
        un.conditions[0].SetQuestion(&Named("GROUPE"));
        un.conditions[0].kind = 0;
        un.conditions[0].SetModalites({0});
        un.connectors = {1, 1, 1};
        m_un = Store(un);
        CChampEtude broken;
        broken.name = "Formule fausse";
        Break(broken);
        m_broken = Store(broken);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        OpenAnswersTest::TearDown();
    }

    // A formula that cannot be read: the field cannot be applied.
    static void Break(CChampEtude& field) {
        field.complexCondition = true;
        field.complexConditionText = "GROUPE = (((";
    }

    std::int32_t Store(CChampEtude field) {
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        return field.id;
    }

    // Chooses the field of that name in "Champ d'étude", as the analyst does.
    static ModalAnswers::Step Choose(const char* name) {
        return [name](QDialog& shown) {
            auto& dialog = dynamic_cast<CChampEtudeDlg&>(shown);
            dialog.NameCombo().setCurrentIndex(dialog.NameCombo().findText(QString::fromUtf8(name)));
            dialog.accept();
        };
    }

    template <class View> void ChooseField(View& view, const char* name) {
        ModalAnswers answers({Choose(name)});
        view.OnChampEtude();
        EXPECT_EQ(answers.Answered(), 1u);
        EXPECT_EQ(answers.Unexpected(), 0);
    }

    // The count shown beside each text.
    static std::map<std::string, int> Counts(const QTreeWidget& list) {
        std::map<std::string, int> counts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            counts[list.topLevelItem(i)->text(0).toStdString()] = list.topLevelItem(i)->text(1).toInt();
        return counts;
    }

    static std::string Caption(const QWidget& view) {
        for (const QLabel* label : view.findChildren<QLabel*>())
            for (const char* caption : {"Groupe un", "Formule fausse", "Toutes les interviews"})
                if (label->text().toStdString() == caption)
                    return caption;
        return {};
    }

    std::int32_t m_un = 0;
    std::int32_t m_broken = 0;
};

TEST_F(StudyFieldCaptionTest, DictionaryKeepsItsCaptionAndCountsWhenAFieldCannotBeApplied) {
    Dictionary window(Named("AVIS"));
    COuvDictionnaireView& view = window.view;
    ChooseField(view, "Groupe un");
    EXPECT_EQ(Caption(view), "Groupe un");
    const std::map<std::string, int> un = Counts(view.Liste());
    EXPECT_EQ(un.at("chat"), 2);
    EXPECT_TRUE(ui->shown.empty());

    ChooseField(view, "Formule fausse");
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_NE(ui->ShownTexts().front().find("Formule fausse"), std::string::npos) << ui->ShownTexts().front();
    EXPECT_EQ(Caption(view), "Groupe un");
    EXPECT_EQ(Counts(view.Liste()), un);
}

// "Re&lire" counts every interview again: the field is applied again, or, when it no longer can
// be, the caption says that every interview is counted.
TEST_F(StudyFieldCaptionTest, DictionaryRereadKeepsTheCaptionWithTheCounts) {
    Dictionary window(Named("AVIS"));
    COuvDictionnaireView& view = window.view;
    ChooseField(view, "Groupe un");
    view.OnRelire();
    EXPECT_EQ(Caption(view), "Groupe un");
    EXPECT_EQ(Counts(view.Liste()).at("chat"), 2);
    EXPECT_TRUE(ui->shown.empty());

    CChampEtude un;
    ASSERT_TRUE(context.DonnerChampEtude(m_un, un));
    Break(un);
    context.MettreAJourChampEtude(un);
    view.OnRelire();
    EXPECT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(Caption(view), "Toutes les interviews");
    EXPECT_EQ(Counts(view.Liste()).at("chat"), 3);
}

TEST_F(StudyFieldCaptionTest, SegmentsKeepTheirCaptionAndCountsWhenAFieldCannotBeApplied) {
    Segments window(Named("AVIS"));
    COuvSegmentView& view = window.view;
    view.GetFrequenceMinimale().setValue(0);
    view.Remplir();
    ChooseField(view, "Groupe un");
    EXPECT_EQ(Caption(view), "Groupe un");
    const std::map<std::string, int> un = Counts(view.GetListe());
    EXPECT_EQ(un.at("chat noir"), 2);

    ChooseField(view, "Formule fausse");
    EXPECT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(Caption(view), "Groupe un");
    EXPECT_EQ(view.GetChampEtude(), m_un);
    EXPECT_EQ(Counts(view.GetListe()), un);

    // Computed again, the segments count in the field again.
    view.OnRelire();
    EXPECT_EQ(Caption(view), "Groupe un");
    EXPECT_EQ(Counts(view.GetListe()), un);
}

} // namespace
