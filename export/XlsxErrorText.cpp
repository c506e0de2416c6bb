/*
 * Turns a code from the xlsxwriter library into a French message for the analyst. When the library
 * failed while writing its files and a system error was caught at the same time, the system's text
 * is returned. Otherwise a fixed table gives the code its French wording, and a code missing from
 * the table gets a generic text carrying its number.
 */
#include "export/XlsxErrorText.h"

#include "platform/files/FileError.h"

#include <algorithm>
#include <iterator>
#include <xlsxwriter.h>

namespace {

// One row of the table: a library code and its French text.
struct LibraryText {
    lxw_error error;
    const char* text;
};

// Searched from the top for the first row whose code matches. Two codes share one wording: the ZIP
// parameter error and the ZIP internal error. A code absent here, such as one added to the library
// later, falls through to the numbered text.
constexpr LibraryText kTexts[] = {
    {LXW_ERROR_MEMORY_MALLOC_FAILED, "la mémoire est insuffisante"},
    {LXW_ERROR_CREATING_XLSX_FILE, "le classeur ne peut pas être créé"},
    {LXW_ERROR_CREATING_TMPFILE, "un fichier temporaire du classeur ne peut pas être créé"},
    {LXW_ERROR_READING_TMPFILE, "un fichier temporaire du classeur ne peut pas être relu"},
    {LXW_ERROR_ZIP_FILE_OPERATION, "le classeur ne peut pas être écrit"},
    {LXW_ERROR_ZIP_PARAMETER_ERROR, "le classeur ne peut pas être compressé"},
    {LXW_ERROR_ZIP_BAD_ZIP_FILE, "le classeur est trop gros pour être compressé"},
    {LXW_ERROR_ZIP_INTERNAL_ERROR, "le classeur ne peut pas être compressé"},
    {LXW_ERROR_ZIP_FILE_ADD, "une partie du classeur ne peut pas être écrite"},
    {LXW_ERROR_ZIP_CLOSE, "le classeur ne peut pas être terminé"},
    {LXW_ERROR_FEATURE_NOT_SUPPORTED, "le classeur demande une fonction non prise en charge"},
    {LXW_ERROR_NULL_PARAMETER_IGNORED, "une valeur manque"},
    {LXW_ERROR_PARAMETER_VALIDATION, "une valeur n'est pas valide"},
    {LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED, "un nom de feuille dépasse 31 caractères"},
    {LXW_ERROR_INVALID_SHEETNAME_CHARACTER, "un nom de feuille contient un caractère interdit"},
    {LXW_ERROR_SHEETNAME_START_END_APOSTROPHE, "un nom de feuille commence ou finit par une apostrophe"},
    {LXW_ERROR_SHEETNAME_ALREADY_USED, "un nom de feuille est déjà pris"},
    {LXW_ERROR_32_STRING_LENGTH_EXCEEDED, "un texte dépasse 32 caractères"},
    {LXW_ERROR_128_STRING_LENGTH_EXCEEDED, "un texte dépasse 128 caractères"},
    {LXW_ERROR_255_STRING_LENGTH_EXCEEDED, "un texte dépasse 255 caractères"},
    {LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, "un texte dépasse 32 767 caractères"},
    {LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND, "un texte du classeur est introuvable"},
    {LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, "une cellule est hors des limites de la feuille"},
    {LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED, "un lien dépasse 2 079 caractères"},
    {LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED, "la feuille a trop de liens"},
    {LXW_ERROR_IMAGE_DIMENSIONS, "les dimensions d'une image ne peuvent pas être lues"},
};

// The library's errors met while it writes its files, where the system's reason says more.
bool IsWritingError(int libraryError) {
    // The six file-writing codes also have rows in the table, which supply the message whenever no
    // system error accompanies them.
    switch (libraryError) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string XlsxErrorText(int libraryError, int systemError) {
    // The system's text wins only when both conditions hold. For example, LXW_ERROR_ZIP_CLOSE with
    // a nonzero system error gives FileError::Text of that error. The same code with 0 gives "le
    // classeur ne peut pas être terminé". LXW_ERROR_MEMORY_MALLOC_FAILED always gives the table's
    // text, whatever the system error.
    if (systemError != 0 && IsWritingError(libraryError))
        return FileError::Text(systemError);
    const auto* found =
        std::find_if(std::begin(kTexts), std::end(kTexts),
                     [libraryError](const LibraryText& entry) { return entry.error == libraryError; });
    if (found != std::end(kTexts))
        return found->text;
    // A code with no row, for example 99, gives "erreur du classeur numéro 99".
    return "erreur du classeur numéro " + std::to_string(libraryError);
}
