#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/InvertedFilesFingerprint.h"

// Whether the lexical caches of one open question (its dictionary "Dic", corpus "Crp", repeated
// segments "Sgm" and the analyst's lemmas "Lem") can be believed. Beside them, a record named
// like them with the prefix "Emp" has the form of the inverted files' fingerprint
// (docs/inverted-files.md): the questionnaire file's size and modification time taken before the
// answers were read for the dictionary and the corpus, and the size and CRC-32C of each cache as
// the program wrote it.
//
// Dic, Crp and Sgm hold what the answers were: they are believed only when the record is whole,
// the questionnaire still has the recorded size and time, and the file the recorded size and
// checksum. Lem holds the analyst's work, kept across rebuilds: it is checked against its own
// entry whatever became of the questionnaire.
//
// Nothing is kept between calls: another process may write the same caches at any time, and the
// record on disk is the one arbiter of which files go together.
class LexicalCacheFingerprint {
public:
    using Entry = InvertedFilesFingerprint::Entry;
    using Record = InvertedFilesFingerprint::Record;
    static constexpr const char* kPrefix = "Emp";

    struct Stamp {
        std::uint64_t size = 0;
        std::int64_t modified = 0; // nanoseconds since 1970-01-01 UTC
    };

    // The questionnaire's size and modification time; false when it cannot be examined.
    static bool StampOf(const std::string& questionnaire, Stamp& stamp);
    // The same, taken before the answers are read for a build: it returns once any later change of
    // the file would get a later modification time (file systems take their times from a clock
    // that moves in steps; at most three seconds are waited).
    static bool StampBeforeReading(const std::string& questionnaire, Stamp& stamp);

    static Entry EntryOf(const std::vector<std::uint8_t>& bytes);

    // Every byte of a regular file by name; throws ArchiveException when it cannot be read or is
    // not a regular file (a pipe at the name is refused at once).
    static std::vector<std::uint8_t> ReadFile(const std::string& path);
    // Writes the bytes beside the target and puts them in place at once; throws ArchiveException.
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    // The record at the path, when it is there and whole.
    static std::optional<Record> Read(const std::string& path);
    // Whether the record was made for the questionnaire as it is now.
    static bool Describes(const Record& record, const std::string& questionnaire);
    // The record made for the answers read under the stamp.
    static Record For(const Stamp& stamp);
    // False when it could not be written whole (the previous one then stands, or none).
    static bool Write(const std::string& path, const Record& record);
    static void Remove(const std::string& path);

    // The program changed the questionnaire's definitions, which leaves every answer as it was:
    // the records of the folder made for the questionnaire as it was before the change (`before`)
    // are given its state now, so that its caches stay believed.
    static void KeepAfterOwnChange(const std::string& folder, const std::string& questionnaire, const Stamp& before);
};
