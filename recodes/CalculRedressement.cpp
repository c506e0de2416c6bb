#include "recodes/CalculRedressement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/DecimalSeparator.h"
#include "app/ExportTarget.h"
#include "app/MatriceCodes.h"
#include "app/QuestionNiveau.h"
#include "app/Redressement.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "app/WorkerPool.h"
#include "platform/files/FileWriter.h"
#include "recodes/DefautRedressement.h"
#include "recodes/LireCodesObjectif.h"
#include "recodes/ObjectifRedressement.h"
#include "recodes/RakingCells.h"

namespace {

constexpr double kMissingShare = -999999.99; // a share of an empty total
constexpr const char* kReportSection = "Weighting";
constexpr const char* kReportKey = "RakingReport";

// The report is read by the analyst: its numbers are shown as the tables show them.
std::string Number(double value) { return DecimalSeparator::ShowG(value, 16); }

// A name that is safe inside a file name on every system: separators, reserved and control
// characters become '_'.
std::string SafeFileName(const std::string& name) {
    std::string safe;
    for (unsigned char c : name)
        safe += (c < 0x20 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
                    ? '_'
                    : static_cast<char>(c);
    const bool usable = !safe.empty() && safe != "." && safe != "..";
    return usable ? safe : std::string(1, '_');
}

// Starting weights computed by one task of the worker pool.
constexpr std::size_t kWeightsPerPiece = std::size_t{1} << 16;

bool IsMissing(double value) { return value == CVecteurDouble::kNoAnswer || value == CVecteurDouble::kNotAsked; }

// Whether a target of the subtree adjusts on a question (children that the run would not visit
// count too: the answer only decides whether the run has anything to iterate on).
bool HasQuestionTarget(const CObjectifRedressement& target) {
    if (target.GetQuestion() != nullptr)
        return true;
    for (int c = 0; c < target.DonnerNombreObjectifs(); ++c)
        if (const CObjectifRedressement* child = target.DonnerObjectif(c); child != nullptr && HasQuestionTarget(*child))
            return true;
    return false;
}

// The first target of the tree, in pre-order, whose question cannot take it; null when there is none.
const CObjectifRedressement* FirstUnusableTarget(const CObjectifRedressement& target) {
    if (target.Unusable() != nullptr)
        return &target;
    for (int c = 0; c < target.DonnerNombreObjectifs(); ++c)
        if (const CObjectifRedressement* child = target.DonnerObjectif(c))
            if (const CObjectifRedressement* found = FirstUnusableTarget(*child))
                return found;
    return nullptr;
}

// The sentence that refuses a question a stored definition names and the questionnaire no longer
// has: by its code, and by its recode when only that is gone.
Message GoneQuestion(const std::string& weighting, const StoredQuestionReference& reference, int questionId,
                     int recodeId) {
    std::vector<std::string> arguments = {weighting, std::to_string(reference.code)};
    if (reference.recode == 0)
        return Message(questionId, std::move(arguments));
    arguments.push_back(std::to_string(reference.recode));
    return Message(recodeId, std::move(arguments));
}

// Which bound an adjustment held weights at.
struct HeldWeights {
    bool atMinimum = false;
    bool atMaximum = false;
    bool Any() const { return atMinimum || atMaximum; }
};

// How often a question was adjusted, and the bound its last adjustment held weights at.
struct QuestionAdjustments {
    const CQuestionEtendue* question = nullptr;
    int count = 0;
    HeldWeights lastHeld;
};

// A target of the run, in pre-order of the scheme, with what the preparation gives it. The run
// weighs units: the interviews themselves, or cells of interviews that answer every question of
// the scheme alike and start with the same weight (they keep sharing it at every step).
struct PreparedTarget {
    const CObjectifRedressement* target = nullptr;
    const CQuestionEtendue* question = nullptr;
    std::vector<std::int16_t> codes;  // one modality index per unit; empty without question
    std::vector<double> desiredShare;   // desired percentage × 0.01, per modality
    std::vector<double> desiredPercent; // desired percentage, per modality
    double share = 0.0;               // s: population size / n (the size itself without question)
    double total = 0.0;               // N_t
    std::size_t population = 0;       // its nearest population node's units
    std::size_t subtreeEnd = 0;       // index just past its prepared subtree

    int Modalities() const { return static_cast<int>(desiredShare.size()); }
    // The modality index of unit i, or -1 when it answers none the target knows.
    int Code(std::int32_t i) const {
        const int code = codes[static_cast<std::size_t>(i)];
        return code >= 0 && code < Modalities() ? code : -1;
    }
};

class RakingRun {
public:
    RakingRun(CContexteEtude& context, const CRedressement& scheme)
        : m_context(context), m_scheme(scheme), m_access(context, true), m_n(context.DonnerNbreInterviews()),
          m_units(m_n) {}
    RakingRun(const RakingRun&) = delete;
    RakingRun& operator=(const RakingRun&) = delete;
    ~RakingRun() {
        if (m_borrowedInitial != nullptr)
            m_access.MemoriserValeursNumeriques(*m_scheme.initialWeightQuestion, m_borrowedInitial);
    }

    bool Run(int levelIndex, CVecteurDouble& out, std::string& error);

private:
    bool Fail(std::string text) {
        m_error = std::move(text);
        return false;
    }
    bool Refuse(const Message& message) { return Fail(StringTable::Format(message)); }
    bool CheckDefinition();
    bool ReadInitialValues();
    double TotalToReach() const;
    bool Prepare(const CObjectifRedressement& target, const std::vector<std::uint8_t>& excluded, double populationSize,
                 double total, std::size_t population);
    bool ReadCodes(PreparedTarget& prepared);
    bool CheckTargets() const;
    void MakeCells();
    void StartWeights(int levelIndex, CVecteurDouble& out, double total);
    double Count(std::int32_t unit) const {
        return m_inCells ? m_cells.Counts()[static_cast<std::size_t>(unit)] : 1.0;
    }
    void OpenReport();
    void Write(const std::string& text) {
        if (m_report)
            m_report->Write(text);
    }
    double Deviation(const PreparedTarget& target) const;
    std::vector<double> Margins(const PreparedTarget& target, double& sum) const;
    HeldWeights Adjust(const PreparedTarget& target);
    Message NotConverged(const std::vector<QuestionAdjustments>& adjustments) const;
    std::string MarginsTable() const;
    bool Carry(int levelIndex, CVecteurDouble& out);

    CContexteEtude& m_context;
    const CRedressement& m_scheme;
    CDataAccess m_access;
    std::int32_t m_n = 0;
    std::vector<PreparedTarget> m_targets;
    std::vector<std::vector<std::int32_t>> m_populations; // units of each population
    int m_questionTargets = 0;
    // The initial weights as read: borrowed from the answer cache for a question of the
    // interviews, read into m_ownedInitial for one of another level; null without question.
    CVecteurDouble* m_borrowedInitial = nullptr;
    CVecteurDouble m_ownedInitial;
    const CVecteurDouble* m_initial = nullptr;
    double m_initialSum = 0.0;
    // The units weighed: the cells of interviews alike (see MakeCells), else the interviews.
    RakingCells m_cells;
    bool m_inCells = false;
    std::int32_t m_units = 0;
    // The cells' question of each target Prepare reads, in its order (a question of several targets,
    // as under each modality of a split, makes one digit of the cells), and how many it has read.
    std::vector<std::size_t> m_cellQuestionOf;
    std::size_t m_cellQuestionsRead = 0;
    std::vector<double> m_cellWeights;
    CVecteurDouble m_interviewWeights; // the interviews' weights of a run for another level
    std::span<double> m_weights;       // one weight per unit
    double m_minWeight = 0.0;
    double m_maxWeight = 0.0;
    // The report, put in place whole once the run ends.
    std::unique_ptr<FileWriter> m_report;
    std::string m_error;
};

// What the stored definition says, before any answer is read: a definition read whole, every
// question it names still in the questionnaire and able to take its part, and the desired values
// the dialog would accept.
bool RakingRun::CheckDefinition() {
    const std::string& name = m_scheme.name;
    if (m_scheme.GetRacine() == nullptr || m_scheme.unreadItems > 0)
        return Refuse(Message(StringTable::kRedressementDefinitionEndommagee, {name}));
    if (m_n <= 0)
        return Refuse(Message(StringTable::kRedressementSansInterview, {name}));
    if (m_scheme.NTotal < 0.0 || !std::isfinite(m_scheme.NTotal))
        return Refuse(Message(StringTable::kRedressementTotalNegatif, {name}));
    if (const CObjectifRedressement* unusable = FirstUnusableTarget(*m_scheme.GetRacine())) {
        const CObjectifRedressement::UnusableQuestion& question = *unusable->Unusable();
        if (question.found != nullptr)
            return Refuse(Message(StringTable::kRedressementObjectifInutilisable, {name, question.found->GetCaption()}));
        return Refuse(GoneQuestion(name, question.reference, StringTable::kRedressementObjectifSupprime,
                                   StringTable::kRedressementObjectifRegroupementSupprime));
    }
    if (m_scheme.initialWeightQuestion == nullptr && m_scheme.initialWeightReference.NamesAQuestion())
        return Refuse(GoneQuestion(name, m_scheme.initialWeightReference, StringTable::kRedressementPoidsInitialSupprime,
                                   StringTable::kRedressementPoidsInitialRegroupementSupprime));
    // A scheme without a total of its own takes its values as shares of the total it derives.
    if (const auto refused = VerifierObjectifs(*m_scheme.GetRacine(), m_scheme.NTotal, false))
        return Refuse(refused->PourLeCalcul(name));
    return true;
}

bool RakingRun::ReadInitialValues() {
    CQuestionEtendue* question = m_scheme.initialWeightQuestion;
    if (question == nullptr)
        return true;
    const auto unreadable = [&](std::string reason) {
        if (reason.empty())
            reason = StringTable::Format(Message(StringTable::kLectureImpossible, {question->name}));
        return Refuse(Message(StringTable::kRedressementPoidsInitialIllisible, {m_scheme.name, question->GetCaption(), reason}));
    };
    m_access.SetErrorText({});
    if (question->level == 0) {
        if (!m_access.LireValeursNumeriques(*question, m_borrowedInitial))
            return unreadable(m_access.GetErrorText());
        m_initial = m_borrowedInitial;
    } else {
        if (!m_access.LireValeursNumeriquesNiveau(*question, 0, m_ownedInitial))
            return unreadable(m_access.GetErrorText());
        m_initial = &m_ownedInitial;
    }
    if (m_initial->GetSize() != m_n)
        return unreadable(
            StringTable::Format(Message(StringTable::kQuestionSansValeurParInterview, {question->GetCaption()})));
    // Values the dialog refuses are refused here too: a missing one is never read as a weight of 0.
    double sum = 0.0;
    if (const auto refused = VerifierPoidsInitiaux(*question, m_initial->Valeurs(), &sum))
        return Refuse(refused->PourLeCalcul(m_scheme.name));
    if (sum <= 0.0)
        return Refuse(Message(StringTable::kRedressementPoidsInitialNul, {m_scheme.name, question->GetCaption()}));
    m_initialSum = sum;
    return true;
}

double RakingRun::TotalToReach() const {
    double total = m_scheme.NTotal;
    if (total == 0.0)
        total = m_initial == nullptr ? m_n : m_initialSum;
    return total == 0.0 ? 1.0 : total;
}

bool RakingRun::ReadCodes(PreparedTarget& prepared) {
    if (m_inCells) {
        prepared.codes = m_cells.Codes(m_cellQuestionOf[m_cellQuestionsRead++]);
        return true;
    }
    CQuestionEtendue& question = *const_cast<CQuestionEtendue*>(prepared.question);
    std::string reason;
    if (!LireCodesObjectif(question, m_access, m_context, prepared.codes, reason))
        return Refuse(Message(StringTable::kRedressementObjectifIllisible, {m_scheme.name, question.GetCaption(), reason}));
    return true;
}

bool RakingRun::Prepare(const CObjectifRedressement& target, const std::vector<std::uint8_t>& excluded,
                        double populationSize, double total, std::size_t population) {
    const std::size_t index = m_targets.size();
    m_targets.emplace_back();
    {
        PreparedTarget& prepared = m_targets.back();
        prepared.target = &target;
        prepared.question = target.GetQuestion();
        prepared.total = total;
        for (int k = 0; k < target.DonnerNombreModalites(); ++k) {
            prepared.desiredPercent.push_back(target.DonnerPourcentageDesire(k));
            prepared.desiredShare.push_back(target.DonnerPourcentageDesire(k) * 0.01);
        }
        if (prepared.question != nullptr) {
            if (!ReadCodes(prepared))
                return false;
            prepared.share = populationSize / m_n;
            ++m_questionTargets;
        } else {
            prepared.share = populationSize;
        }
    }
    if (target.GetMode() == CObjectifRedressement::kModePopulation) {
        std::vector<std::int32_t> members;
        for (std::int32_t i = 0; i < m_units; ++i)
            if (excluded[static_cast<std::size_t>(i)] == 0)
                members.push_back(i);
        m_populations.push_back(std::move(members));
        population = m_populations.size() - 1;
        m_targets[index].population = population;
        for (int c = 0; c < target.DonnerNombreObjectifs(); ++c)
            if (!Prepare(*target.DonnerObjectif(c), excluded, populationSize, total, population))
                return false;
    } else {
        m_targets[index].population = population;
        if (target.GetMode() == CObjectifRedressement::kModeEclate) {
            for (int k = 0; k < target.DonnerNombreObjectifs(); ++k) {
                std::vector<std::uint8_t> childExcluded = excluded;
                double excludedCount = 0.0;
                for (std::int32_t i = 0; i < m_units; ++i) {
                    const auto at = static_cast<std::size_t>(i);
                    const bool holdsK = !m_targets[index].codes.empty() && m_targets[index].codes[at] == k;
                    if (!holdsK)
                        childExcluded[at] = 1;
                    excludedCount += childExcluded[at] != 0 ? Count(i) : 0.0;
                }
                const double childTotal = target.DonnerPourcentageDesire(k) * total * 0.01;
                if (!Prepare(*target.DonnerObjectif(k), childExcluded, m_n - excludedCount, childTotal, population))
                    return false;
            }
        }
    }
    m_targets[index].subtreeEnd = m_targets.size();
    return true;
}

// Targets that raking could never meet are refused before it starts.
bool RakingRun::CheckTargets() const {
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        const PreparedTarget& target = m_targets[t];
        if (target.share == 0.0) {
            t = target.subtreeEnd - 1;
            continue;
        }
        if (target.question == nullptr)
            continue;
        const std::string caption = target.question->GetCaption();
        bool valid = target.target->DonnerTotalDesire() > 0.0;
        for (int k = 0; k < target.target->DonnerNombreModalites(); ++k) {
            const double value = target.target->DonnerValeurDesiree(k);
            valid = valid && std::isfinite(value) && value >= 0.0;
        }
        if (!valid)
            return const_cast<RakingRun*>(this)->Refuse(
                Message(StringTable::kRedressementObjectifsNonPositifs, {m_scheme.name, caption}));
        std::vector<bool> held(static_cast<std::size_t>(target.Modalities()), false);
        for (std::int32_t i : m_populations[target.population])
            if (const int code = target.Code(i); code >= 0)
                held[static_cast<std::size_t>(code)] = true;
        for (int k = 0; k < target.Modalities(); ++k)
            if (target.desiredShare[static_cast<std::size_t>(k)] > 0.0 && !held[static_cast<std::size_t>(k)])
                return const_cast<RakingRun*>(this)->Refuse(
                    DefautRedressement(DefautRedressement::Cause::ModaliteSansInterview,
                                       {caption, target.target->DonnerLibelleModalite(k)})
                        .PourLeCalcul(m_scheme.name));
    }
    return true;
}

// Interviews answering every question of the scheme alike and starting with the same weight
// share their weight to the end: when such cells pay (see RakingCells), the run weighs them
// instead of the interviews. Made before the targets are prepared, which then read the cells'
// answers; any question that cannot be read as a target leaves the interviews to the run, whose
// preparation says why.
void RakingRun::MakeCells() {
    std::vector<CQuestionEtendue*> questions;
    // The questions Prepare reads, in its order: children of population nodes and of splits.
    const std::function<void(const CObjectifRedressement&)> collect = [&](const CObjectifRedressement& target) {
        if (CQuestionEtendue* question = target.GetQuestion(); question != nullptr) {
            const auto found = std::find(questions.begin(), questions.end(), question);
            m_cellQuestionOf.push_back(static_cast<std::size_t>(found - questions.begin()));
            if (found == questions.end())
                questions.push_back(question);
        }
        if (target.GetMode() == CObjectifRedressement::kModeSimple)
            return;
        for (int c = 0; c < target.DonnerNombreObjectifs(); ++c)
            if (const CObjectifRedressement* child = target.DonnerObjectif(c); child != nullptr)
                collect(*child);
    };
    collect(*m_scheme.GetRacine());
    std::vector<CMatriceCodes*> borrowed;
    std::vector<RakingCells::Question> answers;
    for (CQuestionEtendue* question : questions) {
        CMatriceCodes* matrix = nullptr;
        if (question->level != 0 || !m_access.LireReponsesFermees(*question, matrix))
            break;
        borrowed.push_back(matrix);
        if (matrix->GetNbLignes() != m_n || matrix->GetNbColonnes() < 1)
            break;
        answers.push_back({matrix->DonnerCellules(), static_cast<std::size_t>(matrix->GetNbColonnes()),
                           question->GetNbreModalite()});
    }
    const std::span<const double> starts = m_initial != nullptr ? m_initial->Valeurs() : std::span<const double>();
    m_inCells = answers.size() == questions.size() && m_cells.Make(answers, starts, m_n);
    if (m_inCells)
        m_units = m_cells.CellCount();
    for (std::size_t q = 0; q < borrowed.size(); ++q)
        m_access.MemoriserReponsesFermees(*questions[q], borrowed[q]);
}

// The starting weights, written where the run keeps them: the cells, else the interviews' own
// vector (the one asked for when the weights are the interviews').
void RakingRun::StartWeights(int levelIndex, CVecteurDouble& out, double total) {
    if (m_inCells) {
        m_cellWeights.assign(static_cast<std::size_t>(m_units), total / m_n);
        for (std::size_t cell = 0; cell < m_cells.Starts().size(); ++cell) {
            const double value = m_cells.Starts()[cell];
            m_cellWeights[cell] = IsMissing(value) ? 0.0 : value * (total / m_initialSum);
        }
        m_weights = m_cellWeights;
        return;
    }
    CVecteurDouble& interviews = levelIndex == 0 ? out : m_interviewWeights;
    // Every weight is written below.
    interviews.SetTailleAEcraser(m_n);
    m_weights = interviews.ValeursModifiables();
    if (m_initial == nullptr) {
        std::fill(m_weights.begin(), m_weights.end(), total / m_n);
        return;
    }
    const double scale = total / m_initialSum;
    const std::span<const double> values = m_initial->Valeurs();
    // Each weight from its own value alone, so the same on any number of threads: on a large
    // survey the threads share the fresh pages of the vector as well as the products.
    WorkerPool::Shared().RunOverPieces(m_weights.size(), kWeightsPerPiece, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            m_weights[i] = IsMissing(values[i]) ? 0.0 : values[i] * scale;
    });
}

