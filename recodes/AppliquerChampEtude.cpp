#include "recodes/AppliquerChampEtude.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/ChampCondition.h"
#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/DecimalSeparator.h"
#include "app/MatriceCodes.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/Recodage.h"
#include "app/StoredQuestionReference.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "formula/EvaluerFormule.h"
#include "formula/FormulaErrorText.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/StockageChampsEtude.h"

namespace {

constexpr double kNoAnswer = CVecteurDouble::kNoAnswer;
constexpr double kNotAsked = CVecteurDouble::kNotAsked;
constexpr std::int16_t kEmpty = CMatriceCodes::kEmptyCell;
constexpr int kBoundPrecision = 15;
constexpr std::int32_t kAllInterviews = -1;
constexpr int kInterviewLevel = 0;

// One truth value per unit of the level.
using Truths = std::vector<std::uint8_t>;

// ---- Conditions on a closed question ------------------------------------------------------------

// One unit's answers against the selection: the selected indexes (distinct, as 16-bit codes) and
// a lookup by code.
class Selection {
public:
    explicit Selection(const CChampCondition& condition) : m_selected(1 << 16, 0) {
        for (std::int32_t index : condition.modalities) {
            const auto code = static_cast<std::int16_t>(index);
            if (!Contains(code))
                m_distinct.push_back(code);
            m_selected[Slot(code)] = 1;
        }
    }
    bool Contains(std::int16_t code) const { return m_selected[Slot(code)] != 0; }
    const std::vector<std::int16_t>& Distinct() const { return m_distinct; }

private:
    static std::size_t Slot(std::int16_t code) { return static_cast<std::uint16_t>(code); }
    std::vector<std::uint8_t> m_selected;
    std::vector<std::int16_t> m_distinct;
};

struct Row {
    const std::int16_t* cells;
    int width;
    const std::int16_t* begin() const { return cells; }
    const std::int16_t* end() const { return cells + width; }
};

bool AnySelected(const Row& row, const Selection& selection) {
    return std::any_of(row.begin(), row.end(),
                       [&](std::int16_t code) { return code != kEmpty && selection.Contains(code); });
}

bool AllAnswersSelected(const Row& row, const Selection& selection) {
    return std::all_of(row.begin(), row.end(),
                       [&](std::int16_t code) { return code == kEmpty || selection.Contains(code); });
}

bool HasAnswer(const Row& row) {
    return std::any_of(row.begin(), row.end(), [](std::int16_t code) { return code != kEmpty; });
}

bool EverySelectedAnswered(const Row& row, const Selection& selection) {
    return std::all_of(selection.Distinct().begin(), selection.Distinct().end(),
                       [&](std::int16_t selected) { return std::find(row.begin(), row.end(), selected) != row.end(); });
}

struct ClosedKind {
    const char* text;
    std::function<bool(const Row&, const Selection&)> holds;
};

// The five kinds on a question with modalities, by kind number.
const std::array<ClosedKind, 5>& ClosedKinds() {
    static const std::array<ClosedKind, 5> kinds = {{
        {"= (au moins une)", [](const Row& r, const Selection& s) { return AnySelected(r, s); }},
        {"<> (aucune)", [](const Row& r, const Selection& s) { return !AnySelected(r, s); }},
        {"= (toutes)", [](const Row& r, const Selection& s) { return EverySelectedAnswered(r, s); }},
        {"= (aucune autre)",
         [](const Row& r, const Selection& s) { return HasAnswer(r) && AllAnswersSelected(r, s); }},
        {"= (toutes et aucune autre)",
         [](const Row& r, const Selection& s) { return AllAnswersSelected(r, s) && EverySelectedAnswered(r, s); }},
    }};
    return kinds;
}

// ---- Conditions on a free numeric question ------------------------------------------------------

struct NumericKind {
    const char* format; // %s stands for a bound with fifteen significant digits
    int boundCount;
    std::function<bool(double x, double a, double b)> holds;
};

bool IsValue(double x) { return x != kNoAnswer && x != kNotAsked; }

// The ten kinds on a free numeric question, by kind number. Non-response and "not asked" are
// compared exactly, as they are stored.
const std::array<NumericKind, 10>& NumericKinds() {
    static const std::array<NumericKind, 10> kinds = {{
        {"est une non réponse", 0, [](double x, double, double) { return x == kNoAnswer; }},
        {"n'a pas été posée", 0, [](double x, double, double) { return x == kNotAsked; }},
        {"= %s", 1, [](double x, double a, double) { return IsValue(x) && x == a; }},
        {"<> %s", 1, [](double x, double a, double) { return IsValue(x) && x != a; }},
        {"< %s", 1, [](double x, double a, double) { return IsValue(x) && x < a; }},
        {"<= %s", 1, [](double x, double a, double) { return IsValue(x) && x <= a; }},
        {"> %s", 1, [](double x, double a, double) { return IsValue(x) && x > a; }},
        {">= %s", 1, [](double x, double a, double) { return IsValue(x) && x >= a; }},
        {">= %s et <= %s", 2, [](double x, double a, double b) { return IsValue(x) && a <= x && x <= b; }},
        {"< %s ou > %s", 2, [](double x, double a, double b) { return IsValue(x) && (x < a || x > b); }},
    }};
    return kinds;
}

template <class Table>
const typename Table::value_type* KindOf(const Table& table, std::int16_t kind) {
    return kind >= 0 && static_cast<std::size_t>(kind) < table.size() ? &table[static_cast<std::size_t>(kind)] : nullptr;
}

// ---- Truth vectors --------------------------------------------------------------------------------

// The answers of a question at a level: borrowed from the answer cache when they are the
// question's own level, carried into a copy otherwise. Null when they cannot be read or carried;
// the data access's error text then says why.
class ClosedAnswers {
public:
    ClosedAnswers(CDataAccess& access, CQuestionEtendue& question, int level) : m_access(access), m_question(question) {
        if (question.level == level) {
            if (m_access.LireReponsesFermees(question, m_borrowed))
                m_matrix = m_borrowed;
        } else if (m_access.LireReponsesFermeesNiveau(question, level, m_carried)) {
            m_matrix = &m_carried;
        }
    }
    ClosedAnswers(const ClosedAnswers&) = delete;
    ClosedAnswers& operator=(const ClosedAnswers&) = delete;
    ~ClosedAnswers() {
        if (m_borrowed != nullptr)
            m_access.MemoriserReponsesFermees(m_question, m_borrowed);
    }
    const CMatriceCodes* Matrix() const { return m_matrix; }

private:
    CDataAccess& m_access;
    CQuestionEtendue& m_question;
    CMatriceCodes* m_borrowed = nullptr;
    CMatriceCodes m_carried;
    const CMatriceCodes* m_matrix = nullptr;
};

class NumericAnswers {
public:
    NumericAnswers(CDataAccess& access, CQuestionEtendue& question, int level) : m_access(access), m_question(question) {
        if (question.level == level) {
            if (m_access.LireValeursNumeriques(question, m_borrowed))
                m_values = m_borrowed;
        } else if (m_access.LireValeursNumeriquesNiveau(question, level, m_carried)) {
            m_values = &m_carried;
        }
    }
    NumericAnswers(const NumericAnswers&) = delete;
    NumericAnswers& operator=(const NumericAnswers&) = delete;
    ~NumericAnswers() {
        if (m_borrowed != nullptr)
            m_access.MemoriserValeursNumeriques(m_question, m_borrowed);
    }
    const CVecteurDouble* Values() const { return m_values; }

private:
    CDataAccess& m_access;
    CQuestionEtendue& m_question;
    CVecteurDouble* m_borrowed = nullptr;
    CVecteurDouble m_carried;
    const CVecteurDouble* m_values = nullptr;
};

// The answers are read before the kind is looked at: a slot whose question cannot be read is
// refused whatever its kind.
bool ClosedTruths(const CChampCondition& condition, int level, Truths& truths, CDataAccess& access) {
    const ClosedAnswers answers(access, *condition.question, level);
    const CMatriceCodes* codes = answers.Matrix();
    if (codes == nullptr)
        return false;
    const ClosedKind* kind = KindOf(ClosedKinds(), condition.kind);
    if (kind == nullptr)
        return true;
    const Selection selection(condition);
    const int width = codes->GetNbColonnes();
    const std::int16_t* cells = codes->DonnerCellules();
    const std::size_t rows = std::min(truths.size(), static_cast<std::size_t>(codes->GetNbLignes()));
    for (std::size_t i = 0; i < rows; ++i)
        truths[i] = kind->holds(Row{cells + i * static_cast<std::size_t>(width), width}, selection) ? 1 : 0;
    return true;
}

bool NumericTruths(const CChampCondition& condition, int level, Truths& truths, CDataAccess& access) {
    const NumericAnswers answers(access, *condition.question, level);
    if (answers.Values() == nullptr)
        return false;
    const NumericKind* kind = KindOf(NumericKinds(), condition.kind);
    if (kind == nullptr)
        return true;
    const std::span<const double> values = answers.Values()->Valeurs();
    const std::size_t count = std::min(truths.size(), values.size());
    for (std::size_t i = 0; i < count; ++i)
        truths[i] = kind->holds(values[i], condition.a, condition.b) ? 1 : 0;
    return true;
}

// A slot that names no question holds for every unit; one that names a question is never read
// as if it were empty.
bool IsEmptySlot(const CChampCondition& condition) {
    return condition.question == nullptr && condition.questionCode == 0;
}

// The sentence of a slot whose question is no longer in the survey, named by its stored reference.
std::string GoneFailure(const CChampEtude& field, std::size_t slot, const CChampCondition& condition) {
    std::vector<std::string> arguments = {field.name, std::to_string(slot + 1), std::to_string(condition.questionCode)};
    if (condition.recodeCode == 0)
        return StringTable::Format(Message(StringTable::kChampEtudeQuestionSupprimee, std::move(arguments)));
    arguments.push_back(std::to_string(condition.recodeCode));
    return StringTable::Format(Message(StringTable::kChampEtudeRegroupementSupprime, std::move(arguments)));
}

// The sentence of a slot whose question's answers cannot be read or carried to the level, with
// the reader's reason.
std::string UnreadableFailure(const CChampEtude& field, std::size_t slot, const CQuestionEtendue& question,
                              const std::string& readerReason) {
    const std::string reason = !readerReason.empty()
                                   ? readerReason
                                   : StringTable::Format(Message(StringTable::kLectureImpossible, {question.name}));
    return StringTable::Format(
        Message(StringTable::kChampEtudeConditionIllisible, {field.name, std::to_string(slot + 1), question.name, reason}));
}

// Why the modalities a slot on a closed question selects cannot stand for its condition, or empty
// when they can. Each of these would count on other modalities than the analyst chose, or on no
// one: a recode whose stored definition did not read whole, a stored selection that is not a
// list of positions, no modality selected (left so by a recode edit that removed the only one),
// or a position the question has not (a damaged record, a recode that lost modalities).
std::string SelectionReason(const CChampCondition& condition) {
    const CQuestionEtendue& question = *condition.question;
    const CRecodage* recode = question.GetRecodage();
    if (recode != nullptr && !recode->EstDefinitionLisible())
        return StringTable::Format(Message(StringTable::kConditionRecodageIllisible, {}));
    if (!condition.selectionIllisible.empty())
        return StringTable::Format(Message(StringTable::kConditionSelectionIllisible, {condition.selectionIllisible}));
    if (condition.modalities.empty())
        return StringTable::Format(Message(StringTable::kConditionSansModalite, {}));
    const int count = question.GetNbreModalite();
    for (const std::int32_t index : condition.modalities)
        if (index < 0 || index >= count)
            return StringTable::Format(Message(StringTable::kConditionModaliteAbsente,
                                               {std::to_string(static_cast<std::int64_t>(index) + 1),
                                                std::to_string(count)}));
    return {};
}

// Why a slot on a question of the survey cannot be tested, or empty when it can: only a closed or
// a free numeric question carries a condition, and only with a kind of its table and, on a closed
// question, a selection of its modalities. A stored slot that breaks any of these (a damaged
// record, a question whose kind changed) would otherwise hold for every unit or for none without
// a word.
std::string UntestableReason(const CChampCondition& condition) {
    const CQuestionEtendue& question = *condition.question;
    const bool closed = question.EstAModalite();
    if (!closed && !question.EstNumeriqueLibre())
        return StringTable::Format(Message(StringTable::kConditionQuestionNonTestable, {}));
    const bool known = closed ? KindOf(ClosedKinds(), condition.kind) != nullptr
                              : KindOf(NumericKinds(), condition.kind) != nullptr;
    if (!known)
        return StringTable::Format(Message(StringTable::kConditionTypeInconnu, {std::to_string(condition.kind)}));
    return closed ? SelectionReason(condition) : std::string();
}

// One truth per unit for the slot; false, with the sentence that refuses the field, when the slot
// names a question that is gone, that cannot carry its condition, or whose answers cannot be had
// at the level.
bool ConditionTruths(const CChampEtude& field, std::size_t slot, int level, Truths& truths, CDataAccess& access,
                     std::string& error) {
    const CChampCondition& condition = field.conditions[slot];
    if (IsEmptySlot(condition)) {
        truths.assign(truths.size(), 1);
        return true;
    }
    if (condition.question == nullptr) {
        error = GoneFailure(field, slot, condition);
        return false;
    }
    CQuestionEtendue& question = *condition.question;
    const std::string untestable = UntestableReason(condition);
    if (!untestable.empty()) {
        error = UnreadableFailure(field, slot, question, untestable);
        return false;
    }
    access.SetErrorText({});
    const bool read = question.EstAModalite() ? ClosedTruths(condition, level, truths, access)
                                              : NumericTruths(condition, level, truths, access);
    if (!read)
        error = UnreadableFailure(field, slot, question, access.GetErrorText());
    return read;
}

bool Join(bool left, bool right, std::int16_t connector) { return connector != 0 ? (left && right) : (left || right); }

// ---- Descriptions ---------------------------------------------------------------------------------

std::string FormatBounds(const char* format, double a, double b) {
    std::string text;
    int used = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            text += DecimalSeparator::ShowG(used++ == 0 ? a : b, kBoundPrecision);
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

std::string ClosedDescription(const CChampCondition& condition) {
    const CQuestionEtendue& question = *condition.question;
    const ClosedKind* kind = KindOf(ClosedKinds(), condition.kind);
    std::string list = "{";
    if (!condition.selectionIllisible.empty())
        list += StringTable::Format(Message(StringTable::kSelectionIllisible, {condition.selectionIllisible}));
    for (std::int32_t index : condition.modalities) {
        if (index < 0 || index >= question.GetNbreModalite())
            continue;
        const CModalite* modality = question.GetModalite(index);
        list += "'" + CModaliteEtendue::ShortCaptionFor(*modality, question.GetEnquete()) + "' ";
    }
    list += "}";
    return "Si '" + question.name + "' " + (kind != nullptr ? kind->text : "") + " " + list;
}

std::string NumericDescription(const CChampCondition& condition) {
    const NumericKind* kind = KindOf(NumericKinds(), condition.kind);
    const std::string op = kind != nullptr ? FormatBounds(kind->format, condition.a, condition.b) : std::string();
    return "Si '" + condition.question->name + "' " + op + " ";
}

// A condition that still names a question the questionnaire no longer has: its stored code (and
// recode) say which.
std::string GoneQuestionDescription(const CChampCondition& condition) {
    return StoredQuestionReference{condition.questionCode, condition.keys, condition.recodeCode}.GoneCaption();
}

// ---- Fields given by a formula ------------------------------------------------------------------

std::string FormulaFailure(const CChampEtude& field, const FormulaError& failure) {
    constexpr FormulaErrorTexts kTexts{StringTable::kFormuleChampEtude, StringTable::kFormuleChampEtudeLecture, false};
    return StringTable::Format(FormulaErrorMessage(failure, kTexts, {field.name}));
}

std::string LevelFailure(const CChampEtude& field, const std::string& levelName, const std::string& reason) {
    return StringTable::Format(Message(StringTable::kChampEtudeHorsNiveau, {field.name, levelName, reason}));
}

// The interviews' results carried to the records of the level, each record taking the result of
// its interview (an empty one when it has none).
bool CarryToLevel(const CChampEtude& field, int level, CEnquete& survey, std::vector<std::string>& results,
                  std::string& error) {
    if (level == kInterviewLevel)
        return true;
    CQuestionNiveau* target = survey.DonnerNiveau(level);
    if (target == nullptr) {
        error = LevelFailure(field, std::to_string(level), StringTable::Text(StringTable::kNiveauInexistant));
        return false;
    }
    std::string reason;
    if (!target->ChargerEffectifs(survey, level, reason)) {
        error = LevelFailure(field, target->name, reason);
        return false;
    }
    std::vector<std::string> perUnit;
    if (!target->TransfererTextes(results, perUnit, kInterviewLevel, level)) {
        error = LevelFailure(field, target->name, StringTable::Text(StringTable::kNiveauSansInterview));
        return false;
    }
    results = std::move(perUnit);
    return true;
}

bool IsKept(const std::string& result) {
    double value = 0.0;
    return CStaticTools::EstDouble(result, value) && value != 0.0;
}

// Where the weights of a field go: every unit's weight is its source weight (1.0 without one)
// when the unit is in the field, 0.0 otherwise; the source may be the destination itself.
struct FieldWeights {
    std::span<const double> source; // empty: 1.0 for every unit
    std::span<double> out;

    void Set(std::size_t i, bool kept) const { out[i] = kept ? (source.empty() ? 1.0 : source[i]) : 0.0; }
};

// Evaluates the formula before touching a weight: a field that fails changes nothing.
bool ApplyFormula(const CChampEtude& field, int level, const FieldWeights& weights, CEnquete& survey,
                  std::string& error) {
    FormulaError failure;
    std::vector<std::string> results;
    if (!EvaluerFormule(field.complexConditionText, failure, survey, results)) {
        error = FormulaFailure(field, failure);
        return false;
    }
    if (!CarryToLevel(field, level, survey, results, error))
        return false;
    for (std::size_t i = 0; i < weights.out.size(); ++i)
        weights.Set(i, i < results.size() && IsKept(results[i]));
    return true;
}

// The field's weights in one pass over its conditions' truths and the source weights.
bool ApplyField(std::int32_t id, int level, const FieldWeights& weights, CEnquete& survey, std::string& error) {
    if (id == kAllInterviews) {
        for (std::size_t i = 0; i < weights.out.size(); ++i)
            weights.Set(i, true);
        return true;
    }
    CChampEtude field;
    if (!survey.DonnerChampEtude(id, field)) {
        error = StringTable::Format(Message(StringTable::kChampEtudeInconnu, {std::to_string(id)}));
        return false;
    }
    if (field.complexCondition)
        return ApplyFormula(field, level, weights, survey, error);
    const std::size_t n = weights.out.size();
    CDataAccess access(survey, true);
    std::array<Truths, 4> truths;
    for (std::size_t slot = 0; slot < truths.size(); ++slot) {
        truths[slot].assign(n, 0);
        if (!ConditionTruths(field, slot, level, truths[slot], access, error))
            return false;
    }
    const auto& joins = field.connectors;
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = Join(truths[0][i] != 0, truths[1][i] != 0, joins[0]);
        const bool second = Join(truths[2][i] != 0, truths[3][i] != 0, joins[1]);
        weights.Set(i, Join(first, second, joins[2]));
    }
    return true;
}

} // namespace

