/*
 * Turns one result table into spreadsheet cells. ExporterTableauExcel first gives every cell of
 * the grid, header rows and columns included, a CellLook built from the "Cellule" font and the
 * normal line. Unless fast export is set, it then lays each cell record's font, merged runs and
 * differing lines over that look through AppliquerBordureExcel. Next it writes the first record of
 * each block, as a number when ShownNumber reads one from a data cell and as text otherwise, and
 * widens columns from single-column texts. Last, it writes a blank carrying its look into each
 * cell no record wrote, so fills and lines stay unbroken.
 */
#include "export/ExporterTableauExcel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "app/DecimalSeparator.h"
#include "app/Registre.h"
#include "export/Utf8.h"
#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "presentation/PresentationTableau.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/Cellule.h"
#include "tabulation/TableauBase.h"

namespace {

using Line = XlsxFormat::Line;

constexpr std::int32_t kLettersInAlphabet = 26;
// Columns that two letters can name the way cells are named here.
constexpr std::int32_t kLastNamedColumn = 676;
// Number formats show at most this many decimals; a presentation asking for more is clamped.
constexpr std::int32_t kMostDecimals = 4;

// Width of a column in the sheet's units (the width of a digit in its default font) for a text
// of `characters` characters in a font of `size` points, with a little room around it.
constexpr double kWidthMargin = 1.5;
// Worked: 10 characters at 11 points, not bold, give 1.5 + 10 = 11.5; at 22 points bold they give
// 1.5 + 10 × 2 × 1.1 = 23.5.
constexpr double kReferenceSize = 11.0;
constexpr double kBoldFactor = 1.1;
constexpr double kLargestWidth = 255.0;

// How one cell of the table will look: its font (an index in the table's font list, or -1 for
// the "Cellule" font), the grey fill and its four edges.
struct CellLook {
    // An index into the fonts that DonnerTablePolices returns; it stays -1 unless a record's font
    // differs from the "Cellule" font.
    std::int32_t font = -1;
    bool grey = false;
    // Indexed by XlsxFormat::kLeft, kRight, kTop and kBottom.
    std::array<Line, 4> edges{Line::None, Line::None, Line::None, Line::None};
};

// Swaps the lowest and third bytes and drops the top one: 0x00123456 becomes 0x563412.
std::uint32_t Rgb(std::uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

XlsxFormat Look(const CPoliceAna& font, bool grey) {
    XlsxFormat format;
    format.face = font.GetNom();
    // A size of zero or less takes CPoliceAna's default size.
    format.size = font.GetTaille() > 0 ? font.GetTaille() : CPoliceAna::kDefaultSize;
    format.bold = font.GetGras();
    format.italic = font.GetItalique();
    format.underline = font.GetSouligne();
    format.rgb = Rgb(font.GetCouleur());
    format.grey = grey;
    return format;
}

// The number a data cell shows, and the format that shows it as its text; false when the cell
// shows no plain number (a mark, a text, a missing value, a number of fixed decimals so large
// that it is written in scientific form). The spreadsheet reads the number, so its text is read
// with "."; the format shows it in its reader's way.
bool ShownNumber(const CTableauBase& table, std::int32_t row, std::int32_t column, double& value,
                 std::string& numberFormat) {
    // The scope makes the cell's text use "." while it is built, so that from_chars below can read
    // it.
    const DecimalSeparator::PointScope forTheSpreadsheet;
    const std::string text = CellFormatter::DataText(table, row, column, CellFormatter::kExport);
    const std::uint16_t marker = table.DonnerMarqueAffichee(row, column);
    const CPresentationTableau& presentation = table.GetPresentation();
    int decimals = 0;
    bool percent = false;
    bool significant = false;
    // Only counts, percentages, reals and the two kinds of statistic figures can yield a number;
    // every other mark is written as text.
    switch (marker) {
    case CTableauBase::kMarqueEffectif:
        decimals = presentation.GetEffectif();
        break;
    case CTableauBase::kMarquePourcentage:
        decimals = presentation.GetPourcentage();
        percent = presentation.GetEstPourcent();
        break;
    case CTableauBase::kMarqueReel:
        decimals = presentation.GetReel();
        break;
    // A percentage figure is significant digits plus the percent suffix, so it falls through after
    // setting percent.
    case CTableauBase::kMarqueChiffresPourcentage:
        percent = presentation.GetEstPourcent();
        [[fallthrough]];
    case CTableauBase::kMarqueChiffres:
        significant = true;
        break;
    default:
        return false;
    }
    std::string_view number = text;
    if (percent) {
        const std::string_view sign = CellFormatter::kExport.percentSuffix;
        // A percentage text without the export's suffix is not read as a number.
        if (!number.ends_with(sign))
            return false;
        number.remove_suffix(sign.size());
    }
    if (number.empty())
        return false;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        significant ? std::chars_format::general : std::chars_format::fixed);
    // Trailing characters, such as a second number, also make the cell a text.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return false;
    decimals = std::clamp(decimals, 0, kMostDecimals);
    // The spreadsheet's own general format shows the significant digits of a statistic's figure.
    numberFormat = significant ? "General" : "0";
    if (!significant && decimals > 0) {
        numberFormat += '.';
        numberFormat.append(static_cast<std::size_t>(decimals), '0');
    }
    // Worked: a percentage with 1 decimal gets the format 0.0 followed by the quoted " %", so 12.5
    // shows as 12.5 % with the reader's separator.
    if (percent)
        numberFormat += "\" %\"";
    return true;
}

// The characters of the longest line of a text.
std::size_t LongestLine(std::string_view text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    // The test is <= so that a text ending in a line break still measures its empty last line, and
    // an empty text gives 0. Worked: "ab\r\ncde" yields lines of 2, 0 and 3 characters, so 3.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        // Utf8::Length counts characters, not bytes.
        longest = std::max(longest, Utf8::Length(text.substr(start, end - start)));
        start = end + 1;
    }
    return longest;
}

