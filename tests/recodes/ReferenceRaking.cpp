// The raking as it was written first, one interview at a time with fresh vectors at every step:
// kept for the tests only, as the reference the faster computation must agree with.
#include "ReferenceRaking.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/QuestionNiveau.h"
#include "app/Redressement.h"
#include "app/Registre.h"
#include "app/VecteurDouble.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/ObjectifRedressement.h"

namespace {

// Written in the report's observed column in place of a percentage when a target's weighted sum
// over its known codes is zero.
constexpr double kMissingShare = -999999.99; // a share of an empty total
// The report is only written when this registry setting is true, and it defaults to false.
constexpr const char* kReportSection = "Weighting";
constexpr const char* kReportKey = "RakingReport";

std::string Number(double value) { return CStaticTools::FormatG(value, 16); }

// A name that is safe inside a file name on every system: separators, reserved and control
// characters become '_'.
std::string SafeFileName(const std::string& name) {
    // Each byte below 0x20 and each of the nine listed characters becomes one '_', so "a/b:c"
    // gives "a_b_c"; other bytes, multi-byte ones included, are kept as they are.
    std::string safe;
    for (unsigned char c : name)
        safe += (c < 0x20 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
                    ? '_'
                    : static_cast<char>(c);
    // An empty result, "." or ".." would not name a file of its own, so a single '_' takes its
    // place.
    const bool usable = !safe.empty() && safe != "." && safe != "..";
    return usable ? safe : std::string(1, '_');
}

// A target of the run, in pre-order of the scheme, with what the preparation gives it.
struct PreparedTarget {
    // Points into the scheme, which must outlive the run.
    const CObjectifRedressement* target = nullptr;
    // Null for a target without question: its codes then stay empty, its share holds the
    // population size itself, and it is never measured or adjusted.
    const CQuestionEtendue* question = nullptr;
    std::vector<std::int16_t> codes;  // one modality index per interview; empty without question
    std::vector<double> desiredShare;   // desired percentage × 0.01, per modality
    std::vector<double> desiredPercent; // desired percentage, per modality
    double share = 0.0;               // s: population size / n (the size itself without question)
    double total = 0.0;               // N_t
    // This is an index into m_populations, not a count: the members of that population node are
    // the interviews the target is measured and adjusted over.
    std::size_t population = 0;       // its nearest population node's interviews
    // Loops that meet a target with a zero share jump to subtreeEnd - 1, so the next increment
    // skips its whole subtree.
    std::size_t subtreeEnd = 0;       // index just past its prepared subtree

    int Modalities() const { return static_cast<int>(desiredShare.size()); }
    // The modality index of interview i, or -1 when it answers none the target knows.
    int Code(std::int32_t i) const {
        // Only valid on a target with a question, where codes holds one entry per interview; a
        // negative code or one past the last modality counts as no answer.
        const int code = codes[static_cast<std::size_t>(i)];
        return code >= 0 && code < Modalities() ? code : -1;
    }
};

// Holds the state of one raking. It is built for one scheme and Run is called once on it; the
// preparation fills m_targets and m_populations before any weight exists.
class RakingRun {
public:
    RakingRun(CContexteEtude& context, const CRedressement& scheme)
        : m_context(context), m_scheme(scheme), m_access(context, true), m_n(context.DonnerNbreInterviews()) {}

    bool Run(int levelIndex, CVecteurDouble& out, std::string& error);

private:
    // Keeps the text for Run to hand back and returns false, so callers can write return
    // Fail(...).
    bool Fail(std::string text) {
        m_error = std::move(text);
        return false;
    }
    bool ReadInitialValues(std::vector<double>& values);
    double TotalToReach(const std::vector<double>& initialValues) const;
    bool Prepare(const CObjectifRedressement& target, const std::vector<std::uint8_t>& excluded, double populationSize,
                 double total, std::size_t population);
    bool ReadCodes(PreparedTarget& prepared);
    bool CheckTargets() const;
    std::vector<double> StartingWeights(const std::vector<double>& initialValues, double total) const;
    void OpenReport();
    // Does nothing when the report is off or its file could not be opened.
    void Write(const std::string& text) {
        if (m_report.is_open())
            m_report << text;
    }
    double Deviation(const PreparedTarget& target) const;
    std::vector<double> Margins(const PreparedTarget& target, double& sum) const;
    // Whether weights were held at the minimum, at the maximum.
    std::pair<bool, bool> Adjust(const PreparedTarget& target);
    std::string MarginsTable() const;
    bool Carry(int levelIndex, CVecteurDouble& out);

    CContexteEtude& m_context;
    const CRedressement& m_scheme;
    CDataAccess m_access;
    std::int32_t m_n = 0;
    // The scheme's targets, flattened in pre-order by Prepare.
    std::vector<PreparedTarget> m_targets;
    // One list of interview indices per population node, in increasing order, without the
    // interviews excluded above that node.
    std::vector<std::vector<std::int32_t>> m_populations;
    // Counts the targets with a question; Run sets its iteration cap from this count.
    int m_questionTargets = 0;
    // One weight per interview, in absolute units that sum to the total to reach at the start.
    std::vector<double> m_weights;
    // These bounds are in weight units: the context's MinWeight and MaxWeight times the mean
    // weight total / n.
    double m_minWeight = 0.0;
    double m_maxWeight = 0.0;
    std::ofstream m_report;
    std::string m_error;
};

// Leaves values empty when the scheme has no initial-weight question, and StartingWeights reads an
// empty vector as equal starting weights.
bool RakingRun::ReadInitialValues(std::vector<double>& values) {
    CQuestionEtendue* question = m_scheme.initialWeightQuestion;
    if (question == nullptr)
        return true;
    CVecteurDouble read;
    if (!m_access.LireValeursNumeriquesNiveau(*question, 0, read))
        return Fail(m_access.GetErrorText());
    if (read.GetSize() != m_n)
        return Fail("La question de poids initial '" + question->GetCaption() + "' n'a pas une valeur par interview");
    values.resize(static_cast<std::size_t>(m_n));
    for (std::int32_t i = 0; i < m_n; ++i) {
        const double value = read.GetAt(i);
        // A missing answer weighs nothing; any other negative value is an error in the data.
        if (value == CVecteurDouble::kNoAnswer || value == CVecteurDouble::kNotAsked)
            values[static_cast<std::size_t>(i)] = 0.0;
        else if (!std::isfinite(value) || value < 0.0)
            return Fail("La question de poids initial '" + question->GetCaption() +
                        "' a des valeurs négatives : elle ne peut pas servir de poids");
        else
            values[static_cast<std::size_t>(i)] = value;
    }
    // All-zero initial weights would leave StartingWeights a zero sum to scale by, so they are
    // refused here; the checks above make the sum finite and non-negative.
    double sum = 0.0;
    for (double value : values)
        sum += value;
    if (sum <= 0.0)
        return Fail("Les poids initiaux donnés par la question '" + question->GetCaption() +
                    "' sont tous nuls : le redressement ne peut pas être calculé");
    return true;
}

// Gives the scheme's NTotal when it is not zero, else the sum of the initial values, else the
// number of interviews. With NTotal 0, no initial-weight question and 10 interviews, the total is
// 10.
double RakingRun::TotalToReach(const std::vector<double>& initialValues) const {
    double total = m_scheme.NTotal;
    if (total == 0.0) {
        if (initialValues.empty())
            total = m_n;
        else
            for (double value : initialValues)
                total += value;
    }
    return total == 0.0 ? 1.0 : total;
}

bool RakingRun::ReadCodes(PreparedTarget& prepared) {
    // The const_cast only lets the question be passed to the reader, which takes a non-const
    // reference.
    CQuestionEtendue& question = *const_cast<CQuestionEtendue*>(prepared.question);
    CQuestionNiveau* interviews = m_context.DonnerNiveau(0);
    // Only questions of the interview level (level 0) give one code per interview.
    if (question.level != 0)
        return Fail("La question '" + question.GetCaption() + "' n'est pas compatible avec le niveau '" +
                    (interviews != nullptr ? interviews->GetCaption() : std::string("Interviews")) + "'");
    CMatriceCodes matrix;
    if (!m_access.LireReponsesFermeesNiveau(question, 0, matrix))
        return Fail(m_access.GetErrorText());
    // Only the first column is kept: each interview gets one modality index, narrowed to 16 bits.
    if (matrix.GetNbLignes() != m_n || matrix.GetNbColonnes() < 1)
        return Fail("La question '" + question.GetCaption() + "' n'a pas une réponse par interview");
    prepared.codes.resize(static_cast<std::size_t>(m_n));
    for (std::int32_t i = 0; i < m_n; ++i)
        prepared.codes[static_cast<std::size_t>(i)] = matrix.GetAt(i, 0);
    return true;
}

bool RakingRun::Prepare(const CObjectifRedressement& target, const std::vector<std::uint8_t>& excluded,
                        double populationSize, double total, std::size_t population) {
    // The index is kept rather than a reference because the recursive calls below grow m_targets
    // and may move its elements.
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
            // s is the population's share of all interviews: 4 interviews out of 10 give 0.4,
            // which Deviation divides by.
            prepared.share = populationSize / m_n;
            ++m_questionTargets;
        } else {
            prepared.share = populationSize;
        }
    }
    // A population node starts a new member list from the interviews not excluded so far. Its
    // children are prepared with the same exclusions, size and total, and with this new
    // population.
    if (target.GetMode() == CObjectifRedressement::kModePopulation) {
        std::vector<std::int32_t> members;
        for (std::int32_t i = 0; i < m_n; ++i)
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
        // An éclaté node splits its interviews by its own question: child k keeps only the
        // interviews coded k that its parent kept, and it aims at k's desired percentage of the
        // parent's total.
        if (target.GetMode() == CObjectifRedressement::kModeEclate) {
            for (int k = 0; k < target.DonnerNombreObjectifs(); ++k) {
                // The exclusions are copied for each child, so one modality's exclusions do not
                // carry over to the next.
                std::vector<std::uint8_t> childExcluded = excluded;
                std::int32_t excludedCount = 0;
                for (std::int32_t i = 0; i < m_n; ++i) {
                    const auto at = static_cast<std::size_t>(i);
                    // Without a question the codes are empty, so every interview is excluded for
                    // every child.
                    const bool holdsK = !m_targets[index].codes.empty() && m_targets[index].codes[at] == k;
                    if (!holdsK)
                        childExcluded[at] = 1;
                    excludedCount += childExcluded[at] != 0 ? 1 : 0;
                }
                // With a total of 1000 and 30 % desired for modality k, child k aims at 300.
                const double childTotal = target.DonnerPourcentageDesire(k) * total * 0.01;
                // The child's population size is the count of interviews still kept. When that
                // count is zero, the child's share is zero and its subtree is skipped everywhere.
                if (!Prepare(*target.DonnerObjectif(k), childExcluded, m_n - excludedCount, childTotal, population))
                    return false;
            }
        }
    }
    // Set after all descendants were appended, so it points one past the last of them.
    m_targets[index].subtreeEnd = m_targets.size();
    return true;
}

