/*
 * Lists the repeated segments of the open question held by the document's corpus, from the minimum
 * frequency in the spin box and sorted by the clicked column. The corpus computes which segments
 * pass and in what order; the view only builds rows, keeping in each row the segment's index for
 * the concordance. m_studyField records whose counts the list shows, and it is applied again after
 * the segments are re-read. Every action first fetches the corpus through the document, and a
 * missing corpus makes it do nothing. The same minimum and sort column feed the exported table and
 * the request stored with it in the portfolio.
 */
#include "gui/openanswers/OuvSegmentView.h"

#include "gui/openanswers/OuvFenetres.h"

#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/IdName.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/CmdUI.h"
#include "framework/CommandMap.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/SpinEdit.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "openanswers/OuvCorpus.h"
#include "openanswers/TableauxReponses.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace {

// The concordance window of a segment (kind 0, by the segment's index).
void OuvrirConcordanceSegment(CQuestionEtendue& question, int segment) {
    OuvFenetres::OuvrirConcordance(question, segment, 0);
}

// This callback belongs to this view alone and is filled only by COuvSegmentView::SetAjoutDossier;
// while it is empty OnUpdateCommande disables "Ajouter au Dossier".
COuvSegmentView::AjoutDossier& PortfolioAdder() {
    static COuvSegmentView::AjoutDossier add;
    return add;
}

QPushButton* Button(QWidget* parent, const char* text) {
    return new QPushButton(QString::fromUtf8(text), parent);
}

} // namespace

// Both commands share one update handler, which tells them apart by the command id.
const CommandEntry<COuvSegmentView> COuvSegmentView::kCommandMap[] = {
    {kExporterWord, &COuvSegmentView::OnExporterWord, &COuvSegmentView::OnUpdateCommande},
    {kAjouterAuDossier, &COuvSegmentView::OnAjouterAuDossier, &COuvSegmentView::OnUpdateCommande},
};

