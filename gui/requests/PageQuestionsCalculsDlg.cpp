/*
 * Builds the lines of a question page and moves them between its list control and one axis of a
 * request. The constructor calls BuildLines once. That fills m_lines with the question's
 * modalities, then an optional copy of the context's Total that carries the answer row count, then
 * one line per calculation of the mode. The failure text it returns goes to the unread-counts
 * notice and also tells the list whether counts are known. The list then refers to lines by index
 * into m_lines, so EcrireTraitement, LireTraitement and GetLignes all depend on m_lines keeping
 * the order it was built in.
 */
#include "gui/requests/PageQuestionsCalculsDlg.h"

#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "gui/requests/CalculationsOfMode.h"
#include "gui/requests/LineStyleButtons.h"
#include "gui/requests/ModaliteListCtrl.h"
#include "gui/requests/UnreadCountsNotice.h"
#include "tabulation/Traitement.h"

#include <string>

namespace {

// A calculation of a list as a line of the page.
std::unique_ptr<CModaliteEtendue> CalculationLine(CContexteEtude& context, const CCalcul& calculation) {
    // The line is flagged as a calculation, so LireTraitement matches it only against a request
    // line that is a CCalcul with the same code.
    auto line = std::make_unique<CModaliteEtendue>(&context);
    line->calculationLine = true;
    line->code = calculation.code;
    line->SetShortCaption(calculation.label);
    // Any nonzero kept value makes the line start selected.
    line->selected = calculation.kept != 0;
    return line;
}

// The answers of the question as its lines count them: the rows of its level, which the Total
// counts whatever they answered, or why the answers cannot be read. They come through the same
// cache as the modalities' counts, which were read just before.
struct AnswersRead {
    std::int32_t rows = 0;
    std::string failure;
};

// With no question, the result has zero rows and no failure, so the Total shows 0 and no notice
// appears. Otherwise a false read or a null matrix gives the access's error text and zero rows.
AnswersRead ReadAnswers(CContexteEtude& context, CQuestionEtendue* question) {
    AnswersRead read;
    if (question == nullptr)
        return read;
    CDataAccess access(context, true);
    CMatriceCodes* matrix = nullptr;
    if (!access.LireReponsesFermees(*question, matrix) || matrix == nullptr) {
        read.failure = access.GetErrorText();
        return read;
    }
    read.rows = matrix->GetNbLignes();
    // The rows are counted first, then the matrix is passed with its question to
    // MemoriserReponsesFermees; nothing here reads the matrix after that call.
    access.MemoriserReponsesFermees(*question, matrix);
    return read;
}

} // namespace

// Delegates with mode 0, so this page gets no calculation lines.
CPageQuestionsCalculsDlg::CPageQuestionsCalculsDlg(CContexteEtude& context, CQuestionEtendue* question,
                                                   int totalSide, bool withTotal, QWidget* parent)
    : CPageQuestionsCalculsDlg(context, question, totalSide, withTotal, 0, parent) {}

CPageQuestionsCalculsDlg::CPageQuestionsCalculsDlg(CContexteEtude& context, CQuestionEtendue* question,
                                                   int totalSide, bool withTotal, std::int16_t mode,
                                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_question(question), m_list(new CModaliteListCtrl(this)),
      m_unreadCounts(new UnreadCountsNotice(this)),
      m_buttons(&LineStyleButtons::AddBeside(*m_list, *this, m_unreadCounts)) {
    // BuildLines must run before Initialiser, because the list is given m_lines as they stand; an
    // empty failure string is passed on as "counts known".
    const std::string failure = BuildLines(totalSide, withTotal, mode);
    m_unreadCounts->Show(failure);
    m_list->Initialiser(m_lines, failure.empty());
    // The list's change is forwarded as the page's own signal.
    connect(m_list, &CModaliteListCtrl::changed, this, &CPageQuestionsCalculsDlg::changed);
}

CPageQuestionsCalculsDlg::~CPageQuestionsCalculsDlg() = default;

std::string CPageQuestionsCalculsDlg::BuildLines(int totalSide, bool withTotal, std::int16_t mode) {
    // Modalities come first; without a question the page holds only the Total and the
    // calculations.
    if (m_question != nullptr)
        m_question->DonnerModalites(m_lines, true);
    // The Total's count is the row count read here: 250 rows gives the Total line extraWord 250,
    // and a failed read gives 0.
    const AnswersRead answers = ReadAnswers(m_context, m_question);
    if (withTotal)
        if (const CModaliteEtendue* total = m_context.DonnerModaliteTotal(totalSide)) {
            m_lines.push_back(std::make_unique<CModaliteEtendue>(*total));
            m_lines.back()->extraWord = answers.rows;
        }
    std::vector<std::unique_ptr<CCalcul>> calculations;
    // The calculations are owned locally and destroyed on return; each line copies only their
    // code, label and kept flag.
    CalculationsOfMode(m_context, mode, calculations);
    for (const auto& calculation : calculations)
        m_lines.push_back(CalculationLine(m_context, *calculation));
    // Empty when the answers were read or there was no question.
    return answers.failure;
}

void CPageQuestionsCalculsDlg::EcrireTraitement(CTraitement& request, int axis) const {
    Lines ticked;
    // The list gives positions in m_lines; the request gets copies, so the page keeps its own
    // lines.
    for (int line : m_list->TickedLinesInOrder())
        ticked.push_back(std::make_unique<CModaliteEtendue>(*m_lines[static_cast<std::size_t>(line)]));
    request.DefinirModalitesAxe(m_question, ticked, axis);
}

void CPageQuestionsCalculsDlg::LireTraitement(const CTraitement& request, int axis) {
    std::vector<const CLigne*> requestLines;
    for (const auto& line : request.GetModalitesAxe(axis))
        requestLines.push_back(line.get());
    // The matcher compares the request line with the page line at index line: both must be
    // calculations or both not, with equal codes. A modality of code 3 and a calculation of code 3
    // never match.
    m_list->ShowRequestLines(requestLines, [this](const CLigne& requestLine, int line) {
        const CModaliteEtendue& shown = *m_lines[static_cast<std::size_t>(line)];
        const bool isCalculation = dynamic_cast<const CCalcul*>(&requestLine) != nullptr;
        return shown.calculationLine == isCalculation && shown.code == requestLine.code;
    });
}

bool CPageQuestionsCalculsDlg::Valider() const {
    return m_list->CheckSomethingTicked(m_context.GetUserInterface(), StringTable::kSelectionnerUneModalite);
}

void CPageQuestionsCalculsDlg::GetLignes(Lines& out) const {
    // Whatever out held before is dropped.
    out.clear();
    for (const auto& line : m_lines)
        out.push_back(std::make_unique<CModaliteEtendue>(*line));
}
