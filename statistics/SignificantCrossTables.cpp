#include "statistics/SignificantCrossTables.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/OneStateScope.h"
#include "app/ProgressScope.h"
#include "app/StringTable.h"
#include "statistics/IndependenceCrossing.h"
#include "tabulation/AxesTraitement.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

// The calculations of the listed tables: counts, row profiles and significance marks.
constexpr std::int32_t kKeptCalculations[] = {0, 1, 4};

std::string CaptionOf(const CProfil& profile, int line) { return profile.GetQuestion(line)->GetCaption(); }

} // namespace

// One run of the search: the request every listed table is copied from, and the pairs walked with
// the progress shown, their tables gathered apart from the results shown.
//
// The progress shows from the first moment: each question is read ahead of the pairs that need
// it, in its own share of the progress, which the read fills as the response tables are walked;
// each row's pairs then have a share of their own. Reading is most of the work on a survey that is
// not inverted, and the analyst may stop it there as anywhere else.
class SignificantCrossTables::Scan {
public:
    explicit Scan(SignificantCrossTables& owner) : m_owner(owner), m_engine(owner.m_context), m_scope(m_engine) {
        MakeTemplate();
    }

    // False when the analyst cancelled.
    bool Run() {
        const CProfil& rows = m_owner.m_rows;
        const CProfil& columns = m_owner.m_columns;
        ProgressScope progress(m_owner.m_context.GetUserInterface(), Message(StringTable::kTableauxCroisesSignificatifs));
        if (!progress.Whole().Report(0.0))
            return false;
        const std::vector<int> is = Lines(rows);
        const std::vector<int> js = Lines(columns);
        Shares shares(progress.Whole(), DistinctQuestions(is, js) + static_cast<double>(is.size()));
        bool going = true;
        for (std::size_t n = 0; going && n < is.size(); ++n) {
            const int i = is[n];
            if (!ReadRow(i, n == 0 ? js : std::vector<int>(), shares))
                return false;
            const ProgressSlice pairs = shares.Next(1.0);
            // The row's pairs counted at once; when that fails, one by one, so that the pair that
            // cannot be crossed is said and the pairs before it are still listed.
            std::vector<IndependenceCrossing> crossings;
            std::string error;
            const bool together = IndependenceCrossing::CroiserAvecChacune(
                m_engine, rows, i, columns, js, m_template.level, m_template.studyFieldId, m_template.weightingId,
                crossings, error);
            for (std::size_t k = 0; going && k < js.size(); ++k) {
                going = pairs.Report(static_cast<double>(k) / static_cast<double>(js.size())) &&
                        (together ? ListIfSignificant(i, js[k], crossings[k]) : TestPair(i, js[k]));
            }
            // Read once for its row: unless the columns need it, its memory serves the next row
            // question.
            if (!IsColumn(*rows.GetQuestion(i), js))
                m_engine.ReleaseAnswers(*rows.GetQuestion(i), m_template.level);
        }
        return !progress.Annule();
    }

    std::vector<Resultat>& Found() { return m_found; }

private:
    // The shares of the progress, handed out in order, each of a size in units of the whole.
    class Shares {
    public:
        Shares(ProgressSlice whole, double units) : m_whole(whole), m_units(units > 0.0 ? units : 1.0) {}
        ProgressSlice Next(double size) {
            const double from = m_done / m_units;
            m_done += size;
            return m_whole.Part(from, m_done / m_units);
        }

    private:
        ProgressSlice m_whole;
        double m_units;
        double m_done = 0.0;
    };

    static std::vector<int> Lines(const CProfil& profile) {
        std::vector<int> lines;
        for (int line = 0; line < profile.GetCount(); ++line)
            if (!profile.IsSeparator(line))
                lines.push_back(line);
        return lines;
    }