// Each control's object name is its Controle number written as text, so a control can be looked up
// by that number.
COuvSegmentView::COuvSegmentView(QWidget* parent)
    : QWidget(parent), m_minimum(new SpinEdit(this)), m_search(new QLineEdit(this)), m_count(new QLabel(this)),
      m_studyFieldName(new QLabel(this)), m_list(new QTreeWidget(this)) {
    auto* grid = new QGridLayout(this);
    auto* fieldCaption = new QLabel(QStringLiteral("&Champ d'étude :"), this);
    grid->addWidget(fieldCaption, 0, 0);
    m_studyFieldName->setObjectName(QString::number(kChampEtude));
    grid->addWidget(m_studyFieldName, 0, 1, 1, 2);
    QPushButton* field = Button(this, "...");
    grid->addWidget(field, 0, 3);
    // The label cannot take the focus itself, so its "&C" mnemonic moves the focus to the "..."
    // button.
    fieldCaption->setBuddy(field);
    grid->addWidget(new QLabel(QStringLiteral("Fréquence minimale :"), this), 1, 0);
    m_minimum->setObjectName(QString::number(kFrequenceMinimale));
    // The box accepts 0 to 9999 and starts at 2, so segments found once are left out until the
    // analyst lowers it.
    m_minimum->setRange(0, 9999);
    m_minimum->setValue(2);
    grid->addWidget(m_minimum, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nombre :"), this), 1, 2);
    m_count->setObjectName(QString::number(kNombre));
    grid->addWidget(m_count, 1, 3);
    m_search->setObjectName(QString::number(kRecherche));
    grid->addWidget(m_search, 2, 0, 1, 3);
    QPushButton* search = Button(this, "&Rechercher");
    grid->addWidget(search, 2, 3);
    m_list->setObjectName(QString::number(kListe));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every row is one line of text: the list need not measure each one.
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Libellé"), QStringLiteral("Effectif"), QStringLiteral("Taille")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 50);
    m_list->setColumnWidth(2, 50);
    // The header's numeric columns are right-aligned like the counts in the rows.
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight);
    m_list->headerItem()->setTextAlignment(2, Qt::AlignRight);
    m_list->header()->setSectionsClickable(true);
    // The segments' texts take the room the window gives, so that none is cut.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->addWidget(m_list, 3, 0, 1, 4);
    QPushButton* reread = Button(this, "Re&lire");
    QPushButton* concordance = Button(this, "Co&ncordance");
    grid->addWidget(reread, 4, 2);
    grid->addWidget(concordance, 4, 3);
    grid->setRowStretch(3, 1);
    connect(field, &QPushButton::clicked, this, [this] { OnChampEtude(); });
    connect(search, &QPushButton::clicked, this, [this] { OnRechercher(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { OnRechercher(); });
    // Only Enter refills: the box also loses the focus when the analyst merely goes to another
    // window, which must not start a new fill.
    connect(m_minimum, &SpinEdit::enterPressed, this, [this] { Remplir(); });
    connect(reread, &QPushButton::clicked, this, [this] { OnRelire(); });
    connect(concordance, &QPushButton::clicked, this, [this] { OnConcordance(); });
    // The clicked section's index becomes the sort key the corpus receives: 0 text, 1 frequency, 2
    // length.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { Trier(column); });
}

void COuvSegmentView::SetAjoutDossier(AjoutDossier add) {
    PortfolioAdder() = std::move(add);
}

COuvCorpus* COuvSegmentView::GetCorpus() const {
    // Null when no document is attached or it is not a COuvCorpusDoc; callers then do nothing.
    const auto* document = dynamic_cast<const COuvCorpusDoc*>(GetDocument());
    return document != nullptr ? document->GetCorpus() : nullptr;
}

void COuvSegmentView::OnInitialUpdate() {
    COuvCorpus* corpus = GetCorpus();
    if (corpus == nullptr)
        return;
    // The caption starts on all interviews with id -1, the same value m_studyField starts with.
    AfficherChampEtude(-1, StringTable::Text(StringTable::kToutesLesInterviews));
    UserInterface& ui = corpus->GetContexte().GetUserInterface();
    // Stopped by the analyst, the window stays empty: "Re&lire" computes the segments again.
    if (!corpus->ChargerSegments(&ui) && !corpus->SegmentsAnnules())
        Signaler(corpus->GetErreur());
    Remplir();
}

// Each row is made with the index of its segment and the rows go into the list at once: a large
// survey has tens of thousands of segments, which neither a search by text per row nor a list
// told of each row on its own could bear.
void COuvSegmentView::Remplir() {
    // The list is cleared before the corpus is checked, so a missing corpus leaves it empty rather
    // than stale.
    m_list->clear();
    COuvCorpus* corpus = GetCorpus();
    if (corpus == nullptr)
        return;
    // The corpus returns segment indices already filtered by the minimum and ordered by the
    // column; with a minimum of 2, a segment of frequency 1 is absent from this vector.
    const std::vector<int> listed = corpus->SegmentsListes(m_minimum->value(), m_sortColumn);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(listed.size()));
    for (const int index : listed) {
        const CSegment* segment = corpus->DonnerSegment(index);
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(segment->text),
                                                     QString::number(segment->frequency),
                                                     QString::number(segment->GetLongueur())});
        // OnConcordance reads this index back, so the segment is found without any lookup by text.
        item->setData(0, Qt::UserRole, index);
        item->setTextAlignment(1, Qt::AlignRight);
        item->setTextAlignment(2, Qt::AlignRight);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    // The count is the number of segments listed, not the number the corpus holds.
    m_count->setText(QString::number(static_cast<int>(listed.size())));
}

void COuvSegmentView::Trier(int column) {
    // The column is stored for later fills and for the tables built from the list.
    m_sortColumn = column;
    Remplir();
}

void COuvSegmentView::OnRechercher() {
    // Only a row whose whole text equals the search text matches, case included; the first match
    // wins, and with none the selection and current row stay as they were.
    const QString text = m_search->text();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(0) == text) {
            m_list->clearSelection();
            m_list->setCurrentItem(m_list->topLevelItem(i));
            m_list->scrollToItem(m_list->topLevelItem(i));
            return;
        }
}

void COuvSegmentView::OnRelire() {
    COuvCorpus* corpus = GetCorpus();
    if (corpus == nullptr)
        return;
    // A failure other than a cancel is reported, and the view still goes on to refill the list.
    if (!corpus->RecalculerSegments(&corpus->GetContexte().GetUserInterface())) {
        // Stopped by the analyst: the segments, their counts and the list are as they were.
        if (corpus->SegmentsAnnules())
            return;
        Signaler(corpus->GetErreur());
    }
    // The segments read back count every interview: the study field is applied again, or the
    // caption says that it no longer is.
    if (m_studyField != -1 && !corpus->RecalculerFrequencesSegments(m_studyField)) {
        Signaler(corpus->GetErreur());
        AfficherChampEtude(-1, StringTable::Text(StringTable::kToutesLesInterviews));
    }
    Remplir();
}

