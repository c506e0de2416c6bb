/*
 * Shows a portfolio document as a tree in which several items can be selected. Each tree item
 * keeps the index of a document element in its kRoleElement data, and the element supplies the
 * item's name, icon and content state. Commands reach the view through kCommandMap in
 * HandleOwnCommand, and the pop-up menu uses the same map's update handlers to enable its entries.
 * Moves, inserts, deletes, renames, pastes and batch changes mark the document modified, and
 * CollecterElements turns the tree back into elements in pre-order with their depths. m_filling is
 * raised whenever the code itself writes to an item, so that OnItemChanged reacts only to the
 * analyst's renames.
 */
#include "shell/DossierView.h"

#include "app/ContexteEtude.h"
#include "app/IdName.h"
#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "framework/ElementIcons.h"
#include "framework/FrameworkCommands.h"
#include "framework/ShownText.h"
#include "framework/UtilArbre.h"
#include "portfolio/ChangementsLot.h"
#include "portfolio/ElementDossier.h"
#include "statistics/Dendogramme.h"
#include "statistics/Mapping.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"
#include "gui/presentation/PresentationTableauDlg.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "gui/requests/SelNiveauDlg.h"
#include "gui/recodes/RedressementDlg.h"
#include "gui/requests/SelecteursRedressement.h"
#include "shell/DossierDoc.h"
#include "shell/MorvaneApp.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace {

namespace F = FrameworkCommands;

// A line of the pop-up menu. An id of 0 marks a separator, and CreateContextMenu tests the id
// before it uses the text.
struct ContextMenuEntry {
    unsigned id;
    const char* text; // null: a separator
};

// clang-format off
constexpr ContextMenuEntry kContextMenu[] = {
    {CDossierDoc::kInserer,                  "&Insérer"},
    {CDossierView::kSupprimer,               "&Supprimer"},
    {0, nullptr},
    {F::kEditCut,                            "Co&uper"},
    {F::kEditCopy,                           "&Copier"},
    {F::kEditPaste,                          "C&oller"},
    {0, nullptr},
    {CDossierDoc::kExporterWord,             "Exporter vers &Word..."},
    {0, nullptr},
    {CDossierView::kChangerChampEtude,       "Changer le champ d'é&tude..."},
    {CDossierView::kChangerRedressement,     "Changer le &redressement..."},
    {CDossierView::kChangerNiveau,           "Changer le &niveau..."},
    {CDossierView::kChangerPresentation,     "Changer la &présentation..."},
    {0, nullptr},
    {CDossierView::kAfficherNonReponses,     "&Afficher les Non Réponses"},
    {CDossierView::kSupprimerNonReponses,    "Supprimer &les Non Réponses"},
};
// clang-format on

CContexteEtude* Contexte() {
    return GetContexte();
}

