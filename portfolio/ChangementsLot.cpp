/*
 * Applies portfolio-wide changes to a table's request. The study field is always set, while the
 * weighting and the level are refused on open-answer tables. The non-response line is added or
 * removed on rows and columns alike; it is recognised by its code -1 and built with the survey's
 * caption.
 */
#include "portfolio/ChangementsLot.h"

#include "app/Calcul.h"
#include "app/Enquete.h"
#include "app/Ligne.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "tabulation/Traitement.h"

#include <algorithm>
#include <memory>

namespace ChangementsLot {
namespace {

constexpr std::int32_t kCodeNonReponse = -1;
constexpr int kCotes[] = {CTraitement::kLignes, CTraitement::kColonnes};

bool OffreNonReponse(const CTraitement& request, int axis) {
    const CQuestionEtendue* question = request.GetQuestionAxe(axis);
    return request.GetTypeAxe(axis) == CTraitement::kAxeFermee && question != nullptr &&
           question->EstFermee() && question->hasNoAnswer != 0;
}

std::unique_ptr<CLigne> LigneNonReponse(const CEnquete& survey) {
    CModaliteEtendue modality(const_cast<CEnquete*>(&survey));
    modality.code = kCodeNonReponse;
    survey.LibellerNonReponse(modality);
    return std::make_unique<CLigne>(modality);
}

bool ChangerCote(CTraitement::Lignes& lines, const CEnquete& survey, bool afficher) {
    const auto found = std::find_if(lines.begin(), lines.end(), [](const std::unique_ptr<CLigne>& line) {
        // A computed line that shares code -1 is not the non-response line and is never matched,
        // so it is neither removed nor counted as present.
        return line != nullptr && line->code == kCodeNonReponse &&
               dynamic_cast<const CCalcul*>(line.get()) == nullptr;
    });
    if (!afficher) {
        if (found == lines.end())
            return false;
        // Only the first matching line is removed.
        lines.erase(found);
        return true;
    }
    if (found != lines.end())
        return false;
    const bool totalLast = !lines.empty() && lines.back() != nullptr && lines.back()->EstTotal();
    // With [..., Total] the new line goes just before Total; with no Total last, or with an empty
    // list, it goes at the end.
    lines.insert(totalLast ? lines.end() - 1 : lines.end(), LigneNonReponse(survey));
    return true;
}

} // namespace

bool EstTableauOuvert(const CTraitement& request) {
    // This relies on the open-answer types forming one contiguous range of type values.
    return request.type >= CTraitement::kOuvertesListees && request.type <= CTraitement::kOuvertesSegments;
}

void ChangerChampEtude(CTraitement& request, std::int32_t id, const std::string& name) {
    request.studyFieldId = id;
    request.studyFieldName = name;
}

bool ChangerRedressement(CTraitement& request, std::int32_t id, const std::string& name) {
    if (EstTableauOuvert(request))
        return false;
    request.weightingId = id;
    request.weightingName = name;
    return true;
}

bool ChangerNiveau(CTraitement& request, std::int32_t level) {
    if (EstTableauOuvert(request))
        return false;
    request.level = level;
    return true;
}

bool ChangerNonReponses(CTraitement& request, const CEnquete& survey, bool afficher) {
    bool changed = false;
    for (const int axis : kCotes)
        if (OffreNonReponse(request, axis))
            changed = ChangerCote(request.GetModalitesAxe(axis), survey, afficher) || changed;
    return changed;
}

} // namespace ChangementsLot
