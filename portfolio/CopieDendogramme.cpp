/*
 * Deep-copies a dendrogram. Each node is copied into the new tree, then the links taken over from
 * the source are redirected to the matching copies through a map from source node to copy. The
 * displayed groups are re-added through the same map before the levels are numbered again.
 */
#include "portfolio/CopieDendogramme.h"

#include "statistics/Dendogramme.h"

#include <map>

namespace CopieDendogramme {

std::unique_ptr<CDendogramme> Copier(const CDendogramme& source) {
    auto copy = std::make_unique<CDendogramme>();
    copy->titre = source.titre;
    copy->nbGroupesAffiches = source.nbGroupesAffiches;
    // nullptr maps to itself, so a missing child or parent stays null. All nodes are copied before
    // any link is rewired, because a link can point to a node that is copied later.
    std::map<const CClassificationGroupe*, CClassificationGroupe*> copies{{nullptr, nullptr}};
    for (const auto& node : source.Noeuds())
        copies[node.get()] = copy->AjouterNoeudArbre(std::make_unique<CClassificationGroupe>(*node));
    // A link to a node the tree does not hold (none is expected) is cut rather than shared.
    const auto copied = [&copies](const CClassificationGroupe* node) {
        const auto found = copies.find(node);
        return found != copies.end() ? found->second : nullptr;
    };
    for (const auto& node : copy->Noeuds()) {
        node->gauche = copied(node->gauche);
        node->droite = copied(node->droite);
        node->parent = copied(node->parent);
    }
    for (int g = 0; g < source.NombreGroupes(); ++g)
        if (CClassificationGroupe* group = copied(source.Groupe(g)))
            copy->AjouterNoeud(group);
    copy->NumeroterNiveaux();
    return copy;
}

} // namespace CopieDendogramme