// Without a study context the message is dropped silently.
void Signaler(const Message& message) {
    if (CContexteEtude* context = Contexte())
        context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

// Says nothing when every element was recomputed without failure.
void SignalerRapport(const RecalculDossier& report) {
    if (!report.AucunEchec())
        Signaler(report.DonnerMessage());
}

// The items of a subtree in pre-order, with their depths below the subtree's root (0 for it).
void Parcourir(QTreeWidgetItem& item, std::int32_t depth,
               std::vector<std::pair<QTreeWidgetItem*, std::int32_t>>& out) {
    // For example, a root A with child B, and B with child C, gives (A,0), (B,1), (C,2), whatever
    // depth A has in the whole tree.
    out.emplace_back(&item, depth);
    for (int i = 0; i < item.childCount(); ++i)
        Parcourir(*item.child(i), depth + 1, out);
}

// Only the item's proper ancestors are tested, not the item itself. The walk ends above the
// top-level item, whose parent() is null.
bool AncetreDans(const QTreeWidgetItem* item, const std::set<const QTreeWidgetItem*>& items) {
    for (const QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
        if (items.count(parent) != 0)
            return true;
    return false;
}

} // namespace

// Cut has no handler, and its update handler always disables it. Copy is enabled only with a
// selection. Paste is enabled only when the clipboard holds portfolio data.
const CommandEntry<CDossierView> CDossierView::kCommandMap[] = {
    {kMonter, &CDossierView::OnMonter, &CDossierView::OnUpdateEnabled},
    {kDescendre, &CDossierView::OnDescendre, &CDossierView::OnUpdateEnabled},
    {kSortir, &CDossierView::OnSortir, &CDossierView::OnUpdateEnabled},
    {kEntrer, &CDossierView::OnEntrer, &CDossierView::OnUpdateEnabled},
    {kSupprimer, &CDossierView::OnSupprimer, &CDossierView::OnUpdateEnabled},
    {F::kEditCopy, &CDossierView::OnEditCopy, &CDossierView::OnUpdateSelection},
    {F::kEditCut, nullptr, &CDossierView::OnUpdateDisabled},
    {F::kEditPaste, &CDossierView::OnEditPaste, &CDossierView::OnUpdatePaste},
    {kChangerChampEtude, &CDossierView::OnChangerChampEtude, &CDossierView::OnUpdateEnabled},
    {kChangerRedressement, &CDossierView::OnChangerRedressement, &CDossierView::OnUpdateEnabled},
    {kChangerNiveau, &CDossierView::OnChangerNiveau, &CDossierView::OnUpdateEnabled},
    // Comes with the presentation dialog.
    {kChangerPresentation, &CDossierView::OnChangerPresentation, &CDossierView::OnUpdateEnabled},
    {kAfficherNonReponses, &CDossierView::OnAfficherNonReponses, &CDossierView::OnUpdateEnabled},
    {kSupprimerNonReponses, &CDossierView::OnSupprimerNonReponses, &CDossierView::OnUpdateEnabled},
};

// Edit triggers are off, so a label can only be edited through F2 in keyPressEvent.
CDossierView::CDossierView() {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(CUtilArbre::kImageSize, CUtilArbre::kImageSize));
    // itemChanged also fires when the code itself sets an item's text or data, which is why
    // OnItemChanged checks m_filling.
    connect(this, &QTreeWidget::itemChanged, this, &CDossierView::OnItemChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CDossierView::OnItemDoubleClicked);
}

CDossierView::~CDossierView() = default;

CDossierDoc* CDossierView::GetDocument() const {
    // Null when no document is attached or it is not a CDossierDoc, so callers test the result.
    return dynamic_cast<CDossierDoc*>(CView::GetDocument());
}

bool CDossierView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // The view's own map is tried first. The base class gets the id only when the map did not
    // handle it.
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}

void CDossierView::OnUpdateEnabled(CCmdUI& ui) {
    ui.Enable(true);
}

void CDossierView::OnUpdateDisabled(CCmdUI& ui) {
    ui.Enable(false);
}

void CDossierView::OnUpdateSelection(CCmdUI& ui) {
    ui.Enable(GetFirstSelectedItem() != nullptr);
}

void CDossierView::OnUpdatePaste(CCmdUI& ui) {
    // The clipboard may hold no data at all, so the pointer is tested before hasFormat.
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    ui.Enable(clipboard != nullptr &&
              clipboard->hasFormat(QString::fromUtf8(CMorvaneApp::kPortfolioMimeType)));
}

// ---- Items ------------------------------------------------------------------------------------

CElementDossier* CDossierView::GetElement(const QTreeWidgetItem* item) const {
    const CDossierDoc* document = GetDocument();
    if (item == nullptr || document == nullptr)
        return nullptr;
    // An item with no kRoleElement data reads as index 0, because an empty QVariant converts to 0.
    return document->GetElement(item->data(0, kRoleElement).toInt());
}

// A linear walk over every item in tree order. It returns the first item holding the index, or
// null when none does.
QTreeWidgetItem* CDossierView::ItemDeElement(int index) const {
    for (QTreeWidgetItemIterator it(const_cast<CDossierView*>(this)); *it != nullptr; ++it)
        if ((*it)->data(0, kRoleElement).toInt() == index)
            return *it;
    return nullptr;
}

QTreeWidgetItem* CDossierView::NouvelItem(int index) {
    auto* item = new QTreeWidgetItem();
    // The editable flag lets editItem open an editor on F2, even though the view has no edit
    // triggers.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The previous value is saved and restored rather than cleared, so a caller that already set
    // m_filling keeps it raised after this returns.
    const bool filling = std::exchange(m_filling, true);
    item->setData(0, kRoleElement, index);
    MettreAJourItem(*item);
    m_filling = filling;
    return item;
}

