/*
 * Holds one portfolio element, such as a chapter, table, chart, map or dendrogram, and owns the
 * object behind it. A loaded table also keeps the record of it as read, which WriteTable sends
 * back unchanged when it can. Serialize writes type, depth, name and a table flag (none, table at
 * the stream's version, table at its own version), and reads them back under matching checks.
 * SetTableau drops that record, so a replaced table is written from its contents.
 */
#include "portfolio/ElementDossier.h"

#include "platform/questionnaire/ArchiveException.h"
#include "portfolio/CopieDendogramme.h"
#include "portfolio/MapSnapshot.h"
#include "statistics/Dendogramme.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

constexpr std::uint16_t kWithoutTable = 0;
constexpr std::uint16_t kWithTable = 1;
constexpr std::uint16_t kWithTableOfItsVersion = 2;
// Streams from this version on may hold a table at a version of its own.
constexpr int kVersionTablesAtOwnVersion = 406;

// Gives the archive another version for the life of a scope.
class VersionScope {
public:
    VersionScope(CArchiveVersion& archive, int version) : m_archive(archive), m_version(archive.GetVersion()) {
        // The destructor restores the saved version, so the version comes back even when reading
        // the table throws.
        archive.SetVersion(version);
    }
    ~VersionScope() { m_archive.SetVersion(m_version); }
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;

private:
    CArchiveVersion& m_archive;
    int m_version;
};

std::int32_t TypeOf(const CTableauBase& table) {
    return table.openAsChart != 0 ? CElementDossier::kGraphique : CElementDossier::kTableau;
}

bool IsKnownType(std::int32_t type) {
    // This relies on the element types forming a contiguous range from kChapitre to kDendogramme.
    return type >= CElementDossier::kChapitre && type <= CElementDossier::kDendogramme;
}

} // namespace

CElementDossier::CElementDossier() = default;

CElementDossier::CElementDossier(std::string chapterName) : type(kChapitre), name(std::move(chapterName)) {}

CElementDossier::CElementDossier(const CTableauBase& table) : type(TypeOf(table)), name(table.title) {
    TakeTable(std::make_unique<CTableau>(table));
}

CElementDossier::CElementDossier(std::unique_ptr<CTableau> table) {
    // A null table leaves the element as default-constructed.
    if (table == nullptr)
        return;
    type = TypeOf(*table);
    name = table->title;
    TakeTable(std::move(table));
}

CElementDossier::CElementDossier(const CMapping& mapping)
    : type(kMapping), name(mapping.nom), m_map(std::make_unique<MapSnapshot>(mapping)) {
    // The snapshot's mapping is detached from its owner, so the element's copy refers back to
    // nothing.
    m_map->GetMapping().proprietaire = nullptr;
}

CElementDossier::CElementDossier(std::unique_ptr<CDendogramme> dendogramme)
    : type(kDendogramme), name(dendogramme != nullptr ? dendogramme->titre : std::string()),
      m_dendogramme(std::move(dendogramme)) {}

CElementDossier::CElementDossier(const CDendogramme& dendogramme)
    : CElementDossier(CopieDendogramme::Copier(dendogramme)) {}

CElementDossier::~CElementDossier() = default;

bool CElementDossier::NomSeul() const {
    // This is true for a map or dendrogram element that holds only its name and no object behind
    // it.
    return (type == kMapping && m_map == nullptr) || (type == kDendogramme && m_dendogramme == nullptr);
}

CMapping* CElementDossier::GetMapping() const {
    return type == kMapping && m_map != nullptr ? &m_map->GetMapping() : nullptr;
}

void CElementDossier::Renommer(std::string newName) {
    name = std::move(newName);
    // Only a table element passes the name on to its table and request; a chart's table keeps its
    // title.
    if (type != kTableau || m_table == nullptr)
        return;
    m_table->title = name;
    if (CTraitement* request = m_table->GetTraitement())
        request->title = name;
}

void CElementDossier::DevenirChapitre() {
    m_table.reset();
    m_tableAsRead.reset();
    m_notComputed.clear();
    m_map.reset();
    type = kChapitre;
}

