/*
 * Writes several result tables into one file of each kind. The Word export registers its styles
 * and every font of every table, then the header, then each table. The workbook export puts each
 * table on its own sheet, or stacks the tables under their titles, starting a new sheet before row
 * kRowsPerSheet. Each failure is recorded on ExportFile, and its Commit either renames the
 * finished file over the target or removes it. The text export writes each table's text export in
 * turn.
 */
#include "export/TableListExports.h"

#include <cerrno>
#include <memory>

#include "app/Registre.h"
#include "app/StringTable.h"
#include "export/ExportFile.h"
#include "export/ExporterTableauExcel.h"
#include "export/FichierRtf.h"
#include "export/SheetNames.h"
#include "export/TableTextExport.h"
#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "platform/files/FileError.h"
#include "presentation/PoliceAna.h"
#include "tabulation/Cellule.h"
#include "tabulation/TableauBase.h"

namespace {

// The last row a sheet of tables one below the other is filled to before a new sheet starts.
constexpr std::int32_t kRowsPerSheet = 32768;

Message TooLarge(const CTableauBase& table) {
    return Message(StringTable::kTableauTropGrandClasseur, {table.title, std::to_string(XlsxWorkbook::kMaxRows),
                                                            std::to_string(XlsxWorkbook::kMaxColumns)});
}

// The look of a table's title in a workbook: the presentation's question font, without lines.
XlsxFormat TitleLook(const CTableauBase& table) {
    const CPoliceAna& font = table.GetPresentation().GetQuestion();
    XlsxFormat look;
    look.face = font.GetNom();
    // A size of 0 or below takes the default size.
    look.size = font.GetTaille() > 0 ? font.GetTaille() : CPoliceAna::kDefaultSize;
    look.bold = font.GetGras();
    look.italic = font.GetItalique();
    look.underline = font.GetSouligne();
    return look;
}

// Writes the workbook at the export file's temporary name and closes it; the failure of either
// goes to the export file.
bool CloseWorkbook(XlsxWorkbook& workbook, ExportFile& file, const std::string& path) {
    std::string reason;
    // On failure, Close fills `reason` with the system's text.
    if (workbook.Close(reason))
        return true;
    file.Fail(Message(StringTable::kEcritureFichierImpossible, {path, reason}));
    return false;
}

} // namespace

bool ExporterTableauxWord(const std::vector<const CTableauBase*>& tables, const std::string& path,
                          const std::string& questionnairePath, Message& error) {
    CFichierRtf rtf(path);
    if (!rtf.Ouvrir(questionnairePath)) {
        error = rtf.GetErreur();
        return false;
    }
    rtf.AjouterStyle(StringTable::Format(Message(StringTable::kStyleTitre, {"1"})), CFichierRtf::PoliceDeStyle(CFichierRtf::kTailleTitre));
    rtf.AjouterStyle(StringTable::Text(StringTable::kStyleNormal), CFichierRtf::PoliceDeStyle(CFichierRtf::kTailleNormal));
    bool portrait = true;
    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    for (const CTableauBase* table : tables) {
        // Every font of every table must be formatted before EcrireEntete. A font first met while
        // writing a table would get a number beyond the font table already written.
        table->DonnerTablePolices(fonts, cells);
        for (const CPoliceAna& font : fonts)
            rtf.FormaterPolice(font);
        // A single landscape table makes the whole document landscape, since the page set-up is
        // written once in the header.
        portrait = portrait && table->GetPresentation().GetTypePage() == 0;
    }
    cells.clear();
    rtf.EcrireEntete(portrait);
    for (const CTableauBase* table : tables)
        rtf.EcrireTableau(*table, std::string(), std::string());
    // Writes after a failure did nothing, and EcrireFin then answers false with the first error
    // and removes the partial file.
    if (!rtf.EcrireFin()) {
        error = rtf.GetErreur();
        return false;
    }
    return true;
}

bool ExporterTableauxClasseur(const std::vector<const CTableauBase*>& tables, const std::string& path,
                              const std::string& questionnairePath, Message& error) {
    std::vector<TableauTitre> titled;
    titled.reserve(tables.size());
    // Each table is titled with its own title.
    for (const CTableauBase* table : tables)
        titled.push_back({table->title, table});
    return ExporterTableauxClasseur(titled, path, questionnairePath, error);
}

bool ExporterTableauxClasseur(const std::vector<TableauTitre>& tables, const std::string& path,
                              const std::string& questionnairePath, Message& error) {
    ExportFile file(path);
    if (!file.OpenForLibrary(questionnairePath)) {
        error = file.GetError();
        return false;
    }
    XlsxWorkbook workbook(file.TemporaryPath());
    const bool sheetPerTable = CRegistre::GetIsOneSheetPerTable();
    SheetNames names;
    int sheetNumber = 0;
    XlsxSheet* sheet = nullptr;
    std::int32_t row = 0;
    for (const TableauTitre& titled : tables) {
        const CTableauBase* table = titled.table;
        const std::int32_t rows = table->DonnerNbLignesEnTete() + table->DonnerNbLignes();
        if (sheetPerTable) {
            sheet = workbook.AddSheet(names.Choose(titled.title));
            row = 0;
        } else if (!sheet || (row > 0 && row + rows + 2 > kRowsPerSheet)) {
            sheet = workbook.AddSheet(StringTable::Format(
                Message(StringTable::kNomFeuilleClasseur, {std::to_string(++sheetNumber)})));
            row = 0;
        }
        // A sheet the library could not add is reported with the system's text for lack of memory.
        if (!sheet) {
            file.Fail(Message(StringTable::kEcritureFichierImpossible, {path, FileError::Text(ENOMEM)}));
            break;
        }
        // The title takes the first column of its own row, above the table.
        sheet->WriteText(row, 0, titled.title, TitleLook(*table));
        ++row;
        if (!ExporterTableauExcel(*sheet, *table, row)) {
            file.Fail(TooLarge(*table));
            break;
        }
        // This row is left empty between this table and the next.
        ++row;
    }
    // The workbook is closed only when nothing failed. Otherwise Commit removes the temporary file
    // anyway.
    if (!file.Failed())
        CloseWorkbook(workbook, file, path);
    if (!file.Commit()) {
        error = file.GetError();
        return false;
    }
    return true;
}

bool ExporterTableauxAscii(const std::vector<const CTableauBase*>& tables, const std::string& path,
                           const std::string& questionnairePath, Message& error) {
    ExportFile file(path);
    if (!file.Open(questionnairePath)) {
        error = file.GetError();
        return false;
    }
    std::string text;
    for (const CTableauBase* table : tables) {
        // The buffer is cleared so that each table's text is written only once.
        text.clear();
        TableTextExport::Append(*table, text);
        // The loop stops at the first write that fails, and Commit, reached on every path, then
        // answers with the export file's error.
        if (!file.Write(text))
            break;
    }
    if (!file.Commit()) {
        error = file.GetError();
        return false;
    }
    return true;
}
