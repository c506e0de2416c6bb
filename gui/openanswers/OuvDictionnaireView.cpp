/*
 * Shows the dictionary of an open question's corpus as a two-column list of label and count. The
 * list is filtered by minimum frequency, validity and stop words, and sorted by text or by
 * frequency through the corpus's own order. Each item carries its corpus entry index, and every
 * action maps the selection back to entries through it. The actions associate entries into a
 * lemma, dissociate a lemma, mark stop words, reread the answers, open a concordance and change
 * the study field. Rebuilding or reordering the list waits while a lemma's label is being edited.
 * m_sortColumn and m_studyField are shared by the list, the exported table and the portfolio
 * table.
 */
#include "gui/openanswers/OuvDictionnaireView.h"

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/CmdUI.h"
#include "framework/ListReorder.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvFenetres.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "openanswers/FormeLemmatisee.h"
#include "openanswers/OuvCorpus.h"
#include "openanswers/TableauxReponses.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

namespace {

// The corpus entry index is stored on the text cell under this role and read back by EntreeDe.
constexpr int kEntryRole = Qt::UserRole;
// Upper bound of the minimum-frequency spin box.
constexpr int kMaximumFrequency = 10000;
constexpr int kTextWidth = 150;
constexpr int kCountWidth = 50;
// The lemmas a question names before the rest are summed up.
constexpr std::size_t kLemmesNommes = 10;

// The caption is read as UTF-8, so accented captions and "&" mnemonics come through.
QPushButton* Button(const char* caption, QWidget* parent) {
    return new QPushButton(QString::fromUtf8(caption), parent);
}

// The list of the dictionary: a lemma's label is edited, from F2 wherever the focus is on its
// row; no other cell is, a count least of all.
class ListeDictionnaire : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // A label is being edited: its editor is open, or the Return that ends it is on its way (the
    // delegate writes the text from the event loop).
    bool EnEdition() const { return state() == EditingState; }

protected:
    // The text column, and calls that carry no trigger, go to the base class unchanged. For any
    // other column, only the edit key opens an editor, and it opens on the same row's text cell.
    // Qt still refuses it unless the item is editable, which NouvelItem sets only for lemmas.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        // Without a trigger the cell is only given the event (a click), which edits nothing.
        if (!index.isValid() || index.column() == COuvDictionnaireView::kTexte || trigger == NoEditTriggers)
            return QTreeWidget::edit(index, trigger, event);
        // For example, a double-click on a count cell returns false and opens nothing.
        if (trigger != EditKeyPressed)
            return false;
        return QTreeWidget::edit(index.siblingAtColumn(COuvDictionnaireView::kTexte), trigger, event);
    }
};

// 'félin', 'chien', ... : the first lemmas by name, then how many more.
std::string NomsDesLemmes(const std::vector<std::string>& lemmas) {
    // Twelve lemmas give the first ten quoted and then ", ...". Three give "'a', 'b', 'c'".
    std::string names;
    for (std::size_t i = 0; i < std::min(lemmas.size(), kLemmesNommes); ++i)
        names += (i == 0 ? "'" : ", '") + lemmas[i] + "'";
    if (lemmas.size() > kLemmesNommes)
        names += ", ...";
    return names;
}

// What "Re&lire" asks before it deletes the lemmas of the Lem file, which nothing can rebuild;
// nothing when the file holds none.
std::optional<Message> QuestionAvantRelire(const COuvCorpus& corpus) {
    // When LemmesDuFichier cannot read the file, the question names the file's path. One lemma and
    // several lemmas get different wordings, the latter with the count and the names.
    const std::string caption = corpus.GetQuestion().GetCaption();
    const std::optional<std::vector<std::string>> lemmas = corpus.LemmesDuFichier();
    if (!lemmas)
        return Message(StringTable::kRelireSupprimeLemmesIllisibles, {caption, corpus.CheminLemmes()});
    if (lemmas->empty())
        return std::nullopt;
    if (lemmas->size() == 1)
        return Message(StringTable::kRelireSupprimeLemme, {caption, lemmas->front()});
    return Message(StringTable::kRelireSupprimeLemmes,
                   {caption, std::to_string(lemmas->size()), NomsDesLemmes(*lemmas)});
}

} // namespace

