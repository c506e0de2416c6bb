#include "portfolio/PortfolioArchive.h"

#include "app/StringTable.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "portfolio/ElementDossier.h"

#include <filesystem>
#include <system_error>

namespace PortfolioArchive {
namespace {

static_assert(kVersionFichier == CElementDossier::kVersionCourante, "files and clipboard share the version");

// The fewest bytes an element object takes in a stream: a class reference (2), type and depth
// (8), an empty name (1) and the table flag (2).
constexpr std::size_t kPlusPetitElement = 13;
// Counts from here on are markers, not counts.
constexpr std::uint32_t kPremierMarqueur = 0x80000000u;

void WriteElements(CArchiveVersion& archive, const std::vector<const CElementDossier*>& elements) {
    archive.WriteCount(static_cast<std::uint32_t>(elements.size()));
    for (const CElementDossier* element : elements)
        archive.WriteObject(element);
}

// Reads `count` elements; a null object where an element is expected is a damaged stream.
std::vector<std::unique_ptr<CElementDossier>> ReadElements(CArchiveVersion& archive, std::uint32_t count) {
    std::vector<std::unique_ptr<CElementDossier>> read;
    read.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CElementDossier> element = archive.ReadObject<CElementDossier>();
        if (element == nullptr)
            throw ArchiveException(ArchiveException::Reason::ReadFailed, "CElementDossier");
        read.push_back(std::move(element));
    }
    return read;
}

std::uint32_t CheckedCount(CArchiveVersion& archive, std::uint32_t count) {
    if (count > archive.Remaining() / kPlusPetitElement)
        throw ArchiveException(ArchiveException::Reason::BadCount);
    return count;
}

void WriteStream(CArchiveVersion& archive, const std::vector<const CElementDossier*>& elements) {
    archive.WriteCount(kMarqueurVersion);
    WriteElements(archive, elements);
}

// The stream's version from its first count, the marker of a version we do not know refused;
// without a marker, `withoutMarker`. The archive is then at that version and past the marker.
bool ReadVersion(CArchiveVersion& archive, int withoutMarker, std::uint32_t& count, int& version) {
    count = archive.ReadCount();
    constexpr struct {
        std::uint32_t marker;
        int version;
    } kMarkers[] = {{kMarqueurVersion, kVersionFichier}, {kMarqueurVersion404, 404}};
    for (const auto& known : kMarkers) {
        if (count == known.marker) {
            version = known.version;
            archive.SetVersion(version);
            count = archive.ReadCount();
            return true;
        }
    }
    if (count >= kPremierMarqueur)
        return false;
    version = withoutMarker;
    archive.SetVersion(version);
    return true;
}

} // namespace

bool Enregistrer(const std::string& path, const std::vector<const CElementDossier*>& elements,
                 Message& error) {
    // A failed save leaves the file as it was: the message says a previous file is kept only
    // when there was one.
    std::error_code unknown;
    const bool previous = std::filesystem::exists(path, unknown);
    try {
        CArchiveVersion archive(path, CArchiveVersion::Mode::Store, kVersionFichier, FileWriter::Target::UserFile);
        WriteStream(archive, elements);
        archive.Close();
        return true;
    } catch (const ArchiveException& failure) {
        error = Message(previous ? StringTable::kEnregistrementDossierImpossible
                                 : StringTable::kEnregistrementNouveauDossierImpossible,
                        {path, failure.Cause()});
        return false;
    }
}

bool Charger(const std::string& path, std::vector<std::unique_ptr<CElementDossier>>& elements, int& version,
             Message& error) {
    try {
        // A pipe, a device or a folder is refused here at once, as a file that cannot be opened.
        CArchiveVersion archive(path, CArchiveVersion::Mode::Load, kVersionSansMarqueur);
        std::vector<std::unique_ptr<CElementDossier>> read;
        int found = kVersionFichier;
        if (!archive.IsAtEnd()) {
            std::uint32_t count = 0;
            if (!ReadVersion(archive, kVersionSansMarqueur, count, found)) {
                // The marker of a version we do not know: one written after ours.
                error = Message(StringTable::kDossierVersionInconnue, {path});
                return false;
            }
            read = ReadElements(archive, CheckedCount(archive, count));
        }
        archive.Close();
        elements = std::move(read);
        version = found;
        return true;
    } catch (const ArchiveException& failure) {
        error = failure.GetReason() == ArchiveException::Reason::CannotOpen
                    ? Message(StringTable::kOuvertureFichierImpossible, {path, failure.Cause()})
                    : Message(StringTable::kDossierIllisible, {path});
        return false;
    }
}

std::vector<std::uint8_t> EcrirePressePapiers(const std::vector<const CElementDossier*>& elements) {
    CArchiveVersion archive(CElementDossier::GetVersionCourante());
    WriteStream(archive, elements);
    return archive.TakeBytes();
}

bool LirePressePapiers(const std::vector<std::uint8_t>& bytes,
                       std::vector<std::unique_ptr<CElementDossier>>& elements) {
    try {
        CArchiveVersion archive(bytes, kVersionPressePapiersSansMarqueur);
        std::uint32_t count = 0;
        int version = 0;
        if (!ReadVersion(archive, kVersionPressePapiersSansMarqueur, count, version))
            return false;
        elements = ReadElements(archive, CheckedCount(archive, count));
        return true;
    } catch (const ArchiveException&) {
        return false;
    }
}

} // namespace PortfolioArchive
