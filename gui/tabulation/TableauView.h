#pragma once

#include "app/Message.h"
#include "app/ProgressSlice.h"
#include "framework/CommandMap.h"
#include "framework/ScrollView.h"
#include "tabulation/Tableau.h"
#include "gui/tabulation/TableColumns.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CPresentationTableau;
class CTableauDoc;
class PrintedTable;
class QMenu;
class QMouseEvent;
class QPaintDevice;
class QPaintEvent;
class QPrinter;
class QResizeEvent;
class QtFontMetricsSource;
class TableLayout;

// The scrolling window that shows a result table: header labels, values formatted by their
// markers, the presentation's fonts with the labels' styles, grey fill for shadowed cells, lines
// of three kinds, and the title block above the table or in its top-left cell.
//
// The screen layout is computed lazily: whatever changes it (the table, its presentation, the
// cell-size mode, a new document) marks it dirty, and the next paint lays the table out before
// drawing it; a new width in variable mode only moves its columns. Of a long table only the rows
// the window shows (and a window's height above and below them) are laid out, as they come into
// view: the others' heights are estimated until then (TableLayout::LayOutView), and the row at
// the window's top stays there when the rows above it get their heights. Drawing replays the
// laid-out records and stops below the visible band. A window opened within a progress
// (CTableauDoc::Ouverture) lays its table out before it shows (PreparerMiseEnPage), so that the
// analyst sees the long part of it go by, and its first paint only lays out the rows in view.
//
// With a document (CTableauDoc) the view shows the document's table; without one, as the
// presentation dialog's preview and the significant-tables window use it, a table it holds itself.
//
// The view prints its table as the framework prints a view, in three steps: OnBeginPrinting lays
// the table out for the printer's pages (CalculerMiseEnPageImpression), OnPrint draws one page,
// OnEndPrinting frees that layout. "Imprimer..." and the print preview both go through them, so
// that the preview shows the pages the printer gets.
class CTableauView : public CScrollView {
    Q_OBJECT

public:
    static constexpr int kCellMargin = 3;
    static constexpr int kLeftMargin = 40;
    // The resolution the cell margin is given at.
    static constexpr int kScreenDpi = 96;
    // The screen's table starts this far down (below the title block when it stands above).
    static constexpr int kTableTop = 20;
    // Scroll extent before the first layout.
    static constexpr int kInitialScrollSize = 100;
    // "Edition/Taille des cellules fixes" and "Edition/Taille des cellules variables".
    static constexpr unsigned kTailleCellulesFixes = 32878;
    static constexpr unsigned kTailleCellulesVariables = 32879;
    // "Fichier/Exporter vers Word...", "Fichier/Exporter vers Excel...", "Fichier/Exporter en
    // Ascii...".
    static constexpr unsigned kExporterWord = 32800;
    static constexpr unsigned kExporterExcel = 32801;
    static constexpr unsigned kExporterAscii = 32885;

    explicit CTableauView(QWidget* parent = nullptr);
    ~CTableauView() override;

    // Back to the first state: variable cell sizes, layout to be computed, small scroll extent;
    // but a layout prepared for the opening of the document (PreparerMiseEnPage) is kept.
    void OnInitialUpdate() override;
    // The document changed: the table is laid out again.
    void OnUpdate(CView* sender, int hint) override;

    // The table shown: the document's, else the view's own.
    const CTableauBase& GetTableau() const;
    // Shows a copy of the table, held by the view.
    void SetTableau(const CTableau& table);
    // Sets the presentation of the table held by the view and lays it out again.
    void SetPresentation(const CPresentationTableau& presentation);
    // Lays the table out again and repaints the whole window.
    void Invalider();

    // Each switches the mode when it is not already the one chosen.
    void OnTailleCellulesFixes();
    void OnTailleCellulesVariables();
    CellSizeMode GetCellSizeMode() const { return m_cellSizeMode; }

    // Lays the document's table out for the screen before the window shows: the records taken and
    // their words measured for the columns, reported to `progress`, the rows left to be laid out
    // as they come into view. False, with no layout kept, when the analyst stopped it: the window
    // is not to open. A long table (a listing of every answer) takes a while, which the analyst
    // sees go by, where a first paint would hold the program without a word.
    bool PreparerMiseEnPage(const ProgressSlice& progress);

    // Whether the next paint lays the table out again or moves its columns to a new width.
    bool IsLayoutDirty() const { return m_layoutDirty || m_widthChanged; }
    // The screen layout, computed first when it is dirty, with the rows the window shows laid
    // out. Valid until the next change.
    const TableLayout& ScreenLayout();

    // The pop-up menu of the right button: the two cell-size modes, the one in force marked, and
    // the three exports.
    std::unique_ptr<QMenu> CreateContextMenu();

