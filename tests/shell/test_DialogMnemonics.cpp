// Alt and a letter reach one control: within every dialog of the program, and within each page of
// a dialog that shows its pages in turn (tabs, panels of a mode), no two labelled controls share a
// mnemonic letter, whatever its case. Qt's own dialogs (files, colours, messages) are Qt's. The
// same walk over every dialog finds the misspellings a French reader would stop at.
#include "MnemonicLetter.h"
#include "MorvaneAppTestSupport.h"
#include "support/Misspellings.h"
#include "app/ChampCondition.h"
#include "app/IdName.h"
#include "framework/MoreWindowsDialog.h"
#include "framework/WindowSize.h"
#include "gui/openanswers/BibliothequeMotsOutilsDlg.h"
#include "gui/openanswers/SelectionFormesDlg.h"
#include "gui/presentation/BrushingDlg.h"
#include "gui/presentation/MappingPreviewView.h"
#include "gui/presentation/MappingView.h"
#include "gui/presentation/PresentationGraphiqueDlg.h"
#include "gui/presentation/PresentationMappingDlg.h"
#include "gui/presentation/PresentationTableauDlg.h"
#include "gui/presentation/SizingDlg.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "gui/recodes/DefinitionConditionDlg.h"
#include "gui/recodes/RecodeModaliteNiveauDlg.h"
#include "gui/recodes/RecodeNumeriqueNiveauDlg.h"
#include "gui/recodes/RecodeOuverteNiveauDlg.h"
#include "gui/recodes/RedressementDlg.h"
#include "gui/recodes/RegroupementDlg.h"
#include "gui/recodes/RegrouperIntervallesDlg.h"
#include "gui/recodes/RegrouperValeursDlg.h"
#include "gui/requests/FusionDlg.h"
#include "gui/requests/OperationDlg.h"
#include "gui/requests/ProfilDlg.h"
#include "gui/requests/ProfilModalitesDlg.h"
#include "gui/requests/ProfilNumeriqueDlg.h"
#include "gui/requests/ProfilsActifsIllustratifsDlg.h"
#include "gui/requests/RequestDialog.h"
#include "gui/requests/RequestDialogKind.h"
#include "gui/requests/SelCalculDlg.h"
#include "gui/requests/SelNiveauDlg.h"
#include "gui/requests/SelQuestionDlg.h"
#include "gui/requests/SelecteursRedressement.h"
#include "gui/requests/SelectionProfilDlg.h"
#include "gui/requests/SelectionnerDlg.h"
#include "gui/statistics/GenererVariableDlg.h"
#include "gui/statistics/OptionsCalculDlg.h"
#include "gui/statistics/OptionsClassificationDlg.h"
#include "gui/statistics/SelInterviewsDlg.h"
#include "gui/statistics/SelLignesDlg.h"
#include "gui/statistics/SelModalitesDlg.h"
#include "gui/statistics/SelNbAxesDlg.h"
#include "gui/statistics/SelNbGroupesDlg.h"
#include "gui/statistics/SeuilsSignificativiteDlg.h"
#include "gui/tabulation/OptionsTableauxDlg.h"
#include "gui/tabulation/TableauPreviewView.h"
#include "gui/tabulation/TableauView.h"
#include "gui/variables/CreerVariableDlg.h"
#include "presentation/PresentationGraphique.h"
#include "presentation/PresentationMapping.h"
#include "shell/AboutDlg.h"
#include "shell/InversionDlg.h"
#include "shell/LanguesDlg.h"
#include "shell/ListeQuestionsDlg.h"
#include "shell/OptionsDlg.h"
#include "shell/ProgressionDlg.h"
#include "shell/SaisieValeurDlg.h"
#include "statistics/ParamBrushing.h"
#include "statistics/ParamSizing.h"
#include "tabulation/CalculEvolue.h"
#include "tabulation/TypeFusion.h"
#include "openanswers/OuvCorpus.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using shell_test::Mnemonic;
using shell_test::MorvaneAppTest;

