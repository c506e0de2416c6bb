/*
 * Turns a system error number, or kNotRegularFile, into a French phrase by looking it up in a
 * fixed table. A number missing from the table gets a generic phrase that carries it. Reason maps
 * caught exceptions to the same phrases: a system_error of the generic or system category by its
 * number, bad_alloc as ENOMEM, and any other exception by its own what().
 */
#include "platform/files/FileError.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <new>
#include <system_error>

namespace {

struct ErrorText {
    int error;
    const char* text;
};

// The failures a user meets when reading and writing files, said as a user would understand them.
constexpr ErrorText kTexts[] = {
    {FileError::kNotRegularFile,
     "ce n'est pas un fichier ordinaire (un tube, un périphérique ou une socket)"},
    {ENOSPC, "le disque est plein"},
    {EPIPE, "le tube a été fermé par le programme qui le lisait"},
    {EDQUOT, "le quota d'espace disque est atteint"},
    {EACCES, "l'accès est refusé"},
    {EPERM, "l'opération n'est pas permise"},
    {EROFS, "le support est en lecture seule"},
    {ENOENT, "le fichier ou son dossier n'existe pas"},
    {EISDIR, "c'est un dossier"},
    {EEXIST, "un fichier de ce nom existe déjà"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EIO, "erreur de lecture ou d'écriture sur le disque"},
    {EMFILE, "le programme a trop de fichiers ouverts"},
    {ENFILE, "le système a trop de fichiers ouverts"},
    {ELOOP, "le chemin passe par trop de liens symboliques"},
    {ENAMETOOLONG, "le nom du fichier est trop long"},
    {EBUSY, "le fichier est occupé"},
    {ETXTBSY, "le fichier est en cours d'utilisation"},
    {EFBIG, "le fichier est trop gros"},
    {ENOMEM, "la mémoire est insuffisante"},
    {EXDEV, "le fichier ne peut pas être déplacé vers un autre disque"},
    {EINVAL, "le nom ou l'opération n'est pas valide"},
    // A descriptor closed before the program wrote to it: most often a standard output closed by
    // the command line that started a tool (">&-").
    {EBADF, "la sortie ou le fichier n'est pas ouvert"},
};

} // namespace

// Linear search where the first matching entry wins. An unlisted number is written out, so -2
// gives "erreur du système numéro -2".
std::string FileError::Text(int error) {
    const auto* found = std::find_if(std::begin(kTexts), std::end(kTexts),
                                     [error](const ErrorText& entry) { return entry.error == error; });
    if (found != std::end(kTexts))
        return found->text;
    return "erreur du système numéro " + std::to_string(error);
}

// Codes of other categories are not looked up, because their numbers are not errno values and
// would pick a wrong phrase; they fall through to what().
std::string FileError::Reason(const std::exception& failure) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) {
        const std::error_code& code = system->code();
        if (code.category() == std::generic_category() || code.category() == std::system_category())
            return Text(code.value());
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return Text(ENOMEM);
    return failure.what();
}