void CElementDossier::MarquerNonCalcule(std::vector<Message> reasons) {
    m_notComputed = std::move(reasons);
}

void CElementDossier::SetTableau(std::unique_ptr<CTableau> table) {
    // The record as read belonged to the old table; if it were kept, WriteTable would write it
    // instead of the new table.
    m_tableAsRead.reset();
    m_notComputed.clear();
    TakeTable(std::move(table));
}

void CElementDossier::TakeTable(std::unique_ptr<CTableau> table) {
    // The element keeps its table: a window that shows it never deletes it.
    if (table != nullptr)
        table->deleteWithWindow = 0;
    m_table = std::move(table);
}

void CElementDossier::Serialize(CArchiveVersion& archive) {
    if (archive.IsStoring()) {
        archive << type << depth << name;
        WriteTable(archive);
        return;
    }
    std::int32_t loadedType = kChapitre;
    std::int32_t loadedDepth = 0;
    std::string loadedName;
    std::uint16_t withTable = kWithoutTable;
    archive >> loadedType >> loadedDepth >> loadedName >> withTable;
    // Flag 2 exists only in streams at or after kVersionTablesAtOwnVersion, so a version-405
    // stream holding flag 2 is refused.
    const std::uint16_t lastFlag =
        archive.GetVersion() >= kVersionTablesAtOwnVersion ? kWithTableOfItsVersion : kWithTable;
    // All checks come before any member is set, so a refused header leaves the element as it was.
    if (!IsKnownType(loadedType) || loadedDepth < 0 || withTable > lastFlag)
        throw ArchiveException(ArchiveException::Reason::ReadFailed, "CElementDossier");
    std::unique_ptr<CTableau> loadedTable = withTable != kWithoutTable ? ReadTable(archive, withTable) : nullptr;
    type = loadedType;
    depth = loadedDepth;
    name = std::move(loadedName);
    m_notComputed.clear();
    // A chapter, map or dendrogram keeps no table, whatever the stream holds.
    if (!EstTableau()) {
        loadedTable.reset();
        m_tableAsRead.reset();
    }
    TakeTable(std::move(loadedTable));
}

// A table kept as read goes back as it was read, at its own version when the stream's differs
// (and can say so); any other is written from what it holds.
void CElementDossier::WriteTable(CArchiveVersion& archive) const {
    if (!EstTableau() || m_table == nullptr) {
        archive << kWithoutTable;
        return;
    }
    if (m_tableAsRead) {
        const int version = m_tableAsRead->GetVersion();
        if (version == archive.GetVersion()) {
            archive << kWithTable;
            archive.WriteRecord(*m_tableAsRead);
            return;
        }
        // A table read at 405 goes into a 410 stream as flag 2, then 405, then its record. Into a
        // 400 stream it cannot say its version, so the table is serialized again at the stream's
        // version.
        if (archive.GetVersion() >= kVersionTablesAtOwnVersion) {
            archive << kWithTableOfItsVersion << std::int32_t{version};
            archive.WriteRecord(*m_tableAsRead);
            return;
        }
    }
    archive << kWithTable;
    m_table->Serialize(archive);
}

std::unique_ptr<CTableau> CElementDossier::ReadTable(CArchiveVersion& archive, std::uint16_t flag) {
    int version = archive.GetVersion();
    if (flag == kWithTableOfItsVersion) {
        std::int32_t own = 0;
        archive >> own;
        // The table's own version must lie between kPremiereVersion and the stream's version.
        if (own < kPremiereVersion || own > archive.GetVersion())
            throw ArchiveException(ArchiveException::Reason::ReadFailed, "CElementDossier");
        version = own;
    }
    const VersionScope scope(archive, version);
    auto table = std::make_unique<CTableau>();
    archive.BeginRecord();
    table->Serialize(archive);
    // Whatever EndRecord returns for what was read since BeginRecord becomes the record kept as
    // read.
    m_tableAsRead = archive.EndRecord();
    return table;
}
