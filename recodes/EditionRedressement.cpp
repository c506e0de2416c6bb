/*
 * Carries out the weighting dialog's work on a scheme without a window. ObservedCounter walks the
 * tree of targets recursively, reading each target question's code per interview through
 * LireCodesObjectif, and narrows the population under each modality of a split target. Checking
 * recounts the observed values before VerifierObjectifs judges them, and adding a target recounts
 * the whole tree from its root. Storing writes either to the questionnaire file or, when the
 * survey has no base path, to memory with a key one past the largest id. In both cases the
 * survey's list and its default's label are updated only after the write succeeds.
 */
#include "recodes/EditionRedressement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Bibliotheque.h"
#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/DataAccess.h"
#include "app/QuestionEtendue.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/DefinitionNames.h"
#include "recodes/DefautRedressement.h"
#include "recodes/LireCodesObjectif.h"
#include "recodes/ObjectifRedressement.h"

namespace {

// The code the study's default takes when its weighting is deleted, shown with the caption "Aucun
// redressement".
constexpr std::int32_t kNoWeighting = -1;

using Population = std::vector<std::uint8_t>; // non-zero: the interview is outside

// A survey with an empty base path has no questionnaire file: its schemes live only in the
// context.
bool InMemoryOnly(const CContexteEtude& context) { return context.DonnerCheminBase().empty(); }

// For ids 3 and 7 this gives 8; with no schemes it gives 1, so 0 keeps meaning "not stored yet".
std::int32_t NextKeyInMemory(const CContexteEtude& context) {
    std::int32_t largest = 0;
    for (const auto& existing : context.weightings)
        largest = std::max(largest, existing->id);
    return largest + 1;
}

// One CDataAccess serves a whole count, so every target of the tree reads through the same access;
// m_interviews sizes the root's population.
class ObservedCounter {
public:
    explicit ObservedCounter(CEnquete& survey)
        : m_survey(survey), m_access(survey, true), m_interviews(survey.DonnerNbreInterviews()) {}

    // Sets the target's observed value for each modality to the unweighted number of interviews in
    // `population` whose code is that modality, then counts its children. Codes outside 0 to the
    // modality count minus one, such as negative ones, count nowhere. A target without a question
    // counts nothing itself. The first read failure stops the walk, and the targets counted before
    // it keep their new values.
    bool Count(CObjectifRedressement& target, const Population& population, std::string& error) {
        std::vector<std::int16_t> codes;
        if (CQuestionEtendue* question = target.GetQuestion()) {
            if (!LireCodesObjectif(*question, m_access, m_survey, codes, error))
                return false;
            std::vector<double> counts(static_cast<std::size_t>(target.DonnerNombreModalites()), 0.0);
            for (std::size_t i = 0; i < codes.size(); ++i)
                if (population[i] == 0 && codes[i] >= 0 && codes[i] < static_cast<int>(counts.size()))
                    counts[static_cast<std::size_t>(codes[i])] += 1.0;
            for (std::size_t k = 0; k < counts.size(); ++k)
                target.SetValeurObservee(static_cast<int>(k), counts[k]);
        }
        for (int c = 0; c < target.DonnerNombreObjectifs(); ++c) {
            CObjectifRedressement& child = *target.DonnerObjectif(c);
            // Child c keeps only the interviews coded c, on top of the exclusions it inherits:
            // with codes {0,1,-1}, child 0 gets {0,1,1}, and the interview coded -1 is in no
            // child.
            if (target.GetMode() == CObjectifRedressement::kModeEclate && !codes.empty()) {
                Population within = population;
                for (std::size_t i = 0; i < codes.size(); ++i)
                    if (codes[i] != c)
                        within[i] = 1;
                if (!Count(child, within, error))
                    return false;
            } else if (target.GetMode() == CObjectifRedressement::kModePopulation) {
                if (!Count(child, population, error))
                    return false;
            } else if (!Count(child, Population(population.size(), 0), error)) {
                return false;
            }
        }
        return true;
    }