void CDossierView::MettreAJourItem(QTreeWidgetItem& item) {
    const CElementDossier* element = GetElement(&item);
    if (element == nullptr)
        return;
    const bool filling = std::exchange(m_filling, true);
    item.setText(0, QString::fromStdString(element->name));
    // A map or a dendrogram that kept only its name, or a table not computed, looks disabled and
    // says why under the mouse.
    const std::optional<Message> nameOnly = RecalculDossier::RaisonSansContenu(*element);
    const QIcon icon = IconeElement(element->type);
    // The disabled icon is drawn from the normal one at the view's current icon size.
    item.setIcon(0, nameOnly ? QIcon(icon.pixmap(iconSize(), QIcon::Disabled)) : icon);
    if (nameOnly)
        item.setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    else
        item.setData(0, Qt::ForegroundRole, QVariant());
    item.setToolTip(0, nameOnly ? ShownText(*nameOnly) : QString());
    m_filling = filling;
}

// Rebuilds the whole tree from the document's elements, so earlier items and their selection are
// lost.
void CDossierView::OnInitialUpdate() {
    SetMultiSelect(true);
    const bool filling = std::exchange(m_filling, true);
    clear();
    const CDossierDoc* document = GetDocument();
    // lastAtDepth[d] is the last item placed at depth d, and a new item at depth d > 0 becomes a
    // child of lastAtDepth[d-1].
    std::vector<QTreeWidgetItem*> lastAtDepth;
    for (int i = 0; document != nullptr && i < document->GetNbreElements(); ++i) {
        // A depth beyond the last one plus one is cut to it.
        const auto depth = static_cast<std::size_t>(std::clamp<std::int32_t>(
            document->GetElement(i)->depth, 0, static_cast<std::int32_t>(lastAtDepth.size())));
        // For example, depths 0, 3 give the second item depth 1, because lastAtDepth then holds
        // one entry. A negative depth becomes 0.
        QTreeWidgetItem* item = NouvelItem(i);
        if (depth == 0)
            addTopLevelItem(item);
        else
            lastAtDepth[depth - 1]->addChild(item);
        // Dropping deeper entries stops a later item from attaching under a closed branch. For
        // example, depths 0,1,2,1 put the fourth item under the first, and lastAtDepth shrinks to
        // two entries.
        lastAtDepth.resize(depth + 1);
        lastAtDepth[depth] = item;
    }
    expandAll();
    m_filling = filling;
}

void CDossierView::InsererElementArbre(int index) {
    QTreeWidgetItem* item = NouvelItem(index);
    QTreeWidgetItem* caret = currentItem();
    // Without a caret the new item goes last among the top-level items.
    if (caret == nullptr) {
        addTopLevelItem(item);
    } else if (QTreeWidgetItem* parent = caret->parent()) {
        parent->insertChild(parent->indexOfChild(caret) + 1, item);
    } else {
        insertTopLevelItem(indexOfTopLevelItem(caret) + 1, item);
    }
    SelectItem(item);
    scrollToItem(item);
    if (CDossierDoc* document = GetDocument())
        document->SetModifiedFlag(true);
}

// Writes each element's depth from its place in the tree, so the document's elements are changed
// as a side effect. Items with no element are skipped, but their children keep the depths they
// have in the tree.
std::vector<const CElementDossier*> CDossierView::CollecterElements() {
    std::vector<std::pair<QTreeWidgetItem*, std::int32_t>> walked;
    for (int i = 0; i < topLevelItemCount(); ++i)
        Parcourir(*topLevelItem(i), 0, walked);
    std::vector<const CElementDossier*> elements;
    for (const auto& [item, depth] : walked) {
        if (CElementDossier* element = GetElement(item)) {
            element->depth = depth;
            elements.push_back(element);
        }
    }
    return elements;
}

// ---- Moves, keys, rename, double click -----------------------------------------------------

void CDossierView::Deplacer(bool moved) {
    // A move that did not happen beeps and leaves the document unmodified.
    if (!moved) {
        QApplication::beep();
        return;
    }
    if (CDossierDoc* document = GetDocument())
        document->SetModifiedFlag(true);
}

void CDossierView::OnMonter() {
    Deplacer(CUtilArbre::MonterItemSansTexte(*this));
}

