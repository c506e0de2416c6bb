/*
 * Keeps one factory for the whole process, which the concrete recode kinds install. CreerRecodage
 * answers null until that factory is set, and for any type code outside 0..6 or equal to 4.
 * Cloning goes through each kind's own Clone. MemeEnregistrement compares the tuple of stored
 * fields of two recodes whose definitions both read whole. The base lookups answer nothing or
 * kNoGroup. Supprimer opens the survey's questionnaire database to delete the record.
 */
#include "app/Recodage.h"

#include <tuple>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"

namespace {

// A function-local static is built on first use, so the factory exists before any registration,
// whatever order static initialisers run in.
CRecodage::Fabrique& RegisteredFactory() {
    static CRecodage::Fabrique factory;
    return factory;
}

// Accepts 0, 1, 2, 3, 5 and 6.
bool IsKnownType(std::int16_t type) { return type >= 0 && type <= 6 && type != 4; }

// What a record of "MFW Recode" keeps of a recode, but its key (CDBQuestionnaire::EcrireChampsRecodage).
auto StoredFields(const CRecodage& recode) {
    // Tuples compare member by member with ==, so two recodes match only when every stored field
    // is equal; the id is left out.
    return std::make_tuple(recode.label, recode.sourceQuestionCode, recode.sourceRecodeCode, recode.GetType(),
                           recode.GetSousType(), recode.GetEstCumule(), recode.GetRegroupement(), recode.GetUnite(),
                           recode.GetEstMoins(), recode.GetEstPlus(), recode.GetEstEntier(), recode.GetDateType(),
                           recode.GetNiveauDepart(), recode.GetNiveauArrivee());
}

} // namespace

std::unique_ptr<CRecodage> CRecodage::CreerRecodage(std::int16_t type, CEnquete* survey) {
    const Fabrique& factory = RegisteredFactory();
    if (!IsKnownType(type) || !factory)
        return nullptr;
    return factory(type, survey);
}

std::unique_ptr<CRecodage> CRecodage::Cloner(const CRecodage* recode) {
    return recode != nullptr ? recode->Clone() : nullptr;
}

CRecodage::Fabrique CRecodage::EnregistrerFabrique(Fabrique fabrique) {
    // Answers the factory it replaces, so a caller can reinstall the earlier one later.
    return std::exchange(RegisteredFactory(), std::move(fabrique));
}

bool CRecodage::MemeEnregistrement(const CRecodage& other) const {
    // A recode whose text did not read whole matches no recode, not even itself.
    return EstDefinitionLisible() && other.EstDefinitionLisible() && StoredFields(*this) == StoredFields(other);
}

void CRecodage::CopyGroups(std::vector<std::unique_ptr<CModaliteEtendue>>&) const {}

void CRecodage::DonnerGroupesDuCode(std::int32_t, int, std::vector<std::int16_t>&) const {}

std::int16_t CRecodage::DonnerClasse(double) const { return kNoGroup; }

std::int16_t CRecodage::DonnerIndexValeur(double) const { return kNoGroup; }

bool CRecodage::Supprimer() const {
    if (m_survey == nullptr)
        return false;
    // The study context tells the user when the database refuses; a bare survey has nobody to tell.
    auto* context = dynamic_cast<CContexteEtude*>(m_survey);
    // For a bare survey the cast yields null, and the database gets no user interface to report a
    // refusal to.
    CDBQuestionnaire file(*m_survey, context != nullptr ? &context->GetUserInterface() : nullptr);
    return file.SupprimerRecodage(*this);
}

bool CRecodage::EstPortePar(const CQuestionEtendue& question) const {
    return question.code == sourceQuestionCode && question.recodeId == id;
}
