/*
 * Shows a chi-square independence test between the document's row and column questions.
 * OnInitialUpdate builds an IndependenceTest from those questions; Calculer runs it, and on
 * success AfficherResultats fills the chi-square, the degrees of freedom and the coloured verdict,
 * then shows the current tab's plane. Changing tab calls AfficherOnglet, which asks the test for
 * that plane's table and puts it in the embedded CTableauView. The row and column buttons edit the
 * chosen modalities and compute again. Commands go to the embedded table first, then to this
 * window's map, where only "Ajouter au Dossier" is handled.
 */
#include "gui/statistics/TstIndependanceView.h"

#include "app/ContexteEtude.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "gui/statistics/SelModalitesDlg.h"
#include "gui/statistics/TstIndependanceDoc.h"
#include "gui/tabulation/TableauDoc.h"
#include "gui/tabulation/TableauView.h"
#include "statistics/IndependenceTest.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The low byte is red, the next is green and the third is blue: 0x0000FF gives pure red and
// 0xFF0000 pure blue.
QColor ColourOf(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// A read-only result field at most 140 pixels wide, named by its control number.
QLineEdit* ReadOnlyEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
    edit->setMaximumWidth(140);
    return edit;
}

} // namespace

CTstIndependanceView::CTstIndependanceView(QWidget* parent)
    : QWidget(parent), m_chiSquare(ReadOnlyEdit(kKhiDeux, this)), m_degrees(ReadOnlyEdit(kDegresLibertes, this)),
      m_verdict(new QLabel(this)), m_rowsButton(new QPushButton(QStringLiteral("&Lignes"), this)),
      m_columnsButton(new QPushButton(QStringLiteral("&Colonnes"), this)), m_tabs(new QTabBar(this)),
      m_table(new CTableauView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hypothèse : On suppose que les questions sont indépendantes"), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Valeur du Khi 2 :"), this), 0, 0);
    grid->addWidget(m_chiSquare, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Degrés de liberté :"), this), 1, 0);
    grid->addWidget(m_degrees, 1, 1);
    grid->addWidget(m_rowsButton, 0, 3);
    grid->addWidget(m_columnsButton, 1, 3);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    // The sentence as it is: word-wrapped, no mnemonic or rich-text processing.
    m_verdict->setObjectName(QString::number(kVerdict));
    m_verdict->setTextFormat(Qt::PlainText);
    m_verdict->setWordWrap(true);
    layout->addWidget(m_verdict);
    m_tabs->setObjectName(QString::number(kOnglets));
    // Tab captions are consecutive strings starting at kOngletEffectif, so tab index i is plane i
    // when it is passed to TableauOnglet.
    for (int onglet = 0; onglet < IndependenceTest::kOngletCount; ++onglet)
        m_tabs->addTab(QString::fromStdString(StringTable::Text(StringTable::kOngletEffectif + onglet)));
    layout->addWidget(m_tabs);
    m_table->setObjectName(QString::number(kTableau));
    // The embedded table is initialised here, before any plane is set into it.
    m_table->OnInitialUpdate();
    layout->addWidget(m_table, 1);
    m_rowsButton->setObjectName(QString::number(kLignes));
    m_columnsButton->setObjectName(QString::number(kColonnes));
    connect(m_rowsButton, &QPushButton::clicked, this, [this] { OnModalites(IndependenceTest::kLignes); });
    connect(m_columnsButton, &QPushButton::clicked, this, [this] { OnModalites(IndependenceTest::kColonnes); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int onglet) { AfficherOnglet(onglet); });
}

CTstIndependanceView::~CTstIndependanceView() = default;

const CommandEntry<CTstIndependanceView> CTstIndependanceView::kCommandMap[] = {
    {CTableauDoc::kAjouterAuDossier, &CTstIndependanceView::OnAjouterAuDossier,
     &CTstIndependanceView::OnUpdateAjouterAuDossier},
};