    std::int32_t Interviews() const { return m_interviews; }

private:
    const CEnquete& m_survey;
    CDataAccess m_access;
    std::int32_t m_interviews;
};

// Reads the initial-weight question's numeric values at level 0 and lets VerifierPoidsInitiaux
// judge them; a failed read answers the data layer's text.
std::optional<Message> CheckInitialWeights(CQuestionEtendue& question, CEnquete& survey) {
    CDataAccess access(survey, true);
    CVecteurDouble values;
    if (!access.LireValeursNumeriquesNiveau(question, 0, values))
        return Message::Text(access.GetErrorText());
    if (const auto refused = VerifierPoidsInitiaux(question, values.Valeurs()))
        return refused->PourLeDialogue();
    return std::nullopt;
}

} // namespace

std::unique_ptr<CObjectifRedressement> NouvelObjectif(CQuestionEtendue& question, bool split) {
    auto target = std::make_unique<CObjectifRedressement>(
        &question, split ? CObjectifRedressement::kModeEclate : CObjectifRedressement::kModeSimple);
    // Child k is created for modality k, in order, because ObservedCounter gives child c the
    // interviews coded c.
    if (split)
        for (int k = 0; k < target->DonnerNombreModalites(); ++k)
            target->AjouterObjectif(std::make_unique<CObjectifRedressement>());
    return target;
}

CObjectifRedressement* AjouterObjectifArbre(CObjectifRedressement& root, CObjectifRedressement& parent,
                                            CQuestionEtendue& question, bool split, CEnquete& survey,
                                            std::string& error) {
    std::unique_ptr<CObjectifRedressement> target = NouvelObjectif(question, split);
    // Taken before the move: `parent` owns the target afterwards, and `added` still points to it.
    CObjectifRedressement* added = target.get();
    parent.AjouterObjectif(std::move(target));
    // The whole tree is recounted because the new target's population depends on every ancestor
    // above it.
    if (!RecompterObservees(root, survey, error))
        return nullptr;
    // The desired values start equal to the observed ones: with observed 120 and 80, the desired
    // values are 120 and 80.
    for (int k = 0; k < added->DonnerNombreModalites(); ++k)
        added->SetObjectif(k, added->DonnerValeurObservee(k));
    return added;
}

bool EstNoeudModalite(const CObjectifRedressement& target, const CObjectifRedressement* parent) {
    return target.GetQuestion() == nullptr && parent != nullptr &&
           parent->GetMode() == CObjectifRedressement::kModeEclate && parent->GetQuestion() != nullptr;
}

bool RecompterObservees(CObjectifRedressement& root, CEnquete& survey, std::string& error) {
    ObservedCounter counter(survey);
    // The root's population includes every interview: one zero per interview.
    return counter.Count(root, Population(static_cast<std::size_t>(counter.Interviews()), 0), error);
}

std::optional<Message> VerifierRedressement(CRedressement& scheme, CEnquete& survey) {
    // `!(NTotal > 0)` also rejects NaN, which fails every comparison; isfinite rejects infinity.
    if (!(scheme.NTotal > 0.0) || !std::isfinite(scheme.NTotal))
        return Message(StringTable::kEntrerNombrePositif);
    if (scheme.initialWeightQuestion != nullptr)
        if (auto refused = CheckInitialWeights(*scheme.initialWeightQuestion, survey))
            return refused;
    CObjectifRedressement* root = scheme.GetRacine();
    if (root == nullptr)
        return std::nullopt;
    std::string error;
    // The observed values are recounted so that VerifierObjectifs judges the current data.
    if (!RecompterObservees(*root, survey, error))
        return Message::Text(error);
    if (const auto refused = VerifierObjectifs(*root, scheme.NTotal, true))
        return refused->PourLeDialogue();
    return std::nullopt;
}

