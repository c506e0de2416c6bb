#include "gui/openanswers/OuvConcordanceView.h"

#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "framework/ListReorder.h"
#include "framework/WidestTexts.h"
#include "gui/openanswers/OuvConcordanceDoc.h"
#include "gui/openanswers/OuvFenetres.h"
#include "openanswers/ConcordanceOrder.h"
#include "tabulation/Tableau.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace {

struct ColumnLayout {
    int width;
    Qt::Alignment alignment;
};

constexpr ColumnLayout kColumns[] = {
    {30, Qt::AlignLeft | Qt::AlignVCenter},
    {200, Qt::AlignRight | Qt::AlignVCenter},
    {120, Qt::AlignHCenter | Qt::AlignVCenter},
    {200, Qt::AlignLeft | Qt::AlignVCenter},
};

constexpr int kPlaceRole = Qt::UserRole;

// Each column's texts aligned its way: the lines hold no alignment of their own, which on a
// hundred thousand lines would cost as much again to make and to free.
class ColumnAlignment : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() >= 0 && index.column() < static_cast<int>(std::size(kColumns)))
            option->displayAlignment = kColumns[index.column()].alignment;
    }
};

} // namespace

const CommandEntry<COuvConcordanceView> COuvConcordanceView::kCommandMap[] = {
    {kExporterWord, &COuvConcordanceView::OnExporterWord, nullptr},
    {kAjouterAuDossier, &COuvConcordanceView::OnAjouterAuDossier, &COuvConcordanceView::OnUpdateAjouterAuDossier},
};

COuvConcordanceView::COuvConcordanceView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
    setItemDelegate(new ColumnAlignment(this));
    setColumnCount(static_cast<int>(std::size(kColumns)));
    setHeaderLabels({QString(), QString(), QString(), QString()});
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    for (int c = 0; c < columnCount(); ++c)
        header()->resizeSection(c, kColumns[c].width);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { Trier(column); });
}

COuvConcordanceView::~COuvConcordanceView() = default;

COuvConcordanceDoc* COuvConcordanceView::GetDoc() const {
    return dynamic_cast<COuvConcordanceDoc*>(GetDocument());
}

// The lines are made first and join the list at once: a frequent form of a large survey has a
// hundred thousand places, which a list told of each line on its own would take long to show.
void COuvConcordanceView::OnInitialUpdate() {
    clear();
    const COuvConcordanceDoc* document = GetDoc();
    if (document == nullptr)
        return;
    const QString entry = QString::fromStdString(document->GetTexte());
    const std::size_t count = document->GetInterviews().size();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(count));
    // Each text is ranked by its width as it is made, while it is at hand.
    WidestTexts widest(*this);
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i);
        const QString texts[] = {QString::number(document->GetInterviews()[i]),
                                 QString::fromStdString(document->GetGauches()[i]), entry,
                                 QString::fromStdString(document->GetDroites()[i])};
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < columnCount(); ++c) {
            item->setText(c, texts[c]);
            widest.Add(c, row, texts[c]);
        }
        item->setData(kInterview, kPlaceRole, row);
        items.append(item);
    }
    addTopLevelItems(items);
    // The widths are the least a column takes: a context of ten words, a long segment or a
    // four-digit interview number is shown whole rather than cut in the middle of a word.
    for (int c = 0; c < columnCount(); ++c)
        header()->resizeSection(c, std::max(kColumns[c].width, widest.Widest(c)));
}

// Every line counts, so that no context is cut (a double click on a heading's edge asks for this).
int COuvConcordanceView::sizeHintForColumn(int column) const {
    return WidestTexts::OfColumn(*this, column);
}

// The contexts compare by their keys, made once per sort: comparing the texts themselves would
// cut and fold each of them at every one of the millions of comparisons of a long list.
void COuvConcordanceView::Trier(int column) {
    const COuvConcordanceDoc* document = GetDoc();
    if (document == nullptr || column == kEntree)
        return;
    const auto at = [](int place) { return static_cast<std::size_t>(place); };
    if (column == kInterview) {
        const std::vector<std::int32_t>& interviews = document->GetInterviews();
        ListReorder::Sort(*this, kPlaceRole, [&](int a, int b) { return interviews[at(a)] < interviews[at(b)]; });
        return;
    }
    const std::vector<std::string>& contexts = column == kGauche ? document->GetGauches() : document->GetDroites();
    std::vector<std::string> keys;
    keys.reserve(contexts.size());
    for (const std::string& context : contexts)
        keys.push_back(column == kGauche ? ConcordanceOrder::CleGauche(context) : ConcordanceOrder::CleDroite(context));
    ListReorder::Sort(*this, kPlaceRole, [&](int a, int b) { return keys[at(a)] < keys[at(b)]; });
}

std::unique_ptr<CTableau> COuvConcordanceView::TableauDeLaListe() const {
    const COuvConcordanceDoc* document = GetDoc();
    const auto rows = static_cast<std::int32_t>(topLevelItemCount());
    auto table = std::make_unique<CTableau>(1, 3, rows, 0, CTableauBase::kMarqueParColonne);
    table->title = StringTable::Format(
        Message(StringTable::kConcordanceDe, {document != nullptr ? document->GetTexte() : std::string()}));
    table->base = 0;
    for (std::int32_t row = 0; row < rows; ++row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        for (const int level : {0, 1, 2}) {
            const CLigne label(item->text(level + 1).toStdString());
            table->SetLibelleLigne(level, row, &label);
        }
    }
    return table;
}

void COuvConcordanceView::OnExporterWord() {
    OuvFenetres::ExporterWord(*TableauDeLaListe(), this, GetDocument());
}

void COuvConcordanceView::OnUpdateAjouterAuDossier(CCmdUI& ui) {
    ui.Enable(OuvFenetres::PeutAjouterAuDossier());
}

void COuvConcordanceView::OnAjouterAuDossier() {
    OuvFenetres::AjouterAuDossier(*TableauDeLaListe());
}

bool COuvConcordanceView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}
