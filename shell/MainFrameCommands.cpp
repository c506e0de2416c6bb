/*
 * Holds the table of the main window's question commands and the actions it points to. Each entry
 * pairs a command id and its "menu/item" text with the rule the selected question must meet,
 * whether the level is checked, which second question is asked, and either a request kind or an
 * action function. Every action has the same signature (frame, selected question, second
 * question), so any of them fits the table's action column; most ignore one or both questions and
 * either run a modal dialog on the application or call an application method that opens a window.
 * Editing a recode picks its dialog by the recode's type through kRecodeEditors. All, Find and
 * Satisfies are the table's public side: the whole table, one entry by id, and the test of a
 * question against a rule.
 */
#include "shell/MainFrameCommands.h"

#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "app/StringTable.h"
#include "variables/ConstructionVariable.h"
#include "gui/variables/CreerVariableDlg.h"
#include "recodes/AppliquerChampEtude.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "gui/openanswers/BibliothequeMotsOutilsDlg.h"
#include "shell/ExportsDonnees.h"
#include "shell/InversionDlg.h"
#include "gui/recodes/RedressementDlg.h"
#include "gui/requests/SelecteursRedressement.h"
#include "gui/recodes/RecodeModaliteNiveauDlg.h"
#include "gui/recodes/RecodeNumeriqueNiveauDlg.h"
#include "gui/recodes/RecodeOuverteNiveauDlg.h"
#include "gui/recodes/RegroupementDlg.h"
#include "gui/recodes/RegrouperIntervallesDlg.h"
#include "gui/recodes/RegrouperValeursDlg.h"
#include "gui/requests/SelNiveauDlg.h"
#include "gui/requests/SelQuestionDlg.h"
#include "gui/requests/SelectionnerDlg.h"
#include "openanswers/TableauxReponses.h"
#include "shell/MainFrame.h"
#include "shell/MorvaneApp.h"
#include "shell/OptionsDlg.h"
#include "tabulation/Traitement.h"
#include "gui/tabulation/OptionsTableauxDlg.h"
#include "gui/statistics/SeuilsSignificativiteDlg.h"

#include <algorithm>
#include <memory>