double ColumnWidth(std::size_t characters, const CPoliceAna& font) {
    const double size = font.GetTaille() > 0 ? font.GetTaille() : CPoliceAna::kDefaultSize;
    const double width =
        kWidthMargin + static_cast<double>(characters) * size / kReferenceSize * (font.GetGras() ? kBoldFactor : 1.0);
    return std::min(width, kLargestWidth);
}

} // namespace

std::string NomCelluleExcel(std::int32_t row, std::int32_t column) {
    std::string name;
    // Worked: column 0 gives A, 25 gives Z, 26 gives AA, 51 gives AZ and 676 gives ZA; a negative
    // column or one past 676 gives no letters.
    if (column >= 0 && column < kLettersInAlphabet) {
        name += static_cast<char>('A' + column);
    } else if (column >= kLettersInAlphabet && column <= kLastNamedColumn) {
        name += static_cast<char>('A' + column / kLettersInAlphabet - 1);
        name += static_cast<char>('A' + column % kLettersInAlphabet);
    }
    // The row is widened to 64 bits so that row + 1 cannot overflow.
    return name + std::to_string(static_cast<std::int64_t>(row) + 1);
}

void AppliquerBordureExcel(Line& edge, std::int32_t kind, const CPresentationTableau& presentation) {
    std::uint16_t size = 0;
    std::uint16_t type = 0;
    switch (kind) {
    case CTableauBase::kTraitAucun:
        edge = Line::None;
        return;
    case CTableauBase::kTraitFin:
        size = presentation.GetThinBorderSize();
        type = presentation.GetThinBorderType();
        break;
    case CTableauBase::kTraitNormal:
        size = presentation.GetNormalBorderSize();
        type = presentation.GetNormalBorderType();
        break;
    case CTableauBase::kTraitEpais:
        size = presentation.GetThickBorderSize();
        type = presentation.GetThickBorderType();
        break;
    default:
        return;
    }
    // A line of zero size or zero type leaves the edge as it was, whatever the kind.
    if (size == 0 || type == 0)
        return;
    switch (type) {
    case CPresentationTableau::kDashedLine:
        edge = size >= 2 && size <= 4 ? Line::MediumDashed : Line::Dashed;
        return;
    case CPresentationTableau::kDottedLine:
        edge = Line::Dotted;
        return;
    default:
        edge = size == 2 ? Line::Medium : (size == 3 || size == 4) ? Line::Thick : Line::Thin;
        return;
    }
}

