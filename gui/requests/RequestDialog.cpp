/*
 * Builds the dialog for one kind of request from its RequestDialogKind. The kind's page list
 * decides which pages are created and in what order, stacked in a vertical layout or as tabs. Each
 * page adds one PagePart to m_parts, with an optional check and read and write functions. Reading
 * an existing request, checking on OK and writing the new request are then each one loop over
 * m_parts in page order. accept stores the built CTraitement, which TakeTraitement hands over.
 */
#include "gui/requests/RequestDialog.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/OkCancelButtons.h"
#include "framework/WindowSize.h"
#include "gui/requests/CalculListCtrl.h"
#include "gui/requests/PageArbreDlg.h"
#include "gui/requests/PageArbreOuvDlg.h"
#include "gui/requests/PageArbreTotalDlg.h"
#include "gui/requests/PageCalculsDlg.h"
#include "gui/requests/PageGeneraleDlg.h"
#include "gui/requests/PageGeneraleProfilsDlg.h"
#include "gui/requests/PageQuestionsCalculsDlg.h"
#include "gui/requests/PageRegroupementDlg.h"
#include "gui/requests/RequestDialogKind.h"
#include "tabulation/Traitement.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// An empty list has no missing question and answers false.
bool AnyMissing(const std::vector<CQuestionEtendue*>& questions) {
    return std::any_of(questions.begin(), questions.end(),
                       [](const CQuestionEtendue* q) { return q == nullptr; });
}

} // namespace

std::unique_ptr<RequestDialog>
RequestDialog::PourNouvelleDemande(CContexteEtude& context, std::int16_t type,
                                   const std::vector<CQuestionEtendue*>& questions, QWidget* parent) {
    const RequestDialogKind* kind = FindRequestDialogKind(type);
    // The count must match exactly. A kind taking two questions refuses one, and the profile
    // kinds, taking none, accept only an empty list.
    if (kind == nullptr || static_cast<int>(questions.size()) != kind->questionCount || AnyMissing(questions))
        return nullptr;
    std::unique_ptr<RequestDialog> dialog(new RequestDialog(context, *kind, type, questions, parent));
    // Pages are created after construction; the constructor only sets the title and object name.
    dialog->CreatePages();
    return dialog;
}

std::unique_ptr<RequestDialog>
RequestDialog::PourDemandeExistante(CContexteEtude& context, const CTraitement& existing, QWidget* parent) {
    const RequestDialogKind* kind = FindRequestDialogKind(existing.type);
    // An invalid existing request is refused before its axes are read.
    if (kind == nullptr || existing.EstInvalide())
        return nullptr;
    std::vector<CQuestionEtendue*> questions;
    for (int axis = 0; axis < kind->questionCount; ++axis)
        questions.push_back(existing.GetQuestionAxe(axis));
    if (AnyMissing(questions))
        return nullptr;
    std::unique_ptr<RequestDialog> dialog(
        new RequestDialog(context, *kind, existing.type, questions, parent));
    dialog->CreatePages();
    // Read only after CreatePages, since reading goes through the parts that the pages register.
    dialog->ReadRequest(existing);
    return dialog;
}

RequestDialog::RequestDialog(CContexteEtude& context, const RequestDialogKind& kind, std::int16_t type,
                             std::vector<CQuestionEtendue*> questions, QWidget* parent)
    : QDialog(parent), m_context(context), m_kind(kind), m_type(type), m_questions(std::move(questions)) {
    setWindowTitle(QString::fromUtf8(kind.caption));
    setObjectName(QString::fromLatin1(kind.className));
}

RequestDialog::~RequestDialog() = default;

std::unique_ptr<CTraitement> RequestDialog::TakeTraitement() {
    // Null until accept succeeds. The moved-from pointer is left null, so a second call answers
    // null.
    return std::move(m_request);
}

CPageQuestionsCalculsDlg* RequestDialog::GetPageLignes(int question) const {
    // Keyed by the dialog's question index; null when no rows page was made for that question.
    for (const auto& [index, page] : m_rowsPages)
        if (index == question)
            return page;
    return nullptr;
}

ProfilePage* RequestDialog::GetPageProfil(int axis) const {
    // Keyed by the page definition's side, the axis it reads and writes.
    for (const auto& [written, page] : m_profilePages)
        if (written == axis)
            return page;
    return nullptr;
}

CPageCalculsDlg* RequestDialog::GetPageCalculs(int side) const {
    for (CPageCalculsDlg* page : m_calculationPages)
        if (page->GetSide() == side)
            return page;
    return nullptr;
}