void CDossierView::OnDescendre() {
    Deplacer(CUtilArbre::DescendreItemSansTexte(*this));
}

void CDossierView::OnSortir() {
    Deplacer(CUtilArbre::SortirItemSansTexte(*this));
}

void CDossierView::OnEntrer() {
    // kProfondeurMaximale is the limit given to the move one level in.
    Deplacer(CUtilArbre::EntrerItemSansTexte(*this, kProfondeurMaximale));
}

void CDossierView::keyPressEvent(QKeyEvent* event) {
    // Delete acts only with no modifier and only outside label editing, so inside the editor the
    // key still deletes text. m_editingLabel is set by F2 and cleared by OnItemChanged.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !m_editingLabel) {
        OnSupprimer();
        return;
    }
    if (event->key() == Qt::Key_F2 && currentItem() != nullptr) {
        m_editingLabel = true;
        editItem(currentItem(), 0);
        return;
    }
    // Every other key goes to CMultiTree, which handles the moves and the selection.
    CMultiTree::keyPressEvent(event);
}

void CDossierView::OnItemChanged(QTreeWidgetItem* item, int /*column*/) {
    // Changes the code made itself (m_filling) are not renames.
    if (m_filling || item == nullptr)
        return;
    m_editingLabel = false;
    CElementDossier* element = GetElement(item);
    if (element == nullptr)
        return;
    const std::string text = item->text(0).toStdString();
    // A name of blanks alone would leave the item without a visible name: the old one stays.
    if (item->text(0).trimmed().isEmpty() || text == element->name) {
        MettreAJourItem(*item);
        return;
    }
    // Only a real change renames the element and marks the document modified.
    element->Renommer(text);
    if (CDossierDoc* document = GetDocument())
        document->SetModifiedFlag(true);
}

// Checks run in this order: missing content, then map, then dendrogram, then table. The first that
// matches decides, and a non-table element with none of these does nothing.
void CDossierView::OnItemDoubleClicked(QTreeWidgetItem* item, int /*column*/) {
    CElementDossier* element = GetElement(item);
    CMorvaneApp* application = GetMorvaneApp();
    if (element == nullptr || application == nullptr)
        return;
    // A map or a dendrogram read back from a file, or pasted, has only its name, and a table not
    // computed has no numbers: the analyst is told why rather than left with a double click that
    // does nothing.
    if (const std::optional<Message> reason = RecalculDossier::RaisonSansContenu(*element)) {
        application->GetUserInterface().ShowMessage(*reason, UserInterface::Icon::Information);
        return;
    }
    if (CMapping* mapping = element->GetMapping()) {
        application->OuvrirMappingDossier(*mapping, GetDocument());
        return;
    }
    if (CDendogramme* tree = element->GetDendogramme()) {
        application->OuvrirDendogrammeDossier(*tree, GetDocument());
        return;
    }
    if (!element->EstTableau() || element->GetTableau() == nullptr)
        return;
    // The wait cursor lasts until the table's window is open.
    WaitCursor wait(application->GetUserInterface());
    application->OuvrirTableauDossier(*element->GetTableau(), GetDocument());
}

// ---- Delete -----------------------------------------------------------------------------------

void CDossierView::OnSupprimer() {
    CContexteEtude* context = Contexte();
    // Without a selection or a study context there is nothing to ask, and the view beeps.
    if (GetFirstSelectedItem() == nullptr || context == nullptr) {
        QApplication::beep();
        return;
    }
    UserInterface& user = context->GetUserInterface();
    // One confirmation covers the whole selection. Items with children are asked about again one
    // by one.
    if (!user.AskYesNo(Message(StringTable::kSupprimerEnregistrements)))
        return;
    CDossierDoc* document = GetDocument();
    // Each turn removes the first selected item: sub-items kept by No come back in its place and
    // are met again in the walk when they are selected.
    while (QTreeWidgetItem* item = GetFirstSelectedItem()) {
        if (item->childCount() > 0) {
            const UserInterface::Reply reply = user.AskYesNoCancel(Message(StringTable::kSupprimerSousItems));
            if (reply == UserInterface::Reply::Cancel)
                break;
            if (reply == UserInterface::Reply::No) {
                // For example, under P with children A and B, where A has children a1 and a2,
                // answering No puts a1 and a2 between A and B. A is then deleted, leaving a1, a2
                // and B under P.
                const QList<QTreeWidgetItem*> children = item->takeChildren();
                QTreeWidgetItem* parent = item->parent();
                const int place = parent != nullptr ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
                if (parent != nullptr)
                    parent->insertChildren(place + 1, children);
                else
                    insertTopLevelItems(place + 1, children);
                for (QTreeWidgetItem* child : children)
                    child->setExpanded(true);
            }
        }
        // Deleting a QTreeWidgetItem removes it from the tree along with every child still
        // attached to it.
        delete item;
        if (document != nullptr)
            document->SetModifiedFlag(true);
    }
}