void RakingRun::OpenReport() {
    if (!CRegistre::GetBool(kReportSection, kReportKey, false) || !m_context.CreerRepertoireInversion())
        return;
    const std::string path =
        m_context.DonnerRepertoireInversion() + "/Report of " + SafeFileName(m_scheme.name) + ".txt";
    // Whatever the analyst keeps open under that name (a portfolio saved there) is not replaced by it.
    if (const std::optional<Message> refused = ExportTarget::Refus(path, m_context.questionnairePath)) {
        m_context.GetUserInterface().ShowMessage(*refused, UserInterface::Icon::Warning);
        return;
    }
    m_report = std::make_unique<FileWriter>(path);
    if (!m_report->Open())
        m_report.reset();
}

std::vector<double> RakingRun::Margins(const PreparedTarget& target, double& sum) const {
    std::vector<double> observed(static_cast<std::size_t>(target.Modalities()), 0.0);
    sum = 0.0;
    for (std::int32_t i : m_populations[target.population])
        if (const int code = target.Code(i); code >= 0) {
            const double weight = Count(i) * m_weights[static_cast<std::size_t>(i)];
            observed[static_cast<std::size_t>(code)] += weight;
            sum += weight;
        }
    return observed;
}

double RakingRun::Deviation(const PreparedTarget& target) const {
    if (target.Modalities() == 0)
        return 0.0;
    double sum = 0.0;
    const std::vector<double> observed = Margins(target, sum);
    double chi2 = 0.0;
    for (int k = 0; k < target.Modalities(); ++k) {
        // Percentage × total / 100 keeps an exact expected count exact (30 % of 8 is 2.4).
        const double expected = target.desiredPercent[static_cast<std::size_t>(k)] * sum / 100.0;
        if (expected > 0.0) {
            const double gap = observed[static_cast<std::size_t>(k)] - expected;
            chi2 += gap * gap / expected;
        }
    }
    return chi2 / target.Modalities() / target.share;
}

