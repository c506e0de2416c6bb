/*
 * Writes one piece of a table as RTF rows, sending font codes, paragraphs and lines to the parent
 * file while keeping its own orientation. EcrireMorceau takes the border styles from the piece's
 * presentation and lays out column edges through RtfColumnWidths. It groups the cells into rows
 * with RowEdges, then writes for each row a definition line (borders, shading, right edges)
 * followed by each cell's font, alignment and text. AppendBorder reads m_borders, so it is
 * meaningful only once EcrireMorceau has set them.
 */
#include "export/ElementRtf.h"

#include <algorithm>
#include <vector>

#include "export/RtfColumnWidths.h"
#include "export/RtfText.h"
#include "tabulation/Cellule.h"
#include "tabulation/TableauBase.h"

namespace {

// Where rows start, relative to the margin.
constexpr std::int32_t kPortraitLeft = -108;
constexpr std::int32_t kLandscapeLeft = 42;
// A border's width in twips per unit of its size.
constexpr std::int32_t kTwipsPerBorderUnit = 15;

// Row-header cells are left-aligned, data cells right-aligned, and cells of every other zone
// centred.
const char* Alignment(std::int16_t zone) {
    switch (zone) {
    case CTableauBase::kZoneEnTeteLigne:
        return "\\ql";
    case CTableauBase::kZoneDonnees:
        return "\\qr";
    default:
        return "\\qc";
    }
}

} // namespace

// Built with NoFile, so every line it writes goes through m_parent, which must outlive this
// element.
CElementRtf::CElementRtf(CFichierRtf& parent) : CFichierRtf(NoFile{}), m_parent(parent) {}

std::string CElementRtf::FormaterPolice(const CPoliceAna& font) { return m_parent.FormaterPolice(font); }

// Only the orientation is recorded: it chooses the page width for the columns and the row's left
// offset; nothing is written.
void CElementRtf::EcrireEntete(bool portrait) { SetPortrait(portrait); }

void CElementRtf::EcrireParagraphe(const std::string& styleName) { m_parent.EcrireParagraphe(styleName); }

void CElementRtf::EcrireLigne(std::string_view line) { m_parent.EcrireLigne(line); }

void CElementRtf::AppendBorder(std::string& line, const char* side, std::int32_t kind) const {
    if (kind < CTableauBase::kTraitFin || kind > CTableauBase::kTraitEpais)
        return;
    const Border& border = m_borders[static_cast<std::size_t>(kind - 1)];
    // A border of zero size or zero type writes no control word at all.
    if (border.size == 0 || border.type == 0)
        return;
    line += side;
    // Type 2 is dashed, 3 dotted, and any other nonzero type solid.
    switch (border.type) {
    case 2:
        line += "\\brdrdash";
        break;
    case 3:
        line += "\\brdrdot";
        break;
    default:
        line += "\\brdrs";
        break;
    }
    line += "\\brdrw";
    // Width in twips: a border of size 2 gives \brdrw30.
    line += std::to_string(border.size * kTwipsPerBorderUnit);
    line += ' ';
}

namespace {

// Where each row's records start, then the end of the last.
std::vector<std::size_t> RowEdges(const std::vector<CCellule>& cells) {
    // Each step advances by the run CompterSuiteIdentique counts, at least 1 so the loop always
    // ends; runs of 3 and 3 give {0, 3, 6}. The last edge can pass the end of the cells, which is
    // why the row loop clips it.
    std::vector<std::size_t> edges{0};
    while (edges.back() < cells.size()) {
        const std::int32_t count = CTableauBase::CompterSuiteIdentique(cells, static_cast<std::int32_t>(edges.back()));
        edges.push_back(edges.back() + static_cast<std::size_t>(std::max(count, 1)));
    }
    return edges;
}

} // namespace