// The captions of the labelled controls shown now in the dialog: buttons, check boxes and radio
// buttons, group boxes, the labels of a buddy, and the tabs.
QStringList ShownCaptions(const QDialog& dialog) {
    QStringList captions;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog))
            captions << button->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (box->isVisibleTo(&dialog))
            captions << box->title();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr && label->isVisibleTo(&dialog))
            captions << label->text();
    for (const QTabBar* tabs : dialog.findChildren<QTabBar*>())
        if (tabs->isVisibleTo(&dialog))
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->isTabVisible(tab))
                    captions << tabs->tabText(tab);
    return captions;
}

// Each letter that two captions shown now share, with the captions: "Alt+A: &Afficher | &Annuler".
std::set<std::string> SharedNow(const QDialog& dialog) {
    std::map<QChar, QStringList> byLetter;
    for (const QString& caption : ShownCaptions(dialog))
        if (const QChar letter = Mnemonic(caption); !letter.isNull())
            byLetter[letter] << caption;
    std::set<std::string> shared;
    for (auto& [letter, captions] : byLetter)
        if (captions.size() > 1) {
            captions.sort();
            shared.insert("Alt+" + QString(letter).toStdString() + ": " + captions.join(" | ").toStdString());
        }
    return shared;
}

// What `now` finds in the dialog as it opens, then on each page of each of its tab widgets and
// stacks of panels in turn; the dialog is left on the pages it showed.
std::set<std::string> OnEveryPage(QDialog& dialog, const std::function<std::set<std::string>(const QDialog&)>& now) {
    std::set<std::string> found = now(dialog);
    const auto eachPage = [&](int count, int current, const std::function<void(int)>& show) {
        for (int page = 0; page < count; ++page) {
            show(page);
            found.merge(now(dialog));
        }
        show(current);
    };
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        eachPage(tabs->count(), tabs->currentIndex(), [tabs](int page) { tabs->setCurrentIndex(page); });
    for (QStackedWidget* stack : dialog.findChildren<QStackedWidget*>())
        if (qobject_cast<QTabWidget*>(stack->parentWidget()) == nullptr)
            eachPage(stack->count(), stack->currentIndex(),
                     [stack](int page) { stack->setCurrentIndex(page); });
    return found;
}

// The letters shared in the dialog, on any of its pages.
std::set<std::string> SharedMnemonics(QDialog& dialog) {
    return OnEveryPage(dialog, SharedNow);
}

// The push and tool buttons named by words that Alt cannot reach, shown now in the dialog: neither their
// text nor a label that names them has a letter. The arrows that move items between lists ("<",
// ">>", "Champ >") and the one-letter symbols (the style toggles, "X") stand for pictures and are
// left aside.
std::set<std::string> UnreachedButtonsNow(const QDialog& dialog) {
    std::set<const QWidget*> named;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog) && !Mnemonic(label->text()).isNull())
            named.insert(label->buddy());
    std::set<std::string> unreached;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Push buttons and tool buttons; the boxes and radios read as the labels of a choice.
        if (qobject_cast<const QPushButton*>(button) == nullptr && qobject_cast<const QToolButton*>(button) == nullptr)
            continue;
        const QString text = button->text();
        const auto letters = std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        const bool arrow = text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
        if (button->isVisibleTo(&dialog) && letters > 1 && !arrow && Mnemonic(text).isNull() &&
            named.count(button) == 0)
            unreached.insert(text.toStdString());
    }
    return unreached;
}

TEST(DialogMnemonicsTest, TheLetterIsTheOneAfterTheFirstSingleAmpersand) {
    EXPECT_EQ(Mnemonic(QStringLiteral("&Annuler")), QLatin1Char('A'));
    EXPECT_EQ(Mnemonic(QStringLiteral("Re&lire")), QLatin1Char('L'));
    EXPECT_EQ(Mnemonic(QStringLiteral("Question é&clatée...")), QLatin1Char('C'));
    EXPECT_EQ(Mnemonic(QStringLiteral("Un &tableau pour chaque question en &ligne")), QLatin1Char('T'));
    EXPECT_EQ(Mnemonic(QStringLiteral("Tom && Jerry &x")), QLatin1Char('X'));
    EXPECT_TRUE(Mnemonic(QStringLiteral("Tom && Jerry")).isNull());
    EXPECT_TRUE(Mnemonic(QStringLiteral("Libellé&")).isNull());
}

