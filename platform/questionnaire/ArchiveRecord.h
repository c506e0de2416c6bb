#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct RuntimeClass;

// A record as an archive read it, kept so that it can be written again, unchanged, into another
// archive (CArchiveVersion::BeginRecord, EndRecord and WriteRecord): what a program must not
// rewrite from what it understood of it, such as a stored request that names what the open
// questionnaire no longer has.
//
// Its bytes are those read, at the version they were read at. Only the objects inside it depend
// on the stream around them (a class met before is written as its index in that stream): the
// record keeps the class of each, and writing it gives each the tag of the archive it goes into,
// so that the record reads back as it was read wherever it is written.
class ArchiveRecord {
public:
    explicit ArchiveRecord(int version) : m_version(version) {}

    // The version the record was read at, which whoever writes it again must tell its reader.
    int GetVersion() const { return m_version; }
    bool operator==(const ArchiveRecord&) const = default;

private:
    friend class CArchiveVersion;

    // Where an object stood among the bytes: a null pointer, or a new object of that class
    // whose own record follows in the bytes.
    struct Object {
        std::size_t offset;
        const RuntimeClass* newObjectClass;
        bool operator==(const Object&) const = default;
    };

    int m_version;
    std::vector<std::uint8_t> m_bytes;
    std::vector<Object> m_objects;
};
