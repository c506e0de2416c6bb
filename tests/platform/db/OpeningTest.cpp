/*
 * Checks how Database opens survey files and how DbException reports each failure. Each test
 * builds its files in a TemporaryDirectory, most from the three-interview table that makeDatabase
 * writes. It then opens them with a chosen Access and Creation. Failures are read through
 * descriptionOfFailure, which gives SQLite's English text, or through causeOfFailure, which gives
 * the French cause shown to the analyst. A ForeignConnection holds a lock from outside Database,
 * and the death test repeats one opening in a child process that has no root rights.
 */
#include "TemporaryDirectory.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "support/HostileFiles.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using db::Database;
using db::DbException;
using db::FieldType;
using db::Recordset;
using db::TableDefinition;

namespace {

using Access = Database::Access;
using Creation = Database::Creation;

// A small questionnaire file with one response table of three interviews.
std::string makeDatabase(const TemporaryDirectory& directory, const std::string& name = "survey.qes") {
    const std::string path = directory.file(name);
    Database database(path, Access::ReadWrite, Creation::CreateIfMissing);
    // One Long key column Cle1 and one text column named 1;1 of width 50, with an index PrimaryKey
    // on Cle1.
    database.createTable(TableDefinition{"VEL Reponse1",
                                         {{"Cle1", FieldType::Long}, {"1;1", FieldType::Text, 50}},
                                         {{"PrimaryKey", {{"Cle1"}}, true, true}}});
    Recordset records(database, "VEL Reponse1");
    // Written in the order 3, 2, 1, so the first record in the file is key 3 while the first by
    // the index is key 1. The refusal of a text read as a number depends on this order.
    for (int key = 3; key >= 1; --key) {
        records.addNew();
        records.setValue("Cle1", key);
        records.setValue("1;1", "answer " + std::to_string(key));
        records.update();
    }
    return path;
}

// Another program's connection to the same file, holding a lock until it is destroyed.
struct ForeignConnection {
    sqlite3* connection = nullptr;
    // Opens the file straight through the SQLite C API, bypassing Database, and starts the given
    // transaction. With BEGIN EXCLUSIVE, no other connection can read or write the file until the
    // destructor closes this connection, which ends the uncommitted transaction.
    ForeignConnection(const std::string& path, const char* begin) {
        sqlite3_open(path.c_str(), &connection);
        EXPECT_EQ(sqlite3_exec(connection, begin, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ForeignConnection() { sqlite3_close(connection); }
};

// Runs the opening and returns the English description from the DbException it throws. Any other
// exception escapes. When nothing is thrown it returns (no error), so the comparison fails with a
// readable value.
std::string descriptionOfFailure(const std::function<void()>& open) {
    try {
        open();
    } catch (const DbException& error) {
        return error.description();
    }
    return "(no error)";
}

// Works like descriptionOfFailure but returns the French cause meant for the analyst.
std::string causeOfFailure(const std::function<void()>& open) {
    try {
        open();
    } catch (const DbException& error) {
        return error.cause();
    }
    return "(no error)";
}

TEST(Opening, FailuresCarrySqlitesDescription) {
    TemporaryDirectory directory;
    const std::string survey = makeDatabase(directory);
    const std::string text = directory.file("notes.qes");
    TemporaryDirectory::writeBytes(
        text, "These are notes, not a database at all. Long enough to fill a header....\n");

    struct FailureCase {
        std::string what;
        std::function<void()> open;
        std::string description;
    };
    // Each lambda constructs a temporary Database and drops it at once; only the exception
    // matters.
    const FailureCase cases[] = {
        {"missing file, read-only", [&] { Database(directory.file("absent.qes"), Access::ReadOnly); },
         "unable to open database file"},
        {"missing file, read-write, must exist",
         [&] { Database(directory.file("absent.qes"), Access::ReadWrite); }, "unable to open database file"},
        {"a text file", [&] { Database(text, Access::ReadOnly); }, "file is not a database"},
        {"a text file, read-write", [&] { Database(text, Access::ReadWrite); }, "file is not a database"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(descriptionOfFailure(c.open), c.description);
    }
    // None of the four failed openings, including the read-write ones, leaves an absent.qes
    // behind.
    EXPECT_FALSE(std::filesystem::exists(directory.file("absent.qes")));
}

// The analyst reads the cause in French words, whatever SQLite's own English text.
TEST(Opening, FailuresGiveTheirCauseInFrench) {
    TemporaryDirectory directory;
    const std::string text = directory.file("notes.qes");
    TemporaryDirectory::writeBytes(
        text, "These are notes, not a database at all. Long enough to fill a header....\n");
    EXPECT_EQ(causeOfFailure([&] { Database(text, Access::ReadOnly); }), "le fichier n'est pas une base de données");
    EXPECT_EQ(causeOfFailure([&] { Database(directory.file("absent.qes"), Access::ReadOnly); }),
              "le fichier ne peut pas être ouvert");

    struct CodeCase {
        int code;
        const char* cause;
    };
    const CodeCase codes[] = {
        {SQLITE_READONLY, "le fichier est en lecture seule"},
        {SQLITE_READONLY_DBMOVED, "le fichier est en lecture seule"}, // an extended code
        {SQLITE_CORRUPT, "le fichier est endommagé"},
        {SQLITE_FULL, "le disque est plein"},
    };
    // The cause follows the result code, whatever SQLite's English text. SQLITE_READONLY_DBMOVED
    // is an extended code whose low byte is SQLITE_READONLY, so it gives the same cause.
    for (const CodeCase& c : codes)
        EXPECT_EQ(DbException("op", sqlite3_errstr(c.code), c.code).cause(), c.cause) << c.code;
    // A text of its own is kept: a trigger's, or one of this layer.
    EXPECT_EQ(DbException("op", "refusé par le déclencheur", SQLITE_CONSTRAINT).cause(), "refusé par le déclencheur");
    // SQLite's texts that name a missing table, column or index are said in French, with the name.
    EXPECT_EQ(DbException("op", "no such table: MFW Style", SQLITE_ERROR).cause(), "la table « MFW Style » n'existe pas");
    EXPECT_EQ(DbException("op", "no such column: 1;1", SQLITE_ERROR).cause(), "la colonne « 1;1 » n'existe pas");
    EXPECT_EQ(DbException("op", "no such index: I", SQLITE_ERROR).cause(), "l'index « I » n'existe pas");
    // A definition of the file that SQLite cannot parse (the program's own statements quote every
    // name and bind every value): the file is damaged, and the item is named when SQLite names it.
    EXPECT_EQ(DbException("op", "malformed database schema (Interviewer.PrimaryKey) - incomplete input", SQLITE_CORRUPT)
                  .cause(),
              "la structure du fichier est endommagée : la définition de « Interviewer.PrimaryKey » est illisible");
    // The item is named even when nothing follows the parentheses.
    EXPECT_EQ(DbException("op", "malformed database schema (Question)", SQLITE_CORRUPT).cause(),
              "la structure du fichier est endommagée : la définition de « Question » est illisible");
    // These parse errors name no item, so only the damage is reported.
    for (const char* unparsed : {"near \"\" (\"\": syntax error", "unrecognized token: \"\"\"", "incomplete input"})
        EXPECT_EQ(DbException("op", unparsed, SQLITE_ERROR).cause(), "la structure du fichier est endommagée")
            << unparsed;
    // Met for real: a reader on a table the file does not have.
    const std::string survey = makeDatabase(directory);
    // A real Recordset on a table the file lacks gives the same French text as the exception built
    // by hand above.
    EXPECT_EQ(causeOfFailure([&] {
                  Database database(survey, Access::ReadOnly);
                  Recordset records(database, "MFW Style");
              }),
              "la table « MFW Style » n'existe pas");
    // What this layer refuses by itself is said in French too, with the names it meets.
    const struct {
        const char* what;
        std::function<void(Database&)> use;
        const char* cause;
    } refusals[] = {
        {"a field the table lacks", [](Database& database) { Recordset(database, "VEL Reponse1", {"Cle1", "10;2"}); },
         "le champ « 10;2 » n'existe pas dans la table « VEL Reponse1 »"},
        {"an index the table lacks",
         [](Database& database) { Recordset(database, "VEL Reponse1").setCurrentIndex("Index9"); },
         "l'index « Index9 » n'existe pas dans la table « VEL Reponse1 »"},
        {"a text read as a number",
         [](Database& database) {
             // No current index is set, so moveFirst reaches the record written first.
             Recordset records(database, "VEL Reponse1");
             records.moveFirst();
             (void)records.value("1;1").toDouble();
         },
         // The first record in the file, written first.
         "le texte « answer 3 » n'est pas un nombre"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        // Each refusal opens its own read-only Database, so nothing one use leaves behind reaches
        // the next.
        EXPECT_EQ(causeOfFailure([&] {
                      Database database(survey, Access::ReadOnly);
                      c.use(database);
                  }),
                  c.cause);
    }
}

// A pipe, a device or a folder given as a database is refused before SQLite opens it: SQLite
// would wait on a pipe for a writer that never comes. Under a watchdog, so that a regression
// fails rather than hangs.
TEST(Opening, APipeADeviceOrAFolderIsRefusedAtOnceNamingTheFile) {
    TemporaryDirectory directory;
    const std::string pipe = directory.file("tube.qes");
    // A named pipe that nothing writes to; opening it for reading would block.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string notRegular = "ce n'est pas un fichier ordinaire (un tube, un périphérique ou une socket)";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {{pipe, notRegular}, {"/dev/zero", notRegular}, {directory.file(""), "c'est un dossier"}};
    for (const auto& c : cases) {
        // Every path is tried under all four pairs of access and creation, twelve openings in all.
        // CreateIfMissing must neither replace the pipe nor get past the refusal.
        for (const Access access : {Access::ReadOnly, Access::ReadWrite}) {
            for (const Creation creation : {Creation::MustExist, Creation::CreateIfMissing}) {
                SCOPED_TRACE(c.path);
                std::string cause;
                EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] {
                    cause = causeOfFailure([&] { Database(c.path, access, creation); });
                }));
                // The cause names the path as it was given, then the reason that fits its kind of
                // file.
                EXPECT_EQ(cause, "le fichier « " + c.path + " » ne peut pas être ouvert : " + c.reason);
            }
        }
    }
    // The pipe is still a pipe after every attempt, including those with CreateIfMissing.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST(Opening, AFileLockedByAnotherProgramIsRefusedWithoutHanging) {
    TemporaryDirectory directory;
    const std::string survey = makeDatabase(directory);
    // Held for the whole test; the exclusive transaction shuts out readers too.
    const ForeignConnection writer(survey, "BEGIN EXCLUSIVE");

    for (const Access access : {Access::ReadOnly, Access::ReadWrite}) {
        // Both accesses fail with SQLite's busy description instead of waiting for the lock to be
        // released.
        EXPECT_EQ(descriptionOfFailure([&] { Database(survey, access); }), "database is locked");
    }
}

TEST(Opening, ReadOnlyLeavesTheFileByteForByteAsItWas) {
    TemporaryDirectory directory;
    const std::string survey = makeDatabase(directory);
    // Kept so the file can be compared byte for byte once the read-only session has ended.
    const std::string before = TemporaryDirectory::readBytes(survey);
    {
        Database database(survey, Access::ReadOnly);
        EXPECT_TRUE(database.isReadOnly());
        EXPECT_EQ(database.rowCount("VEL Reponse1"), 3);
        Recordset records(database, "VEL Reponse1");
        records.setCurrentIndex("PrimaryKey");
        // Looks up key 2 through the PrimaryKey index; the assertion requires that a record
        // matched.
        ASSERT_TRUE(records.seek("=", {2}));
        EXPECT_EQ(records.value("1;1").toText(), "answer 2");

        // Writing a new record and adding a field must both fail with SQLite's read-only error.
        records.addNew();
        records.setValue("Cle1", 9);
        EXPECT_EQ(descriptionOfFailure([&] { records.update(); }), "attempt to write a readonly database");
        EXPECT_EQ(descriptionOfFailure([&] {
                      database.addField("VEL Reponse1", {"2;1", FieldType::Long});
                  }),
                  "attempt to write a readonly database");
    }
    // Once the Database is destroyed, the file is unchanged and it has no journal, WAL or
    // shared-memory file beside it.
    EXPECT_EQ(TemporaryDirectory::readBytes(survey), before);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(survey + suffix)) << suffix;
    }
}

// Root may write any file, so the check runs in a child process that has given root up.
TEST(OpeningDeathTest, AWriteProtectedFileIsRefusedForWriting) {
    TemporaryDirectory directory;
    const std::string survey = makeDatabase(directory);
    // The folder stays writable, so the file's own 0444 mode is what refuses the writing.
    std::filesystem::permissions(directory.path(), std::filesystem::perms(0755));
    std::filesystem::permissions(survey, std::filesystem::perms(0444));

    // The child exits with 2 if it cannot drop root to uid 65534. It exits with 0 after printing
    // the description to stderr when the opening throws, and with 1 when the opening succeeds. The
    // test expects 0 and that description.
    EXPECT_EXIT(
        {
            constexpr uid_t nobody = 65534;
            if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
                _exit(2);
            }
            try {
                Database database(survey, Access::ReadWrite);
            } catch (const DbException& error) {
                std::fprintf(stderr, "%s\n", error.description().c_str());
                _exit(0);
            }
            _exit(1);
        },
        ::testing::ExitedWithCode(0), "attempt to write a readonly database");

    // Reading it stays possible.
    Database database(survey, Access::ReadOnly);
    // In the parent, the write-protected file still opens for reading and still holds the three
    // interviews.
    EXPECT_EQ(database.rowCount("VEL Reponse1"), 3);
}

TEST(Opening, CreateIfMissingMakesAnEmptyDatabase) {
    TemporaryDirectory directory;
    const std::string path = directory.file("new.qes");
    {
        // CreateIfMissing creates the file, and the Database reports the path as given and that it
        // is writable.
        Database database(path, Access::ReadWrite, Creation::CreateIfMissing);
        EXPECT_EQ(database.path(), path);
        EXPECT_FALSE(database.isReadOnly());
        EXPECT_TRUE(database.tables().empty());
    }
    // The file outlives the Database that created it and reopens read-only with no tables.
    EXPECT_TRUE(std::filesystem::exists(path));
    Database reopened(path, Access::ReadOnly);
    EXPECT_TRUE(reopened.tables().empty());
}

} // namespace
