#pragma once

// The sub-totals recode "REG3" of a survey's question REGION, as the sub-totals dialog makes it:
// each group a node with its caption, the region modalities it holds under it.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageModalite.h"

namespace test_support {

// A group of the recode: its caption and the region codes it holds.
struct RegionGroup {
    const char* caption;
    std::vector<std::int32_t> regions;
};

inline std::unique_ptr<CRecodageModalite> RegionGrouping(CContexteEtude& context,
                                                         const std::vector<RegionGroup>& groups) {
    CQuestionEtendue& region = *context.TrouverQuestionParNom("REGION");
    auto recode = std::make_unique<CRecodageModalite>(&context);
    recode->label = "REG3";
    recode->sourceQuestionCode = region.code;
    for (const RegionGroup& group : groups) {
        auto node = std::make_unique<CModaliteGroupe>(&context, 0, group.caption, 0);
        node->SetLocalisedShortCaption(context.currentLanguage, group.caption);
        recode->AjouterNoeud(std::move(node));
        for (const std::int32_t code : group.regions) {
            auto member = std::make_unique<CModaliteGroupe>(&context, *region.GetModaliteEtendue(code - 1));
            member->level = 1;
            recode->AjouterNoeud(std::move(member));
        }
    }
    recode->Reinitialiser();
    return recode;
}

} // namespace test_support
