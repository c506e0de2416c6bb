#pragma once

#include "app/Message.h"
#include "platform/questionnaire/ArchiveRecord.h"
#include "platform/questionnaire/Objet.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDendogramme;
class CMapping;
class CTableau;
class CTableauBase;
class MapSnapshot;

// One node of a portfolio: a chapter, or a table kept with the request it was computed from.
// Tables shown as charts, perceptual maps and dendrograms are kinds a portfolio may hold; maps and
// dendrograms come back from a file as their name alone.
//
// A table whose request cannot be computed on the open survey stays a table that is not computed,
// with the reasons: the portfolio keeps the request it was read with, writes it back as it was
// read, and computes it again whenever it is read on a survey where it can be.
//
// Archive: the type (i32), the depth (i32), the name, then a 16-bit flag: 0 no table; 1 the
// table's own record follows (its request, never its cells); 2 (version 406 on) the table's
// record at a version of its own, given first as an i32: a table kept as it was read from an
// older stream. The depth is the node's place in the tree when the portfolio was written; it
// means nothing in memory between two writes.
class CElementDossier : public CObjet {
public:
    static constexpr RuntimeClass kRuntimeClass{"CElementDossier", 1, &CObjet::CreateObject<CElementDossier>};
    // The archive version the program writes (files and clipboard), and the first one it reads.
    static constexpr int kVersionCourante = 406;
    static constexpr int kPremiereVersion = 403;

    enum Type : std::int32_t {
        kChapitre = 0,
        kTableau = 1,
        kGraphique = 2,
        kMapping = 3,
        kDendogramme = 4,
    };

    // Empty name, no table: what a stream is read into.
    CElementDossier();
    // A chapter of that name.
    explicit CElementDossier(std::string chapterName);
    // A copy of the table, of either kind (labels copied), named after its title: a chart when the
    // table opens as one, else a table.
    explicit CElementDossier(const CTableauBase& table);
    // The table itself, taken over.
    explicit CElementDossier(std::unique_ptr<CTableau> table);
    // A perceptual map, named after it; the element keeps a copy that no longer needs the
    // analysis that drew it.
    explicit CElementDossier(const CMapping& mapping);
    // A classification's dendrogram, taken over and named after its title.
    explicit CElementDossier(std::unique_ptr<CDendogramme> dendogramme);
    // A copy of the dendrogram that no longer needs the classification that drew it, named after
    // its title.
    explicit CElementDossier(const CDendogramme& dendogramme);
    ~CElementDossier() override;

    const RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    static int GetVersionCourante() { return kVersionCourante; }

    // The element takes the name; a table (not a chart) also gives it to its table as title and to
    // the request it keeps, so that the title survives every computation again (opening, paste,
    // batch changes).
    void Renommer(std::string newName);
    // The table is deleted and the element becomes a chapter under the same name.
    void DevenirChapitre();
    // The table as read cannot be computed on the open survey, for these reasons (each a
    // sentence): the element keeps it, and its request as read, until a computed table replaces
    // it.
    void MarquerNonCalcule(std::vector<Message> reasons);
    // Whether the table is one that could not be computed, and why.
    bool EstNonCalcule() const { return !m_notComputed.empty(); }
    const std::vector<Message>& RaisonsNonCalcule() const { return m_notComputed; }
    // Whether the element is a table or a chart (the kinds computed from a request).
    bool EstTableau() const { return type == kTableau || type == kGraphique; }
    // Whether the element is a map or a dendrogram that has kept only its name, as a file or the
    // clipboard gives them back: there is nothing to show.
    bool NomSeul() const;

    CTableau* GetTableau() const { return m_table.get(); }
    // The table when it holds numbers to show or export: null for a table that is not computed.
    const CTableau* GetTableauCalcule() const { return EstNonCalcule() ? nullptr : m_table.get(); }
    // Replaces the table (deleting the one held), computed: the request as read goes with the
    // old one. The type and name stay.
    void SetTableau(std::unique_ptr<CTableau> table);
    // The map of a map element; null for other elements and for a map read back from a file,
    // which keeps its name only.
    CMapping* GetMapping() const;
    // The tree of a dendrogram element; null for other elements and for a dendrogram read back
    // from a file, which keeps its name only.
    CDendogramme* GetDendogramme() const { return type == kDendogramme ? m_dendogramme.get() : nullptr; }

    void Serialize(CArchiveVersion& archive) override;

    std::int32_t type = kChapitre;
    std::string name;
    std::int32_t depth = 0;

private:
    void TakeTable(std::unique_ptr<CTableau> table);
    void WriteTable(CArchiveVersion& archive) const;
    // The table record at the archive's version, or (flag 2) at the one the stream gives; kept as
    // read beside the table.
    std::unique_ptr<CTableau> ReadTable(CArchiveVersion& archive, std::uint16_t flag);

    std::unique_ptr<CTableau> m_table;
    // The table's record as read, while the table is the one read: written back as it was.
    std::optional<ArchiveRecord> m_tableAsRead;
    std::vector<Message> m_notComputed;
    std::unique_ptr<MapSnapshot> m_map;
    std::unique_ptr<CDendogramme> m_dendogramme;
};