// The checker itself: a shared letter whatever its case is found, on the page that shows it only.
TEST(DialogMnemonicsTest, ALetterSharedOnOnePageIsFoundAndNotAcrossPages) {
    QDialog dialog;
    auto* tabs = new QTabWidget(&dialog);
    auto* first = new QWidget();
    auto* second = new QWidget();
    tabs->addTab(first, QStringLiteral("&Général"));
    tabs->addTab(second, QStringLiteral("&Lignes"));
    new QPushButton(QStringLiteral("&Fond"), first);
    new QPushButton(QStringLiteral("&OK"), &dialog);
    new QPushButton(QStringLiteral("&Police"), second);
    EXPECT_EQ(SharedMnemonics(dialog), std::set<std::string>{});
    new QPushButton(QStringLiteral("&police"), first);
    auto* label = new QLabel(QStringLiteral("&Grille :"), second);
    EXPECT_EQ(SharedMnemonics(dialog), std::set<std::string>{}); // the label has no buddy
    label->setBuddy(new QPushButton(second));
    EXPECT_EQ(SharedMnemonics(dialog), (std::set<std::string>{"Alt+G: &Grille : | &Général"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// The program started on the demo; what the dialogs' factories use is public to them.
class DialogMnemonicsOfTheProgramTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(Start(DemoPath()));
    }

public:
    using MorvaneAppTest::m_app;

    CContexteEtude& Context() const { return *m_app; }
    CQuestionEtendue& Q(const char* name) const { return QuestionNamed(name); }

    // The words of the demo's open question, read once.
    const COuvCorpus& Corpus() {
        if (m_corpus == nullptr) {
            m_corpus = std::make_unique<COuvCorpus>(Context(), Q("SERVICE"));
            EXPECT_TRUE(m_corpus->Ouvrir());
        }
        return *m_corpus;
    }

    std::unique_ptr<QDialog> Request(std::int16_t type, const std::vector<const char*>& names) {
        std::vector<CQuestionEtendue*> questions;
        for (const char* name : names)
            questions.push_back(&Q(name));
        return RequestDialog::PourNouvelleDemande(Context(), type, questions);
    }

    // What the dialogs that take them by reference work on.
    std::vector<std::uint32_t> m_active{0, 1}, m_illustrative;
    CSelModalitesDlg::Selection m_modalities;
    CTableauView m_tableView;
    CMappingView m_mappingView;
    std::vector<int> m_forms, m_otherForms;
    std::unique_ptr<COuvCorpus> m_corpus;
};

using Factory = std::function<std::unique_ptr<QDialog>(DialogMnemonicsOfTheProgramTest&)>;
using T = CTraitement;

template <class Dialog, class... Args> std::unique_ptr<QDialog> Make(Args&&... args) {
    return std::make_unique<Dialog>(std::forward<Args>(args)...);
}

// Every dialog of the program, each by a name and the way to make it.
std::vector<std::pair<const char*, Factory>> ProgramDialogs() {
    using D = DialogMnemonicsOfTheProgramTest;
    return {
        // The request dialogs of "Tris" and "Ouverte/Profils".
        {"Tri simple", [](D& t) { return t.Request(T::kTriSimple, {"CSP"}); }},
        {"Tri croisé",
         [](D& t) {
             return t.Request(T::kTriCroise, {"MARQUES", "REGION"});
         }},
        {"Statistiques", [](D& t) { return t.Request(T::kStatistiques, {"AGE"}); }},
        {"Tableau de moyenne",
         [](D& t) {
             return t.Request(T::kTableauMoyenne, {"SATISF", "AGE"});
         }},
        {"Tri avec regroupement", [](D& t) { return t.Request(T::kTriRegroupement, {"SATISF"}); }},
        {"Tri de classement", [](D& t) { return t.Request(T::kTriClassement, {"CLASSEMENT"}); }},
        {"Traitement mixte", [](D& t) { return t.Request(T::kTraitementMixte, {"SATISF"}); }},
        {"Tri croisé avec regroupement",
         [](D& t) {
             return t.Request(T::kTriCroiseRegroupement, {"SATISF", "SEXE"});
         }},
        {"Profil simple", [](D& t) { return t.Request(T::kProfilsSimples, {}); }},
        {"Statistiques rapides", [](D& t) { return t.Request(T::kProfilsStatistiques, {}); }},
        {"Profil croisé", [](D& t) { return t.Request(T::kProfilsCroises, {}); }},
        {"Comparaison de modalités", [](D& t) { return t.Request(T::kComparaisonModalites, {}); }},
        {"Profil croisé de moyenne", [](D& t) { return t.Request(T::kProfilsCroisesMoyenne, {}); }},
        {"Profils de questions ouvertes", [](D& t) { return t.Request(T::kOuvertesProfils, {}); }},
        {"Profils croisés (tableaux évolués)", [](D& t) { return t.Request(T::kTableauxEvolues, {}); }},
        // What the request dialogs open.
        {"Fusion", [](D&) { return Make<CFusionDlg>(CTypeFusion()); }},
        {"Présentation des tableaux", [](D&) { return Make<CPresentationTableauDlg>(); }},
        {"Opération", [](D& t) { return Make<COperationDlg>(t.Context(), CCalculEvolue()); }},
        {"Profil de modalités", [](D& t) { return Make<CProfilModalitesDlg>(t.Context(), 0, CProfil()); }},
        {"Profil de questions", [](D& t) { return Make<CProfilDlg>(t.Context(), 0, CProfil(), false); }},
        {"Profil de questions ouvertes",
         [](D& t) { return Make<CProfilDlg>(t.Context(), 0, CProfil(), true); }},
        {"Profil numérique",
         [](D& t) { return Make<CProfilNumeriqueDlg>(t.Context(), CProfil(), CProfil()); }},
        {"Profils actifs et illustratifs",
         [](D& t) { return Make<CProfilsActifsIllustratifsDlg>(t.Context(), CProfil(), CProfil()); }},
        {"Sélection de profil", [](D& t) { return Make<CSelectionProfilDlg>(t.Context(), CProfil()); }},
        {"Sélection d'une question", [](D&) { return Make<CSelQuestionDlg>(std::int16_t{0}); }},
        {"Sélection des calculs", [](D&) { return Make<CSelCalculDlg>(CSelCalculDlg::Calculs()); }},
        {"Sélectionner",
         [](D&) {
             return Make<CSelectionnerDlg>(std::vector<CIdName>{{1, "Un"}, {2, "Deux"}});
         }},
        {"Niveau", [](D&) { return Make<CSelNiveauDlg>(0); }},
        {"Niveau de référence", [](D&) { return Make<CSelNiveauDlg>(0, 1); }},
        // Study fields, weightings and recodes.
        {"Champs d'étude", [](D& t) { return Make<CChampEtudeDlg>(t.Context(), -1); }},
        {"Condition", [](D& t) { return Make<CDefinitionConditionDlg>(t.Context(), CChampCondition()); }},
        {"Redressement",
         [](D& t) { return Make<CRedressementDlg>(t.Context(), -1, SelecteursRedressement()); }},
        {"Regroupement", [](D& t) { return Make<CRegroupementDlg>(t.Context(), t.Q("REGION")); }},
        {"Regrouper des valeurs", [](D& t) { return Make<CRegrouperValeursDlg>(t.Context(), t.Q("AGE")); }},
        {"Regrouper en intervalles",
         [](D& t) { return Make<CRegrouperIntervallesDlg>(t.Context(), t.Q("AGE")); }},
        {"Changer le niveau d'une question fermée",
         [](D& t) { return Make<CRecodeModaliteNiveauDlg>(t.Context(), t.Q("LIEN")); }},
        {"Changer le niveau d'une question numérique",
         [](D& t) { return Make<CRecodeNumeriqueNiveauDlg>(t.Context(), t.Q("AGEMEMBRE")); }},
        {"Changer le niveau d'une question ouverte",
         [](D& t) { return Make<CRecodeOuverteNiveauDlg>(t.Context(), t.Q("OPINION")); }},
        {"Créer une variable", [](D& t) { return Make<CCreerVariableDlg>(t.Context()); }},
        // Tables, charts and maps.
        {"Options des tableaux", [](D&) { return Make<COptionsTableauxDlg>(); }},
        {"Aperçu d'un tableau", [](D& t) { return Make<CTableauPreviewView>(t.m_tableView); }},
        {"Présentation d'un graphique",
         [](D&) { return Make<CPresentationGraphiqueDlg>(CPresentationGraphique()); }},
        {"Présentation d'un mapping",
         [](D&) { return Make<CPresentationMappingDlg>(CPresentationMapping()); }},
        {"Brushing", [](D&) { return Make<CBrushingDlg>(CParamBrushing(), true, true, true, 2); }},
        {"Sizing", [](D&) { return Make<CSizingDlg>(CParamSizing(), true, true, true, 2); }},
        {"Aperçu d'un mapping", [](D& t) { return Make<CMappingPreviewView>(t.m_mappingView); }},
        // Analyses and tests.
        {"Options de la typologie", [](D&) { return Make<COptionsCalculDlg>(true, false, 1234, 1); }},
        {"Options d'une analyse", [](D&) { return Make<COptionsCalculDlg>(false, 2); }},
        {"Options de la classification",
         [](D&) { return Make<COptionsClassificationDlg>(true, 1, true, 10, 1234); }},
        {"Nombre de groupes",
         [](D&) {
             return Make<CSelNbGroupesDlg>(std::vector<double>{5.0, 12.0}, 4, 40.0);
         }},
        {"Nombre d'axes",
         [](D&) {
             return Make<CSelNbAxesDlg>(std::vector<double>{2.0, 0.75, 0.25});
         }},
        {"Générer une variable", [](D& t) { return Make<CGenererVariableDlg>(t.Context(), 2); }},
        {"Seuils de significativité", [](D& t) { return Make<CSeuilsSignificativiteDlg>(t.Context()); }},
        {"Sélection des modalités",
         [](D& t) { return Make<CSelModalitesDlg>(t.Context(), t.Q("SATISF"), t.m_modalities); }},
        {"Sélection des interviews",
         [](D& t) { return Make<CSelInterviewsDlg>(t.Context(), t.m_active, t.m_illustrative); }},
        {"Sélection des lignes",
         [](D& t) {
             return Make<CSelLignesDlg>(std::vector<std::string>{"Un", "Deux"}, t.m_active, t.m_illustrative);
         }},
        {"Bibliothèque des mots outils",
         [](D&) {
             return Make<CBibliothequeMotsOutilsDlg>([](std::string&) { return false; },
                                                     [] { return false; });
         }},
        {"Sélection des formes",
         [](D& t) { return Make<CSelectionFormesDlg>(t.m_forms, t.m_otherForms, t.Corpus()); }},
        // The small dialogs of the main window.
        {"Options", [](D&) { return Make<COptionsDlg>(); }},
        {"Inversion de la base", [](D& t) { return Make<CInversionDlg>(t.Context()); }},
        {"Saisie d'un nombre",
         [](D&) { return Make<CSaisieValeurDlg>(StringTable::kEntrerUnNom, 1.0, 10.0, 1); }},
        {"Saisie d'un texte",
         [](D&) { return Make<CSaisieValeurDlg>(StringTable::kEntrerUnNom, std::string("x"), 10); }},
        {"Liste de questions", [](D& t) { return Make<CListeQuestionsDlg>(t.Context()); }},
        {"A propos", [](D& t) { return Make<CAboutDlg>(t.m_app->GetInfoVersion()); }},
        {"Progression", [](D&) { return Make<CProgressionDlg>(); }},
        {"Langues", [](D& t) { return Make<CLanguesDlg>(t.m_app->languages, t.m_app->currentLanguage); }},
        {"Fenêtres",
         [](D&) { return Make<MoreWindowsDialog>(std::vector<QPointer<QMdiSubWindow>>{}, nullptr); }},
    };
}

TEST_F(DialogMnemonicsOfTheProgramTest, NoTwoControlsOfADialogShareALetter) {
    std::set<std::string> requestDialogs;
    for (const auto& [name, factory] : ProgramDialogs()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = factory(*this);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(SharedMnemonics(*dialog), std::set<std::string>{});
        if (qobject_cast<RequestDialog*>(dialog.get()) != nullptr)
            requestDialogs.insert(dialog->windowTitle().toStdString());
    }
    // Every member of the family of request dialogs was among them.
    std::set<std::string> family;
    for (const RequestDialogKind& kind : RequestDialogKinds())
        family.insert(kind.caption);
    EXPECT_EQ(requestDialogs, family);
}

// Every push button named by words answers Alt and a letter, on every page of every dialog.
TEST_F(DialogMnemonicsOfTheProgramTest, EveryWordedButtonOfADialogHasItsLetter) {
    for (const auto& [name, factory] : ProgramDialogs()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = factory(*this);
        ASSERT_NE(dialog, nullptr);
        // Shown, so that a tool bar lays out its buttons.
        dialog->show();
        EXPECT_EQ(OnEveryPage(*dialog, UnreachedButtonsNow), std::set<std::string>{});
        dialog->hide();
    }
}

// The words of the texts shown now in the dialog: its caption, the captions of its controls and
// the headings of its lists, their letters aside, each followed by the misspelt words it holds.
std::set<std::string> MisspellingsNow(const QDialog& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog))
            texts << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog))
            texts << label->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (box->isVisibleTo(&dialog))
            texts << box->title();
    for (const QTabBar* tabs : dialog.findChildren<QTabBar*>())
        for (int tab = 0; tab < tabs->count(); ++tab)
            texts << tabs->tabText(tab);
    for (const QTreeWidget* list : dialog.findChildren<QTreeWidget*>())
        if (list->isVisibleTo(&dialog))
            for (int column = 0; column < list->columnCount(); ++column)
                texts << list->headerItem()->text(column);
    std::set<std::string> found;
    for (QString text : texts) {
        text.remove(QLatin1Char('&'));
        for (const auto& [wrong, right] : misspellings::kMisspellings)
            if (text.contains(QString::fromUtf8(wrong.data(), static_cast<qsizetype>(wrong.size()))))
                found.insert(text.toStdString() + " (" + std::string(right) + ")");
    }
    return found;
}