// Targets that raking could never meet are refused before it starts.
bool RakingRun::CheckTargets() const {
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        const PreparedTarget& target = m_targets[t];
        // A subtree whose share is zero holds no interview and is not checked.
        if (target.share == 0.0) {
            t = target.subtreeEnd - 1;
            continue;
        }
        if (target.question == nullptr)
            continue;
        const std::string caption = target.question->GetCaption();
        // The desired total must be positive, and each desired value must be finite and not
        // negative.
        bool valid = target.target->DonnerTotalDesire() > 0.0;
        for (int k = 0; k < target.target->DonnerNombreModalites(); ++k) {
            const double value = target.target->DonnerValeurDesiree(k);
            valid = valid && std::isfinite(value) && value >= 0.0;
        }
        if (!valid)
            return const_cast<RakingRun*>(this)->Fail(
                "Les objectifs de la question '" + caption +
                "' doivent être des nombres positifs ou nuls dont la somme n'est pas nulle (100 %)");
        // A modality with a positive desired share that no member of the target's population holds
        // could never gain weight by scaling, so the scheme is refused before raking starts.
        std::vector<bool> held(static_cast<std::size_t>(target.Modalities()), false);
        for (std::int32_t i : m_populations[target.population])
            if (const int code = target.Code(i); code >= 0)
                held[static_cast<std::size_t>(code)] = true;
        for (int k = 0; k < target.Modalities(); ++k)
            if (target.desiredShare[static_cast<std::size_t>(k)] > 0.0 && !held[static_cast<std::size_t>(k)])
                return const_cast<RakingRun*>(this)->Fail(
                    "Le redressement '" + m_scheme.name + "' ne peut pas être calculé : aucune interview n'a répondu "
                    "à la question '" + caption + "' par sa modalité '" + target.target->DonnerLibelleModalite(k) +
                    "', dont la valeur désirée ne peut pas être atteinte.");
    }
    return true;
}

