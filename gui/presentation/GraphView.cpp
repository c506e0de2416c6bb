/*
 * A document view that shows the chart of its document's table in a child chart widget and handles
 * the window's commands. Redessiner rebuilds the chart's model from the table's graphic
 * presentation on the first update and on each later one. Commands reach their handlers through
 * kCommandMap. Copying, printing and previewing are always enabled, while the three exports need a
 * table and go through Exporter, which takes the file filter and exporter from kExports. Printing
 * draws the chart as seen, scaled into the page with its proportions kept.
 */
#include "gui/presentation/GraphView.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "export/TableExports.h"
#include "framework/CmdUI.h"
#include "framework/FrameworkCommands.h"
#include "framework/PageSetup.h"
#include "framework/QtUserInterface.h"
#include "gui/presentation/Chart2D.h"
#include "gui/presentation/GraphDoc.h"
#include "gui/presentation/TableauChartSource.h"
#include "gui/tabulation/TableauView.h"
#include "tabulation/Tableau.h"

namespace {

void Signaler(QWidget* parent, const Message& message)
{
    // Warnings go through the study's interface when a study context exists, and otherwise through
    // one built on the given parent.
    if (CContexteEtude* context = GetContexte()) {
        context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
        return;
    }
    QtUserInterface(parent).ShowMessage(message, UserInterface::Icon::Warning);
}

// The exports of the chart window: its picture to a word processor (null here: it is drawn as
// the window shows it), the charted table, which holds the chart's data, to a workbook and to
// text.
struct ChartExport {
    unsigned id;
    int filterId;
    // Null for the picture export, which Exporter builds around the chart's current size.
    bool (*exporter)(const CTableauBase&, const std::string&, const std::string&, Message&);
    // Set only for the workbook export, and passed on to ExporterTableau.
    bool openWithDesktop;
};

constexpr ChartExport kExports[] = {
    {CTableauView::kExporterWord, StringTable::kFichiersRtf, nullptr, false},
    {CTableauView::kExporterExcel, StringTable::kClasseursExcel, &ExporterTableauClasseur, true},
    {CTableauView::kExporterAscii, StringTable::kFichiersTextes, &ExporterTableauAscii, false},
};

} // namespace

const CommandEntry<CGraphView> CGraphView::kCommandMap[] = {
    {FrameworkCommands::kEditCopy, &CGraphView::OnEditCopy, &CGraphView::OnUpdateAlways},
    {CTableauView::kExporterWord, &CGraphView::OnExporterWord, &CGraphView::OnUpdateAvecTableau},
    {CTableauView::kExporterExcel, &CGraphView::OnExporterExcel, &CGraphView::OnUpdateAvecTableau},
    {CTableauView::kExporterAscii, &CGraphView::OnExporterAscii, &CGraphView::OnUpdateAvecTableau},
    {FrameworkCommands::kFilePrint, &CGraphView::OnFilePrint, &CGraphView::OnUpdateAlways},
    {FrameworkCommands::kFilePrintPreview, &CGraphView::OnFilePrintPreview, &CGraphView::OnUpdateAlways},
};

// The chart fills the view with no margins.
CGraphView::CGraphView(QWidget* parent) : QWidget(parent), m_chart(new CChart2D(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart);
}

CGraphView::~CGraphView() = default;

CGraphDoc* CGraphView::GetDocument() const
{
    // Null when there is no document or it is not a graph document.
    return dynamic_cast<CGraphDoc*>(CView::GetDocument());
}

void CGraphView::OnInitialUpdate()
{
    Redessiner();
}

void CGraphView::OnUpdate(CView* /*sender*/, int /*hint*/)
{
    Redessiner();
}

void CGraphView::Redessiner()
{
    const CGraphDoc* document = GetDocument();
    const CTableau* table = document != nullptr ? document->GetTableau() : nullptr;
    // Without a table, the chart keeps what it last showed.
    if (table == nullptr)
        return;
    const CPresentationGraphique& presentation = table->GetPresentationGraphique();
    m_chart->Modifier([&](ChartModel& chart) {
        // The data are built first. The table's title and title lines, with the presentation
        // settings, are then applied over them.
        presentation.ConstruireDonnees(chart, TableauChartSource(*table));
        std::vector<std::string> lines;
        table->DonnerLignesTitre(lines);
        presentation.Appliquer(chart, table->title, lines);
    });
}

