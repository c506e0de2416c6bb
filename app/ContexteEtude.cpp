/*
 * Holds one open survey: its questions, the paths it reads from, its interview labels, the lists
 * of calculations offered for each kind of table, and the row and column totals. OuvrirEtude
 * clears what the previous survey left, then opens the file through Ouvrir, and only after that
 * rebuilds the totals and reads the weighting options. Several members are caches: the library
 * path, the interview labels (guarded by labelsReady) and each calculation list, which is built
 * the first time it is asked for. The recode methods keep the in-memory questions in step with the
 * recodes stored in the file.
 */
#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/DBQuestionnaire.h"

#include "app/IniFile.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionnaireLoader.h"
#include "app/Recodage.h"
#include "app/Registre.h"
#include "app/SilentUserInterface.h"
#include "app/StringTable.h"
#include "app/ViderTableauObjets.h"
#include "platform/files/FileError.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

namespace {

// The context GetContexte answers. RegisterContext sets it, and the destructor clears it only
// while it is still this one.
CContexteEtude* g_registeredContext = nullptr;

// The code given to the row and column total modalities. AppliquerSelectionModalites looks for it
// in a selection to tell whether the total was kept.
constexpr std::int32_t kTotalCode = -4;
constexpr const char* kIniFileName = "Velto.ini";
constexpr const char* kLibrarySection = "Bibliotheque";
constexpr const char* kLibraryKey = "Chemin";
constexpr const char* kConfigurationSubfolder = "Morvane";
// The inversion folder is the questionnaire path with this extension in place of its own:
// "/a/survey.db" gives "/a/survey.dat".
constexpr const char* kInvertedFilesExtension = "dat";

// One entry of a default calculation list: its code, its label and whether it starts selected.
struct CalculationDefinition {
    std::int32_t code;
    const char* label;
    bool selected;
};

// clang-format off
constexpr std::array kClosedQuestionCalculations = {
    CalculationDefinition{0, "Effectifs", true},
    CalculationDefinition{1, "Pourcentage", true},
    CalculationDefinition{2, "Pourcentages cumulés", false},
    CalculationDefinition{4, "Taux d'importance", false},
    CalculationDefinition{3, "Fréquence répondant", false},
    CalculationDefinition{5, "Fréquence interviewé", false},
    CalculationDefinition{6, "Intervalle (-)", false},
    CalculationDefinition{7, "Intervalle (+)", false},
    CalculationDefinition{8, "Coefficient de pondération", true},
    CalculationDefinition{9, "Total", true},
};

// Lists are matched by code, not by position, when choices come back through ApplyCalculations. A
// gap in the codes, or codes out of order as in the closed list, changes nothing there.
constexpr std::array kCrossTableCalculations = {
    CalculationDefinition{0, "Effectifs", true},
    CalculationDefinition{1, "Profil ligne", true},
    CalculationDefinition{2, "Profil colonne", false},
    CalculationDefinition{3, "Fréquence totale", false},
    CalculationDefinition{4, "Significativité", false},
    CalculationDefinition{6, "Valeur test", false},
    CalculationDefinition{7, "Indice d'affinité", false},
};

constexpr std::array kNumericCalculations = {
    CalculationDefinition{0, "Moyenne", true},
    CalculationDefinition{1, "Ecart-type", true},
    CalculationDefinition{2, "Nbre de réponses", false},
    CalculationDefinition{3, "Nbre de 'Non-réponses'", false},
    CalculationDefinition{4, "Somme", false},
    CalculationDefinition{5, "Minimum", false},
    CalculationDefinition{6, "Maximum", false},
    CalculationDefinition{7, "IC sur moyenne(-)", false},
    CalculationDefinition{8, "IC sur moyenne (+)", false},
    CalculationDefinition{9, "Variance", false},
    CalculationDefinition{10, "Médiane", false},
    CalculationDefinition{11, "Coefficient d'aplatissement", false},
    CalculationDefinition{12, "Coefficient d'asymétrie", false},
    CalculationDefinition{13, "Indice de Gini", false},
};

constexpr std::array kMeanTableCalculations = {
    CalculationDefinition{0, "Moyenne", true},
    CalculationDefinition{1, "Ecart-type", true},
    CalculationDefinition{2, "Nbre de réponses", false},
    CalculationDefinition{3, "Nbre de 'Non-réponses'", false},
    CalculationDefinition{4, "Somme", false},
    CalculationDefinition{5, "Minimum", false},
    CalculationDefinition{6, "Maximum", false},
    CalculationDefinition{7, "IC sur moyenne(-)", false},
    CalculationDefinition{8, "IC sur moyenne (+)", false},
    CalculationDefinition{9, "Variance", false},
    CalculationDefinition{10, "Significativité", false},
};
// clang-format on

// The closed-question list offered to plain flat tables stops after "Intervalle (+)".
constexpr std::size_t kQualitativeCount = 8;

// The calculations of a table with the advanced options, in this order, by code.
constexpr std::array<std::int32_t, 5> kEvolvedCodes = {0, 1, 8, 4, 9};

// Appends and never clears, so List calls it only once for each list, guarded by the list's built
// flag.
template <std::size_t N>
void Build(const std::array<CalculationDefinition, N>& table,
           std::vector<std::unique_ptr<CCalcul>>& entries) {
    for (const CalculationDefinition& definition : table)
        entries.push_back(std::make_unique<CCalcul>(definition.code, definition.label, definition.selected));
}

// Answers the first non-null line with that code, or null. It serves both the CCalcul lists and
// the CLigne selections, which each have a code field.
template <class Line>
const Line* FindByCode(const std::vector<std::unique_ptr<Line>>& lines, std::int32_t code) {
    for (const auto& line : lines)
        if (line && line->code == code)
            return line.get();
    return nullptr;
}

// Any nonzero style field counts as set. The modality is selected whatever its previous state.
void CopyDisplayFlags(const CLigne& line, CModaliteEtendue& modality) {
    modality.selected = true;
    modality.displayOptions = {line.bold != 0, line.italic != 0, line.underline != 0, line.shadow != 0};
}

// An unset variable and one set to nothing both give an empty string.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

// Null until RegisterContext is called, and again once the registered context is destroyed.
CContexteEtude* GetContexte() {
    return g_registeredContext;
}

// Starts with a silent interface, so GetUserInterface always has one to answer.
CContexteEtude::CContexteEtude() : m_userInterface(std::make_unique<SilentUserInterface>()) {
    currentLevel = 0;
    CaptionType = 2;
    CheckInversion = true;
    interviewCount = 0;
}

CContexteEtude::~CContexteEtude() {
    // Destroying a context that is not the registered one leaves the registration alone.
    if (g_registeredContext == this)
        g_registeredContext = nullptr;
}

void CContexteEtude::RegisterContext(CContexteEtude* context) {
    g_registeredContext = context;
}

// Drops the previous interface. ExchangeUserInterface hands it back instead.
void CContexteEtude::SetUserInterface(std::unique_ptr<UserInterface> userInterface) {
    ExchangeUserInterface(std::move(userInterface));
}

std::unique_ptr<UserInterface> CContexteEtude::ExchangeUserInterface(std::unique_ptr<UserInterface> userInterface) {
    // A null interface is replaced by a silent one. The previous interface is returned so the
    // caller can put it back later.
    return std::exchange(m_userInterface,
                         userInterface ? std::move(userInterface) : std::make_unique<SilentUserInterface>());
}

// ---- Paths ----------------------------------------------------------------------------------

std::string CContexteEtude::DonnerRepertoireInversion() const {
    // With no questionnaire open there is no inversion folder.
    if (questionnairePath.empty())
        return {};
    return std::filesystem::path(questionnairePath).replace_extension(kInvertedFilesExtension).string();
}

std::string CContexteEtude::DonnerDossierConfiguration() const {
    // A folder set on the context takes the place of the user's own.
    return m_configurationFolder.empty() ? DonnerDossierConfigurationUtilisateur() : m_configurationFolder;
}

std::string CContexteEtude::DonnerDossierConfigurationUtilisateur() {
    // An empty or relative XDG_CONFIG_HOME is ignored. Example: XDG_CONFIG_HOME=/c gives
    // "/c/Morvane"; with it unset and HOME=/h, the result is "/h/.config/Morvane"; with HOME unset
    // too, the result is empty.
    std::filesystem::path base = EnvironmentValue("XDG_CONFIG_HOME");
    if (base.empty() || !base.is_absolute()) {
        const std::string home = EnvironmentValue("HOME");
        if (home.empty())
            return {};
        base = std::filesystem::path(home) / ".config";
    }
    return (base / kConfigurationSubfolder).string();
}

std::string CContexteEtude::DonnerCheminBibliotheque(std::string* unreadable) {
    // Cleared first, so a caller that finds it empty knows the file was readable or never needed.
    if (unreadable != nullptr)
        unreadable->clear();
    // A path already known is answered without reading the ini again. Only a non-empty path
    // counts, so a file naming no library is read again at each call.
    if (!libraryPath.empty())
        return libraryPath;
    const std::string folder = DonnerDossierConfiguration();
    if (folder.empty())
        return {};
    const std::filesystem::path ini = std::filesystem::path(folder) / kIniFileName;
    IniFile settings;
    if (const int error = settings.Load(ini); error != 0) {
        // Taken for a "Velto.ini" naming no library, it would put another library in place of the
        // analyst's, silently.
        if (unreadable != nullptr)
            *unreadable = StringTable::Format(Message(StringTable::kVeltoIniIllisible, {ini.string(), FileError::Text(error)}));
        return {};
    }
    // A missing section or key gives an empty path, which the caller treats as no library.
    libraryPath = settings.Value(kLibrarySection, kLibraryKey).value_or("");
    return libraryPath;
}

// ---- Analysis options -----------------------------------------------------------------------

void CContexteEtude::ReadStartupOptions() {
    // The registry's values are narrowed to 16 bits for the fields that hold them.
    CaptionType = static_cast<std::int16_t>(CRegistre::GetCaptionType());
    EffectifSignificativite = static_cast<std::int16_t>(CRegistre::GetEffectifSignificativite());
    SignificanceType = static_cast<std::int16_t>(CRegistre::GetSignificanceType());
    SignificanceThreshold3 = CRegistre::GetSignificanceThreshold3();
    SignificanceThreshold2 = CRegistre::GetSignificanceThreshold2();
    SignificanceThreshold1 = CRegistre::GetSignificanceThreshold1();
    ConfidenceIntervalThreshold = CRegistre::GetConfidenceIntervalThreshold();
}

// ---- Opening and closing --------------------------------------------------------------------

bool CContexteEtude::OuvrirEtude() {
    // The opening options are read before the previous survey's state is cleared and the file
    // opened. The totals and weighting options are set only once the open has succeeded, so a
    // failed open returns before them.
    ReadOpeningOptions();
    // The questions of the previous survey go with it, and so does what was set on them.
    ViderTableauObjets(deletedQuestions);
    // Drops the previous survey's label question and marks the labels to be built again.
    SetLabelQuestion(nullptr);
    ResetStudyState();
    if (!Ouvrir()) {
        ShowOpeningFailure();
        return false;
    }
    RebuildTotals();
    ReadWeightingOptions();
    ReportDamagedComputedQuestions();
    return true;
}

// Stored computed questions whose definition could not be rebuilt as it was saved: one message
// for the opening, one line per finding.
void CContexteEtude::ReportDamagedComputedQuestions() {
    // Every defect of every computed question is gathered into one text, so the opening shows at
    // most one warning.
    std::string lines;
    for (const auto& question : questions) {
        const CQuestionCalculee* definition = question->GetQuestionCalculee();
        if (definition == nullptr)
            continue;
        for (const Message& defect : definition->DonnerDefauts())
            lines += StringTable::Format(defect) + "\n";
    }
    if (!lines.empty())
        GetUserInterface().ShowMessage(Message(StringTable::kVariablesCalculeesDefectueuses, {lines}),
                                       UserInterface::Icon::Warning);
}

void CContexteEtude::ReadOpeningOptions() {
    CheckInversion = CRegistre::GetCheckInversion();
    UseCompletedOnly = CRegistre::GetUseCompletedOnly();
    GroupSemiOpens = CRegistre::GetGroupSemiOpens();
}

void CContexteEtude::ReadWeightingOptions() {
    TotalType = static_cast<std::int16_t>(CRegistre::GetTotalType());
    MinWeight = CRegistre::GetMinWeight();
    MaxWeight = CRegistre::GetMaxWeight();
    IterationPerQuestion = CRegistre::GetIterationPerQuestion();
    Accuracy = CRegistre::GetAccuracy();
}

// All interviews, no weighting, labels to be built again.
void CContexteEtude::ResetStudyState() {
    // Code -1 goes with the "all interviews" and "no weighting" labels set beside it.
    universeCode = -1;
    universeLabel = StringTable::Text(StringTable::kToutesLesInterviews);
    weightingCode = -1;
    weightingLabel = StringTable::Text(StringTable::kAucunRedressement);
    labelsReady = false;
    interviewLabels.clear();
}

void CContexteEtude::RebuildTotals() {
    // Both totals are made the same way: the total code, selected, bold only. Assigning the new
    // objects destroys the previous ones, so pointers DonnerModaliteTotal gave before go with
    // them.
    for (auto* total : {&m_rowTotal, &m_columnTotal}) {
        auto modality = std::make_unique<CModaliteEtendue>(this);
        modality->code = kTotalCode;
        modality->selected = true;
        modality->displayOptions = {true, false, false, false};
        LibellerTotal(*modality);
        *total = std::move(modality);
    }
}

// The survey's error text is the database's own; the message adds which file it was about. A
// questionnaire refused for what it holds is told by the program's own message.
void CContexteEtude::ShowOpeningFailure() {
    const Message failure(StringTable::kImpossibleOuvrirQuestionnaire,
                          {questionnairePath, StringTable::Sentence(GetLastError())});
    // With an id, the Message is shown as it stands; without one, it is first formatted here into
    // plain text.
    if (GetLastErrorMessage().id != 0) {
        GetUserInterface().ShowMessage(failure, UserInterface::Icon::Error);
        return;
    }
    GetUserInterface().ShowMessage(Message::Text(StringTable::Format(failure)), UserInterface::Icon::Error);
}

void CContexteEtude::FermerEtude() {
    // Documents are closed before the survey is emptied, then the removed questions and the label
    // state go.
    FermerDocuments();
    Vider();
    ViderTableauObjets(deletedQuestions);
    SetLabelQuestion(nullptr);
    labelsReady = false;
    interviewLabels.clear();
}

// ---- Names and codes ------------------------------------------------------------------------

bool CContexteEtude::ExisteQuestion(const std::string& name) const {
    return ExisteAutreQuestion(name, nullptr);
}

bool CContexteEtude::ExisteAutreQuestion(const std::string& name, const CQuestionEtendue* question) const {
    // The given question is left out of the search, so a rename can check against the others only;
    // with null, every question counts.
    return std::any_of(questions.begin(), questions.end(),
                       [&](const auto& other) { return other.get() != question && other->name == name; });
}

bool CContexteEtude::EstNomUtilise(const std::string& name, std::int32_t code,
                                   std::int32_t recodeCode) const {
    // Only original closed questions of that code give a prefix: recoded ones (nonzero recodeId)
    // and others are skipped.
    for (const auto& source : questions) {
        if (source->code != code || source->recodeId != 0 || !source->EstFermee())
            continue;
        // A source with values prefixes its name: source "Q5" and name "age" give "Q5 age".
        const std::string candidate = source->values.empty() ? name : source->name + " " + name;
        for (const auto& other : questions)
            if (other->name == candidate &&
                (other->code != code || other->recodeId != recodeCode || recodeCode == 0))
                return true;
    }
    return false;
}

std::int32_t CContexteEtude::NouveauCodeQuestion() {
    // Pre-increment: the first code handed out is one above the stored counter, and no code is
    // handed out twice.
    return ++newQuestionCode;
}

CQuestionEtendue* CContexteEtude::DonnerQuestionParente(const CQuestionEtendue* question) const {
    int index = -1;
    if (question == nullptr || !TrouverIndexQuestion(question, index))
        return nullptr;
    // Walks back to the nearest earlier question one level shallower. That question is the parent
    // only when it carries the same code; otherwise there is none.
    for (int i = index - 1; i >= 0; --i) {
        CQuestionEtendue* candidate = DonnerQuestion(i);
        if (candidate->depth == question->depth - 1)
            return candidate->code == question->code ? candidate : nullptr;
    }
    return nullptr;
}

// ---- Interview labels -----------------------------------------------------------------------

void CContexteEtude::SetLabelQuestion(const CQuestionEtendue* question) {
    // The question is kept as code, keys and recode rather than as a pointer. GetLabelQuestion
    // finds it again each time, and answers null once it is gone.
    DonnerReferenceQuestion(question, m_labelQuestionCode, m_labelQuestionKeys, m_labelQuestionRecode);
    labelsReady = false;
}

CQuestionEtendue* CContexteEtude::GetLabelQuestion() const {
    return TrouverQuestion(m_labelQuestionCode, m_labelQuestionKeys, m_labelQuestionRecode);
}

// Only a question asked once per interview gives one label per interview.
bool CContexteEtude::IsUsableLabelQuestion(const CQuestionEtendue& question) const {
    // Level 0 with a single answer gives exactly one value per interview.
    return question.level == 0 && question.answerCount == 1;
}

bool CContexteEtude::ReadLabelAnswers(const CQuestionEtendue& question, std::vector<std::string>& labels) {
    // The readers take the survey's own question, not a const view of it.
    std::int32_t code = 0;
    std::string keys;
    std::int32_t recode = 0;
    DonnerReferenceQuestion(&question, code, keys, recode);
    // The survey's own question is found again from its reference, and null stops the read.
    CQuestionEtendue* own = TrouverQuestion(code, keys, recode);
    if (own == nullptr)
        return false;
    CDataAccess access(*this, true);
    return access.LireReponsesOuvertes(*own, labels);
}

void CContexteEtude::PreparerLibellesInterviews() {
    // Cached until SetLabelQuestion, FermerEtude, an opening or RechargerLibellesInterviews clears
    // labelsReady.
    if (labelsReady)
        return;
    interviewLabels.clear();
    const CQuestionEtendue* question = GetLabelQuestion();
    std::vector<std::string> read;
    if (question != nullptr && IsUsableLabelQuestion(*question) && ReadLabelAnswers(*question, read))
        interviewLabels = std::move(read);
    // Interviews the read gave no label to are numbered.
    NumberLabelsFrom(interviewLabels.size());
    labelsReady = true;
}

// Each interview is numbered by its own number, not by its place: the two differ in a file made
// by exporting a study field's interviews.
void CContexteEtude::NumberLabelsFrom(std::size_t first) {
    // A negative count is taken as 0. Labels read beyond the count are kept, since the size never
    // drops below first.
    const auto count = static_cast<std::size_t>(std::max<std::int32_t>(interviewCount, 0));
    interviewLabels.resize(std::max(count, first));
    for (std::size_t i = first; i < count; ++i)
        interviewLabels[i] =
            StringTable::Format(Message(StringTable::kIntvw, {std::to_string(DonnerNumeroInterview(i))}));
}

void CContexteEtude::RechargerLibellesInterviews() {
    // Forces the labels to be read again even when they were ready.
    labelsReady = false;
    PreparerLibellesInterviews();
}

bool CContexteEtude::DonnerLibelleInterview(int i, std::string& text) {
    PreparerLibellesInterviews();
    // Out of range, the text is cleared so no previous label is left in it.
    if (i < 0 || static_cast<std::size_t>(i) >= interviewLabels.size()) {
        text.clear();
        return false;
    }
    text = interviewLabels[static_cast<std::size_t>(i)];
    return true;
}

// ---- Calculation lists ----------------------------------------------------------------------

CContexteEtude::CalculationList& CContexteEtude::List(ListKind kind) {
    // Each list is built from its table on first use and then kept, with whatever
    // ApplyCalculations changed on it.
    const auto built = [](CalculationList& list, const auto& table) -> CalculationList& {
        if (!list.built)
            Build(table, list.entries);
        list.built = true;
        return list;
    };
    switch (kind) {
    case ListKind::Cross:
        return built(m_crossCalculations, kCrossTableCalculations);
    case ListKind::Numeric:
        return built(m_numericCalculations, kNumericCalculations);
    case ListKind::Mean:
        return built(m_meanCalculations, kMeanTableCalculations);
    case ListKind::Closed:
        break;
    }
    // The closed list answers Closed and any kind the switch does not name.
    return built(m_closedCalculations, kClosedQuestionCalculations);
}

void CContexteEtude::CopyEntries(ListKind kind, std::size_t count,
                                 std::vector<std::unique_ptr<CCalcul>>& out) {
    const auto& entries = List(kind).entries;
    // Copies, by position, at most count entries, so the caller's edits leave the list untouched
    // until applied.
    for (std::size_t i = 0; i < std::min(count, entries.size()); ++i)
        out.push_back(std::make_unique<CCalcul>(*entries[i]));
}

void CContexteEtude::DonnerCalculsQualitatifs(std::vector<std::unique_ptr<CCalcul>>& out) {
    // Eight entries: the closed list up to "Intervalle (+)", which leaves out "Coefficient de
    // pondération" and "Total".
    CopyEntries(ListKind::Closed, kQualitativeCount, out);
}

void CContexteEtude::DonnerCalculsEvolues(std::vector<std::unique_ptr<CCalcul>>& out) {
    const auto& entries = List(ListKind::Closed).entries;
    // In kEvolvedCodes order: Effectifs, Pourcentage, Coefficient de pondération, Taux
    // d'importance, Total. A code the list lacks is skipped.
    for (std::int32_t code : kEvolvedCodes)
        if (const CCalcul* entry = FindByCode(entries, code))
            out.push_back(std::make_unique<CCalcul>(*entry));
}

void CContexteEtude::DonnerCalculsCroises(std::vector<std::unique_ptr<CCalcul>>& out) {
    CopyEntries(ListKind::Cross, kCrossTableCalculations.size(), out);
}

void CContexteEtude::DonnerCalculsNumeriques(std::vector<std::unique_ptr<CCalcul>>& out) {
    CopyEntries(ListKind::Numeric, kNumericCalculations.size(), out);
}

void CContexteEtude::DonnerCalculsMoyennes(std::vector<std::unique_ptr<CCalcul>>& out) {
    CopyEntries(ListKind::Mean, kMeanTableCalculations.size(), out);
}

void CContexteEtude::ApplyCalculations(ListKind kind, const std::vector<std::unique_ptr<CCalcul>>& entries) {
    // Each entry of the list is kept when its code comes back in the given entries, and then takes
    // their style. The others are marked not kept and keep their old style.
    for (auto& entry : List(kind).entries) {
        const CCalcul* chosen = FindByCode(entries, entry->code);
        entry->kept = chosen != nullptr ? 1 : 0;
        if (chosen == nullptr)
            continue;
        entry->bold = chosen->bold;
        entry->italic = chosen->italic;
        entry->underline = chosen->underline;
        entry->shadow = chosen->shadow;
    }
}

void CContexteEtude::AppliquerCalculsQualitatifs(const std::vector<std::unique_ptr<CCalcul>>& entries) {
    ApplyCalculations(ListKind::Closed, entries);
}

void CContexteEtude::AppliquerCalculsCroises(const std::vector<std::unique_ptr<CCalcul>>& entries) {
    ApplyCalculations(ListKind::Cross, entries);
}

void CContexteEtude::AppliquerCalculsNumeriques(const std::vector<std::unique_ptr<CCalcul>>& entries) {
    ApplyCalculations(ListKind::Numeric, entries);
}

void CContexteEtude::AppliquerCalculsMoyennes(const std::vector<std::unique_ptr<CCalcul>>& entries) {
    ApplyCalculations(ListKind::Mean, entries);
}

// ---- Totals ---------------------------------------------------------------------------------

CModaliteEtendue* CContexteEtude::DonnerModaliteTotal(int side) const {
    // Side 0 is the row total; any other side is the column total.
    return side == 0 ? m_rowTotal.get() : m_columnTotal.get();
}

void CContexteEtude::AppliquerSelectionModalites(CQuestionEtendue* question,
                                                 const std::vector<std::unique_ptr<CLigne>>& selection,
                                                 int side) {
    int index = -1;
    // Only a question of this survey takes the selection.
    if (question == nullptr || !TrouverIndexQuestion(question, index))
        return;
    for (int i = 0; i < question->GetNbreModalite(); ++i) {
        CModaliteEtendue* modality = question->GetModaliteEtendue(i);
        if (modality == nullptr)
            continue;
        if (const CLigne* line = FindByCode(selection, modality->code))
            CopyDisplayFlags(*line, *modality);
        else
            modality->selected = false;
    }
    CModaliteEtendue* total = DonnerModaliteTotal(side);
    if (total == nullptr)
        return;
    // A total missing from the selection is deselected only on the row side; the column total
    // keeps its state.
    if (const CLigne* line = FindByCode(selection, kTotalCode))
        CopyDisplayFlags(*line, *total);
    else if (side == 0)
        total->selected = false;
}

// ---- What the shell does with its windows ---------------------------------------------------

int CContexteEtude::ActiverFenetreQuestion(CQuestionEtendue*) {
    // Answers 0 without activating anything.
    return 0;
}

// Reports success without saving anything.
bool CContexteEtude::EnregistrerTout() {
    return true;
}

void CContexteEtude::InsererQuestionsRecodage(const CRecodage& recode, bool) {
    // The second argument is not used here.
    InsererRecodage(recode, questions, *this);
}

void CContexteEtude::MettreAJourQuestionsRecodage(const CRecodage& recode, CQuestionEtendue* source) {
    // The recode may be the copy held by one of the questions it updates.
    const std::unique_ptr<CRecodage> kept = CRecodage::Cloner(&recode);
    for (const auto& owned : questions) {
        CQuestionEtendue& question = *owned;
        if (!kept->EstPortePar(question))
            continue;
        const CQuestionEtendue* parent = DonnerQuestionParente(&question);
        // The source is the question's parent when it has one, else the given source. A question
        // with neither is left as it was.
        const CQuestionEtendue* from = parent != nullptr ? parent : source;
        if (from == nullptr)
            continue;
        // Example: a recode giving 2 answers per answer, on a source asked 3 times, makes 6
        // answers and a multiple question. Exactly 1 makes it single. The product is narrowed to
        // 16 bits.
        const int answers = kept->DonnerNombreReponses(*from) * from->answerCount;
        question.answerCount = static_cast<std::int16_t>(answers);
        question.multipleAnswers = answers != 1;
        NommerQuestionRecodee(question, *from, *kept);
        question.SetRecodage(kept.get());
        // The modalities and the recode's build are marked stale, then the recode is applied and
        // the question's cached data dropped.
        question.modalitiesLoaded = false;
        question.recodeBuilt = false;
        kept->Appliquer(question, from->hasNoAnswer != 0);
        OublierDonneesQuestion(question);
    }
    // Inside an expanded loop a recode's questions are named after those they recode: the
    // questions of the recodes built on this one take its new name down the chain at once, as
    // they would on reopening.
    for (const CRecodage* built : DonnerRecodagesConstruitsSur(*kept))
        for (const auto& owned : questions)
            if (built->EstPortePar(*owned))
                if (const CQuestionEtendue* parent = DonnerQuestionParente(owned.get()))
                    NommerQuestionRecodee(*owned, *parent, *built);
}

bool CContexteEtude::SupprimerQuestionsRecodage(const CRecodage& recode) {
    // The recode may be the copy held by one of the questions that go.
    const std::unique_ptr<CRecodage> kept = CRecodage::Cloner(&recode);
    // The recode and every recode built on it go together, gathered both as a set for the lookup
    // and as a list for the file.
    std::set<std::int32_t> going = {kept->id};
    std::vector<std::int32_t> keys = {kept->id};
    for (const CRecodage* built : DonnerRecodagesConstruitsSur(*kept)) {
        going.insert(built->id);
        keys.push_back(built->id);
    }
    CDBQuestionnaire file(*this, &GetUserInterface());
    // The file is changed first: if it refuses, no question is removed from memory.
    if (!file.SupprimerRecodages(keys))
        return false;
    // Walks backwards, so erasing a question does not shift the ones still to be visited.
    for (int index = static_cast<int>(questions.size()) - 1; index >= 0; --index) {
        const CQuestionEtendue& question = *questions[static_cast<std::size_t>(index)];
        if (question.code != kept->sourceQuestionCode || going.count(question.recodeId) == 0)
            continue;
        const std::unique_ptr<CQuestionEtendue> removed = RetirerQuestion(index);
        OublierDonneesQuestion(*removed);
    }
    return true;
}

std::unique_ptr<CQuestionEtendue> CContexteEtude::RetirerQuestion(int index) {
    // The index must be in range; ownership passes to the caller.
    const auto position = questions.begin() + index;
    std::unique_ptr<CQuestionEtendue> removed = std::move(*position);
    questions.erase(position);
    return removed;
}

CQuestionEtendue* CContexteEtude::AjouterQuestionCalculee(std::unique_ptr<CQuestionEtendue> question) {
    // Null adds nothing and answers null.
    if (!question)
        return nullptr;
    const auto lastOfDepthOne = std::find_if(questions.rbegin(), questions.rend(),
                                             [](const auto& q) { return q->depth == 1; });
    // Computed questions follow a group question at depth 1. A new group is made unless the last
    // depth-1 question already is that group, so the new question lands under it.
    if (lastOfDepthOne == questions.rend() || (*lastOfDepthOne)->code != CQuestionCalculee::kCodeGroupe) {
        auto group = std::make_unique<CQuestionEtendue>(this);
        const std::string& caption = StringTable::Text(StringTable::kQuestionsCalculees);
        group->kind = 0;
        group->name = caption;
        group->SetLocalisedLongCaption(questionnaireLanguage, caption);
        group->depth = 1;
        group->code = CQuestionCalculee::kCodeGroupe;
        questions.push_back(std::move(group));
    }
    // The returned pointer stays owned by the questions list.
    questions.push_back(std::move(question));
    return questions.back().get();
}