HeldWeights RakingRun::Adjust(const PreparedTarget& target) {
    const std::vector<std::int32_t>& members = m_populations[target.population];
    std::vector<double> observed(static_cast<std::size_t>(target.Modalities()), 0.0);
    for (std::int32_t i : members) {
        double& weight = m_weights[static_cast<std::size_t>(i)];
        if (const int code = target.Code(i); code < 0)
            weight = 0.0;
        else
            observed[static_cast<std::size_t>(code)] += Count(i) * weight;
    }
    double shortfall = 0.0;
    double inRange = 0.0;
    double excess = 0.0;
    for (std::int32_t i : members) {
        const int code = target.Code(i);
        if (code < 0 || observed[static_cast<std::size_t>(code)] == 0.0)
            continue;
        double& weight = m_weights[static_cast<std::size_t>(i)];
        weight *= target.desiredShare[static_cast<std::size_t>(code)] * target.total /
                  observed[static_cast<std::size_t>(code)];
        if (weight == 0.0)
            continue;
        if (weight < m_minWeight)
            shortfall += Count(i) * (m_minWeight - weight);
        else if (weight <= m_maxWeight)
            inRange += Count(i) * weight;
        else
            excess += Count(i) * (weight - m_maxWeight);
    }
    if (shortfall == 0.0 && excess == 0.0)
        return {};
    // The clip factor adds the shortfall rather than subtracting it, as the scheme's definition has it.
    const double factor = inRange != 0.0 ? (inRange + excess + shortfall) / inRange : 1.0;
    double reached = 0.0;
    for (std::int32_t i : members) {
        double& weight = m_weights[static_cast<std::size_t>(i)];
        if (weight == 0.0)
            continue;
        weight = weight < m_minWeight ? m_minWeight : weight > m_maxWeight ? m_maxWeight : weight * factor;
        reached += Count(i) * weight;
    }
    if (reached != target.total && reached != 0.0)
        for (std::int32_t i : members)
            m_weights[static_cast<std::size_t>(i)] *= target.total / reached;
    return {shortfall != 0.0, excess != 0.0};
}