bool ExporterTableauExcel(XlsxSheet& sheet, const CTableauBase& table, std::int32_t& row) {
    const std::int32_t headerRows = table.DonnerNbLignesEnTete();
    const std::int32_t headerColumns = table.DonnerNbColonnesEnTete();
    const std::int32_t rows = headerRows + table.DonnerNbLignes();
    const std::int32_t columns = headerColumns + table.DonnerNbColonnes();
    // The sum is taken in 64 bits so that a large starting row cannot overflow past the check; on
    // refusal nothing has been written and row is unchanged.
    if (row < 0 || static_cast<std::int64_t>(row) + rows > XlsxWorkbook::kMaxRows || columns > XlsxWorkbook::kMaxColumns)
        return false;

    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    table.DonnerTablePolices(fonts, cells);
    const CPresentationTableau& presentation = table.GetPresentation();
    const CPoliceAna& cellFont = presentation.GetCellule();

    // The whole table: the "Cellule" font and the normal line on every edge.
    CellLook base;
    base.grey = cellFont.GetOmbre();
    for (Line& edge : base.edges)
        AppliquerBordureExcel(edge, CTableauBase::kTraitNormal, presentation);
    // One look per grid cell in row-major order, header rows and columns included; look() indexes
    // it as r × columns + c.
    std::vector<CellLook> looks(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), base);
    const auto look = [&](std::int32_t r, std::int32_t c) -> CellLook& {
        return looks[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
    };

    if (!CRegistre::GetIsFastExport()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const CCellule& cell = cells[i];
            // A record is a row's first when the one before it lies on another row, so the records
            // of one row must be consecutive.
            const bool firstOfRow = i == 0 || cells[i - 1].row != cell.row;
            const std::int32_t r = cell.row;
            const std::int32_t first = cell.column;
            // A span below 1 counts as 1, and the run is cut at the last column. Worked: first 3,
            // span 4 and 5 columns give last 4.
            const std::int32_t last = std::min(first + std::max(cell.span, 1) - 1, columns - 1);
            const CPoliceAna& font = fonts[static_cast<std::size_t>(cell.fontIndex)];
            // A font equal to the "Cellule" font leaves the look alone; a shaded one adds the fill
            // but never removes one already set.
            if (!(font == cellFont)) {
                for (std::int32_t c = first; c <= last; ++c) {
                    look(r, c).font = cell.fontIndex;
                    look(r, c).grey = look(r, c).grey || font.GetOmbre();
                }
            }
            // A run merged across columns reads as one cell.
            for (std::int32_t c = first; c < last; ++c) {
                look(r, c).edges[XlsxFormat::kRight] = Line::None;
                look(r, c + 1).edges[XlsxFormat::kLeft] = Line::None;
            }
            // An edge is shared with the neighbouring cell: both sides take the line.
            if (cell.bottom != CTableauBase::kTraitNormal) {
                for (std::int32_t c = first; c <= last; ++c) {
                    Line& edge = look(r, c).edges[XlsxFormat::kBottom];
                    AppliquerBordureExcel(edge, cell.bottom, presentation);
                    if (r + 1 < rows)
                        look(r + 1, c).edges[XlsxFormat::kTop] = edge;
                }
            }
            if (cell.right != CTableauBase::kTraitNormal) {
                Line& edge = look(r, last).edges[XlsxFormat::kRight];
                AppliquerBordureExcel(edge, cell.right, presentation);
                if (last + 1 < columns)
                    look(r, last + 1).edges[XlsxFormat::kLeft] = edge;
            }
            // Only row 0 takes a top line here, because every later row's top comes from the
            // bottom line of the row above.
            if (cell.top != CTableauBase::kTraitNormal && r == 0) {
                for (std::int32_t c = first; c <= last; ++c)
                    AppliquerBordureExcel(look(r, c).edges[XlsxFormat::kTop], cell.top, presentation);
            }
            // Likewise only a row's first record takes its left line; the later records get it
            // from their neighbour's right line.
            if (cell.left != CTableauBase::kTraitNormal && firstOfRow)
                AppliquerBordureExcel(look(r, first).edges[XlsxFormat::kLeft], cell.left, presentation);
        }
    }

    const auto format = [&](std::int32_t r, std::int32_t c) {
        const CellLook& cellLook = look(r, c);
        XlsxFormat shown =
            Look(cellLook.font < 0 ? cellFont : fonts[static_cast<std::size_t>(cellLook.font)], cellLook.grey);
        shown.edges = cellLook.edges;
        return shown;
    };

    // Marks the cells a record wrote, so the blank pass fills only the rest.
    std::vector<std::uint8_t> written(looks.size(), 0);
    std::string numberFormat;
    for (const CCellule& cell : cells) {
        // Records that do not start a block are skipped, leaving their cells to the blank pass.
        if (!cell.firstOfBlock)
            continue;
        const std::int32_t r = cell.row;
        const std::int32_t c = cell.column;
        const std::string text = table.DonnerTexteCellule(r, c);
        XlsxFormat shown = format(r, c);
        double value = 0.0;
        if (r >= headerRows && c >= headerColumns &&
            ShownNumber(table, r - headerRows, c - headerColumns, value, numberFormat)) {
            shown.numberFormat = numberFormat;
            sheet.WriteNumber(row + r, c, value, shown);
        } else {
            // A text with a line break wraps, so each of its lines shows.
            shown.wrap = text.find_first_of("\r\n") != std::string::npos;
            sheet.WriteText(row + r, c, text, shown);
        }
        written[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)] = 1;
        // Only single-column texts widen their column, and the width uses the record's own font,
        // not the merged look's.
        if (cell.span <= 1 && !text.empty())
            sheet.Widen(c, ColumnWidth(LongestLine(text), cell.fontIndex >= 0
                                                              ? fonts[static_cast<std::size_t>(cell.fontIndex)]
                                                              : cellFont));
    }
    // Every cell no record wrote gets a blank with its look, so lines and fills run across empty
    // cells.
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c)
            if (!written[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)])
                sheet.WriteBlank(row + r, c, format(r, c));
    // The caller's row now points at the first row after the table.
    row += rows;
    return true;
}