void COuvSegmentView::OnChampEtude() {
    COuvCorpus* corpus = GetCorpus();
    if (corpus == nullptr)
        return;
    // The dialog is handed the field currently applied.
    CChampEtudeDlg dialog(corpus->GetContexte(), m_studyField, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CIdName chosen = dialog.DonnerChampChoisi();
    bool recounted = false;
    {
        // The cursor is scoped to the recount, so it is already gone when a warning is shown.
        WaitCursor wait(corpus->GetContexte().GetUserInterface());
        recounted = corpus->RecalculerFrequencesSegments(chosen.id);
    }
    // A field that cannot be applied changes nothing: the counts and the caption stay together.
    if (!recounted) {
        Signaler(corpus->GetErreur());
        return;
    }
    AfficherChampEtude(chosen.id, chosen.name);
    Remplir();
}

void COuvSegmentView::AfficherChampEtude(std::int32_t id, const std::string& name) {
    m_studyField = id;
    m_studyFieldName->setText(QString::fromStdString(name));
}

void COuvSegmentView::Signaler(const Message& message) const {
    // A message equal to a default-built one is not shown, so callers can pass GetErreur() without
    // checking it; with no corpus nothing is shown either.
    if (COuvCorpus* corpus = GetCorpus(); corpus != nullptr && !(message == Message()))
        corpus->GetContexte().GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

void COuvSegmentView::OnConcordance() {
    COuvCorpus* corpus = GetCorpus();
    // Only the first of the selected rows opens a concordance, even when several are selected.
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (corpus != nullptr && !selected.isEmpty())
        OuvrirConcordanceSegment(corpus->GetQuestion(), selected.front()->data(0, Qt::UserRole).toInt());
}

std::unique_ptr<CTableau> COuvSegmentView::ConstruireTableau() const {
    COuvCorpus* corpus = GetCorpus();
    // The table is built from the spin box's current value and the current sort column.
    return corpus != nullptr ? corpus->ConstruireTableauSegments(m_minimum->value(), m_sortColumn) : nullptr;
}

std::unique_ptr<CTableau> COuvSegmentView::ConstruireElementDossier() const {
    std::unique_ptr<CTableau> table = ConstruireTableau();
    if (!table)
        return nullptr;
    // The engine rebuilds the inventory from the minimum frequency and the sort column.
    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kOuvertesSegments;
    request->SetTypeAxe(CTraitement::kLignes, 6);
    request->SetTypeAxe(CTraitement::kColonnes, 4);
    // The corpus is not null here, since ConstruireTableau returns a table only when there is one.
    request->SetQuestionAxe(&GetCorpus()->GetQuestion(), CTraitement::kLignes);
    request->title = table->title;
    std::vector<std::unique_ptr<CCalcul>> parameters;
    // The request carries two row parameters in this order: the minimum frequency, then the sort
    // column.
    parameters.push_back(std::make_unique<CCalcul>(m_minimum->value(), std::string(), true));
    parameters.push_back(std::make_unique<CCalcul>(m_sortColumn, std::string(), true));
    request->SetCalculsLignes(parameters);
    table->SetTraitement(std::move(request));
    // The table records the study field's id and caption, so it tells whose counts it holds.
    TableauxReponses::NommerChamp(*table, m_studyField, m_studyFieldName->text().toStdString());
    return table;
}

void COuvSegmentView::OnExporterWord() {
    const std::unique_ptr<CTableau> table = ConstruireTableau();
    if (!table)
        return;
    // A cancelled or failed export is dealt with inside ExporterWord, which reports the failure
    // itself.
    OuvFenetres::ExporterWord(*table, this, GetDocument());
}

void COuvSegmentView::OnAjouterAuDossier() {
    // Without a portfolio callback the table is built and then dropped; the update handler
    // normally keeps the command disabled then.
    if (const std::unique_ptr<CTableau> table = ConstruireElementDossier())
        if (PortfolioAdder())
            PortfolioAdder()(*table);
}

void COuvSegmentView::OnUpdateCommande(CCmdUI& ui) {
    // With a corpus and no portfolio callback, "Exporter vers Word" is enabled and "Ajouter au
    // Dossier" disabled; without a corpus both are disabled.
    ui.Enable(GetCorpus() != nullptr && (ui.GetId() != kAjouterAuDossier || static_cast<bool>(PortfolioAdder())));
}

bool COuvSegmentView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // The view's own command map is tried first; only commands it does not handle reach CView.
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}
