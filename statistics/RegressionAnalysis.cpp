/*
 * Runs one multiple linear regression for the window and keeps what its result tables show.
 * Recalculer checks the target and the number of explanatory questions, then works inside one
 * committed state of the file. It reads the target, splits the active interviews by whether their
 * target is present, builds the numeric table of explanatory values and hands it to
 * CRegressionLineaire. Success replaces the results, row interviews, captions and counts together;
 * a failure clears them through Vider, while a cancellation leaves them. DonnerLigne serves the
 * two result tables' labels from that stored state.
 */
#include "statistics/RegressionAnalysis.h"

#include <utility>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/OneStateScope.h"
#include "app/ProgressScope.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"

namespace {

// Only the two markers count as missing; any other value, 0 or NaN included, counts as an answer.
bool IsMissing(double value) { return value == CVecteurDouble::kNoAnswer || value == CVecteurDouble::kNotAsked; }

// The label of entry `index` of a fixed list of texts; empty out of range.
template <std::size_t N> std::string Heading(const int (&ids)[N], std::int32_t index) {
    // The sign is tested before the cast, so a negative index cannot wrap to a huge size_t and
    // pass the bound.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return StringTable::Text(ids[index]);
}

constexpr int kCoefficientColumns[] = {StringTable::kTitreCoefficients, StringTable::kEcartType,
                                       StringTable::kProbabilite};
constexpr int kInterviewColumns[] = {StringTable::kObserve, StringTable::kTheorique, StringTable::kEcartRelatif};

} // namespace

RegressionAnalysis::RegressionAnalysis(CContexteEtude& context) : m_context(context) {
    // The active interviews are 0 to count - 1 in order, and the illustrative list starts empty.
    for (std::int32_t i = 0; i < context.DonnerNbreInterviews(); ++i)
        interviewsActives.push_back(i);
}

void RegressionAnalysis::Signaler(const Message& message) const {
    m_context.GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

void RegressionAnalysis::Vider() {
    m_results = ResultatsRegression{};
    m_rowInterviews.clear();
    m_captions.clear();
    m_activeCount = 0;
    m_illustrativeCount = 0;
}

bool RegressionAnalysis::Recalculer() {
    // The flag describes this run alone; every path below that ends in cancellation sets it again.
    m_annule = false;
    if (cible == nullptr) {
        Signaler(Message(StringTable::kSelectionnerQuestion));
        return false;
    }
    if (explicativesActives.GetNbreQuestions() < 2) {
        Signaler(Message(StringTable::kAuMoinsDeuxExplicatives));
        return false;
    }
    WaitCursor wait(m_context.GetUserInterface());
    ProgressScope progress(m_context.GetUserInterface(), Message(StringTable::kRegressionLineaireMultiple));
    const ProgressSlice progression = progress.Whole();
    // The previous results stay until the run fails, or succeeds: a cancelled run keeps them.
    const auto failed = [this] {
        Vider();
        return false;
    };
    // The target and the explanatory questions of one committed state of the file.
    const OneStateScope oneState(m_context);
    if (oneState.Refusal().id != 0) {
        Signaler(oneState.Refusal());
        return failed();
    }
    // The target read is one step of the progress bar. With 3 explanatory questions, the read
    // reports 1/4 and the table building gets the part from 1/4 to 1.
    const int questions = explicativesActives.GetNbreQuestions() + 1;
    CDataAccess access(m_context, true);
    CVecteurDouble targets;
    // A read that fails (an answer that is no number, a file another program holds) is told, or
    // the window would stay empty without a word.
    if (!access.LireValeursNumeriquesNiveau(*cible, niveau, targets)) {
        Signaler(Message::Text(access.GetErrorText()));
        return failed();
    }
    if (!progression.Report(1.0 / questions)) {
        // Cancelled after the target read: Vider is not called, so the previous results stay.
        m_annule = true;
        return false;
    }
    const auto target = [&targets](std::int32_t interview) {
        // An interview past the values read gets the no-answer marker, so the split below treats
        // it as missing.
        return interview >= 0 && interview < targets.GetSize() ? targets.GetAt(interview) : CVecteurDouble::kNoAnswer;
    };
    // An interview without a target cannot weigh on the fit; it is still fitted, as an
    // illustrative one.
    std::vector<std::int32_t> actives;
    // The analyst's illustrative interviews come first, then the actives without a target.
    // Example: actives {0, 1, 2} with interview 1 missing and illustratives {5} give actives {0,
    // 2} and illustratives {5, 1}.
    std::vector<std::int32_t> illustratives = interviewsIllustratives;
    for (const std::int32_t interview : interviewsActives)
        (IsMissing(target(interview)) ? illustratives : actives).push_back(interview);

    TableauNumerique table;
    if (!ConstruireTableauNumerique(access, table, actives, illustratives, explicativesActives, CProfil(),
                                    modeValeursManquantes, niveau, progression.Part(1.0 / questions, 1.0))) {
        // A false return is an error only when the progress was not stopped; otherwise it is the
        // analyst's cancel, told by EstAnnule and not by a message.
        if (!progression.Stopped()) {
            Signaler(Message::Text(access.GetErrorText()));
            return failed();
        }
        m_annule = true;
        return false;
    }
    std::vector<double> y;
    y.reserve(table.interviews.size());
    // y follows table.interviews rather than the lists passed in, so its row i is the target of
    // the cells' row i whatever rows the table kept.
    for (const std::int32_t interview : table.interviews)
        y.push_back(target(interview));

    CRegressionLineaire solver;
    // The solver borrows y and the table's cells without owning them; both are locals that live
    // until Calculer returns.
    solver.Initialiser(table.lignesActives, table.lignesIllustratives, table.colonnesActives, y.data(),
                       table.cellules.data());
    ResultatsRegression results;
    int code = -1;
    if (!solver.Calculer(results, code)) {
        Signaler(CRegressionLineaire::MessageErreur(code));
        return failed();
    }
    // Committed only after the solver succeeds, so the stored results, interviews, captions and
    // counts always come from one run.
    m_results = std::move(results);
    m_rowInterviews = std::move(table.interviews);
    m_captions = std::move(table.libellesColonnes);
    m_activeCount = table.lignesActives;
    m_illustrativeCount = table.lignesIllustratives;
    return true;
}

CLigne RegressionAnalysis::DonnerLigne(std::int32_t genre, std::int32_t, std::int32_t index) const {
    switch (genre) {
    case kLignesCoefficients:
        if (index == 0)
            return CLigne(StringTable::Text(StringTable::kConstante));
        // Row 0 is the constant and row i is caption i - 1. With captions {"age", "income"}, index
        // 2 gives "income" and index 3 gives an empty label.
        return CLigne(index > 0 && static_cast<std::size_t>(index) <= m_captions.size()
                          ? m_captions[static_cast<std::size_t>(index) - 1]
                          : std::string());
    case kColonnesCoefficients: return CLigne(Heading(kCoefficientColumns, index));
    case kLignesInterviews: {
        std::string label;
        if (index >= 0 && static_cast<std::size_t>(index) < m_rowInterviews.size())
            m_context.DonnerLibelleInterview(m_rowInterviews[static_cast<std::size_t>(index)], label);
        return CLigne(label);
    }
    case kColonnesInterviews: return CLigne(Heading(kInterviewColumns, index));
    default: return CLigne();
    }
}