// ---- Clipboard --------------------------------------------------------------------------------

std::vector<QTreeWidgetItem*> CDossierView::SelectionSansDescendants() const {
    // The whole selection goes into the set first, so the second pass can test any ancestor
    // against it.
    std::set<const QTreeWidgetItem*> selected;
    for (QTreeWidgetItem* item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item))
        selected.insert(item);
    std::vector<QTreeWidgetItem*> roots;
    for (QTreeWidgetItem* item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item))
        if (!AncetreDans(item, selected))
            roots.push_back(item);
    return roots;
}

// Each copied subtree starts at depth 0 relative to its own root. Like CollecterElements, this
// writes the depths into the document's elements.
void CDossierView::OnEditCopy() {
    std::vector<const CElementDossier*> copied;
    for (QTreeWidgetItem* root : SelectionSansDescendants()) {
        std::vector<std::pair<QTreeWidgetItem*, std::int32_t>> walked;
        Parcourir(*root, 0, walked);
        for (const auto& [item, depth] : walked) {
            if (CElementDossier* element = GetElement(item)) {
                element->depth = depth;
                copied.push_back(element);
            }
        }
    }
    if (copied.empty()) {
        QApplication::beep();
        return;
    }
    const std::vector<std::uint8_t> bytes = PortfolioArchive::EcrirePressePapiers(copied);
    const QString format = QString::fromUtf8(CMorvaneApp::kPortfolioMimeType);
    auto copy = std::make_unique<QMimeData>();
    copy->setData(format, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<qsizetype>(bytes.size())));
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard takes ownership of the data, hence the release.
    clipboard->setMimeData(copy.release());
    // The clipboard is read back to check that it really holds the portfolio format. If not, the
    // analyst is warned.
    const QMimeData* placed = clipboard->mimeData();
    if (placed == nullptr || !placed->hasFormat(format))
        Signaler(Message(StringTable::kCopierPressePapiersImpossible));
}

void CDossierView::OnEditPaste() {
    CDossierDoc* document = GetDocument();
    CContexteEtude* context = Contexte();
    const QString format = QString::fromUtf8(CMorvaneApp::kPortfolioMimeType);
    const QMimeData* pasted = QApplication::clipboard()->mimeData();
    // A missing document or context, an empty clipboard and a foreign format all give the same
    // message.
    if (document == nullptr || context == nullptr || pasted == nullptr || !pasted->hasFormat(format)) {
        Signaler(Message(StringTable::kLirePressePapiersImpossible));
        return;
    }
    const QByteArray raw = pasted->data(format);
    const std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    std::vector<std::unique_ptr<CElementDossier>> elements;
    if (!PortfolioArchive::LirePressePapiers(bytes, elements)) {
        Signaler(Message(StringTable::kLirePressePapiersImpossible));
        return;
    }
    // A valid archive with no elements does nothing, and the document stays unmodified.
    if (elements.empty())
        return;
    // The depths are taken before the elements are moved into the document, because after the move
    // they can no longer be read here.
    std::vector<std::int32_t> depths;
    for (const auto& element : elements)
        depths.push_back(element->depth);
    RecalculDossier report(*context);
    int first = 0;
    {
        WaitCursor wait(context->GetUserInterface());
        // InsererElements returns the index of the first element it inserted. The pasted elements
        // are then read as first, first+1 and so on.
        first = document->InsererElements(std::move(elements), report);
    }
    InsererColles(first, depths);
    document->SetModifiedFlag(true);
    SignalerRapport(report);
}