std::vector<double> RakingRun::StartingWeights(const std::vector<double>& initialValues, double total) const {
    // Without initial values each interview starts at total / n. Otherwise the initial values are
    // scaled to sum to the total: 1 and 3 with a total of 8 become 2 and 6.
    if (initialValues.empty())
        return std::vector<double>(static_cast<std::size_t>(m_n), total / m_n);
    double sum = 0.0;
    for (double value : initialValues)
        sum += value;
    std::vector<double> weights = initialValues;
    for (double& weight : weights)
        weight *= total / sum;
    return weights;
}

void RakingRun::OpenReport() {
    // The file is only written when the registry setting is on and the context's directory can be
    // created.
    if (!CRegistre::GetBool(kReportSection, kReportKey, false) || !m_context.CreerRepertoireInversion())
        return;
    const std::string path =
        m_context.DonnerRepertoireInversion() + "/Report of " + SafeFileName(m_scheme.name) + ".txt";
    // Binary mode keeps the "\r\n" line ends as written; a file that fails to open leaves the
    // report off.
    m_report.open(path, std::ios::binary | std::ios::trunc);
}

// Weighted counts per modality over the target's population. The sum adds only interviews with a
// known code, so it can be smaller than the population's total weight.
std::vector<double> RakingRun::Margins(const PreparedTarget& target, double& sum) const {
    std::vector<double> observed(static_cast<std::size_t>(target.Modalities()), 0.0);
    sum = 0.0;
    for (std::int32_t i : m_populations[target.population])
        if (const int code = target.Code(i); code >= 0) {
            observed[static_cast<std::size_t>(code)] += m_weights[static_cast<std::size_t>(i)];
            sum += m_weights[static_cast<std::size_t>(i)];
        }
    return observed;
}

