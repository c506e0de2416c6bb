/*
 * Lists the results of a statistical analysis (tables, dendrograms and factor maps) in a tree and
 * opens the matching window through AnalysisWindows on a double-click. The Ajouter methods wrap
 * each result in an Element, and Append adds both a tree item holding the element's position and
 * the element itself, which keeps item data and vector index in step. ViderResultats closes the
 * linked windows before it clears both. The view also gives analysis pages helpers: dialogs to
 * choose axes and interviews, warnings through the study's user interface, a check on a built
 * table, and labelled count fields for a grid.
 */
#include "gui/statistics/AnalysisFormView.h"

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/StringTable.h"
#include "framework/Document.h"
#include "framework/ElementIcons.h"
#include "portfolio/ElementDossier.h"
#include "statistics/Dendogramme.h"
#include "statistics/Mapping.h"
#include "gui/statistics/AnalysisWindows.h"
#include "gui/statistics/SelInterviewsDlg.h"
#include "gui/statistics/SelNbAxesDlg.h"
#include "tabulation/Tableau.h"
#include "tabulation/TableauFactoriel.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

// Owns one result. mapping is set only for map entries, whose CElementDossier carries just a name
// and a type.
struct AnalysisFormView::Element {
    std::unique_ptr<CElementDossier> element;
    std::unique_ptr<CMapping> mapping;
};

namespace {

// Takes 1-based axis numbers: (1, 3) gives "Mapping Axe 1 x 3". The buffer holds the text for any
// two ints.
std::string MapName(int horizontal, int vertical) {
    char text[64];
    std::snprintf(text, sizeof text, "Mapping Axe %d x %d", horizontal, vertical);
    return text;
}

} // namespace

AnalysisFormView::AnalysisFormView(QWidget* parent) : QWidget(parent), m_tree(new QTreeWidget(this)) {
    m_tree->setObjectName(QString::number(kArbre));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnDoubleClick(item); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
}

// Closes windows still showing this view's tables and maps before the elements are destroyed.
AnalysisFormView::~AnalysisFormView() {
    ViderResultats();
}

void AnalysisFormView::SetControles(QWidget* controls) {
    // Places the controls above the tree. The cast relies on the layout being the QVBoxLayout
    // built in the constructor.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, controls);
}

int AnalysisFormView::GetNombreElements() const {
    return static_cast<int>(m_elements.size());
}

const CElementDossier& AnalysisFormView::GetElement(int index) const {
    // at throws on an index out of range instead of reading past the vector.
    return *m_elements.at(static_cast<std::size_t>(index)).element;
}

CMapping* AnalysisFormView::GetMapping(int index) const {
    // Null for entries that are not maps.
    return m_elements.at(static_cast<std::size_t>(index)).mapping.get();
}

void AnalysisFormView::ViderResultats() {
    // The windows go first: they show the tables and the coordinates about to be freed.
    if (AnalysisWindows* windows = AnalysisWindows::Get(); windows != nullptr && GetDocument() != nullptr)
        windows->FermerFenetresLiees(GetDocument());
    m_tree->clear();
    m_elements.clear();
}

void AnalysisFormView::AjouterTableau(const std::string& title, const double* values, int rows, int columns,
                                      std::int32_t rowKind, std::int32_t columnKind, std::uint16_t marker,
                                      double base) {
    // Every column gets the same marker. A negative column count gives no columns, so no values
    // are read.
    AjouterTableau(title, values, rows, rowKind, columnKind,
                   std::vector<std::uint16_t>(static_cast<std::size_t>(std::max(columns, 0)), marker), base);
}

void AnalysisFormView::AjouterTableau(const std::string& title, const double* values, int rows, std::int32_t rowKind,
                                      std::int32_t columnKind, const std::vector<std::uint16_t>& markers,
                                      double base) {
    // The column count comes from the markers, so values must hold rows × columns numbers in
    // row-major order. With 3 columns, cell (2,1) is values[7].
    const int columns = static_cast<int>(markers.size());
    CTableauFactoriel table(1, 1, rows, columns, CTableauBase::kMarqueParColonne);
    table.SetSourceLibelles(this);
    table.rowSelector = rowKind;
    table.columnSelector = columnKind;
    table.title = title;
    table.base = base;
    for (int j = 0; j < columns; ++j)
        table.SetMarque(j, markers[static_cast<std::size_t>(j)]);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            table.SetValeur(i, j, values[static_cast<std::size_t>(i) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(j)]);
    // The element's copy takes the labels as they are now; the window shows that copy.
    Element element;
    element.element = std::make_unique<CElementDossier>(table);
    // The owner document is set on the element's table, not on the local one, because only the
    // former is kept.
    element.element->GetTableau()->ownerDocument = GetDocument();
    Append(std::move(element));
}

void AnalysisFormView::AjouterTableau(std::unique_ptr<CTableau> table) {
    Element element;
    element.element = std::make_unique<CElementDossier>(std::move(table));
    element.element->GetTableau()->ownerDocument = GetDocument();
    Append(std::move(element));
}

