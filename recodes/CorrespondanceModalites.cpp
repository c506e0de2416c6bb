#include "recodes/CorrespondanceModalites.h"

#include <charconv>
#include <map>
#include <string>

#include "app/ModaliteEtendue.h"
#include "app/Recodage.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageDiscrete.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageModalite.h"

namespace {

using Identities = std::vector<std::string>;

// The shortest text that reads back as the same double: two bounds are the same bound.
std::string Exact(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void AppendMissing(Identities& identities, bool withNoAnswer) {
    if (withNoAnswer)
        identities.emplace_back("NR");
    identities.emplace_back("NI");
}

// The class below the first bound and the class above the last stay themselves whatever their
// bound; an inner class is its two bounds.
Identities OfIntervals(const CRecodage& recode, bool withNoAnswer) {
    const auto& intervals = dynamic_cast<const CRecodageIntervalle&>(recode);
    Identities identities;
    const int n = intervals.DonnerNombreBornes();
    if (n > 0 && intervals.GetEstMoins())
        identities.emplace_back("<");
    for (int i = 0; i + 1 < n; ++i)
        identities.push_back(Exact(intervals.DonnerValeur(i)) + ";" + Exact(intervals.DonnerValeur(i + 1)));
    if (n > 0 && intervals.GetEstPlus())
        identities.emplace_back(">");
    AppendMissing(identities, withNoAnswer);
    return identities;
}

Identities OfValues(const CRecodage& recode, bool withNoAnswer) {
    const auto& values = dynamic_cast<const CRecodageDiscrete&>(recode);
    Identities identities;
    for (int i = 0; i < values.DonnerNombreValeurs(); ++i)
        identities.push_back(Exact(values.DonnerValeur(i)));
    AppendMissing(identities, withNoAnswer);
    return identities;
}

// The top-level nodes: a sub-total by its caption, a modality by its code.
Identities OfSubTotals(const CRecodage& recode, bool) {
    const auto& grouping = dynamic_cast<const CRecodageModalite&>(recode);
    Identities identities;
    for (int i = 0; i < grouping.NodeCount(); ++i) {
        const CModaliteGroupe& node = *grouping.Node(i);
        if (node.level != 0)
            continue;
        identities.push_back(node.code != 0 ? "code " + std::to_string(node.code)
                                            : "groupe " + CModaliteEtendue::ShortCaptionFor(node, recode.GetEnquete()));
    }
    return identities;
}

struct IdentitiesOfKind {
    std::int16_t type;
    Identities (*of)(const CRecodage&, bool withNoAnswer);
    // A list of bounds or values edited in place (as many modalities before as after) keeps its
    // modalities where they are: an entry typed over is the same class or value, changed.
    bool inPlaceWhenAsMany;
};

// The kinds whose modalities an edit can move; the changes of level copy their source's.
constexpr IdentitiesOfKind kKinds[] = {
    {CRecodage::kModalite, &OfSubTotals, false},
    {CRecodage::kIntervalle, &OfIntervals, true},
    {CRecodage::kDiscrete, &OfValues, true},
};

const IdentitiesOfKind* KindOf(const CRecodage& recode) {
    for (const IdentitiesOfKind& kind : kKinds)
        if (kind.type == recode.GetType())
            return &kind;
    return nullptr;
}

// Each identity's position, or -1 for one that several modalities share.
std::map<std::string, int> UniquePositions(const Identities& identities) {
    std::map<std::string, int> positions;
    for (std::size_t i = 0; i < identities.size(); ++i) {
        const auto [at, added] = positions.emplace(identities[i], static_cast<int>(i));
        if (!added)
            at->second = -1;
    }
    return positions;
}

} // namespace

CorrespondanceModalites::CorrespondanceModalites(int countBefore, std::vector<int> origins)
    : m_countBefore(countBefore < 0 ? 0 : countBefore), m_origins(std::move(origins)),
      m_after(static_cast<std::size_t>(m_countBefore), kAucune) {
    for (std::size_t j = 0; j < m_origins.size(); ++j) {
        int& origin = m_origins[j];
        if (origin < 0 || origin >= m_countBefore || m_after[static_cast<std::size_t>(origin)] != kAucune) {
            origin = kAucune;
            continue;
        }
        m_after[static_cast<std::size_t>(origin)] = static_cast<int>(j);
    }
}

CorrespondanceModalites CorrespondanceModalites::EntreRecodages(const CRecodage& before, const CRecodage& after,
                                                                bool withNoAnswer) {
    const IdentitiesOfKind* kind = KindOf(before);
    if (kind == nullptr || before.GetType() != after.GetType())
        return CorrespondanceModalites(0, {});
    const Identities was = kind->of(before, withNoAnswer);
    const Identities is = kind->of(after, withNoAnswer);
    std::vector<int> origins;
    if (kind->inPlaceWhenAsMany && was.size() == is.size()) {
        for (std::size_t i = 0; i < is.size(); ++i)
            origins.push_back(static_cast<int>(i));
        return CorrespondanceModalites(static_cast<int>(was.size()), std::move(origins));
    }
    const std::map<std::string, int> positionsBefore = UniquePositions(was);
    const std::map<std::string, int> positionsAfter = UniquePositions(is);
    for (const std::string& identity : is) {
        const auto found = positionsBefore.find(identity);
        const bool unique = found != positionsBefore.end() && positionsAfter.at(identity) >= 0;
        origins.push_back(unique ? found->second : kAucune);
    }
    return CorrespondanceModalites(static_cast<int>(was.size()), std::move(origins));
}

int CorrespondanceModalites::Origine(int after) const {
    return after >= 0 && after < NombreApres() ? m_origins[static_cast<std::size_t>(after)] : kAucune;
}

int CorrespondanceModalites::PositionApres(int before) const {
    if (before < 0 || before >= m_countBefore)
        return before;
    return m_after[static_cast<std::size_t>(before)];
}

bool CorrespondanceModalites::GardeLesPositions() const {
    for (int i = 0; i < m_countBefore; ++i)
        if (m_after[static_cast<std::size_t>(i)] != i)
            return false;
    return true;
}