void RequestDialog::CreatePages() {
    // The layout is installed on the dialog first because Place and AddButtons add to layout().
    new QVBoxLayout(this);
    // Tabs are used only when the first page definition names a tab.
    if (m_kind.OnTabs()) {
        m_tabs = new QTabWidget(this);
        layout()->addWidget(m_tabs);
    }
    for (const RequestPage& page : m_kind.pages) {
        switch (page.kind) {
        case RequestPage::kGenerale:
            AddGeneralPage(page.templateId);
            break;
        case RequestPage::kLignes:
            AddRowsPage(page.question, page.mode);
            break;
        case RequestPage::kCalculs:
            AddCalculationsPage(page);
            break;
        case RequestPage::kProfil:
        case RequestPage::kProfilQuestions:
        case RequestPage::kProfilOuvertes:
            AddProfilePage(page);
            break;
        case RequestPage::kStyle:
            AddStylePage();
            break;
        case RequestPage::kRegroupement:
            AddGroupingPage(page.question);
            break;
        }
    }
    // The buttons come last, below the pages or the tabs.
    AddButtons();
    // Its lists whole, on the screen.
    WindowSize::FitContentsToScreen(*this);
}

void RequestDialog::Place(QWidget* page) {
    if (m_tabs == nullptr) {
        layout()->addWidget(page);
        return;
    }
    // The caption is taken from the definition at index count(), which assumes pages are placed
    // one tab each in the order of m_kind.pages. The third page placed, with count 2, uses
    // pages[2].tab; a null caption gives an empty tab title.
    const char* caption = m_kind.pages.at(static_cast<std::size_t>(m_tabs->count())).tab;
    m_tabs->addTab(page, QString::fromUtf8(caption != nullptr ? caption : ""));
}

void RequestDialog::AddGeneralPage(int templateId) {
    m_general =
        new CPageGeneraleDlg(m_context, templateId, m_presentation, TitleFromQuestions(), m_level, this);
    Place(m_general);
    CPageGeneraleDlg* page = m_general;
    // The empty check means OK never refuses on the general page.
    m_parts.push_back({{},
                       [page](const CTraitement& request) { page->LireTraitement(request); },
                       [page](CTraitement& request) { page->EcrireTraitement(request); }});
}

// The page of the dialog's question of index `question` writes the axis of the same index; the
// column question's page offers the columns' Total, so that the Total chosen there is the one
// that the frame keeps for the next column question.
void RequestDialog::AddRowsPage(int question, std::int16_t mode) {
    // The same index picks the question and the axis the page reads and writes; at() throws for an
    // index beyond the questions given.
    auto* page = new CPageQuestionsCalculsDlg(m_context, m_questions.at(static_cast<std::size_t>(question)),
                                              question, true, mode, this);
    Place(page);
    m_rowsPages.emplace_back(question, page);
    m_parts.push_back(
        {[page] { return page->Valider(); },
         [page, question](const CTraitement& request) { page->LireTraitement(request, question); },
         [page, question](CTraitement& request) { page->EcrireTraitement(request, question); }});
}

void RequestDialog::AddCalculationsPage(const RequestPage& definition) {
    auto* page = new CPageCalculsDlg(m_context, definition.side, definition.mode, this);
    Place(page);
    m_calculationPages.push_back(page);
    // Left empty for a definition that is not checked, such as CalculsFacultatifs; accept skips an
    // empty check.
    std::function<bool()> check;
    if (definition.checked)
        check = [page] { return page->Valider(); };
    m_parts.push_back({std::move(check),
                       [page](const CTraitement& request) { page->LireTraitement(request); },
                       [page](CTraitement& request) { page->EcrireTraitement(request); }});
}

void RequestDialog::AddGroupingPage(int question) {
    auto* page = new CPageRegroupementDlg(m_context, m_questions.at(static_cast<std::size_t>(question)), this);
    Place(page);
    m_grouping = page;
    m_parts.push_back(
        {[page] { return page->Valider(); },
         [page, question](const CTraitement& request) { page->LireTraitement(request, question); },
         [page, question](CTraitement& request) { page->EcrireTraitement(request, question); }});
}