// A chi-square over the modalities, divided by their count and by the share. With 50 % and 50 %
// desired and weights 3 and 5, the expected counts are 4 and 4, chi2 is 0.5, and with a share of 1
// the deviation is 0.25.
double RakingRun::Deviation(const PreparedTarget& target) const {
    if (target.Modalities() == 0)
        return 0.0;
    double sum = 0.0;
    const std::vector<double> observed = Margins(target, sum);
    double chi2 = 0.0;
    for (int k = 0; k < target.Modalities(); ++k) {
        // Percentage × total / 100 keeps an exact expected count exact (30 % of 8 is 2.4).
        const double expected = target.desiredPercent[static_cast<std::size_t>(k)] * sum / 100.0;
        // Modalities desired at zero add nothing, whatever weight they hold.
        if (expected > 0.0) {
            const double gap = observed[static_cast<std::size_t>(k)] - expected;
            chi2 += gap * gap / expected;
        }
    }
    // Callers skip zero-share targets, so the share here is never zero. A target on a smaller
    // population (share below 1) gets a larger deviation for the same gaps.
    return chi2 / target.Modalities() / target.share;
}

std::pair<bool, bool> RakingRun::Adjust(const PreparedTarget& target) {
    const std::vector<std::int32_t>& members = m_populations[target.population];
    std::vector<double> observed(static_cast<std::size_t>(target.Modalities()), 0.0);
    // Members without a known code drop to zero weight; since raking only multiplies weights and
    // skips zeros when clipping, they stay at zero.
    for (std::int32_t i : members) {
        double& weight = m_weights[static_cast<std::size_t>(i)];
        if (const int code = target.Code(i); code < 0)
            weight = 0.0;
        else
            observed[static_cast<std::size_t>(code)] += weight;
    }
    double shortfall = 0.0;
    double inRange = 0.0;
    double excess = 0.0;
    for (std::int32_t i : members) {
        const int code = target.Code(i);
        // A modality with no weight cannot be scaled, so its members are left as they are.
        if (code < 0 || observed[static_cast<std::size_t>(code)] == 0.0)
            continue;
        double& weight = m_weights[static_cast<std::size_t>(i)];
        // Scales each modality to its desired part of the target's total: 30 % of 1000 with 250
        // observed multiplies that modality's weights by 1.2.
        weight *= target.desiredShare[static_cast<std::size_t>(code)] * target.total /
                  observed[static_cast<std::size_t>(code)];
        // Zero weights stay zero and take no part in the bounds.
        if (weight == 0.0)
            continue;
        if (weight < m_minWeight)
            shortfall += m_minWeight - weight;
        else if (weight <= m_maxWeight)
            inRange += weight;
        else
            excess += weight - m_maxWeight;
    }
    // When no weight left the bounds, the scaled weights are kept as they are.
    if (shortfall == 0.0 && excess == 0.0)
        return {false, false};
    // The clip factor adds the shortfall rather than subtracting it, as the scheme's definition has it.
    const double factor = inRange != 0.0 ? (inRange + excess + shortfall) / inRange : 1.0;
    double reached = 0.0;
    for (std::int32_t i : members) {
        double& weight = m_weights[static_cast<std::size_t>(i)];
        if (weight == 0.0)
            continue;
        // Weights below the minimum are raised to it, weights above the maximum are cut to it, and
        // weights in range are multiplied by factor.
        weight = weight < m_minWeight ? m_minWeight : weight > m_maxWeight ? m_maxWeight : weight * factor;
        reached += weight;
    }
    // This final rescale brings the members' sum back to the target's total, which can move
    // clipped weights off their bounds again.
    if (reached != target.total && reached != 0.0)
        for (std::int32_t i : members)
            m_weights[static_cast<std::size_t>(i)] *= target.total / reached;
    // The flags tell Run whether this adjustment held weights at the minimum and at the maximum.
    return {shortfall != 0.0, excess != 0.0};
}