bool EnregistrerRedressement(CRedressement& scheme, CContexteEtude& context, std::string& error) {
    // The name is judged before anything is written.
    if (const auto refused =
            DefinitionNames::RefuseName(context, DefinitionNames::Kind::Weighting, scheme.name, scheme.id)) {
        error = StringTable::Format(*refused);
        return false;
    }
    // The write goes through this copy; `scheme` only takes its id and definition once the write
    // succeeds, so a failure leaves it as it was.
    CRedressement stored(scheme);
    if (scheme.GetRacine() != nullptr) {
        stored.initialWeightQuestion = scheme.initialWeightQuestion;
        stored.definition = scheme.EcrireValeurs(context, false);
    }
    if (InMemoryOnly(context)) {
        // Only a new scheme takes a key; an edited one keeps its id.
        if (stored.id == 0)
            stored.id = NextKeyInMemory(context);
    } else {
        CDBQuestionnaire file(context, &context.GetUserInterface());
        if (!file.SaveWeighting(stored)) {
            error = file.GetLastError();
            return false;
        }
    }
    // The copied id and definition make `scheme` match its record before it replaces the survey's
    // entry.
    scheme.id = stored.id;
    scheme.definition = stored.definition;
    context.MettreAJourRedressement(scheme);
    // The study's default keeps the name it is shown with.
    if (context.weightingCode == scheme.id)
        context.weightingLabel = scheme.name;
    return true;
}

bool EffacerRedressement(std::int32_t id, CContexteEtude& context, std::string& error) {
    // A scheme with id 0, or one held in memory, has no record: only the survey's entry is
    // removed.
    if (id != 0 && !InMemoryOnly(context)) {
        CDBQuestionnaire file(context, &context.GetUserInterface());
        if (!file.DeleteWeighting(id)) {
            error = file.GetLastError();
            return false;
        }
    }
    context.SupprimerRedressement(id);
    // When the deleted scheme was the study's default, the default falls back to no weighting.
    if (context.weightingCode == id) {
        context.weightingCode = kNoWeighting;
        context.weightingLabel = StringTable::Text(StringTable::kAucunRedressement);
    }
    return true;
}

CopieBibliotheque CopierVersBibliotheque(const CRedressement& scheme, CContexteEtude& context, std::string& error) {
    CBibliotheque library(context);
    if (!library.Open())
        return CopieBibliotheque::BibliothequeInaccessible;
    if (library.SaveWeighting(scheme))
        return CopieBibliotheque::Copiee;
    error = library.GetLastError();
    // A failure without any database text counts as Refusee; one with text counts as Echec.
    return error.empty() ? CopieBibliotheque::Refusee : CopieBibliotheque::Echec;
}

bool LireDeBibliotheque(CBibliotheque& library, std::int32_t code, CRedressement& scheme, CEnquete& survey,
                        const CObjectifRedressement::ChoixQuestion& choose) {
    CRedressement read;
    if (!library.ReadWeighting(code, read))
        return false;
    std::vector<std::string> parts;
    // A definition that splits on '~' into exactly two parts keeps its second part as the targets;
    // any other count keeps the whole text.
    CStaticTools::LireChaineSeparateurString(read.definition, '~', parts);
    // A text that a scheme without targets was stored with is its targets alone.
    const std::string targets = parts.size() == 2 ? parts[1] : read.definition;
    CObjectifRedressement added;
    added.LireDefinition(survey, true, targets, choose);
    std::string error;
    // The result of the recount is not checked: the targets are added even when the answers cannot
    // be read.
    RecompterObservees(added, survey, error);
    if (scheme.GetRacine() == nullptr)
        scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
    // Taking child 0 each time moves the children in order, placing them after the scheme's
    // existing targets.
    while (added.DonnerNombreObjectifs() > 0)
        scheme.GetRacine()->AjouterObjectif(added.RetirerObjectif(0));
    // The name stays the one the analyst typed: the library's may be the name of another scheme.
    scheme.description = read.description;
    return true;
}
