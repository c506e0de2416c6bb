#include "recodes/SousTotauxSuivis.h"

#include <vector>

#include "app/ModaliteEtendue.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageModalite.h"

namespace {

constexpr std::int32_t kGroupCode = 0;

// What becomes of each node: its code after the edit, or gone.
struct NodeFate {
    bool kept = true;
    std::int32_t code = kGroupCode;
};

// The index after the last descendant of node i.
int SubtreeEnd(const CRecodageModalite& recode, int i) {
    const int level = recode.Node(i)->level;
    int end = i + 1;
    while (end < recode.NodeCount() && recode.Node(end)->level > level)
        ++end;
    return end;
}

void Remove(const CRecodageModalite& recode, std::vector<NodeFate>& fates, int i) {
    for (int gone = i; gone < SubtreeEnd(recode, i); ++gone)
        fates[static_cast<std::size_t>(gone)].kept = false;
}

// Whether node i has a modality under it, counting only the nodes that stay when `keptOnly`.
bool HoldsAModality(const CRecodageModalite& recode, const std::vector<NodeFate>& fates, int i, bool keptOnly) {
    for (int below = i + 1; below < SubtreeEnd(recode, i); ++below)
        if (recode.Node(below)->code != kGroupCode && (!keptOnly || fates[static_cast<std::size_t>(below)].kept))
            return true;
    return false;
}

// The modalities follow theirs; then a sub-total whose every modality went goes too (it would
// count no one under the analyst's caption), with the sub-totals inside it. Its caption is
// answered in `emptied` (the first such one).
std::vector<NodeFate> Fates(const CRecodageModalite& recode, const CorrespondanceModalites& source,
                            std::string& emptied) {
    std::vector<NodeFate> fates(static_cast<std::size_t>(recode.NodeCount()));
    for (int i = 0; i < recode.NodeCount(); ++i) {
        NodeFate& fate = fates[static_cast<std::size_t>(i)];
        fate.code = recode.Node(i)->code;
        if (!fate.kept || fate.code <= kGroupCode)
            continue;
        const int after = source.PositionApres(fate.code - 1);
        if (after != CorrespondanceModalites::kAucune)
            fate.code = after + 1;
        else
            Remove(recode, fates, i);
    }
    for (int i = 0; i < recode.NodeCount(); ++i) {
        const CModaliteGroupe& node = *recode.Node(i);
        if (!fates[static_cast<std::size_t>(i)].kept || node.code != kGroupCode ||
            !HoldsAModality(recode, fates, i, false) || HoldsAModality(recode, fates, i, true))
            continue;
        if (emptied.empty())
            emptied = CModaliteEtendue::ShortCaptionFor(node, recode.GetEnquete());
        Remove(recode, fates, i);
    }
    return fates;
}

bool AnyChange(const CRecodageModalite& recode, const std::vector<NodeFate>& fates) {
    for (int i = 0; i < recode.NodeCount(); ++i)
        if (!fates[static_cast<std::size_t>(i)].kept || fates[static_cast<std::size_t>(i)].code != recode.Node(i)->code)
            return true;
    return false;
}

} // namespace

SousTotauxSuivis SuivreSousTotaux(const CRecodageModalite& recode, const CorrespondanceModalites& source) {
    SousTotauxSuivis followed;
    std::string emptied;
    const std::vector<NodeFate> fates = Fates(recode, source, emptied);
    if (!AnyChange(recode, fates))
        return followed;
    followed.sousTotalVide = emptied;
    auto copy = std::make_unique<CRecodageModalite>(recode);
    copy->ViderNoeuds();
    int topBefore = 0;
    std::vector<int> topOrigins;
    for (int i = 0; i < recode.NodeCount(); ++i) {
        const CModaliteGroupe& node = *recode.Node(i);
        const NodeFate& fate = fates[static_cast<std::size_t>(i)];
        const bool top = node.level == 0;
        if (top && fate.kept)
            topOrigins.push_back(topBefore);
        topBefore += top ? 1 : 0;
        if (!fate.kept)
            continue;
        auto kept = std::make_unique<CModaliteGroupe>(node);
        kept->code = fate.code;
        copy->AjouterNoeud(std::move(kept));
    }
    followed.propres = CorrespondanceModalites(topBefore, std::move(topOrigins));
    followed.recodage = std::move(copy);
    return followed;
}
