// The system's reasons as the analyst reads them: French phrases written here by hand, and a
// full disk met for real on /dev/full.
#include "platform/files/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

TEST(FileErrorTest, TheReasonsUsersMeetAreFrenchPhrases) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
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
        {FileError::kNotRegularFile,
         "ce n'est pas un fichier ordinaire (un tube, un périphérique ou une socket)"},
        // A number without a text of its own keeps its number, in a French phrase.
        {EDOM, "erreur du système numéro 33"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileError::Text(c.error), c.text) << c.error;
}

// std::filesystem and the thread library report the system's number inside an English what():
// the number is read, never the text. Another exception keeps its own text.
TEST(FileErrorTest, TheReasonOfAnExceptionIsTheSystemsNumberInFrench) {
    const std::filesystem::filesystem_error missing("cannot create directories", "/absent/x",
                                                    std::make_error_code(std::errc::no_such_file_or_directory));
    const std::system_error closed(std::make_error_code(std::errc::broken_pipe), "write");
    const std::bad_alloc memory;
    const std::runtime_error own("la requête est vide");
    const struct {
        const std::exception& failure;
        const char* reason;
    } cases[] = {
        {missing, "le fichier ou son dossier n'existe pas"},
        {closed, "le tube a été fermé par le programme qui le lisait"},
        {memory, "la mémoire est insuffisante"},
        {own, "la requête est vide"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileError::Reason(c.failure), c.reason) << c.failure.what();
}

TEST(FileErrorTest, AFullDiskIsSaidSo) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    errno = 0;
    const ssize_t written = ::write(full, "x", 1);
    const int error = errno;
    ::close(full);
    ASSERT_LT(written, 0);
    EXPECT_EQ(FileError::Text(error), "le disque est plein");
}

} // namespace