TEST_F(DialogMnemonicsOfTheProgramTest, NoDialogShowsAMisspeltWord) {
    for (const auto& [name, factory] : ProgramDialogs()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = factory(*this);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(OnEveryPage(*dialog, MisspellingsNow), std::set<std::string>{});
    }
}

// Every dialog opens wide enough for the window manager to show its title whole in its title bar.
TEST_F(DialogMnemonicsOfTheProgramTest, EveryDialogShowsItsTitleWhole) {
    for (const auto& [name, factory] : ProgramDialogs()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = factory(*this);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        QApplication::processEvents();
        EXPECT_GE(dialog->width(), WindowSize::TitleBarWidth(*dialog)) << dialog->windowTitle().toStdString();
        dialog->hide();
    }
}

// The button of the dialog whose text, its letter aside, is `text`; null when there is none.
QAbstractButton* Button(const QDialog& dialog, const QString& text) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog) && QString(button->text()).remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

// OK and Annuler answer Alt and their letter in every dialog, as in the request dialogs: Alt+O
// presses OK, Alt+A Annuler (Alt+N where the dialog's own control has A). The buttons are
// pressed with what they would do taken off, so that no dialog closes or checks its fields.
TEST_F(DialogMnemonicsOfTheProgramTest, AltAndItsLetterPressOkAndAnnulerInEveryDialog) {
    int pressed = 0;
    for (const auto& [name, factory] : ProgramDialogs()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = factory(*this);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        for (const QString& text : {QStringLiteral("OK"), QStringLiteral("Annuler")}) {
            QAbstractButton* button = Button(*dialog, text);
            if (button == nullptr || !button->isEnabled())
                continue;
            SCOPED_TRACE(button->text().toStdString());
            const QChar letter = Mnemonic(button->text());
            const bool expected = text == QStringLiteral("OK") ? letter == QLatin1Char('O')
                                                               : letter == QLatin1Char('A') || letter == QLatin1Char('N');
            EXPECT_TRUE(expected) << (letter.isNull() ? "no letter" : "another letter");
            if (letter.isNull())
                continue;
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            QTest::keyClick(dialog.get(), static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks.count() == 1; }, 5000));
            ++pressed;
        }
        dialog->hide();
    }
    EXPECT_GT(pressed, 80);
}

} // namespace