    // ---- Printing ----
    // Lays the table out for the pages of the device (a printer) and answers the page breaks; -1
    // when the analyst stopped it (its progress shows while it lasts), and then there is no
    // printer layout.
    int CalculerMiseEnPageImpression(const QPaintDevice& device);
    // Lays the table out for the printer; answers the last page to print (the first is 1), 0 when
    // the analyst stopped the layout.
    int OnBeginPrinting(const QPaintDevice& printer);
    // Draws page `page` (from 1) of the printer layout with the painter, which paints on the
    // printer (or on a device of the same metrics).
    void OnPrint(QPainter& painter, int page);
    void OnEndPrinting();
    // The printer layout between OnBeginPrinting and OnEndPrinting; null outside.
    const PrintedTable* GetPrinterLayout() const { return m_printerLayout.get(); }
    // Prints the pages of the printer's range (all of them when it has none) through the three
    // steps above. False, with a message, when the printer cannot start or prints into a file no
    // export may replace (RefuserFichierImpression).
    bool Imprimer(QPrinter& printer);
    // Whether the printer writes into a file (printing to PDF) that is the open questionnaire or
    // an open portfolio, which a print never replaces any more than an export (ExportTarget): the
    // refusal is said over `parent` and nothing is to be printed. Every view that prints asks it.
    static bool RefuserFichierImpression(QWidget* parent, const QPrinter& printer);

    // "Fichier/Imprimer..." and "Fichier/Aperçu avant l'impression".
    void OnFilePrint();
    void OnFilePrintPreview();

    // ---- Exports ----
    // Each asks for the file to write (the overwriting of a file asked first), then exports.
    void OnExporterWord();
    void OnExporterExcel();
    void OnExporterAscii();

    // The file an export writes, asked with a save dialog of the filter (a string-table id of the
    // "Name (*.ext)|*.ext|" form) over `parent`, which proposes `title` with the filter's
    // extension as the file's name (give a document's title without its own extension). None
    // when the user cancels, when the file is one no export may replace (the open questionnaire,
    // an open portfolio: said at once), or when the user declines to replace an existing file.
    // Every window that exports asks this way, and so does a portfolio saved under another name,
    // which gives its own file as `saved` (ExportTarget::Refus).
    static std::optional<std::string> DemanderFichierExport(QWidget* parent, int filterId, const QString& title = {},
                                                            const std::string& saved = {});

    // The writers of TableExports.h.
    using ExportFunction = std::function<bool(const CTableauBase&, const std::string&, const std::string&, Message&)>;
    // Writes `table` to `path` with `exporter`, never over the open questionnaire nor an open
    // portfolio; the writer's failure is shown over `parent`. With `openWithDesktop` the file is
    // then handed to the desktop, which opens a workbook in the user's spreadsheet program. The
    // chart window exports its table the same way.
    static bool ExporterTableau(QWidget* parent, const CTableauBase& table, const std::string& path,
                                const ExportFunction& exporter, bool openWithDesktop = false);

protected:
    bool HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) override;

    // Draws from the scroll position at which the rows in view stand once laid out.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnUpdateTailleCellulesFixes(CCmdUI& ui);
    void OnUpdateTailleCellulesVariables(CCmdUI& ui);
    void OnUpdateExporter(CCmdUI& ui);
    // The exports themselves, once the file is chosen; false when nothing was written.
    bool ExporterWord(const std::string& path);
    bool ExporterExcel(const std::string& path);
    bool ExporterAscii(const std::string& path);
    void SetCellSizeMode(CellSizeMode mode);
    void CalculerMiseEnPageEcran(const ProgressSlice& progress = {});
    // The layout brought up to the window as it stands: laid out again or reflowed when it must
    // be, the rows in view laid out. Answers the vertical scroll position to draw from, which the
    // scroll bar takes once the paint is over, with the new extent.
    int LayOutWindow();

    // Where the window stands in its layout: the row at its top and how far into it, or at the
    // end. A new width estimates the rows' heights again: the window keeps its row, not its
    // height in pixels, which now falls on another row.
    struct WindowPlace {
        std::int32_t row = 0;
        int offset = 0;
        bool atEnd = false;
    };
    WindowPlace PlaceOfWindow() const;
    CTableauDoc* GetTableauDoc() const;

    static const CommandEntry<CTableauView> kCommandMap[];

    CTableau m_ownTable;
    // The screen's measures, kept with the layout whose rows are laid out as they come into view.
    std::unique_ptr<QtFontMetricsSource> m_screenMetrics;
    std::unique_ptr<TableLayout> m_screenLayout;
    std::unique_ptr<PrintedTable> m_printerLayout;
    CellSizeMode m_cellSizeMode = CellSizeMode::kVariable;
    bool m_layoutDirty = true;
    bool m_widthChanged = false;
    // The layout was prepared for the document's opening, and the first update keeps it.
    bool m_layoutPrepared = false;
    // The vertical resolution the screen layout was measured at: a window prepared before it
    // shows, or moved to a screen of another resolution, measures again.
    int m_layoutDpi = 0;
    // The place of the window before the width changed.
    std::optional<WindowPlace> m_placeBeforeWidth;
    int m_lastWidth = 0;
    // The last printer layout was stopped by the analyst.
    bool m_printingStopped = false;
};