// The question adjusted most often is blamed; when weights were held at a bound the last time a
// question was adjusted, the bound is what kept its targets out of reach, and the message says so
// of the most adjusted of those questions.
Message RakingRun::NotConverged(const std::vector<QuestionAdjustments>& adjustments) const {
    const QuestionAdjustments* most = nullptr;
    const QuestionAdjustments* mostHeld = nullptr;
    for (const QuestionAdjustments& counted : adjustments) {
        if (most == nullptr || counted.count > most->count)
            most = &counted;
        if (counted.lastHeld.Any() && (mostHeld == nullptr || counted.count > mostHeld->count))
            mostHeld = &counted;
    }
    if (mostHeld == nullptr)
        return Message(StringTable::kRedressementNeConvergePas, {most->question->GetCaption()});
    const bool atMaximum = mostHeld->lastHeld.atMaximum;
    const double bound = atMaximum ? m_context.MaxWeight : m_context.MinWeight;
    return Message(atMaximum ? StringTable::kRedressementRetenuAuMaximum : StringTable::kRedressementRetenuAuMinimum,
                   {mostHeld->question->GetCaption(), DecimalSeparator::ShowG(bound, 15)});
}

std::string RakingRun::MarginsTable() const {
    std::string table;
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        const PreparedTarget& target = m_targets[t];
        if (target.share == 0.0) {
            t = target.subtreeEnd - 1;
            continue;
        }
        if (target.question == nullptr)
            continue;
        double sum = 0.0;
        const std::vector<double> observed = Margins(target, sum);
        for (int k = 0; k < target.Modalities(); ++k) {
            const double share = sum != 0.0 ? observed[static_cast<std::size_t>(k)] / sum * 100.0 : kMissingShare;
            table += target.target->DonnerLibelleModalite(k) + '\t' +
                     Number(target.target->DonnerPourcentageDesire(k)) + '\t' + Number(share) + "\r\n";
        }
    }
    return table;
}

