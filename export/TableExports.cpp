/*
 * Implements the exports of a single table. The Word and text exports call the list exports with a
 * list of one. The chart document is written directly through CFichierRtf. The workbook is built
 * by the xlsx library at the temporary name that ExportFile reserves, and ExportFile then renames
 * it over the target or removes it.
 */
#include "export/TableExports.h"

#include <cerrno>

#include "app/StringTable.h"
#include "export/ExportFile.h"
#include "export/ExporterTableauExcel.h"
#include "export/FichierRtf.h"
#include "export/TableListExports.h"
#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "platform/files/FileError.h"
#include "presentation/PoliceAna.h"
#include "tabulation/TableauBase.h"

bool ExporterTableauWord(const CTableauBase& table, const std::string& path, const std::string& questionnairePath,
                         Message& error) {
    return ExporterTableauxWord({&table}, path, questionnairePath, error);
}

bool ExporterGraphiqueWord(const CTableauBase& table, const std::string& path, const std::string& questionnairePath,
                           Message& error, ChartPictures::Window window) {
    CFichierRtf rtf(path);
    if (!rtf.Ouvrir(questionnairePath)) {
        error = rtf.GetErreur();
        return false;
    }
    // The style is registered before EcrireEntete, because the header writes the font table and
    // style sheet from what has been registered.
    const std::string normalStyle = StringTable::Text(StringTable::kStyleNormal);
    rtf.AjouterStyle(normalStyle, CFichierRtf::PoliceDeStyle(CFichierRtf::kTailleNormal));
    rtf.EcrireEntete(true);
    rtf.EcrireParagraphe(normalStyle);
    rtf.EcrireFinParagraphe();
    // The writer going away before EcrireFin removes the partial file.
    if (!rtf.EcrireGraphique(table, window)) {
        // The writer gives no reason for a missing chart, so the message names the table and the
        // target.
        error = Message(StringTable::kGraphiqueNonDessine, {table.title, path});
        return false;
    }
    if (!rtf.EcrireFin()) {
        error = rtf.GetErreur();
        return false;
    }
    return true;
}

bool ExporterTableauClasseur(const CTableauBase& table, const std::string& path, const std::string& questionnairePath,
                             Message& error) {
    ExportFile file(path);
    if (!file.OpenForLibrary(questionnairePath)) {
        error = file.GetError();
        return false;
    }
    // Each failure below is recorded with `file.Fail` instead of returning early, so that Commit
    // removes the partial workbook and reports that message.
    XlsxWorkbook workbook(file.TemporaryPath());
    XlsxSheet* sheet = workbook.AddSheet(StringTable::Format(Message(StringTable::kNomFeuilleClasseur, {"1"})));
    std::int32_t row = 0;
    std::string reason;
    // A sheet the library could not add is reported with the system's text for lack of memory.
    if (!sheet) {
        file.Fail(Message(StringTable::kEcritureFichierImpossible, {path, FileError::Text(ENOMEM)}));
    } else if (!ExporterTableauExcel(*sheet, table, row)) {
        file.Fail(Message(StringTable::kTableauTropGrandClasseur,
                          {table.title, std::to_string(XlsxWorkbook::kMaxRows), std::to_string(XlsxWorkbook::kMaxColumns)}));
    } else if (!workbook.Close(reason)) {
        file.Fail(Message(StringTable::kEcritureFichierImpossible, {path, reason}));
    }
    // Commit is reached on every path, renaming a finished workbook or removing a failed one.
    if (!file.Commit()) {
        error = file.GetError();
        return false;
    }
    return true;
}

bool ExporterTableauAscii(const CTableauBase& table, const std::string& path, const std::string& questionnairePath,
                          Message& error) {
    return ExporterTableauxAscii({&table}, path, questionnairePath, error);
}