bool CTstIndependanceView::OnCmdMsg(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // The embedded table gets each command first, so its print, export and similar commands act on
    // the plane shown.
    return m_table->OnCmdMsg(id, kind, ui) || CView::OnCmdMsg(id, kind, ui);
}

bool CTstIndependanceView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}

void CTstIndependanceView::OnUpdateAjouterAuDossier(CCmdUI& ui) {
    // Enabled only once a test exists and a handler for adding to the portfolio is registered.
    ui.Enable(m_test != nullptr && static_cast<bool>(CTableauDoc::GetAjoutDossier()));
}

void CTstIndependanceView::OnAjouterAuDossier() {
    const CTableauDoc::AjoutDossier& add = CTableauDoc::GetAjoutDossier();
    if (m_test == nullptr || !add)
        return;
    // The table of the plane shown, as the window shows it, with the request that computes it again
    // when the portfolio is opened (a plane without one becomes a chapter there).
    CTableau table(m_table->GetTableau());
    // The processing for the current tab lets the portfolio compute this plane again.
    table.SetTraitement(m_test->TraitementOnglet(m_tabs->currentIndex()));
    // The request takes the presentations the plane is shown with.
    table.SetPresentation(CPresentationTableau(table.GetPresentation()));
    table.SetPresentationGraphique(CPresentationGraphique(table.GetPresentationGraphique()));
    add(table);
}

QPushButton& CTstIndependanceView::GetBouton(int side) const {
    return side == IndependenceTest::kLignes ? *m_rowsButton : *m_columnsButton;
}

void CTstIndependanceView::OnInitialUpdate() {
    auto* document = dynamic_cast<CTstIndependanceDoc*>(GetDocument());
    CContexteEtude* context = GetContexte();
    // Without a document, a context or a row question, m_test stays null and every later action
    // does nothing.
    if (document == nullptr || context == nullptr || document->GetQuestionLigne() == nullptr)
        return;
    document->SetTitle(QStringLiteral("Test d'indépendance"));
    m_test = std::make_unique<IndependenceTest>(*context, *document->GetQuestionLigne(), *document->GetQuestionColonne());
    Calculer();
}

void CTstIndependanceView::Calculer() {
    // A cross that cannot be computed leaves the screen as it was.
    if (m_test != nullptr && m_test->Calculer())
        AfficherResultats();
}

void CTstIndependanceView::AfficherResultats() {
    m_chiSquare->setText(QString::fromStdString(m_test->GetTexteKhiDeux()));
    m_degrees->setText(QString::number(m_test->GetDegresLibertes()));
    m_verdict->setText(QString::fromStdString(m_test->GetVerdict()));
    QPalette palette = m_verdict->palette();
    // The verdict text takes the colour the test reports, converted by ColourOf.
    palette.setColor(QPalette::WindowText, ColourOf(m_test->GetCouleur()));
    m_verdict->setPalette(palette);
    // Redisplays the current tab so the table matches the new results.
    AfficherOnglet(m_tabs->currentIndex());
}

void CTstIndependanceView::AfficherOnglet(int onglet) {
    if (m_test == nullptr)
        return;
    // A plane the test cannot provide leaves the previous table on screen.
    if (const std::unique_ptr<CTableau> table = m_test->TableauOnglet(onglet))
        m_table->SetTableau(*table);
}

void CTstIndependanceView::OnModalites(int side) {
    CContexteEtude* context = GetContexte();
    if (m_test == nullptr || context == nullptr)
        return;
    CSelModalitesDlg::Selection selection;
    // The dialog edits copies of the modalities, so cancelling leaves the test untouched.
    for (const auto& modality : m_test->GetModalites(side))
        selection.push_back(std::make_unique<CModaliteEtendue>(*modality));
    CSelModalitesDlg dialog(*context, m_test->GetQuestion(side), selection, side, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited selection replaces the test's only on acceptance, and the test runs again
    // straight away.
    m_test->SetModalites(side, std::move(selection));
    Calculer();
}