    double DistinctQuestions(const std::vector<int>& is, const std::vector<int>& js) const {
        std::set<const CQuestionEtendue*> questions;
        for (const int i : is)
            questions.insert(m_owner.m_rows.GetQuestion(i));
        for (const int j : js)
            questions.insert(m_owner.m_columns.GetQuestion(j));
        return static_cast<double>(questions.size());
    }

    bool IsColumn(const CQuestionEtendue& question, const std::vector<int>& js) const {
        return std::any_of(js.begin(), js.end(), [&](int j) { return m_owner.m_columns.GetQuestion(j) == &question; });
    }

    // Reads ahead what the row's crossing reads, in the order it reads it: the row question, then
    // (for the first row) the first column question, the weights and the other column questions.
    // A question gets its share of the progress the first time it is read. A read that fails is
    // left to the crossing, which says why; false only when the analyst cancelled.
    bool ReadRow(int i, const std::vector<int>& js, Shares& shares) {
        if (!ReadQuestion(*m_owner.m_rows.GetQuestion(i), shares))
            return false;
        for (std::size_t k = 0; k < js.size(); ++k) {
            if (!ReadQuestion(*m_owner.m_columns.GetQuestion(js[k]), shares))
                return false;
            if (k == 0)
                HoldWeights();
        }
        return true;
    }

    bool ReadQuestion(CQuestionEtendue& question, Shares& shares) {
        if (!m_read.insert(&question).second)
            return true;
        const ProgressSlice share = shares.Next(1.0);
        std::string error;
        return m_engine.ReadAhead(question, m_template.level, share, error) || !share.Stopped();
    }

    // Within the scan's scope the weights stay held once built.
    void HoldWeights() {
        CVecteurPoids* weights = nullptr;
        std::string error;
        if (m_engine.DonnerPoidsInterviews(m_template.level, m_template.studyFieldId, m_template.weightingId, weights,
                                           error))
            m_engine.LibererPoids(m_template.level, m_template.studyFieldId, m_template.weightingId, weights);
    }

    void MakeTemplate() {
        const CContexteEtude& context = m_owner.m_context;
        m_template.type = CTraitement::kTriCroise;
        m_template.SetProfilAxe(&m_owner.m_rows, CTraitement::kLignes);
        m_template.SetProfilAxe(&m_owner.m_columns, CTraitement::kColonnes);
        m_template.SetTotalAxe(CTraitement::kLignes, 1);
        m_template.SetTotalAxe(CTraitement::kColonnes, 1);
        m_template.level = context.currentLevel;
        m_template.studyFieldId = m_owner.m_studyField;
        m_template.studyFieldName = m_owner.m_studyFieldText;
        m_template.weightingId = m_owner.m_weighting;
        m_template.weightingName = m_owner.m_weightingText;
        std::vector<std::unique_ptr<CCalcul>> calculations;
        m_owner.m_context.DonnerCalculsCroises(calculations);
        std::erase_if(calculations, [](const auto& calculation) {
            return std::find(std::begin(kKeptCalculations), std::end(kKeptCalculations), calculation->code) ==
                   std::end(kKeptCalculations);
        });
        m_template.SetCalculsLignes(calculations);
    }

    // False when the scan must end: the pair could not be crossed.
    bool TestPair(int i, int j) {
        IndependenceCrossing crossing;
        std::string error;
        if (!IndependenceCrossing::Croiser(m_engine, m_owner.m_rows, i, m_owner.m_columns, j, m_template.level,
                                           m_template.studyFieldId, m_template.weightingId, crossing, error)) {
            m_owner.m_context.GetUserInterface().ShowMessage(Message::Text(error), UserInterface::Icon::Error);
            return false;
        }
        return ListIfSignificant(i, j, crossing);
    }

    bool ListIfSignificant(int i, int j, const IndependenceCrossing& crossing) {
        const double risk = crossing.Risque();
        if (crossing.EstTestable() && risk <= m_owner.seuil)
            ListPair(i, j, risk);
        return true;
    }