// Top-level pasted items go after the caret under the caret's parent, or last among the top-level
// items when there is no caret. Deeper items attach under the last item one level up. For example,
// depths 0,1,0 with the caret third at the root place the first item fourth, the second as its
// child and the third fifth.
void CDossierView::InsererColles(int first, const std::vector<std::int32_t>& depths) {
    QTreeWidgetItem* caret = currentItem();
    QTreeWidgetItem* parent = caret != nullptr ? caret->parent() : nullptr;
    int place = caret == nullptr
                    ? (parent != nullptr ? parent->childCount() : topLevelItemCount())
                    : (parent != nullptr ? parent->indexOfChild(caret) + 1 : indexOfTopLevelItem(caret) + 1);
    std::vector<QTreeWidgetItem*> lastAtDepth;
    QTreeWidgetItem* firstItem = nullptr;
    for (std::size_t k = 0; k < depths.size(); ++k) {
        const auto depth = static_cast<std::size_t>(
            std::clamp<std::int32_t>(depths[k], 0, static_cast<std::int32_t>(lastAtDepth.size())));
        QTreeWidgetItem* item = NouvelItem(first + static_cast<int>(k));
        if (depth > 0)
            lastAtDepth[depth - 1]->addChild(item);
        else if (parent != nullptr)
            parent->insertChild(place++, item);
        else
            insertTopLevelItem(place++, item);
        lastAtDepth.resize(depth + 1);
        lastAtDepth[depth] = item;
        if (firstItem == nullptr)
            firstItem = item;
    }
    // Only the last item at each depth, the branch left open, is expanded.
    for (QTreeWidgetItem* item : lastAtDepth)
        item->setExpanded(true);
    if (firstItem != nullptr)
        SelectItem(firstItem);
}

// ---- Batch changes ----------------------------------------------------------------------------

std::vector<QTreeWidgetItem*> CDossierView::ItemsConcernes(bool allWhenNoneSelected) const {
    // Taking roots without selected ancestors, then walking their subtrees, yields each item once
    // even when a parent and its child are both selected.
    std::vector<QTreeWidgetItem*> roots = SelectionSansDescendants();
    if (roots.empty() && allWhenNoneSelected)
        for (int i = 0; i < topLevelItemCount(); ++i)
            roots.push_back(topLevelItem(i));
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItem* root : roots) {
        std::vector<std::pair<QTreeWidgetItem*, std::int32_t>> walked;
        Parcourir(*root, 0, walked);
        for (const auto& entry : walked)
            items.push_back(entry.first);
    }
    return items;
}

// Change is called with a request and returns true when it changed it.
template <class Change>
void CDossierView::ChangerParLot(Change change, bool allWhenNoneSelected, int leftAloneMessage) {
    CDossierDoc* document = GetDocument();
    CContexteEtude* context = Contexte();
    if (document == nullptr || context == nullptr)
        return;
    // Items are gathered before any window closes, so closing windows does not change which tables
    // are concerned.
    const std::vector<QTreeWidgetItem*> items = ItemsConcernes(allWhenNoneSelected);
    // No window may be left on a table that is about to be replaced.
    if (CMorvaneApp* application = GetMorvaneApp())
        application->FermerFenetresLiees(document);
    RecalculDossier report(*context);
    int leftAlone = 0;
    {
        WaitCursor wait(context->GetUserInterface());
        for (QTreeWidgetItem* item : items) {
            CElementDossier* element = GetElement(item);
            // Chapters, maps, dendrograms and tables without a request are skipped, and they are
            // not counted as left alone.
            CTableau* table = element != nullptr && element->EstTableau() ? element->GetTableau() : nullptr;
            CTraitement* request = table != nullptr ? table->GetTraitement() : nullptr;
            if (request == nullptr)
                continue;
            // A request the change refused is counted, then left uncomputed.
            if (!change(*request)) {
                ++leftAlone;
                continue;
            }
            // Only a changed request marks the document, is recomputed and gets its item
            // refreshed. The refresh brings back a normal look once the table has its numbers.
            document->SetModifiedFlag(true);
            report.RecalculerElement(*element);
            MettreAJourItem(*item);
        }
    }
    SignalerRapport(report);
    // The count is sent as the message's text argument, and only when a message id was given.
    if (leftAloneMessage != 0 && leftAlone > 0)
        context->GetUserInterface().ShowMessage(Message(leftAloneMessage, {std::to_string(leftAlone)}),
                                                UserInterface::Icon::Information);
}