// Gives one line per modality of each measured target: its label, desired percentage and observed
// percentage, separated by tabs.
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
    // Copies the weights into the vector type that the level transfer takes.
    CVecteurDouble interviews(m_n);
    for (std::int32_t i = 0; i < m_n; ++i)
        interviews.SetAt(i, m_weights[static_cast<std::size_t>(i)]);
    // At level 0 the interview weights are themselves the result.
    if (levelIndex == 0) {
        out = interviews;
        return true;
    }
    CQuestionNiveau* level = m_context.DonnerNiveau(levelIndex);
    if (level == nullptr)
        return Fail("Le niveau " + std::to_string(levelIndex) + " n'existe pas");
    std::string error;
    // The level's counts must be loaded before weights can be transferred from level 0 to it.
    if (!level->ChargerEffectifs(m_context, levelIndex, error))
        return Fail(error);
    CVecteurDouble carried;
    if (!level->TransfererValeurs(interviews, carried, 0, levelIndex))
        return Fail("Les poids ne peuvent pas être portés au niveau '" + level->GetCaption() + "'");
    out = carried;
    return true;
}

bool RakingRun::Run(int levelIndex, CVecteurDouble& out, std::string& error) {
    // The steps run in a lambda, so every early return reaches the single hand-back of m_error
    // below.
    const bool done = [&] {
        if (m_scheme.GetRacine() == nullptr)
            return Fail("Le redressement '" + m_scheme.name + "' n'a pas d'objectifs : il ne peut pas être calculé");
        if (m_n <= 0)
            return Fail("Le redressement '" + m_scheme.name + "' ne peut pas être calculé sans interview");
        if (m_scheme.NTotal < 0.0 || !std::isfinite(m_scheme.NTotal))
            return Fail("Le nombre total du redressement '" + m_scheme.name + "' doit être positif");
        std::vector<double> initialValues;
        if (!ReadInitialValues(initialValues))
            return false;
        const double total = TotalToReach(initialValues);
        // The bounds are multiples of the mean weight: MaxWeight 5 with a total of 1000 over 100
        // interviews caps weights at 50.
        m_minWeight = m_context.MinWeight * total / m_n;
        m_maxWeight = m_context.MaxWeight * total / m_n;
        // The root starts with no interview excluded, the interview count as population size, and
        // population index 0.
        if (!Prepare(*m_scheme.GetRacine(), std::vector<std::uint8_t>(static_cast<std::size_t>(m_n), 0), m_n, total,
                     0) ||
            !CheckTargets())
            return false;
        m_weights = StartingWeights(initialValues, total);

        // The cap scales with the number of question targets: 50 per question and 4 questions
        // allow 200 adjustments.
        const int maxIterations = m_context.IterationPerQuestion * m_questionTargets;
        // Accuracy 6 gives a threshold of 0.000001.
        const double precision = std::pow(10.0, -m_context.Accuracy);
        OpenReport();
        Write("Min poids = " + Number(m_minWeight) + "\r\nMax poids = " + Number(m_maxWeight) +
              "\r\nMax nombre d'itérations=" + std::to_string(maxIterations) +
              "\r\nPrécision = 10e-" + std::to_string(m_context.Accuracy) + "\r\nIteration\tQuestion\tDeviation\r\n");

        // How often each question was adjusted, in the order first met, and the bounds its last
        // adjustment held weights at.
        std::vector<std::pair<const CQuestionEtendue*, int>> adjustments;
        std::map<const CQuestionEtendue*, std::pair<bool, bool>> lastHeld;
        bool converged = false;
        int iteration = 0;
        do {
            const PreparedTarget* chosen = nullptr;
            // The target with the largest deviation strictly above the threshold is chosen; on
            // equal deviations, the first in pre-order stays.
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
            // The flags are kept by question, so the last adjustment of any target on that
            // question overwrites them.
            lastHeld[chosen->question] = Adjust(*chosen);
            // A linear search keeps the questions in the order they were first adjusted, and that
            // order decides ties below.
            auto counted = adjustments.begin();
            while (counted != adjustments.end() && counted->first != chosen->question)
                ++counted;
            if (counted == adjustments.end())
                adjustments.emplace_back(chosen->question, 1);
            else
                ++counted->second;
            // The loop adjusts at most maxIterations + 1 times. After the last adjustment it
            // leaves without measuring again, so it then reports no convergence.
            ++iteration;
        } while (iteration <= maxIterations);

        if (converged) {
            Write("Redressement réussi\r\n" + MarginsTable());
        } else {
            // Without convergence at least one adjustment happened, so adjustments is not empty;
            // the strict comparison keeps the first-met question on ties.
            const auto* most = &adjustments.front();
            for (const auto& counted : adjustments)
                if (counted.second > most->second)
                    most = &counted;
            m_error = "Le redressement ne converge pas, probablement à cause des objectifs fixés pour la question '" +
                      most->first->GetCaption() + "'...";
            // Weights held at a bound the last time a question was adjusted: the most adjusted such
            // question is said to be held there.
            const std::pair<const CQuestionEtendue*, int>* held = nullptr;
            // Among the questions whose last adjustment held weights at a bound, the most adjusted
            // one replaces the general message.
            for (const auto& counted : adjustments) {
                const auto [atMinimum, atMaximum] = lastHeld[counted.first];
                if ((atMinimum || atMaximum) && (held == nullptr || counted.second > held->second))
                    held = &counted;
            }
            if (held != nullptr) {
                // When both bounds were held, the message speaks of the maximum.
                const bool atMaximum = lastHeld[held->first].second;
                m_error = "Le redressement ne converge pas : les objectifs fixés pour la question '" +
                          held->first->GetCaption() + "' demandent des poids de " + (atMaximum ? "plus" : "moins") +
                          " de " + Number(atMaximum ? m_context.MaxWeight : m_context.MinWeight) +
                          " fois le poids moyen, où ils sont retenus (réglage « " +
                          (atMaximum ? "MaxWeight" : "MinWeight") + " »)...";
            }
            Write(m_error + "\r\n" + MarginsTable());
            // Non-convergence is only a warning: the weights reached so far are still carried, and
            // Run returns true with the message in error.
            m_context.GetUserInterface().ShowMessage(Message::Text(m_error), UserInterface::Icon::Warning);
        }
        return Carry(levelIndex, out);
    }();
    // The error text is handed back on failure and also with a warning after success.
    if (!done || !m_error.empty())
        error = m_error;
    return done;
}

} // namespace

// Looks up the scheme by its id and reads its stored values into it, then rakes with a fresh run.
bool CalculerRedressementReference(std::int32_t weightingId, int levelIndex, CVecteurDouble& weights, std::string& errorText,
                          CContexteEtude& context) {
    CRedressement scheme;
    if (!context.DonnerRedressement(weightingId, scheme)) {
        errorText = "Le redressement " + std::to_string(weightingId) + " n'existe pas";
        return false;
    }
    scheme.LireValeurs(context);
    return RakingRun(context, scheme).Run(levelIndex, weights, errorText);
}