    void ListPair(int i, int j, double risk) {
        const CProfil& rows = m_owner.m_rows;
        const CProfil& columns = m_owner.m_columns;
        auto request = std::make_unique<CTraitement>(m_template);
        AxesTraitement::AjouterAxeAvecTotal(*request, rows, i, CTraitement::kLignes, true);
        AxesTraitement::AjouterAxeAvecTotal(*request, columns, j, CTraitement::kColonnes, true);
        request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
        request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeFermee);
        const std::string name =
            StringTable::Format(Message(StringTable::kNomTableauCroise, {CaptionOf(rows, i), CaptionOf(columns, j)}));
        request->title = name;
        CExecuteurTraitement runner(m_owner.m_context);
        runner.Executer(std::move(request));
        for (std::unique_ptr<CTableau>& table : runner.TakeTableaux())
            m_found.push_back(Resultat{name, risk, std::move(table)});
    }

    SignificantCrossTables& m_owner;
    CMoteurTableau m_engine;
    // Each question read and the weights built once for the whole scan.
    CMoteurTableau::RequestScope m_scope;
    CTraitement m_template;
    std::vector<Resultat> m_found;
    std::set<const CQuestionEtendue*> m_read;
};

SignificantCrossTables::SignificantCrossTables(CContexteEtude& context)
    : m_context(context), m_studyField(context.universeCode), m_weighting(context.weightingCode),
      m_studyFieldText(context.universeLabel), m_weightingText(context.weightingLabel) {}

SignificantCrossTables::~SignificantCrossTables() = default;

void SignificantCrossTables::SetChampEtude(std::int32_t id, std::string text) {
    m_studyField = id;
    m_studyFieldText = std::move(text);
}

void SignificantCrossTables::SetRedressement(std::int32_t id, std::string text) {
    m_weighting = id;
    m_weightingText = std::move(text);
}

bool SignificantCrossTables::Recalculer(const std::function<void()>& avantRemplacement) {
    m_annule = false;
    UserInterface& ui = m_context.GetUserInterface();
    if (m_rows.GetNbreQuestions() == 0) {
        ui.ShowMessage(Message(StringTable::kSelectionnerQuestionsEnLigne), UserInterface::Icon::Warning);
        return false;
    }
    if (m_columns.GetNbreQuestions() == 0) {
        ui.ShowMessage(Message(StringTable::kSelectionnerQuestionsEnColonne), UserInterface::Icon::Warning);
        return false;
    }
    WaitCursor wait(ui);
    std::vector<Resultat> found;
    {
        // Every pair of one committed state of the file.
        const OneStateScope oneState(m_context);
        if (oneState.Refusal().id != 0) {
            ui.ShowMessage(oneState.Refusal(), UserInterface::Icon::Warning);
            return false;
        }
        Scan scan(*this);
        if (!scan.Run()) {
            m_annule = true;
            return false;
        }
        found = std::move(scan.Found());
    }
    if (avantRemplacement)
        avantRemplacement();
    m_results = std::move(found);
    Trier(kProbabilite);
    return true;
}

std::unique_ptr<CTableau> SignificantCrossTables::PrendreTableau(std::size_t i) {
    return i < m_results.size() ? std::move(m_results[i].tableau) : nullptr;
}

void SignificantCrossTables::Trier(int colonne) {
    if (colonne == kNom)
        std::stable_sort(m_results.begin(), m_results.end(),
                         [](const Resultat& a, const Resultat& b) { return a.nom < b.nom; });
    else
        std::stable_sort(m_results.begin(), m_results.end(),
                         [](const Resultat& a, const Resultat& b) { return a.risque < b.risque; });
}

std::string SignificantCrossTables::TexteCellule(std::size_t i, int colonne) const {
    if (i >= m_results.size())
        return std::string();
    if (colonne == kNom)
        return m_results[i].nom;
    return CellFormatter::NumberText(m_results[i].risque, 3);
}