void CGraphView::OnUpdateAlways(CCmdUI& ui)
{
    ui.Enable(true);
}

void CGraphView::OnEditCopy()
{
    m_chart->CopierDansPressePapiers();
}

void CGraphView::OnUpdateAvecTableau(CCmdUI& ui)
{
    const CGraphDoc* document = GetDocument();
    ui.Enable(document != nullptr && document->GetTableau() != nullptr);
}

void CGraphView::OnExporterWord()
{
    Exporter(CTableauView::kExporterWord);
}

void CGraphView::OnExporterExcel()
{
    Exporter(CTableauView::kExporterExcel);
}

void CGraphView::OnExporterAscii()
{
    Exporter(CTableauView::kExporterAscii);
}

void CGraphView::Exporter(unsigned id)
{
    const CGraphDoc* document = GetDocument();
    const CTableau* table = document != nullptr ? document->GetTableau() : nullptr;
    if (table == nullptr)
        return;
    // An id with no entry does nothing, and a cancelled file choice ends the export.
    for (const ChartExport& kind : kExports) {
        if (kind.id != id)
            continue;
        const std::optional<std::string> path =
            CTableauView::DemanderFichierExport(this, kind.filterId, document->GetTitleWithoutExtension());
        if (!path)
            return;
        CTableauView::ExportFunction exporter = kind.exporter;
        if (!exporter) {
            // The window size is taken when the command runs, so the picture matches the chart as
            // currently shown.
            const ChartPictures::Window window{m_chart->width(), m_chart->height()};
            exporter = [window](const CTableauBase& chart, const std::string& file, const std::string& questionnaire,
                                Message& error) {
                return ExporterGraphiqueWord(chart, file, questionnaire, error, window);
            };
        }
        CTableauView::ExporterTableau(this, *table, *path, exporter, kind.openWithDesktop);
        return;
    }
}

QRectF CGraphView::RectangleImpression(const QSizeF& view, const QRectF& page)
{
    // Degenerate sizes return the page as it is.
    if (view.width() <= 0 || view.height() <= 0 || page.isEmpty())
        return page;
    // Relatively taller than the page: the height fills it; otherwise the width does.
    if (view.width() * page.height() < view.height() * page.width()) {
        // A 300×400 view on an 800×1000 page gives a width of 300·1000/400 = 750, placed at left
        // 25.
        const double width = view.width() * page.height() / view.height();
        return QRectF(page.left() + (page.width() - width) / 2, page.top(), width, page.height());
    }
    // A 400×300 view on an 800×1000 page is relatively wider, so the width fills. The height is
    // 300·800/400 = 600, centred at top 200.
    const double height = view.height() * page.width() / view.width();
    return QRectF(page.left(), page.top() + (page.height() - height) / 2, page.width(), height);
}

void CGraphView::OnPrint(QPainter& painter, const QRectF& page)
{
    m_chart->DessinerCommeVu(painter, RectangleImpression(QSizeF(m_chart->size()), page));
}

bool CGraphView::Imprimer(QPrinter& printer)
{
    // A refused printer yields false without opening a painter.
    if (CTableauView::RefuserFichierImpression(this, printer))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A printer that cannot be opened gets a warning, and false is returned.
        Signaler(this, Message(StringTable::kImpressionImpossible));
        return false;
    }
    // The page is the printer's whole area, in its device pixels.
    OnPrint(painter, QRectF(QPointF(0, 0), QSizeF(printer.width(), printer.height())));
    painter.end();
    return true;
}

void CGraphView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    CPageSetup::Appliquer(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    // Only one page can be chosen, since the chart is drawn on one.
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Imprimer(printer);
}

void CGraphView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    CPageSetup::Appliquer(printer);
    QPrintPreviewDialog preview(&printer, window());
    preview.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    // The preview asks for painting through paintRequested each time it renders.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { Imprimer(*target); });
    preview.exec();
}

bool CGraphView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui)
{
    // The view's own map is tried first, then the base view's commands.
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}