namespace MainFrameCommands {
namespace {

using R = QuestionRule;
using S = SecondQuestion;
using T = CTraitement;

// The value of the table's level column for the commands whose question's level is checked; every
// other entry holds false there.
constexpr bool kLevel = true;

// Dereferences the question: its entry's rule is kClosed, which Satisfies refuses for a null
// question.
void CreateStudyFieldPerModality(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    CreerChampsEtudeParModalite(*question, frame.GetApplication());
}

void OpenTableOptions(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // Modal and parented to the frame; nothing is read back after exec, so whatever the dialog
    // changes it keeps itself.
    COptionsTableauxDlg dialog(&frame);
    dialog.exec();
}

// "Champ d'étude" on the study's default field; its "&Définir par défaut" box changes the default.
void EditStudyFields(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // The application is bound as the study context, the form the dialog takes.
    CContexteEtude& context = frame.GetApplication();
    CChampEtudeDlg dialog(context, context.universeCode, &frame);
    dialog.exec();
}

void InvertDatabase(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    CInversionDlg dialog(frame.GetApplication(), &frame);
    dialog.exec();
}

// The dialog keeps its settings itself; the Total line's kind also applies to the open survey.
void EditGeneralOptions(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // The survey's Total type is written only on Accepted, so Cancel leaves it as it was.
    COptionsDlg dialog(&frame);
    // The dialog's total type is narrowed to the context's 16-bit field.
    if (dialog.exec() == QDialog::Accepted)
        frame.GetApplication().TotalType = static_cast<std::int16_t>(dialog.GetTotalType());
}

void ExportStudyFieldInterviews(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // The frame is handed in as the parent of whatever the export shows.
    ExportsDonnees::ExporterInterviewsChampEtude(frame.GetApplication(), &frame);
}

void ExportQuestionSelection(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    ExportsDonnees::ExporterSelectionQuestions(frame.GetApplication(), &frame);
}

// "Redressement" on the study's default weighting; its "&Définir par défaut" box changes the default.
void EditWeightings(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    CContexteEtude& context = frame.GetApplication();
    // A default-constructed SelecteursRedressement goes in with the study's weighting code.
    CRedressementDlg dialog(context, context.weightingCode, SelecteursRedressement(), &frame);
    dialog.exec();
}

// "Edition/Sélectionner le n&iveau courant...": the tree's icons show which questions suit the level.
void SelectCurrentLevel(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    CMorvaneApp& application = frame.GetApplication();
    // The dialog opens on the current level.
    CSelNiveauDlg dialog(application.currentLevel, &frame);
    // Cancel leaves the level and the tree untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The level is stored before the tree is refreshed, so the repaint sees the new level.
    application.currentLevel = dialog.GetChosenLevel();
    application.RafraichirArbreQuestions();
}

// "Outils/&Nom des interviews...": the open question whose answers label the interviews.
void NameInterviews(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    CMorvaneApp& application = frame.GetApplication();
    // Only open questions are offered, starting on the one that labels the interviews now.
    CSelQuestionDlg dialog(CSelQuestionDlg::kOuvertes, application.GetLabelQuestion(), &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen question is stored before the labels are reloaded.
    application.SetLabelQuestion(dialog.GetQuestion());
    application.RechargerLibellesInterviews();
}

// ---- Recodes ----

// The levels above the source's, from the level dialog of the requests.
bool ChooseLevel(int current, int sourceLevel, QWidget* parent, int& chosen) {
    // This constructor also takes the source's level, which bounds the levels offered; the
    // signature matches what SetLevelChooser takes below.
    CSelNiveauDlg dialog(current, sourceLevel, parent);
    // On Cancel `chosen` is left as the caller had it and the answer is false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.GetChosenLevel();
    return true;
}

// One recode of the library, from the selection dialog of the requests.
bool PickRecode(std::vector<CIdName> recodes, QWidget* parent, std::int32_t& chosen) {
    // The list is taken by value and moved into the dialog, so the caller's copy is not touched.
    CSelectionnerDlg dialog(std::move(recodes), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // `chosen` is written only on Accepted.
    chosen = dialog.GetChosenId();
    return true;
}

// What a recode dialog needs from the dialogs above it, handed in before it opens.
template <class Dialog>
void HandInChoosers(Dialog& /*dialog*/) {}
// A non-template overload beats the empty template for an exact match, so only the grouping dialog
// receives the recode picker; every other dialog goes through the template and gets nothing.
void HandInChoosers(CRegroupementDlg& dialog) {
    dialog.SetRecodePicker(&PickRecode);
}

// A recode dialog on a new recode of the question, or on the recode of `edited`, made from
// `question`.
template <class Dialog>
void OpenRecodeDialog(CMainFrame& frame, CQuestionEtendue& question, CQuestionEtendue* edited) {
    // Both constructions must yield one type for the conditional, which is why the dialog lives in
    // a unique_ptr rather than on the stack.
    CContexteEtude& context = frame.GetApplication();
    // Editing: (context, edited recoded question, source question, parent); creating: (context,
    // source question, parent).
    std::unique_ptr<Dialog> dialog = edited != nullptr ? std::make_unique<Dialog>(context, *edited, question, &frame)
                                                       : std::make_unique<Dialog>(context, question, &frame);
    // The choosers go in before exec, since the dialog is modal from then on.
    HandInChoosers(*dialog);
    // The dialog is destroyed when the function returns, after exec ends.
    dialog->exec();
}

// The interval and discrete-value dialogs take the edited recoded question, if any, as one argument.
template <class Dialog>
void OpenRecodeListDialog(CMainFrame& frame, CQuestionEtendue& question, CQuestionEtendue* edited) {
    // `edited` may be null here; the dialog itself tells a new recode from an edited one.
    Dialog dialog(frame.GetApplication(), question, edited, &frame);
    dialog.exec();
}

// Like OpenRecodeDialog, but each level-change dialog gets ChooseLevel to ask for its target
// level.
template <class Dialog>
void OpenLevelDialog(CMainFrame& frame, CQuestionEtendue& question, CQuestionEtendue* edited) {
    CContexteEtude& context = frame.GetApplication();
    std::unique_ptr<Dialog> dialog = edited != nullptr ? std::make_unique<Dialog>(context, *edited, question, &frame)
                                                       : std::make_unique<Dialog>(context, question, &frame);
    // ChooseLevel, so the level is asked through the requests' level dialog.
    dialog->SetLevelChooser(&ChooseLevel);
    dialog->exec();
}

// Adapts the recode dialog to the table's action signature: no recode is edited, so the dialog
// starts a new one on the selected question.
template <class Dialog>
void NewRecode(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    // The question is dereferenced; this entry's rule, kClosed, never holds for a null question.
    OpenRecodeDialog<Dialog>(frame, *question, nullptr);
}

// The same for the interval and discrete-value dialogs, whose rules kFreeNumericOrDate and
// kFreeNumeric also refuse a null question.
template <class Dialog>
void NewRecodeList(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    OpenRecodeListDialog<Dialog>(frame, *question, nullptr);
}

// The same for the three level changes, whose kOtherLevel rules refuse a null question.
template <class Dialog>
void NewLevelChange(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    OpenLevelDialog<Dialog>(frame, *question, nullptr);
}

// The dialog that edits each kind of recode.
struct RecodeEditor {
    // Compared with CRecodage::GetType() of the edited question's recode.
    std::int16_t type;
    // Receives the source question and the recoded question being edited.
    void (*open)(CMainFrame& frame, CQuestionEtendue& question, CQuestionEtendue* edited);
};
// Six recode types; a recode whose type is not listed here opens nothing. For example, a
// kIntervalle recode opens CRegrouperIntervallesDlg on its source question, with the recoded
// question as `edited`.
const RecodeEditor kRecodeEditors[] = {
    {CRecodage::kModalite, &OpenRecodeDialog<CRegroupementDlg>},
    {CRecodage::kLevelModalite, &OpenLevelDialog<CRecodeModaliteNiveauDlg>},
    {CRecodage::kIntervalle, &OpenRecodeListDialog<CRegrouperIntervallesDlg>},
    {CRecodage::kDiscrete, &OpenRecodeListDialog<CRegrouperValeursDlg>},
    {CRecodage::kLevelNumerique, &OpenLevelDialog<CRecodeNumeriqueNiveauDlg>},
    {CRecodage::kLevelOpen, &OpenLevelDialog<CRecodeOuverteNiveauDlg>},
};

// "Edition/&Modifier..." on a recoded question: the dialog of its recode, on the question it is
// made from.
void EditRecode(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    // kDerived allowed this question either as computed or as recoded; EditDerived sends only the
    // non-computed ones here.
    const CRecodage* recode = question->GetRecodage();
    // The question the recode is made from; the dialog works on it, not on the recoded question.
    CQuestionEtendue* source = frame.GetApplication().DonnerQuestionParente(question);
    // Without a recode or a parent question there is nothing to open, and the command ends with no
    // message.
    if (recode == nullptr || source == nullptr)
        return;
    // Linear search; the first entry with the recode's type wins.
    const auto editor = std::find_if(std::begin(kRecodeEditors), std::end(kRecodeEditors),
                                     [recode](const RecodeEditor& e) { return e.type == recode->GetType(); });
    // The selected question goes in as `edited` and its parent as the question the recode is made
    // from.
    if (editor != std::end(kRecodeEditors))
        editor->open(frame, *source, question);
}

// "Edition/Créer une varia&ble...": the new question joins the tree as it is built.
void CreateVariable(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // No question is passed, so the dialog opens on a new variable.
    CCreerVariableDlg dialog(frame.GetApplication(), &frame);
    dialog.exec();
}

// "Edition/&Modifier..." on a computed question: its kind's page loaded from its definition.
void ModifyVariable(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    // Given the question, the dialog loads that question's existing definition.
    CCreerVariableDlg dialog(frame.GetApplication(), question, &frame);
    // The tree is refreshed only when the change was accepted.
    if (dialog.exec() == QDialog::Accepted)
        frame.GetApplication().RafraichirArbreQuestions();
}

// "Edition/Recalculer t&outes les variables": each computed question that cannot be recalculated
// is named once and keeps its answers; the others go on.
void RecalculateVariables(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    CMorvaneApp& application = frame.GetApplication();
    // The wait cursor and the failure report both go through the application's user interface.
    UserInterface& ui = application.GetUserInterface();
    std::vector<CConstructionVariable::Echec> failures;
    {
        // Scoped to the block, so the wait cursor ends before the tree is repainted and the
        // failures are shown.
        WaitCursor wait(ui);
        // Each failure is collected rather than stopping the run, so every other computed question
        // is still recalculated.
        failures = CConstructionVariable::RecalculerTout(application);
    }
    // The tree is repainted before the failures are reported.
    application.RafraichirArbreQuestions();
    CConstructionVariable::SignalerEchecs(ui, failures);
}

// "Edition/&Modifier...": a computed question in "Créer une variable", a recoded one in the
// dialog of its recode.
void EditDerived(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* second) {
    // A computed definition wins: a question that is both computed and recoded opens in "Créer une
    // variable".
    if (question->GetQuestionCalculee() != nullptr)
        ModifyVariable(frame, question, second);
    else
        EditRecode(frame, question, second);
}

// The "Ouverte" windows on the question chosen in the tree.
void OpenRepeatedSegments(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    // Rule kOpen guarantees a question here, and likewise for each of the "Ouverte" actions below.
    frame.GetApplication().OuvrirOuvSegment(*question);
}

void OpenOpenAnswerCorrespondence(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirOuvCorrespondance(*question);
}

void OpenOpenAnswerTypology(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirOuvTypologie(*question);
}

void OpenSpecificForms(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirOuvFormeSpecifique(*question);
}

void OpenSpecificSegments(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirOuvSpeSegment(*question);
}

void OpenCharacteristicAnswers(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirOuvCaracteristique(*question);
}

// "Morvane/&A. C. P." and "Morvane/AFC &Disjonctive": the window finds its questions itself.
void OpenPrincipalComponents(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // The flag chooses the window: true gives the A. C. P., and OpenMultipleCorrespondence passes
    // false for the AFC disjonctive.
    frame.GetApplication().OuvrirMorvaneFactorielle(true);
}

// The open answers' dictionary of the selected question; rule kOpen refuses a null one.
void OpenDictionary(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirOuvDictionnaire(*question);
}

// "Bibliothèque des mots outils": the words asked and the removals confirmed as every prompt is.
void EditStopWords(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    CMorvaneApp& application = frame.GetApplication();
    // The longest stop word the prompt accepts, in characters.
    constexpr int kLongueurMotOutil = 50;
    // Both callbacks capture the application by reference; exec returns before this function does,
    // so neither outlives it.
    CBibliothequeMotsOutilsDlg dialog(
        [&application](std::string& word) {
            // Asks for a word into `word`, capped at kLongueurMotOutil characters; the prompt's
            // result is the callback's answer.
            return application.SaisirTexte(StringTable::kSaisieMotOutil, word, kLongueurMotOutil);
        },
        [&application] { return application.GetUserInterface().AskYesNo(Message(StringTable::kEnleverMotsOutils)); },
        &frame);
    dialog.exec();
}

// "Visualiser les réponses": the answers of the open question, as a table of its own.
void ShowOpenAnswers(CMainFrame& /*frame*/, CQuestionEtendue* question, CQuestionEtendue* /*second*/) {
    // LancerTraitement is static, so the frame is not needed; the request built from the question
    // is handed over whole, and its result is not used.
    CMainFrame::LancerTraitement(TableauxReponses::TraitementReponses(*question));
}

// "... selon une autre question": the answers under each modality of the chosen closed question.
void ShowOpenAnswersBy(CMainFrame& /*frame*/, CQuestionEtendue* question, CQuestionEtendue* second) {
    // Both questions are dereferenced; the entry asks for the second through S::kOpenAnswersBy.
    CMainFrame::LancerTraitement(TableauxReponses::TraitementReponsesSelon(*question, *second));
}

void OpenMultipleCorrespondence(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // false gives the AFC disjonctive, where OpenPrincipalComponents passes true.
    frame.GetApplication().OuvrirMorvaneFactorielle(false);
}

// "Test/&Test d'indépendance": the first question chosen in rows, the second in columns.
void OpenIndependenceTest(CMainFrame& frame, CQuestionEtendue* question, CQuestionEtendue* second) {
    // Both questions go in as pointers; the entry's rule is kClosed and its second question
    // kCrossed.
    frame.GetApplication().OuvrirTstIndependance(question, second);
}

// "Outils/&Seuils de significativité...": the dialog writes the context and the settings itself.
void EditSignificanceThresholds(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // Modal, with nothing read back after exec.
    CSeuilsSignificativiteDlg dialog(frame.GetApplication(), &frame);
    dialog.exec();
}

// "Morvane/&Régression linéaire multiple" and "Morvane/Tableaux croisés &significatifs": the
// windows find their questions themselves.
void OpenRegression(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirRlm();
}

void OpenSignificantCrossTables(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OnTrisSignificatifs();
}

// "Morvane/&Typologie", "Typologie numérique" and the two hierarchical classifications: the
// window finds its questions itself.
void OpenTypology(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    // false for the typology, true for the numeric one below.
    frame.GetApplication().OuvrirTypologie(false);
}

void OpenNumericTypology(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirTypologie(true);
}

// false for the hierarchical classification, true for the numeric one below.
void OpenClassification(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirClassification(false);
}

void OpenNumericClassification(CMainFrame& frame, CQuestionEtendue* /*question*/, CQuestionEtendue* /*second*/) {
    frame.GetApplication().OuvrirClassification(true);
}

// clang-format off
const Command kCommands[] = {
    // id     menu/item                                                  rule                   level   second question    request dialog            action
    // ---- Tables ("Tris", "Test") ----
    {32771, "Tris/Tris &simple...",                                      R::kClosed,            kLevel, S::kNone,          T::kTriSimple,            nullptr},
    {32804, "Tris/Tris avec &regroupement...",                           R::kGrouped,           kLevel, S::kNone,          T::kTriRegroupement,      nullptr},
    {32793, "Tris/S&tatistiques...",                                     R::kNumeric,           kLevel, S::kNone,          T::kStatistiques,         nullptr},
    {32892, "Tris/Traitement mi&xte (Tris simple et Statistiques)...",   R::kNumericClosed,     kLevel, S::kNone,          T::kTraitementMixte,      nullptr},
    {32846, "Tris/Tri de c&lassement...",                                R::kRanking,           false,  S::kNone,          T::kTriClassement,        nullptr},
    {32795, "Tris/&Profils simples...",                                  R::kAlways,            false,  S::kNone,          T::kProfilsSimples,       nullptr},
    {32796, "Tris/Profils st&atistiques...",                             R::kAlways,            false,  S::kNone,          T::kProfilsStatistiques,  nullptr},
    {32844, "Tris/C&omparaison de modalités...",                         R::kAlways,            false,  S::kNone,          T::kComparaisonModalites, nullptr},
    {32789, "Tris/Tri &Croisé...",                                       R::kClosed,            kLevel, S::kCrossed,       T::kTriCroise,            nullptr},
    {32917, "Tris/Taux d'&importance croisé...",                         R::kClosed,            kLevel, S::kCrossed,       T::kTauxImportanceCroise, nullptr},
    {32859, "Tris/Tri Croisé avec re&groupement...",                     R::kGrouped,           false,  S::kCrossed,       T::kTriCroiseRegroupement, nullptr},
    {32797, "Tris/Tableau de &moyenne...",                               R::kClosed,            false,  S::kMeanNumeric,   T::kTableauMoyenne,       nullptr},
    {32798, "Tris/Pro&fils croisés...",                                  R::kAlways,            false,  S::kNone,          T::kProfilsCroises,       nullptr},
    {32874, "Tris/Profils croisés &de moyenne...",                       R::kAlways,            false,  S::kNone,          T::kProfilsCroisesMoyenne, nullptr},
    {32890, "Tris/Tableaux é&volués...",                                 R::kAlways,            false,  S::kNone,          T::kTableauxEvolues,      nullptr},
    {32918, "Ouverte/&Profils...",                                       R::kAlways,            false,  S::kNone,          T::kOuvertesProfils,      nullptr},
    {32884, "Test/&Test d'indépendance...",                              R::kClosed,            false,  S::kCrossed,       kNoRequest,               &OpenIndependenceTest},
    // ---- Editing and tools ("Edition", "Outils", "Fichier"); those without an action wait for their dialogs ----
    {32802, "Edition/Regrouper/en &sous-totaux de modalités...",         R::kClosed,            false,  S::kNone,          kNoRequest,               &NewRecode<CRegroupementDlg>},
    {32836, "Edition/Regrouper/en &intervalles...",                      R::kFreeNumericOrDate, false,  S::kNone,          kNoRequest,               &NewRecodeList<CRegrouperIntervallesDlg>},
    {32837, "Edition/Regrouper/en &valeurs discrètes...",                R::kFreeNumeric,       false,  S::kNone,          kNoRequest,               &NewRecodeList<CRegrouperValeursDlg>},
    {32822, "Edition/Créer une varia&ble...",                            R::kAlways,            false,  S::kNone,          kNoRequest,               &CreateVariable},
    {32803, "Edition/&Modifier...",                                      R::kDerived,           false,  S::kNone,          kNoRequest,               &EditDerived},
    {32903, "Edition/Recalculer t&outes les variables",                  R::kAlways,            false,  S::kNone,          kNoRequest,               &RecalculateVariables},
    {32912, "Edition/Créer un champ &d'étude par modalité",              R::kClosed,            false,  S::kNone,          kNoRequest,               &CreateStudyFieldPerModality},
    {32887, "Edition/Sélectionner le n&iveau courant...",                R::kAlways,            false,  S::kNone,          kNoRequest,               &SelectCurrentLevel},
    {32888, "Edition/Changer le niveau de la question/En tant que question à &modalités...",
                                                                         R::kOtherLevelClosed,  false,  S::kNone,          kNoRequest,               &NewLevelChange<CRecodeModaliteNiveauDlg>},
    {32889, "Edition/Changer le niveau de la question/En tant que question &numérique...",
                                                                         R::kOtherLevelNumeric, false,  S::kNone,          kNoRequest,               &NewLevelChange<CRecodeNumeriqueNiveauDlg>},
    {32911, "Edition/Changer le niveau de la question/En tant que question &ouverte...",
                                                                         R::kOtherLevelOpen,    false,  S::kNone,          kNoRequest,               &NewLevelChange<CRecodeOuverteNiveauDlg>},
    {32791, "Outils/&Champs d'étude...",                                 R::kAlways,            false,  S::kNone,          kNoRequest,               &EditStudyFields},
    {32842, "Outils/&Inverser la base...",                               R::kAlways,            false,  S::kNone,          kNoRequest,               &InvertDatabase},
    {32792, "Outils/&Redressement...",                                   R::kAlways,            false,  S::kNone,          kNoRequest,               &EditWeightings},
    {32913, "Outils/&Seuils de significativité...",                      R::kAlways,            false,  S::kNone,          kNoRequest,               &EditSignificanceThresholds},
    {32916, "Outils/&Tableaux...",                                       R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenTableOptions},
    {32920, "Outils/&Nom des interviews...",                             R::kAlways,            false,  S::kNone,          kNoRequest,               &NameInterviews},
    {32921, "Outils/&Options générales...",                              R::kAlways,            false,  S::kNone,          kNoRequest,               &EditGeneralOptions},
    {32860, "Fichier/Exporter les i&nterviews d'un champ d'étude...",    R::kAlways,            false,  S::kNone,          kNoRequest,               &ExportStudyFieldInterviews},
    {32882, "Fichier/Exporter une sé&lection de questions...",           R::kAlways,            false,  S::kNone,          kNoRequest,               &ExportQuestionSelection},
    // ---- Open answers ("Ouverte") and statistical studies ("Morvane") ----
    {32814, "Ouverte/&Dictionnaire",                                     R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenDictionary},
    {32816, "Ouverte/&Segments répétés",                                 R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenRepeatedSegments},
    {32818, "Ouverte/Spécificités/&Formes (Mots)",                       R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenSpecificForms},
    {32880, "Ouverte/Spécificités/&Segments répétés",                    R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenSpecificSegments},
    {32820, "Ouverte/&Réponses caractéristiques",                        R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenCharacteristicAnswers},
    {32826, "Ouverte/AF&C des réponses ouvertes",                        R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenOpenAnswerCorrespondence},
    {32881, "Ouverte/&Typologie",                                        R::kOpen,              false,  S::kNone,          kNoRequest,               &OpenOpenAnswerTypology},
    {32856, "Ouverte/&Visualiser les réponses",                          R::kOpen,              false,  S::kNone,          kNoRequest,               &ShowOpenAnswers},
    {32857, "Ouverte/Visualiser les réponses selon une &autre question...", R::kOpen,              false,  S::kOpenAnswersBy, kNoRequest,               &ShowOpenAnswersBy},
    {32858, "Ouverte/&Bibliothèque des mots outils...",                  R::kAlways,            false,  S::kNone,          kNoRequest,               &EditStopWords},
    {32847, "Morvane/&Typologie",                                        R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenTypology},
    {32861, "Morvane/Typologie &numérique",                              R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenNumericTypology},
    {32848, "Morvane/&Classification hiérarchique",                      R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenClassification},
    {32862, "Morvane/Classification hiérarchique n&umérique",            R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenNumericClassification},
    {32863, "Morvane/&A. C. P.",                                         R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenPrincipalComponents},
    {32864, "Morvane/AFC &Disjonctive",                                  R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenMultipleCorrespondence},
    {32886, "Morvane/&Régression linéaire multiple",                     R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenRegression},
    {32893, "Morvane/Tableaux croisés &significatifs",                   R::kAlways,            false,  S::kNone,          kNoRequest,               &OpenSignificantCrossTables},
};
// clang-format on

} // namespace

// A span over the static table, so it stays valid for the whole run.
std::span<const Command> All() {
    return kCommands;
}

const Command* Find(unsigned id) {
    // Linear search by id; with a duplicate id, the first entry would be the one returned.
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const Command& command) { return command.id == id; });
    // Null for an id missing from the table, such as those of the framework's own commands. For
    // example, Find(32771) gives "Tris/Tris &simple..." and Find(32813) gives null.
    return found != std::end(kCommands) ? &*found : nullptr;
}

bool Satisfies(QuestionRule rule, const CQuestionEtendue* question) {
    // kAlways is tested before the null check, so commands such as "Créer une variable" stay
    // enabled with nothing selected.
    if (rule == R::kAlways)
        return true;
    // Every other rule needs a selected question.
    if (question == nullptr)
        return false;
    const CQuestionEtendue& q = *question;
    // A level other than 0 is what the three level-change rules ask for; a closed question of
    // level 2 meets kOtherLevelClosed, while one of level 0 meets none of them.
    const bool otherLevel = q.level != 0;
    switch (rule) {
    case R::kAlways: return true;
    case R::kClosed: return q.EstFermee();
    case R::kGrouped: return q.EstRecodageModalite();
    case R::kNumeric: return q.EstNumerique();
    case R::kNumericClosed: return q.EstNumerique() && q.EstFermee();
    // A ranking question is closed and has a nonzero ranking.
    case R::kRanking: return q.EstFermee() && q.ranking != 0;
    case R::kFreeNumericOrDate: return q.EstNumeriqueLibre() || q.EstDate();
    case R::kFreeNumeric: return q.EstNumeriqueLibre();
    // Derived means computed, or recoded with both a nonzero recode id and a recode found for it.
    case R::kDerived: return q.GetQuestionCalculee() != nullptr || (q.recodeId != 0 && q.GetRecodage() != nullptr);
    case R::kOtherLevelClosed: return otherLevel && q.EstFermee();
    case R::kOtherLevelNumeric: return otherLevel && q.EstNumerique();
    case R::kOtherLevelOpen: return otherLevel && q.EstOuverte();
    case R::kOpen: return q.EstOuverte();
    }
    // Reached only by a rule value that no case names.
    return false;
}

} // namespace MainFrameCommands