bool RakingRun::Carry(int levelIndex, CVecteurDouble& out) {
    CVecteurDouble& interviews = levelIndex == 0 ? out : m_interviewWeights;
    if (m_inCells) {
        // Every weight is written below.
        interviews.SetTailleAEcraser(m_n);
        m_cells.Carry(m_cellWeights, interviews.ValeursModifiables());
    }
    if (levelIndex == 0)
        return true;
    CQuestionNiveau* level = m_context.DonnerNiveau(levelIndex);
    if (level == nullptr)
        return Fail("Le niveau " + std::to_string(levelIndex) + " n'existe pas");
    std::string error;
    if (!level->ChargerEffectifs(m_context, levelIndex, error))
        return Fail(error);
    CVecteurDouble carried;
    if (!level->TransfererValeurs(m_interviewWeights, carried, 0, levelIndex))
        return Fail("Les poids ne peuvent pas être portés au niveau '" + level->GetCaption() + "'");
    out = carried;
    return true;
}

bool RakingRun::Run(int levelIndex, CVecteurDouble& out, std::string& error) {
    const bool done = [&] {
        if (!CheckDefinition() || !ReadInitialValues())
            return false;
        const double total = TotalToReach();
        m_minWeight = m_context.MinWeight * total / m_n;
        m_maxWeight = m_context.MaxWeight * total / m_n;
        // A scheme without a question to adjust on (a weighting by a numeric question) keeps its
        // starting weights: nothing to prepare.
        if (HasQuestionTarget(*m_scheme.GetRacine())) {
            MakeCells();
            if (!Prepare(*m_scheme.GetRacine(), std::vector<std::uint8_t>(static_cast<std::size_t>(m_units), 0), m_n,
                         total, 0) ||
                !CheckTargets())
                return false;
        }
        // Nothing fails past this point but carrying to another level, whose weights are apart.
        StartWeights(levelIndex, out, total);

        const int maxIterations = m_context.IterationPerQuestion * m_questionTargets;
        const double precision = std::pow(10.0, -m_context.Accuracy);
        OpenReport();
        Write("Min poids = " + Number(m_minWeight) + "\r\nMax poids = " + Number(m_maxWeight) +
              "\r\nMax nombre d'itérations=" + std::to_string(maxIterations) +
              "\r\nPrécision = 10e-" + std::to_string(m_context.Accuracy) + "\r\nIteration\tQuestion\tDeviation\r\n");

        // How often each question was adjusted, in the order first met.
        std::vector<QuestionAdjustments> adjustments;
        bool converged = false;
        int iteration = 0;
        do {
            const PreparedTarget* chosen = nullptr;
            double threshold = precision;
            for (std::size_t t = 0; t < m_targets.size(); ++t) {
                const PreparedTarget& target = m_targets[t];
                if (target.share == 0.0) {
                    t = target.subtreeEnd - 1;
                    continue;
                }
                if (target.question == nullptr)
                    continue;
                if (const double deviation = Deviation(target); deviation > threshold) {
                    threshold = deviation;
                    chosen = &target;
                }
            }
            if (chosen == nullptr) {
                converged = true;
                break;
            }
            Write(std::to_string(iteration + 1) + '\t' + chosen->question->name + '\t' + Number(threshold) + "\r\n");
            const HeldWeights held = Adjust(*chosen);
            auto counted = adjustments.begin();
            while (counted != adjustments.end() && counted->question != chosen->question)
                ++counted;
            if (counted == adjustments.end())
                counted = adjustments.insert(counted, QuestionAdjustments{chosen->question, 0, {}});
            ++counted->count;
            counted->lastHeld = held;
            ++iteration;
        } while (iteration <= maxIterations);

        if (converged) {
            Write("Redressement réussi\r\n" + MarginsTable());
        } else {
            const Message message = NotConverged(adjustments);
            m_error = StringTable::Format(message);
            Write(m_error + "\r\n" + MarginsTable());
            m_context.GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
        }
        return Carry(levelIndex, out);
    }();
    if (m_report)
        m_report->Commit();
    if (!done || !m_error.empty())
        error = m_error;
    return done;
}

} // namespace

bool CalculerRedressement(std::int32_t weightingId, int levelIndex, CVecteurDouble& weights, std::string& errorText,
                          CContexteEtude& context) {
    CRedressement scheme;
    if (!context.DonnerRedressement(weightingId, scheme)) {
        errorText = StringTable::Format(Message(StringTable::kRedressementInconnu, {std::to_string(weightingId)}));
        return false;
    }
    // Given with its targets once the reader is installed; read here when it is not.
    if (scheme.GetRacine() == nullptr)
        scheme.LireValeurs(context);
    return RakingRun(context, scheme).Run(levelIndex, weights, errorText);
}