// Export has no update handler. Adding to the portfolio is enabled through
// OnUpdateAjouterAuDossier.
const CommandEntry<COuvDictionnaireView> COuvDictionnaireView::kCommandMap[] = {
    {kExporterWord, &COuvDictionnaireView::OnExporterWord, nullptr},
    {kAjouterAuDossier, &COuvDictionnaireView::OnAjouterAuDossier, &COuvDictionnaireView::OnUpdateAjouterAuDossier},
};

// The list has no tree decoration and takes multiple selection. The minimum starts at 1, and the
// field caption starts on all interviews.
COuvDictionnaireView::COuvDictionnaireView(QWidget* parent)
    : QWidget(parent), m_list(new ListeDictionnaire(this)), m_minimum(new QSpinBox(this)),
      m_showStopWords(new QCheckBox(QStringLiteral("Afficher les mots &outils"), this)), m_search(new QLineEdit(this)),
      m_count(new QLabel(this)), m_field(new QLabel(this)), m_associate(Button("&Associer", this)),
      m_dissociate(Button("&Dissocier", this)) {
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({QStringLiteral("Libellé"), QStringLiteral("Effectif")});
    m_list->header()->resizeSection(kTexte, kTextWidth);
    m_list->header()->resizeSection(kFrequence, kCountWidth);
    m_list->headerItem()->setTextAlignment(kFrequence, Qt::AlignRight | Qt::AlignVCenter);
    m_list->header()->setSectionsClickable(true);
    // A minimum of 1 hides forms whose count is 0. A narrowed study field can give such counts.
    m_minimum->setRange(0, kMaximumFrequency);
    m_minimum->setValue(1);
    m_field->setText(QStringLiteral("Toutes les interviews"));

    QPushButton* fieldButton = Button("...", this);
    QPushButton* stopWord = Button("&Mot outil", this);
    QPushButton* find = Button("&Rechercher", this);
    QPushButton* reread = Button("Re&lire", this);
    QPushButton* concordance = Button("Co&ncordance", this);

    auto* layout = new QGridLayout(this);
    auto* fieldRow = new QHBoxLayout;
    auto* fieldCaption = new QLabel(QStringLiteral("&Champ d'étude :"), this);
    // Its mnemonic opens the study field's choice; without a buddy Qt would show the "&".
    fieldCaption->setBuddy(fieldButton);
    fieldRow->addWidget(fieldCaption);
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(fieldButton);
    layout->addLayout(fieldRow, 0, 0, 1, 2);
    auto* minimumRow = new QHBoxLayout;
    auto* minimumLabel = new QLabel(QStringLiteral("Fréquence minimale :"), this);
    minimumLabel->setBuddy(m_minimum);
    minimumRow->addWidget(minimumLabel);
    minimumRow->addWidget(m_minimum);
    minimumRow->addWidget(m_showStopWords);
    minimumRow->addStretch(1);
    layout->addLayout(minimumRow, 1, 0, 1, 2);
    // The list spans rows 2 to 9 and the five action buttons fill rows 2 to 6 beside it. Row 7
    // takes the spare height, and row 10 holds the search box and the count.
    layout->addWidget(m_list, 2, 0, 8, 1);
    int row = 2;
    for (QPushButton* button : {m_associate, m_dissociate, stopWord, concordance, reread})
        layout->addWidget(button, row++, 1);
    layout->setRowStretch(row, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(find);
    layout->addLayout(searchRow, 10, 0);
    layout->addWidget(m_count, 10, 1);
    layout->setColumnStretch(0, 1);

    // Each filter change rebuilds the whole list.
    connect(m_minimum, &QSpinBox::valueChanged, this, [this] { Remplir(); });
    connect(m_showStopWords, &QCheckBox::toggled, this, [this] { Remplir(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { MettreAJourBoutons(); });
    // setText on an item already in the list raises this signal too. OnLibelleModifie's own writes
    // come back here.
    connect(m_list, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { OnLibelleModifie(item, column); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { TrierPar(column); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { OnRechercher(); });
    connect(find, &QPushButton::clicked, this, [this] { OnRechercher(); });
    connect(m_associate, &QPushButton::clicked, this, [this] { OnAssocier(); });
    connect(m_dissociate, &QPushButton::clicked, this, [this] { OnDissocier(); });
    connect(stopWord, &QPushButton::clicked, this, [this] { OnMotOutil(); });
    connect(reread, &QPushButton::clicked, this, [this] { OnRelire(); });
    connect(concordance, &QPushButton::clicked, this, [this] { OnConcordance(); });
    connect(fieldButton, &QPushButton::clicked, this, [this] { OnChampEtude(); });
    // Nothing is selected yet, so both lemma buttons start disabled.
    MettreAJourBoutons();
}

COuvDictionnaireView::~COuvDictionnaireView() = default;

// Null when there is no document or it is of another type.
COuvDictionnaireDoc* COuvDictionnaireView::GetDoc() const {
    return dynamic_cast<COuvDictionnaireDoc*>(GetDocument());
}

COuvCorpus* COuvDictionnaireView::Corpus() const {
    const COuvDictionnaireDoc* document = GetDoc();
    return document != nullptr ? document->GetCorpus() : nullptr;
}

void COuvDictionnaireView::OnInitialUpdate() {
    Remplir();
    SignalerMotsOutils();
}

// Reports the corpus's stop-word error only when its id is non-zero.
void COuvDictionnaireView::SignalerMotsOutils() const {
    if (Corpus() != nullptr && Corpus()->GetErreurMotsOutils().id != 0)
        Signaler(Corpus()->GetErreurMotsOutils());
}

void COuvDictionnaireView::Signaler(const Message& message) const {
    if (CContexteEtude* context = GetContexte())
        context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

// The item must have been made by NouvelItem, or the role holds no entry.
int COuvDictionnaireView::EntreeDe(const QTreeWidgetItem* item) const {
    return item->data(kTexte, kEntryRole).toInt();
}

// Made whole before it joins the list, so that only the analyst's edits of its label say that
// it changed.
QTreeWidgetItem* COuvDictionnaireView::NouvelItem(int entry) const {
    // Assumes a corpus and a form for the entry; neither is checked.
    const CForme* form = Corpus()->DonnerForme(entry);
    auto* item = new QTreeWidgetItem;
    item->setData(kTexte, kEntryRole, entry);
    item->setText(kTexte, QString::fromStdString(form->text));
    item->setText(kFrequence, QString::number(form->frequency));
    item->setTextAlignment(kFrequence, Qt::AlignRight | Qt::AlignVCenter);
    // A lemma is told from a form by its mark, as its label alone cannot.
    item->setIcon(kTexte, m_images.Of(*form));
    if (dynamic_cast<const CFormeLemmatisee*>(form) != nullptr)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

// Returns false when no label is being edited, and the caller goes on. Otherwise it runs work
// once, queued after the editor closes, and returns true so the caller stops. The list is then
// neither cleared nor reordered while the editor still holds one of its items.
bool COuvDictionnaireView::ReporteApresEdition(void (COuvDictionnaireView::*work)()) {
    if (!static_cast<const ListeDictionnaire&>(*m_list).EnEdition())
        return false;
    // Once the view has closed the editor: the delegate's signal reaches the view first.
    connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, work] { (this->*work)(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return true;
}

// The entries are sorted before their items are made, and the items join the list at once: a
// large survey's dictionary lists tens of thousands of forms.
void COuvDictionnaireView::Remplir() {
    if (ReporteApresEdition(&COuvDictionnaireView::Remplir))
        return;
    m_list->clear();
    COuvCorpus* corpus = Corpus();
    if (corpus == nullptr)
        return;
    // An entry is kept when its count reaches the minimum, its valid flag is exactly 1, and it is
    // not a stop word unless the box is checked. With a minimum of 3, a form counted twice is
    // dropped.
    const bool showStopWords = m_showStopWords->isChecked();
    std::vector<int> entries;
    for (int i = 0; i < corpus->GetNbreFormes(); ++i) {
        const CForme* form = corpus->DonnerForme(i);
        if (form->frequency >= m_minimum->value() && form->valid == 1 && (showStopWords || form->stopWord == 0))
            entries.push_back(i);
    }
    // The stable sort keeps corpus index order among entries the comparison finds equal.
    std::stable_sort(entries.begin(), entries.end(), EntreesAvant(*corpus));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const int entry : entries)
        items.append(NouvelItem(entry));
    // A single insertion of the whole batch.
    m_list->addTopLevelItems(items);
    m_count->setText(QStringLiteral("Nombre : %1").arg(m_list->topLevelItemCount()));
    MettreAJourBoutons();
}

// The engine's own order of the entries, so that the list, the portfolio's table and the export
// agree: by text (the dictionary order) or by frequency, descending, equal ones by text.
std::function<bool(int, int)> COuvDictionnaireView::EntreesAvant(const COuvCorpus& corpus) const {
    // Any sort column other than frequency uses the text order. The comparator holds the corpus by
    // reference, so it is only valid while that corpus lives.
    const int key = m_sortColumn == kFrequence ? COuvCorpus::kTriFrequence : COuvCorpus::kTriTexte;
    return [&corpus, key](int a, int b) {
        return COuvCorpus::Avant(*corpus.DonnerForme(a), *corpus.DonnerForme(b), key);
    };
}

void COuvDictionnaireView::Trier() {
    if (ReporteApresEdition(&COuvDictionnaireView::Trier))
        return;
    // Reorders the existing items by the entry each carries, without rebuilding them.
    if (const COuvCorpus* corpus = Corpus())
        ListReorder::Sort(*m_list, kEntryRole, EntreesAvant(*corpus));
}

void COuvDictionnaireView::TrierPar(int column) {
    // Any header other than the count sorts by text.
    m_sortColumn = column == kFrequence ? kFrequence : kTexte;
    Trier();
}

// Selected top-level items, in the list's current order.
std::vector<QTreeWidgetItem*> COuvDictionnaireView::Selection() const {
    std::vector<QTreeWidgetItem*> selected;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            selected.push_back(m_list->topLevelItem(i));
    return selected;
}

// Each item is checked against the whole entry vector. The first match becomes current without
// changing the selection, and the list scrolls to it.
void COuvDictionnaireView::Selectionner(const std::vector<int>& entries) {
    m_list->clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (std::find(entries.begin(), entries.end(), EntreeDe(item)) == entries.end())
            continue;
        item->setSelected(true);
        if (first == nullptr)
            first = item;
    }
    if (first != nullptr) {
        m_list->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
        m_list->scrollToItem(first);
    }
}

// Associating needs two or more selected entries. Dissociating needs exactly one, and it must be a
// lemma.
void COuvDictionnaireView::MettreAJourBoutons() {
    const std::vector<QTreeWidgetItem*> selected = Selection();
    m_associate->setEnabled(selected.size() >= 2);
    m_dissociate->setEnabled(selected.size() == 1 && Corpus() != nullptr &&
                             dynamic_cast<const CFormeLemmatisee*>(Corpus()->DonnerForme(EntreeDe(selected.front()))) !=
                                 nullptr);
}

// CreerLemme returns the new lemma's entry, or a negative value on failure, and then the list is
// left as it was. Deleting the items takes them out of the list before the lemma's item is added
// and sorted into place.
void COuvDictionnaireView::OnAssocier() {
    const std::vector<QTreeWidgetItem*> selected = Selection();
    if (selected.size() < 2)
        return;
    std::vector<int> entries;
    for (const QTreeWidgetItem* item : selected)
        entries.push_back(EntreeDe(item));
    const int lemma = Corpus()->CreerLemme(entries);
    if (lemma < 0) {
        Signaler(Corpus()->GetErreur());
        return;
    }
    for (QTreeWidgetItem* item : selected)
        delete item;
    m_list->addTopLevelItem(NouvelItem(lemma));
    Trier();
    Selectionner({lemma});
    m_count->setText(QStringLiteral("Nombre : %1").arg(m_list->topLevelItemCount()));
}

// On success, forms receives the entries the lemma held; they replace its item in one batch, are
// sorted and selected.
void COuvDictionnaireView::OnDissocier() {
    const std::vector<QTreeWidgetItem*> selected = Selection();
    if (selected.size() != 1)
        return;
    std::vector<int> forms;
    if (!Corpus()->DissocierLemme(EntreeDe(selected.front()), forms)) {
        Signaler(Corpus()->GetErreur());
        return;
    }
    delete selected.front();
    QList<QTreeWidgetItem*> items;
    for (const int form : forms)
        items.append(NouvelItem(form));
    m_list->addTopLevelItems(items);
    Trier();
    Selectionner(forms);
    m_count->setText(QStringLiteral("Nombre : %1").arg(m_list->topLevelItemCount()));
}

// Each word goes to the library on its own; at the first that cannot be written, that one and
// the rest stay as they were, and the user is told why.
void COuvDictionnaireView::OnMotOutil() {
    // The selection is walked from the last item upward. A failure stops the loop, so that item
    // and every one above it keep their state. Deleting one item leaves the pointers to the others
    // valid.
    std::vector<QTreeWidgetItem*> selected = Selection();
    // Its id stays 0 unless a library write fails.
    Message failure;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        CForme* form = Corpus()->DonnerForme(EntreeDe(*it));
        if (!CDBQuestionnaire::AjouterMotVide(form->text, &failure))
            break;
        form->stopWord = 1;
        if (!m_showStopWords->isChecked())
            delete *it;
    }
    m_count->setText(QStringLiteral("Nombre : %1").arg(m_list->topLevelItemCount()));
    if (failure.id != 0)
        Signaler(failure);
}

// A lemma's new label becomes its text, stored in the Lem file; an empty label, or one that
// cannot be stored, gives the lemma its text back.
void COuvDictionnaireView::OnLibelleModifie(QTreeWidgetItem* item, int column) {
    // Only the text column of an existing form is handled. Text equal to the form's own returns
    // early, which also ends the call raised by the revert below.
    COuvCorpus* corpus = Corpus();
    const CForme* form = corpus != nullptr && column == kTexte ? corpus->DonnerForme(EntreeDe(item)) : nullptr;
    if (form == nullptr || item->text(kTexte).toStdString() == form->text)
        return;
    // Spaces are trimmed first: "  chat " is stored as "chat", and a label of only spaces counts
    // as empty.
    const std::string text = item->text(kTexte).trimmed().toStdString();
    if (text.empty() || !corpus->RenommerLemme(EntreeDe(item), text)) {
        // An empty label is reverted silently; a refused one also shows the corpus error.
        const bool refused = !text.empty();
        item->setText(kTexte, QString::fromStdString(form->text));
        if (refused)
            Signaler(corpus->GetErreur());
        return;
    }
    // The trimmed text is written back so the list shows what was stored.
    item->setText(kTexte, QString::fromStdString(text));
    // The editor still holds the item: the list takes its new order once the edit has ended.
    const int entry = EntreeDe(item);
    // Queued, so it runs after this slot and the edit have returned.
    QMetaObject::invokeMethod(
        this,
        [this, entry] {
            Trier();
            Selectionner({entry});
        },
        Qt::QueuedConnection);
}

// The label must match the search text exactly and in full. Only the first match is selected, and
// no match changes nothing.
void COuvDictionnaireView::OnRechercher() {
    const QString wanted = m_search->text();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->text(kTexte) == wanted) {
            Selectionner({EntreeDe(m_list->topLevelItem(i))});
            return;
        }
    }
}

// The confirmation is asked only when the lemma file is unreadable or holds lemmas. recounted
// starts true, so without a study field only the reread can fail. After a failure the field is
// reset to all interviews. The list is rebuilt either way.
void COuvDictionnaireView::OnRelire() {
    CContexteEtude* context = GetContexte();
    if (Corpus() == nullptr || context == nullptr)
        return;
    UserInterface& ui = context->GetUserInterface();
    if (const std::optional<Message> question = QuestionAvantRelire(*Corpus()); question && !ui.AskYesNo(*question))
        return;
    bool reread = false;
    bool recounted = true;
    {
        WaitCursor wait(ui);
        reread = Corpus()->Relire();
        // The answers read again count every interview: the study field is applied again.
        if (reread && m_studyField != -1)
            recounted = Corpus()->RecalculerFrequences(m_studyField);
    }
    if (!reread || !recounted) {
        ui.ShowMessage(Corpus()->GetErreur(), UserInterface::Icon::Warning);
        // The caption says what the counts are.
        m_studyField = -1;
        m_field->setText(QString::fromStdString(StringTable::Text(StringTable::kToutesLesInterviews)));
    }
    Remplir();
    if (reread)
        SignalerMotsOutils();
}

// Only the first selected entry's id is used.
void COuvDictionnaireView::OnConcordance() {
    const std::vector<QTreeWidgetItem*> selected = Selection();
    const COuvDictionnaireDoc* document = GetDoc();
    if (selected.empty() || document == nullptr)
        return;
    OuvFenetres::OuvrirConcordance(*document->GetQuestion(), Corpus()->DonnerForme(EntreeDe(selected.front()))->id,
                                   COuvCorpus::kConcordanceForme);
}

// The counts are recalculated before the view's field and caption change, so a failure leaves both
// as they were.
void COuvDictionnaireView::OnChampEtude() {
    CContexteEtude* context = GetContexte();
    if (context == nullptr || Corpus() == nullptr)
        return;
    CChampEtudeDlg dialog(*context, m_studyField, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool recounted = false;
    {
        WaitCursor wait(context->GetUserInterface());
        recounted = Corpus()->RecalculerFrequences(dialog.DonnerChampChoisi().id);
    }
    // A field that cannot be applied changes nothing: the counts and the caption stay together.
    if (!recounted) {
        context->GetUserInterface().ShowMessage(Corpus()->GetErreur(), UserInterface::Icon::Warning);
        return;
    }
    m_studyField = dialog.DonnerChampChoisi().id;
    m_field->setText(QString::fromStdString(dialog.DonnerChampChoisi().name));
    Remplir();
}

// The corpus builds the table with the list's own minimum, stop-word choice and sort order. It
// returns null on failure.
std::unique_ptr<CTableau> COuvDictionnaireView::TableauDeLaListe() const {
    COuvCorpus* corpus = Corpus();
    if (corpus == nullptr)
        return nullptr;
    return corpus->ConstruireTableauDictionnaire(m_minimum->value(), m_showStopWords->isChecked(),
                                                 m_sortColumn == kFrequence ? COuvCorpus::kTriFrequence
                                                                            : COuvCorpus::kTriTexte);
}

// A failure is reported only when there is a corpus to give the error.
void COuvDictionnaireView::OnExporterWord() {
    if (std::unique_ptr<CTableau> table = TableauDeLaListe())
        OuvFenetres::ExporterWord(*table, this, GetDocument());
    else if (Corpus() != nullptr)
        Signaler(Corpus()->GetErreur());
}

void COuvDictionnaireView::OnUpdateAjouterAuDossier(CCmdUI& ui) {
    ui.Enable(Corpus() != nullptr && OuvFenetres::PeutAjouterAuDossier());
}

// The processing records the question, title, minimum, stop-word choice and sort column the table
// was built with. The study field is then named on the table before it goes to the portfolio.
void COuvDictionnaireView::OnAjouterAuDossier() {
    std::unique_ptr<CTableau> table = TableauDeLaListe();
    const COuvDictionnaireDoc* document = GetDoc();
    if (table == nullptr && Corpus() != nullptr)
        Signaler(Corpus()->GetErreur());
    if (table == nullptr || document == nullptr)
        return;
    table->SetTraitement(TableauxReponses::TraitementDictionnaire(*document->GetQuestion(), table->title, m_minimum->value(),
                                                             m_showStopWords->isChecked(), m_sortColumn));
    TableauxReponses::NommerChamp(*table, m_studyField, m_field->text().toStdString());
    OuvFenetres::AjouterAuDossier(*table);
}

// The view's own command map is tried first, then the base view's handling.
bool COuvDictionnaireView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}