void AnalysisFormView::AjouterDendogramme(std::unique_ptr<CDendogramme> dendogramme) {
    Element element;
    element.element = std::make_unique<CElementDossier>(std::move(dendogramme));
    // Unlike tables, dendrograms get no owner document.
    Append(std::move(element));
}

void AnalysisFormView::AjouterMappings(int axes, const double* rows, int rowCount, const double* columns,
                                       int columnCount, bool symmetric) {
    // Makes one map per pair of axes with i below j, so 3 axes give 1x2, 1x3 and 2x3, and fewer
    // than 2 give none. CMapping receives the axis numbers 0-based.
    for (int i = 1; i <= axes; ++i) {
        for (int j = i + 1; j <= axes; ++j) {
            auto mapping = std::make_unique<CMapping>(axes, i - 1, j - 1, this);
            mapping->nom = MapName(i, j);
            // Only the pointers are stored, so rows and columns must stay valid as long as these
            // maps exist.
            mapping->coordonneesLignes = rows;
            mapping->coordonneesColonnes = columns;
            mapping->nombreLignes = rowCount;
            mapping->nombreColonnes = columnCount;
            mapping->fenetreSymetrique = symmetric ? 1 : 0;
            mapping->proprietaire = GetDocument();
            Element element;
            // The element only names the entry and marks it as a map; the coordinates stay in the
            // CMapping.
            element.element = std::make_unique<CElementDossier>(mapping->nom);
            element.element->type = CElementDossier::kMapping;
            element.mapping = std::move(mapping);
            Append(std::move(element));
        }
    }
}

void AnalysisFormView::Append(Element element) {
    auto* item = new QTreeWidgetItem(m_tree, QStringList{QString::fromStdString(element.element->name)});
    item->setIcon(0, IconeElement(element.element->type));
    // The stored index stays valid only because elements are only ever appended or all cleared
    // together.
    item->setData(0, Qt::UserRole, static_cast<int>(m_elements.size()));
    m_elements.push_back(std::move(element));
}

void AnalysisFormView::OnDoubleClick(QTreeWidgetItem* item) {
    if (item != nullptr)
        OuvrirElement(item->data(0, Qt::UserRole).toInt());
}

void AnalysisFormView::OuvrirElement(int index) {
    AnalysisWindows* windows = AnalysisWindows::Get();
    // Out-of-range indexes and a missing window registry are ignored.
    if (windows == nullptr || index < 0 || index >= GetNombreElements())
        return;
    Element& element = m_elements[static_cast<std::size_t>(index)];
    // Maps are checked first, then dendrograms, then tables.
    if (element.mapping != nullptr)
        windows->OuvrirMapping(*element.mapping);
    else if (CDendogramme* dendogramme = element.element->GetDendogramme())
        windows->OuvrirDendogramme(*dendogramme);
    else if (CTableau* table = element.element->GetTableau())
        windows->OuvrirTableau(*table, GetDocument());
}

bool AnalysisFormView::ChoisirNombreAxes(const std::vector<double>& valeursPropres, int& axes) {
    // When no axis carries inertia, the user is warned and no dialog is shown.
    if (CSelNbAxesDlg::AxesPortantInertie(valeursPropres) == 0) {
        Signaler(Message(StringTable::kAucunAxe));
        return false;
    }
    CSelNbAxesDlg dialog(valeursPropres, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // axes is left unchanged unless the dialog is accepted.
    axes = dialog.GetNbAxes();
    return true;
}

bool AnalysisFormView::ChoisirInterviews(std::vector<std::uint32_t>& actives, std::vector<std::uint32_t>& illustratives) {
    CContexteEtude* context = GetContexte();
    if (context == nullptr)
        return false;
    // The interview labels are prepared before the dialog that shows them is built.
    context->PreparerLibellesInterviews();
    CSelInterviewsDlg dialog(*context, actives, illustratives, this);
    return dialog.exec() == QDialog::Accepted;
}

void AnalysisFormView::Signaler(const Message& message) const {
    if (CContexteEtude* context = GetContexte())
        context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

bool AnalysisFormView::TableauUtilisable(bool built, const CDataAccess& access, int activeRows) const {
    // A failed build warns only when the access has an error text, so the method can return false
    // without a message.
    if (!built) {
        if (!access.GetErrorText().empty())
            Signaler(Message::Text(access.GetErrorText()));
        return false;
    }
    // A built table with no active rows is reported as too many non-responses.
    if (activeRows == 0) {
        Signaler(Message(StringTable::kTropDeNonReponses));
        return false;
    }
    return true;
}

// Adds a caption at (row, column) and, at (row, column + 1), a count label that starts at "0" and
// is named by id. Returns the count label so the caller can update it.
QLabel* AnalysisFormView::AjouterCompteur(QGridLayout& grid, int id, const char* caption, int row, int column) {
    QWidget* parent = grid.parentWidget();
    grid.addWidget(new QLabel(QString::fromUtf8(caption), parent), row, column);
    auto* count = new QLabel(QStringLiteral("0"), parent);
    count->setObjectName(QString::number(id));
    // Room for the counts of a large survey, so that the layout does not move as they change.
    count->setMinimumWidth(48);
    grid.addWidget(count, row, column + 1);
    return count;
}
