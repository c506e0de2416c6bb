/*
 * Writes a portfolio's elements, already in tree order with their depths, to an RTF document, a
 * workbook or a CR LF text file. TableOf is the filter the RTF, workbook and text exports share:
 * charts, maps, dendrograms and tables that are not computed bring their name alone, or nothing to
 * the workbook, where ElementsHorsClasseur names them. A map's picture comes from the drawing
 * function stored through SetImageMapping.
 */
#include "portfolio/ExportsDossier.h"

#include "app/Registre.h"
#include "app/StringTable.h"
#include "export/ExportFile.h"
#include "export/FichierRtf.h"
#include "export/MappingRtf.h"
#include "export/TableListExports.h"
#include "export/TableTextExport.h"
#include "portfolio/ElementDossier.h"
#include "presentation/PoliceAna.h"
#include "tabulation/Cellule.h"
#include "tabulation/Tableau.h"

#include <algorithm>

namespace ExportsDossier {
namespace {

constexpr const char* kLineEnd = "\r\n";
// Heading n is 15 - n points, never smaller than 8.
constexpr int kHeadingSizeBase = 15;
// Depth 0 gives n = 1 and 14 points; depth 6 gives 8; depth 7 would give 7 and is raised to 8, as
// is every deeper one.
constexpr int kSmallestHeadingSize = 8;

// The table a table element (not a chart) exports; null for any other element, and for a table
// that is not computed, which has no numbers.
const CTableau* TableOf(const CElementDossier& element) {
    // A chart returns null here even when computed, so charts stay out of the workbook and the
    // text export; ExporterWord reaches them through its own test.
    return element.type == CElementDossier::kTableau ? element.GetTableauCalcule() : nullptr;
}

// Empty until SetImageMapping is called; while empty, map elements export their heading and an
// empty paragraph only.
ImageMapping& InstalledImageMapping() {
    static ImageMapping draw;
    return draw;
}

std::string HeadingStyle(std::int32_t depth) {
    return StringTable::Format(Message(StringTable::kStyleTitre, {std::to_string(depth + 1)}));
}

} // namespace

void SetImageMapping(ImageMapping draw) {
    InstalledImageMapping() = std::move(draw);
}

bool ExporterWord(const std::vector<const CElementDossier*>& elements, const std::string& path,
                  const std::string& questionnairePath, Message& error) {
    CFichierRtf rtf(path);
    if (!rtf.Ouvrir(questionnairePath)) {
        error = rtf.GetErreur();
        return false;
    }
    // The deepest depth decides how many heading styles are declared: depths 0, 1 and 3 add four
    // styles, the unused n = 3 included; an empty list declares only the first.
    std::int32_t deepest = 0;
    for (const CElementDossier* element : elements)
        deepest = std::max(deepest, element->depth);
    for (std::int32_t depth = 0; depth <= deepest; ++depth)
        rtf.AjouterStyle(HeadingStyle(depth),
                         CFichierRtf::PoliceDeStyle(std::max(kHeadingSizeBase - (depth + 1), kSmallestHeadingSize)));
    rtf.AjouterStyle(StringTable::Text(StringTable::kStyleNormal), CFichierRtf::PoliceDeStyle(CFichierRtf::kTailleNormal));

    // Stays true only while every computed table's page type is 0; one other value turns the whole
    // document landscape, as the header is written once for all.
    bool portrait = true;
    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    for (const CElementDossier* element : elements) {
        const CTableau* table = TableOf(*element);
        if (table == nullptr)
            continue;
        // Fonts and orientation are gathered over all tables in this first pass, since
        // EcrireEntete comes before any heading.
        table->DonnerTablePolices(fonts, cells);
        for (const CPoliceAna& font : fonts)
            rtf.FormaterPolice(font);
        portrait = portrait && table->GetPresentation().GetTypePage() == 0;
    }
    rtf.EcrireEntete(portrait);

    for (const CElementDossier* element : elements) {
        const std::string heading = HeadingStyle(element->depth);
        rtf.EcrireParagraphe(heading);
        rtf.EcrireTexte(element->name);
        rtf.EcrireFinParagraphe();
        // A table opens with its own paragraph in the Normal style (holding its title block when
        // that stands above the table); any other element gets an empty one.
        const CTableau* table = TableOf(*element);
        const CTableau* chart = element->type == CElementDossier::kGraphique ? element->GetTableauCalcule() : nullptr;
        if (chart != nullptr) {
            rtf.EcrireParagraphe(StringTable::Text(StringTable::kStyleNormal));
            rtf.EcrireFinParagraphe();
            rtf.EcrireGraphique(*chart);
        } else if (table != nullptr) {
            rtf.EcrireTableau(*table, heading, element->name);
        } else {
            rtf.EcrireParagraphe(StringTable::Text(StringTable::kStyleNormal));
            rtf.EcrireFinParagraphe();
            const CMapping* map =
                element->type == CElementDossier::kMapping ? element->GetMapping() : nullptr;
            // A picture needs both a map that kept its content and an installed drawing function;
            // a map read back with its name only gets none.
            if (map != nullptr && InstalledImageMapping())
                rtf.EcrirePicture(InstalledImageMapping()(*map), MappingRtf::kCoteTwips,
                                  MappingRtf::kCoteTwips);
        }
    }
    // Failures while writing surface only here; the earlier writes are not checked one by one.
    if (!rtf.EcrireFin()) {
        error = rtf.GetErreur();
        return false;
    }
    return true;
}

bool ExporterClasseur(const std::vector<const CElementDossier*>& elements, const std::string& path,
                      const std::string& questionnairePath, Message& error) {
    std::vector<TableauTitre> tables;
    for (const CElementDossier* element : elements)
        if (const CTableau* table = TableOf(*element))
            tables.push_back({element->name, table});
    return ExporterTableauxClasseur(tables, path, questionnairePath, error);
}

std::optional<Message> ElementsHorsClasseur(const std::vector<const CElementDossier*>& elements) {
    std::string names;
    for (const CElementDossier* element : elements)
        if (element->type != CElementDossier::kChapitre && TableOf(*element) == nullptr)
            names += "\n" + element->name;
    if (names.empty())
        return std::nullopt;
    return Message(StringTable::kDossierElementsHorsClasseur, {names});
}

std::string TexteAscii(const std::vector<const CElementDossier*>& elements) {
    // Read once per export; zero or a negative value puts no empty line between the title block
    // and the cells.
    const int linesAfterTitle = CRegistre::GetNombreLigneApresTitre();
    std::string out;
    for (const CElementDossier* element : elements) {
        TableTextExport::AppendLines(out, element->name);
        out += kLineEnd;
        const CTableau* table = TableOf(*element);
        if (table == nullptr)
            continue;
        if (table->GetPresentation().GetEstTitreBase()) {
            TableTextExport::AppendLines(out, table->DonnerTexteBase());
            out += kLineEnd;
        }
        for (int i = 0; i < linesAfterTitle; ++i)
            out += kLineEnd;
        TableTextExport::AppendCells(*table, out);
    }
    return out;
}

bool ExporterAscii(const std::vector<const CElementDossier*>& elements, const std::string& path,
                   const std::string& questionnairePath, Message& error) {
    ExportFile file(path);
    if (!file.Open(questionnairePath)) {
        error = file.GetError();
        return false;
    }
    file.Write(TexteAscii(elements));
    // Write's outcome is not checked: Commit reports any failure, and the target is replaced only
    // when it succeeds.
    if (!file.Commit()) {
        error = file.GetError();
        return false;
    }
    return true;
}

} // namespace ExportsDossier