bool AppliquerChampEtude(std::int32_t id, int level, CVecteurDouble& weights, CEnquete& survey, std::string& error) {
    if (id == kAllInterviews)
        return true;
    return ApplyField(id, level, FieldWeights{weights.Valeurs(), weights.ValeursModifiables()}, survey, error);
}

bool CalculerPoidsChampEtude(std::int32_t id, int level, const CVecteurDouble* source, CVecteurDouble& out,
                             CEnquete& survey, std::string& error) {
    if (source != nullptr)
        out.SetSize(source->GetSize());
    const std::span<const double> from = source != nullptr ? source->Valeurs() : std::span<const double>();
    return ApplyField(id, level, FieldWeights{from, out.ValeursModifiables()}, survey, error);
}

std::string DecrireCondition(const CChampCondition& condition) {
    if (condition.question == nullptr)
        return condition.questionCode != 0 ? GoneQuestionDescription(condition) : std::string();
    if (condition.question->EstFermee())
        return ClosedDescription(condition);
    if (condition.question->EstNumeriqueLibre())
        return NumericDescription(condition);
    return {};
}

int CreerChampsEtudeParModalite(CQuestionEtendue& question, CContexteEtude& context) {
    int stored = 0;
    std::vector<NomRemplace> renamed;
    for (int i = 0; i < question.GetNbreModalite(); ++i) {
        const CModalite* modality = question.GetModalite(i);
        if (modality == nullptr || modality->code == -1 || modality->code == -2)
            continue;
        CChampEtude field;
        field.connectors = {1, 1, 1};
        field.conditions[0].SetQuestion(&question);
        field.conditions[0].kind = 0;
        field.conditions[0].SetModalites({i});
        // Captions repeat from question to question ("Oui", "Sous total 1"): the question's name
        // tells such fields apart.
        const std::string caption = CModaliteEtendue::ShortCaptionFor(*modality, &context);
        std::string error;
        if (!EnregistrerNouveauChampEtude(field, {caption, caption + " " + question.name}, context, error, renamed))
            continue;
        ++stored;
    }
    context.GetUserInterface().ShowMessage(MessageChampsEtudeCrees(stored, renamed), UserInterface::Icon::Information);
    return stored;
}