void RequestDialog::AddProfilePage(const RequestPage& definition) {
    ProfilePage* page = nullptr;
    // A kProfil page is a CPageArbreTotalDlg, a kProfilQuestions page a CPageArbreDlg, and any
    // other kind a CPageArbreOuvDlg. CreatePages reaches this function only for kProfil,
    // kProfilQuestions and kProfilOuvertes.
    switch (definition.kind) {
    case RequestPage::kProfil: {
        auto* closed = new CPageArbreTotalDlg(m_context, m_level, definition.totalShown, definition.side == 0, this);
        closed->SetMemeNombreModalites(definition.sameNumber);
        page = closed;
        break;
    }
    case RequestPage::kProfilQuestions:
        page = new CPageArbreDlg(m_context, m_level, definition.side == 0, this);
        break;
    default:
        page = new CPageArbreOuvDlg(m_context, m_level, this);
        break;
    }
    Place(page);
    // The side is both the key in m_profilePages and the axis passed to read and write.
    const int axis = definition.side;
    m_profilePages.emplace_back(axis, page);
    std::function<bool()> check;
    if (definition.checked)
        check = [page] { return page->Valider(); };
    m_parts.push_back({std::move(check),
                       [page, axis](const CTraitement& request) { page->LireTraitement(request, axis); },
                       [page, axis](CTraitement& request) { page->EcrireTraitement(request, axis); }});
}

// The page of the style checks that it has an operation, then settles a changed style (the
// analyst may stay on it to think again).
void RequestDialog::AddStylePage() {
    m_style = new CPageGeneraleProfilsDlg(m_context, m_presentation, TitleFromQuestions(), m_level, this);
    Place(m_style);
    CPageGeneraleProfilsDlg* page = m_style;
    // With &&, QuitterStyle runs only after Valider has passed.
    m_parts.push_back({[page] { return page->Valider() && page->QuitterStyle(); },
                       [page](const CTraitement& request) { page->LireTraitement(request); },
                       [page](CTraitement& request) { page->EcrireTraitement(request); }});
}

// A refusal happens only for kinds flagged statisticsOnNumericProfile. The side-1 calculations
// page must have ticked lines while the axis-0 profile page is a CPageArbreTotalDlg that is not
// all numeric. A missing page of either kind lets OK go on.
bool RequestDialog::StatisticsAllowed() const {
    if (!m_kind.statisticsOnNumericProfile)
        return true;
    const CPageCalculsDlg* statistics = GetPageCalculs(1);
    const auto* profile = dynamic_cast<const CPageArbreTotalDlg*>(GetPageProfil(0));
    if (statistics == nullptr || profile == nullptr || statistics->GetList().TickedLinesInOrder().empty() ||
        profile->EstToutNumerique())
        return true;
    m_context.GetUserInterface().ShowMessage(Message(StringTable::kStatistiquesNonNumeriques),
                                             UserInterface::Icon::Warning);
    return false;
}

void RequestDialog::AddButtons() {
    auto* buttons = NewOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    // OK goes to the overridden accept, so the page checks run before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &RequestDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RequestDialog::reject);
    layout()->addWidget(buttons);
}

void RequestDialog::ReadRequest(const CTraitement& existing) {
    // Every part reads, including those with no check, in page order.
    for (const PagePart& part : m_parts)
        part.read(existing);
}

std::string RequestDialog::TitleFromQuestions() const {
    // A nonzero fixed title wins over the questions.
    if (m_kind.fixedTitle != 0)
        return StringTable::Text(m_kind.fixedTitle);
    std::string title;
    // Captions are joined by " x ". "Age" and "Sexe" give "Age x Sexe", and no question gives an
    // empty title.
    for (const CQuestionEtendue* question : m_questions) {
        if (!title.empty())
            title += " x ";
        title += question->GetCaption();
    }
    return title;
}

void RequestDialog::accept() {
    // The first refusing check stops OK. Each page adds one part and at most one tab, in the same
    // order, so part i is tab i.
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].check && !m_parts[i].check()) {
            // A refusal shows the page that refused: the tabs are the pages, in order.
            if (m_tabs != nullptr)
                m_tabs->setCurrentIndex(static_cast<int>(i));
            return;
        }
    // Checked only after every page accepted.
    if (!StatisticsAllowed())
        return;
    // m_request is set only when every check passed, and before the dialog closes.
    m_request = BuildRequest();
    QDialog::accept();
}

std::unique_ptr<CTraitement> RequestDialog::BuildRequest() const {
    auto request = std::make_unique<CTraitement>();
    request->type = m_type;
    // The request's type and axis kinds come from the kind, not the pages.
    request->SetTypeAxe(CTraitement::kLignes, m_kind.rowKind);
    request->SetTypeAxe(CTraitement::kColonnes, m_kind.columnKind);
    // The plain question is set before the pages write, at the axis of its own index.
    if (m_kind.plainQuestion >= 0)
        request->SetQuestionAxe(m_questions.at(static_cast<std::size_t>(m_kind.plainQuestion)),
                                m_kind.plainQuestion);
    for (const PagePart& part : m_parts)
        part.write(*request);
    // Set after every page has written, so it holds whatever the pages wrote, for kinds whose
    // general page uses kGeneraleSansFusion.
    if (m_kind.AlwaysInWindow())
        request->SetVersDossier(false);
    return request;
}