void CElementRtf::EcrireMorceau(const CTableauBase& piece, const std::vector<std::int32_t>& columnNeeds) {
    const CPresentationTableau& presentation = piece.GetPresentation();
    // Thin, normal and thick, in that order; AppendBorder indexes them by border kind.
    m_borders = {Border{presentation.GetThinBorderSize(), presentation.GetThinBorderType()},
                 Border{presentation.GetNormalBorderSize(), presentation.GetNormalBorderType()},
                 Border{presentation.GetThickBorderSize(), presentation.GetThickBorderType()}};

    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    piece.DonnerTablePolices(fonts, cells);
    std::vector<std::string> codes;
    codes.reserve(fonts.size());
    for (const CPoliceAna& font : fonts)
        codes.push_back(FormaterPolice(font));
    // A shade number of 0 or less leaves shaded cells without a background.
    const std::int32_t shade = m_parent.NumeroGrisOmbre();

    // Header columns twice as wide as data columns, none narrower than its words; right edges
    // cumulative from 0.
    const std::int32_t headerColumns = piece.DonnerNbColonnesEnTete();
    const std::int32_t gridColumns = headerColumns + piece.DonnerNbColonnes();
    std::vector<std::int32_t> needs = columnNeeds;
    // Needs are padded with zeros, or cut, to exactly one per grid column.
    needs.resize(static_cast<std::size_t>(std::max(gridColumns, 0)), 0);
    const std::vector<std::int32_t> widths =
        RtfColumnWidths::Widths(needs, headerColumns, RtfColumnWidths::PageWidth(EstPortrait()));
    std::vector<std::int32_t> rightEdges(widths.size());
    std::int32_t edge = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        // Each column counts at least 1 twip, so right edges strictly increase: widths 2000 and
        // 1000 give edges 2000 and 3000.
        edge += std::max(widths[column], 1);
        rightEdges[column] = edge;
    }
    const std::string rowStart =
        "\\trowd \\trgaph108\\trleft" + std::to_string(EstPortrait() ? kPortraitLeft : kLandscapeLeft) + " ";

    const std::vector<std::size_t> rowEdges = RowEdges(cells);
    const std::size_t rowCount = rowEdges.size() - 1;

    std::string line;
    for (std::size_t row = 0; row < rowCount; ++row) {
        const std::size_t first = rowEdges[row];
        const std::size_t end = std::min(rowEdges[row + 1], cells.size());
        // The last row (a Total, most often) never stands alone at the top of a page: the row
        // before it keeps with it, as far as the word processor honours it.
        const bool keepWithNext = rowCount >= 2 && row + 2 == rowCount;

        line = rowStart;
        // With 5 rows, row 3 is flagged (3 + 2 == 5); a single-row piece flags none.
        if (keepWithNext)
            line += "\\trkeepfollow ";
        for (std::size_t i = first; i < end; ++i) {
            const CCellule& cell = cells[i];
            AppendBorder(line, "\\clbrdrt", cell.top);
            AppendBorder(line, "\\clbrdrb", cell.bottom);
            AppendBorder(line, "\\clbrdrl", cell.left);
            AppendBorder(line, "\\clbrdrr", cell.right);
            // The shading comes from the cell's font, so fontIndex must be a valid index into
            // fonts.
            if (fonts[static_cast<std::size_t>(cell.fontIndex)].GetOmbre() && shade > 0)
                line += "\\clcbpat" + std::to_string(shade) + "\\clshdng1000";
            // A span below 1 counts as 1, and the last column is clipped to the grid: column 2
            // spanning 3 ends at the right edge of column 4.
            const std::int32_t last = std::min(cell.column + std::max(cell.span, 1) - 1, gridColumns - 1);
            line += "\\cellx" + std::to_string(rightEdges[static_cast<std::size_t>(last)]);
        }
        EcrireLigne(line);
        EcrireLigne(keepWithNext ? "\\pard \\intbl \\keepn {" : "\\pard \\intbl {");
        for (std::size_t i = first; i < end; ++i) {
            const CCellule& cell = cells[i];
            line = "\\plain";
            line += codes[static_cast<std::size_t>(cell.fontIndex)];
            EcrireLigne(line);
            EcrireLigne(Alignment(cell.alignment));
            line.clear();
            // Only the first cell of a block carries the text; its other cells get an empty \cell,
            // and line breaks inside the text become \par.
            if (cell.firstOfBlock)
                RtfText::AppendEscaped(line, piece.DonnerTexteCellule(cell.row, cell.column, CellFormatter::kDocument), "\\par\r\n");
            line += "\\cell";
            EcrireLigne(line);
        }
        // Closes the group opened above and ends the row.
        EcrireLigne("}\\pard \\intbl \\row");
    }
}
