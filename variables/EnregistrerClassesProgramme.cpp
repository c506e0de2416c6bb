#include "variables/EnregistrerClassesProgramme.h"

#include "openanswers/EnregistrerOuvertes.h"
#include "portfolio/EnregistrerClassesDossier.h"
#include "recodes/EnregistrerRecodages.h"
#include "tabulation/EnregistrerClassesTabulation.h"
#include "variables/EnregistrerQuestionsCalculees.h"

namespace {

// Each folder's own registration; none reads anything, so their order does not matter.
constexpr void (*kRegistrations[])() = {
    &EnregistrerRecodages,         &EnregistrerQuestionsCalculees, &EnregistrerClassesTabulation,
    &EnregistrerClassesDossier,    &EnregistrerOuvertes,
};

} // namespace

void EnregistrerClassesProgramme() {
    for (void (*registration)() : kRegistrations)
        registration();
}
