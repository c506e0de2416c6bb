/*
 * Shows a question's grouping as table lines with their counts, and writes it back to a request
 * axis. Both construction and LireTraitement go through ShowGrouping. It rebuilds m_lines from the
 * grouping's nodes and m_counts from GroupingCounts, then hands both to the list. At construction
 * the context's level, universe and weighting are used; when a request is read, the request's own
 * are used. EcrireTraitement copies every line, in list order, into both the axis lines and the
 * axis grouping.
 */
#include "gui/requests/PageRegroupementDlg.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "recodes/RecodageModalite.h"
#include "gui/requests/LineStyleButtons.h"
#include "gui/requests/ListCtrlBarres.h"
#include "gui/requests/UnreadCountsNotice.h"
#include "tabulation/GroupingCounts.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/Traitement.h"

#include <string>

namespace {

// Null when the question is null or its recodage is not a CRecodageModalite.
const CRecodageModalite* GroupingOf(const CQuestionEtendue* question) {
    return question != nullptr ? dynamic_cast<const CRecodageModalite*>(question->GetRecodage()) : nullptr;
}

} // namespace

CPageRegroupementDlg::CPageRegroupementDlg(CContexteEtude& context, CQuestionEtendue* question, QWidget* parent)
    : QWidget(parent), m_context(context), m_question(question), m_list(new CListCtrlBarres(this)),
      m_unreadCounts(new UnreadCountsNotice(this)),
      m_buttons(&LineStyleButtons::AddBeside(*m_list, *this, m_unreadCounts)) {
    // A new page counts on the context's current level, universe and weighting.
    ShowGrouping(GroupingOf(question), context.currentLevel, context.universeCode, context.weightingCode);
    connect(m_list, &CListCtrlBarres::changed, this, &CPageRegroupementDlg::changed);
}

CPageRegroupementDlg::~CPageRegroupementDlg() = default;

void CPageRegroupementDlg::ShowGrouping(const CRecodageModalite* grouping, int level, std::int32_t studyField,
                                        std::int32_t weighting) {
    // Both vectors are cleared so a second call replaces the earlier lines. A null grouping leaves
    // the list empty and the notice with no failure.
    m_lines.clear();
    m_counts.clear();
    std::string failure;
    if (grouping != nullptr) {
        for (int i = 0; i < grouping->NodeCount(); ++i)
            m_lines.push_back(std::make_unique<CModaliteGroupe>(*grouping->Node(i)));
        // Without a question the lines are shown but m_counts stays empty.
        if (m_question != nullptr) {
            // Counts that cannot be read are not shown: the notice says why.
            CMoteurTableau engine(m_context);
            // On a read problem, failure receives the reason and the notice shows it.
            GroupingCounts::CountNodes(engine, *m_question, *grouping, level, studyField, weighting, m_counts, failure);
        }
    }
    m_unreadCounts->Show(failure);
    m_list->Initialiser(m_lines, m_counts);
}

void CPageRegroupementDlg::EcrireTraitement(CTraitement& request, int axis) const {
    std::vector<std::unique_ptr<CModaliteEtendue>> lines;
    // Every line is taken, ticked or not. The static_cast relies on each element being a
    // CModaliteGroupe, as ShowGrouping builds them.
    for (int line : m_list->LinesInOrder())
        lines.push_back(std::make_unique<CModaliteGroupe>(
            static_cast<const CModaliteGroupe&>(*m_lines[static_cast<std::size_t>(line)])));
    request.DefinirModalitesAxe(m_question, lines, axis);
    // The same copied lines serve as both the axis lines and its grouping.
    request.DefinirRegroupementAxe(m_question, lines, axis);
}

void CPageRegroupementDlg::LireTraitement(const CTraitement& request, int axis) {
    // A request with no grouping on this axis leaves the page as it was.
    if (const CRecodageModalite* grouping = request.GetRegroupementAxe(axis))
        ShowGrouping(grouping, request.level, request.studyFieldId, request.weightingId);
}

bool CPageRegroupementDlg::Valider() const {
    return m_list->CheckSomethingTicked(m_context.GetUserInterface(), StringTable::kSelectionnerUneModalite);
}