void CDossierView::OnChangerChampEtude() {
    CContexteEtude* context = Contexte();
    if (context == nullptr)
        return;
    // The dialog opens on the context's current universeCode.
    CChampEtudeDlg dialog(*context, context->universeCode, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CIdName chosen = dialog.DonnerChampChoisi();
    ChangerParLot(
        [&chosen](CTraitement& request) {
            ChangementsLot::ChangerChampEtude(request, chosen.id, chosen.name);
            // Changing the study field always counts as done, so no left-alone message is needed.
            return true;
        },
        true);
}

// "Redressement", preset on the weighting in force.
void CDossierView::OnChangerRedressement() {
    CContexteEtude* context = Contexte();
    if (context == nullptr)
        return;
    // The dialog opens on the weighting in force, with the selectors from SelecteursRedressement.
    CRedressementDlg dialog(*context, context->weightingCode, SelecteursRedressement(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CIdName chosen = dialog.RedressementChoisi();
    ChangerParLot(
        [&chosen](CTraitement& request) {
            return ChangementsLot::ChangerRedressement(request, chosen.id, chosen.name);
        },
        true, StringTable::kDossierOuvertesSansRedressement);
}

void CDossierView::OnChangerNiveau() {
    CContexteEtude* context = Contexte();
    if (context == nullptr)
        return;
    // The dialog opens on the context's current level.
    CSelNiveauDlg dialog(context->currentLevel, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int level = dialog.GetChosenLevel();
    ChangerParLot([level](CTraitement& request) { return ChangementsLot::ChangerNiveau(request, level); },
                  true, StringTable::kDossierOuvertesSansNiveau);
}

void CDossierView::OnChangerPresentation() {
    CDossierDoc* document = GetDocument();
    if (document == nullptr)
        return;
    CPresentationTableauDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CPresentationTableau& chosen = dialog.GetPresentation();
    // Tables take the presentation without being recomputed, and their open windows are redrawn
    // afterwards instead of closed.
    for (QTreeWidgetItem* item : ItemsConcernes(true)) {
        CElementDossier* element = GetElement(item);
        CTableau* table = element != nullptr && element->EstTableau() ? element->GetTableau() : nullptr;
        if (table == nullptr)
            continue;
        table->SetPresentation(chosen);
        // The portfolio's file keeps a table by its request.
        if (table->GetTraitement() != nullptr)
            document->SetModifiedFlag(true);
    }
    if (CMorvaneApp* application = GetMorvaneApp())
        application->RedessinerFenetresLiees(document);
}

void CDossierView::ChangerNonReponses(bool afficher) {
    CContexteEtude* context = Contexte();
    // Unlike the other batch changes, this one needs a selection, because false is passed for
    // allWhenNoneSelected.
    if (GetFirstSelectedItem() == nullptr || context == nullptr) {
        QApplication::beep();
        return;
    }
    ChangerParLot(
        [context, afficher](CTraitement& request) {
            return ChangementsLot::ChangerNonReponses(request, *context, afficher);
        },
        false);
}

void CDossierView::OnAfficherNonReponses() {
    ChangerNonReponses(true);
}

void CDossierView::OnSupprimerNonReponses() {
    ChangerNonReponses(false);
}

// ---- Pop-up menu ------------------------------------------------------------------------------

std::unique_ptr<QMenu> CDossierView::CreateContextMenu() {
    // A new menu is built each time, so each entry's enabled state is read when the menu opens.
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("Dossier"));
    for (const ContextMenuEntry& entry : kContextMenu) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        // The update runs against the view through the same command map the frame's menus use.
        CCmdUI state(entry.id);
        state.DoUpdate(*this);
        action->setEnabled(state.IsEnabled());
        const unsigned id = entry.id;
        // A chosen entry goes through OnCmdMsg with no CCmdUI, just like a command from the
        // frame's menus.
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, CmdMsg::kCommand, nullptr); });
    }
    return menu;
}

void CDossierView::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec blocks until the menu closes, and the menu is destroyed when the unique_ptr goes out of
    // scope.
    menu->exec(event->globalPos());
}
