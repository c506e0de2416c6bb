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

// What an entry (a bound or a value) is known by: its value when two recodes are compared, or the
// place it had before the edit when the dialog tells it.
using EntryIdentities = std::vector<std::string>;

// The bounds of an interval recode or the values of a discrete one, in their order.
std::vector<double> EntriesOf(const CRecodage& recode) {
    std::vector<double> entries;
    if (const auto* intervals = dynamic_cast<const CRecodageIntervalle*>(&recode))
        for (int i = 0; i < intervals->DonnerNombreBornes(); ++i)
            entries.push_back(intervals->DonnerValeur(i));
    if (const auto* values = dynamic_cast<const CRecodageDiscrete*>(&recode))
        for (int i = 0; i < values->DonnerNombreValeurs(); ++i)
            entries.push_back(values->DonnerValeur(i));
    return entries;
}

EntryIdentities ByValue(const CRecodage& recode) {
    EntryIdentities identities;
    for (const double value : EntriesOf(recode))
        identities.push_back(Exact(value));
    return identities;
}

// The class below the first bound and the class above the last stay themselves whatever their
// bound; an inner class is its two bounds.
Identities OfIntervals(const CRecodage& recode, const EntryIdentities& bounds, bool withNoAnswer) {
    const auto& intervals = dynamic_cast<const CRecodageIntervalle&>(recode);
    Identities identities;
    const std::size_t n = bounds.size();
    if (n > 0 && intervals.GetEstMoins())
        identities.emplace_back("<");
    for (std::size_t i = 0; i + 1 < n; ++i)
        identities.push_back(bounds[i] + ";" + bounds[i + 1]);
    if (n > 0 && intervals.GetEstPlus())
        identities.emplace_back(">");
    AppendMissing(identities, withNoAnswer);
    return identities;
}

Identities OfValues(const CRecodage&, const EntryIdentities& values, bool withNoAnswer) {
    Identities identities = values;
    AppendMissing(identities, withNoAnswer);
    return identities;
}

// The top-level nodes: a sub-total by its caption, a modality by its code.
Identities OfSubTotals(const CRecodage& recode, const EntryIdentities&, bool) {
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
    Identities (*of)(const CRecodage&, const EntryIdentities& entries, bool withNoAnswer);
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

// Each modality after matched to the one before of the same identity, when each side has only one.
CorrespondanceModalites Matched(const Identities& was, const Identities& is) {
    const std::map<std::string, int> positionsBefore = UniquePositions(was);
    const std::map<std::string, int> positionsAfter = UniquePositions(is);
    std::vector<int> origins;
    for (const std::string& identity : is) {
        const auto found = positionsBefore.find(identity);
        const bool unique = found != positionsBefore.end() && positionsAfter.at(identity) >= 0;
        origins.push_back(unique ? found->second : CorrespondanceModalites::kAucune);
    }
    return CorrespondanceModalites(static_cast<int>(was.size()), std::move(origins));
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
    const Identities was = kind->of(before, ByValue(before), withNoAnswer);
    const Identities is = kind->of(after, ByValue(after), withNoAnswer);
    if (kind->inPlaceWhenAsMany && was.size() == is.size()) {
        std::vector<int> origins;
        for (std::size_t i = 0; i < is.size(); ++i)
            origins.push_back(static_cast<int>(i));
        return CorrespondanceModalites(static_cast<int>(was.size()), std::move(origins));
    }
    return Matched(was, is);
}

CorrespondanceModalites CorrespondanceModalites::EntreEntrees(const CRecodage& before, const CRecodage& after,
                                                              const std::vector<int>& originOfEntry,
                                                              bool withNoAnswer) {
    const IdentitiesOfKind* kind = KindOf(before);
    if (kind == nullptr || before.GetType() != after.GetType() || kind->of == &OfSubTotals)
        return EntreRecodages(before, after, withNoAnswer);
    EntryIdentities was;
    for (std::size_t k = 0; k < EntriesOf(before).size(); ++k)
        was.push_back(std::to_string(k));
    // An entry added, or one whose origin is not a place before or was given already, is new:
    // nothing before has its name.
    EntryIdentities is;
    std::vector<bool> taken(was.size(), false);
    const std::size_t countAfter = EntriesOf(after).size();
    for (std::size_t j = 0; j < countAfter; ++j) {
        const int origin = j < originOfEntry.size() ? originOfEntry[j] : kAucune;
        const bool known = origin >= 0 && static_cast<std::size_t>(origin) < was.size() &&
                           !taken[static_cast<std::size_t>(origin)];
        if (known)
            taken[static_cast<std::size_t>(origin)] = true;
        is.push_back(known ? std::to_string(origin) : "nouvelle " + std::to_string(j));
    }
    return Matched(kind->of(before, was, withNoAnswer), kind->of(after, is, withNoAnswer));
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
