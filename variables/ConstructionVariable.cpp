/*
 * Builds, saves and rebuilds the computed variables of a study. Construire fills a draft
 * definition from the parts and computes its answers through CCalculVariable. Enregistrer then
 * checks the answer count and writes answer fields, answers and definition in one transaction,
 * before updating the edited question in place or adding the new one. Variables made by an
 * analysis skip the computation and only have their stored parts changed. After a change,
 * RecalculerEnChaine rebuilds the dependent variables breadth-first, and CopierSurBoucle builds
 * one numbered copy for each iteration of a looping source.
 */
#include "variables/ConstructionVariable.h"

#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/DataAccess.h"
#include "app/Inversion.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "variables/CalculVariable.h"
#include "variables/DefinitionTexts.h"
#include "variables/QuestionUsers.h"
#include "variables/ReponsesCalculees.h"
#include "variables/VariableCalculee.h"

namespace {

constexpr int kClosedValueType = 1;
constexpr int kNumericValueType = 5;

// Copies every part, then recomputes both references from the sources. They are reset first, so
// whatever DonnerReferenceQuestion leaves unset stays at its default. The superposition option is
// kept only for the superposition kind.
void TakeParts(CVariableCalculee& definition, const PartiesVariable& parts) {
    definition.label = parts.label;
    definition.kind = parts.kind;
    definition.themes = parts.themes;
    definition.definition = parts.definition;
    definition.source1 = parts.source1;
    definition.source2 = parts.source2;
    definition.reference1 = {};
    definition.reference2 = {};
    CEnquete::DonnerReferenceQuestion(parts.source1, definition.reference1.code, definition.reference1.keys,
                                      definition.reference1.recodeCode);
    CEnquete::DonnerReferenceQuestion(parts.source2, definition.reference2.code, definition.reference2.keys,
                                      definition.reference2.recodeCode);
    definition.superposition = parts.kind == CQuestionCalculee::kTypeSuperposition ? parts.superposition : 0;
}

// What happened to the answers of a build that landed.
enum class Written { kInFields, kInInvertedFileOnly };

// Makes the answer fields, writes the answers and saves the definition in one transaction. The
// question is the one the definition builds; it takes the response table the fields land in.
bool WriteAll(CContexteEtude& context, CQuestionEtendue& question, CVariableCalculee& definition,
              const CReponsesCalculees& answers, Written& where, Message& error, ProgressSlice progression) {
    CDataAccess access(context, false);
    access.SetProgression(progression);
    CDBQuestionnaire store(context);
    // Tells a failed save, whose reason is the store's, from a failed write, whose reason is the
    // access's.
    bool storeFailed = false;
    where = Written::kInFields;
    // Only a profile variable, and only while the inverted files are valid, may land without
    // answer fields. For any other kind a failed field creation fails the whole transaction.
    const bool fallbackAllowed = definition.kind == CVariableCalculee::kProfil && context.invertedFilesValid;
    const bool written = access.EcrireEnUneFois("ConstruireVariable", [&](db::Database& database) {
        // table starts from the definition's table and is read back after CreerChampsQuestion,
        // which receives it by reference.
        short table = static_cast<short>(definition.responseTable);
        if (!access.CreerChampsQuestion(question.code, answers.nombreReponses,
                                        answers.numerique ? kNumericValueType : kClosedValueType, table)) {
            if (!fallbackAllowed)
                return false;
            context.GetUserInterface().ShowMessage(Message(StringTable::kChampsNonCrees),
                                                   UserInterface::Icon::Warning);
            where = Written::kInInvertedFileOnly;
            storeFailed = !store.SauverVariable(database, definition);
            return !storeFailed;
        }
        // The table goes on the definition before SauverVariable so that the saved definition
        // names it, and on the question so that the answers are written there.
        definition.responseTable = table;
        question.responseTable = static_cast<std::uint16_t>(table);
        const bool answersWritten = answers.numerique ? access.EcrireValeursNumeriques(question, answers.valeurs)
                                                      : access.EcrireReponsesFermees(question, answers.codes);
        if (!answersWritten)
            return false;
        storeFailed = !store.SauverVariable(database, definition);
        return !storeFailed;
    });
    // A cancelled build fails with an empty message rather than a reason.
    if (!written && access.EstAnnule()) {
        error = Message();
    } else if (!written) {
        const std::string reason = storeFailed ? store.GetLastError() : access.GetErrorText();
        error = reason.empty() ? Message(StringTable::kChampsNonCrees) : Message::Text(reason);
    }
    return written;
}

// A profile variable whose answer fields could not be made keeps its answers in its inverted file
// alone: written once the definition has landed (the inverted files' record follows the
// questionnaire file), and when it cannot be, the record is put back as it was.
bool WriteInvertedFileOnly(CContexteEtude& context, CQuestionEtendue& question, const CQuestionCalculee* previous,
                           const CQuestionCalculee& definition, const CReponsesCalculees& answers, Message& error) {
    std::vector<std::int16_t> block = answers.codes;
    CInversion inversion(context);
    if (inversion.InverserDonneesCalculees(question, block))
        return true;
    error = Message::Text(context.GetLastError());
    CDBQuestionnaire store(context);
    // A previous definition is saved back, and a new one is deleted, so no variable stays listed
    // without answers anywhere.
    if (previous != nullptr)
        store.SauverVariable(*previous);
    else
        store.SupprimerVariable(definition);
    return false;
}

// The inverted file of the question, when the inverted files are in use, rewritten from the
// answers just written. A file that cannot be rewritten would give the old answers: the inverted
// files are then no longer used.
void RewriteInvertedFile(CContexteEtude& context, CQuestionEtendue& question, bool numeric) {
    if (!context.invertedFilesValid)
        return;
    CInversion inversion(context);
    const bool rewritten =
        numeric ? inversion.InverserValeursNumeriques(question) : inversion.InverserReponsesFermees(question);
    if (!rewritten)
        context.invertedFilesValid = false;
}

// The two kinds whose answers an analysis window computed. They are never computed here.
bool ComesFromAnAnalysis(std::int16_t kind) {
    return kind == CVariableCalculee::kMultivarie || kind == CVariableCalculee::kNumeriqueMultivarie;
}

// What a build of `parts` over a definition holding `existing` stores. A variable made by an
// analysis takes its new label alone, and for the classes of a classification (kind 4) their
// captions and order. The captions of an interview information come from the answers (the
// interviewers, the languages met), not from its page. The superposition option counts for its
// kind only.
PartiesVariable StoredParts(const PartiesVariable& parts, const PartiesVariable& existing) {
    PartiesVariable stored = parts;
    const bool analysis = ComesFromAnAnalysis(parts.kind);
    // onlyLabel holds for kNumeriqueMultivarie, which also keeps its existing definition and
    // captions. kMultivarie takes the new ones, which carry the classes' captions and order.
    const bool onlyLabel = analysis && parts.kind != CVariableCalculee::kMultivarie;
    if (analysis) {
        stored.source1 = existing.source1;
        stored.source2 = existing.source2;
        stored.superposition = existing.superposition;
    }
    if (onlyLabel)
        stored.definition = existing.definition;
    if (onlyLabel || parts.kind == CVariableCalculee::kInfosGenerales)
        stored.themes = existing.themes;
    if (stored.kind != CQuestionCalculee::kTypeSuperposition)
        stored.superposition = 0;
    return stored;
}

// Sources compare as pointers, so two sets of parts match only when they name the very same
// question objects.
bool SameParts(const PartiesVariable& a, const PartiesVariable& b) {
    return a.label == b.label && a.kind == b.kind && a.themes == b.themes && a.definition == b.definition &&
           a.source1 == b.source1 && a.source2 == b.source2 && a.superposition == b.superposition;
}

// The parts a change of a variable made by an analysis may touch (StoredParts). Refused: groups of
// a classification that do not read whole, or none left.
bool CheckAnalysisParts(const PartiesVariable& parts, Message& error) {
    if (parts.kind != CVariableCalculee::kMultivarie)
        return true;
    std::vector<Message> defects;
    // The groups are read from label, captions and definition together. The first defect, or an
    // empty result, refuses the change.
    const auto groups = DefinitionTexts::LireGroupes(parts.label, parts.themes, parts.definition, defects);
    if (!defects.empty() || groups.empty()) {
        error = defects.empty() ? Message(StringTable::kAucuneModaliteDefinie) : defects.front();
        return false;
    }
    return true;
}

// A variable whose answers an analysis window computed changes without computing them: its new
// parts are saved, the old ones coming back when the save fails; then the question is rebuilt and,
// for the classes, its inverted file rewritten in their new order.
CQuestionEtendue* ChangeWithoutAnswers(CContexteEtude& context, CQuestionEtendue* edited, const PartiesVariable& parts,
                                       Message& error) {
    CVariableCalculee* existing =
        edited != nullptr ? dynamic_cast<CVariableCalculee*>(edited->GetQuestionCalculee()) : nullptr;
    if (existing == nullptr || existing->kind != parts.kind) {
        error = Message(StringTable::kVariableSansCalcul, {parts.label});
        return nullptr;
    }
    if (!CheckAnalysisParts(parts, error))
        return nullptr;
    // The three texts are kept so that a failed save puts them back and the loaded definition
    // stays as stored.
    const std::string label = existing->label;
    const std::string themes = existing->themes;
    const std::string definition = existing->definition;
    // Built from the question's current parts, so the result keeps what StoredParts says an
    // analysis variable cannot change.
    const PartiesVariable stored = StoredParts(parts, CConstructionVariable::PartiesDe(*edited));
    existing->label = stored.label;
    existing->themes = stored.themes;
    existing->definition = stored.definition;
    CDBQuestionnaire store(context);
    if (!store.SauverVariable(*existing)) {
        existing->label = label;
        existing->themes = themes;
        existing->definition = definition;
        error = Message::Text(store.GetLastError());
        return nullptr;
    }
    // The modalities are rebuilt only after the save succeeded.
    existing->ConstruireModalites(*edited);
    if (parts.kind == CVariableCalculee::kMultivarie) {
        // Only the classes change order, so only they drop their loaded data and have their
        // inverted file rewritten.
        context.OublierDonneesQuestion(*edited);
        RewriteInvertedFile(context, *edited, false);
    }
    return edited;
}

} // namespace

Message CConstructionVariable::VerifierLibelle(const CContexteEtude& context, const std::string& label,
                                               const CQuestionEtendue* edited) {
    // Checks run in order: empty, then the label rules of CVariableCalculee, then a clash with any
    // question other than edited. The first refusal is returned, or an empty message when there is
    // none.
    if (label.empty())
        return Message(StringTable::kEntrerUnLibelle);
    const Message separator = CVariableCalculee::VerifierLibelle(0, label);
    if (separator.id != 0)
        return separator;
    if (context.ExisteAutreQuestion(label, edited))
        return Message(StringTable::kLibelleDejaUtilise);
    return Message();
}

CQuestionEtendue* CConstructionVariable::Construire(CContexteEtude& context, CQuestionEtendue* edited,
                                                    const PartiesVariable& parts, Message& error) {
    if (ComesFromAnAnalysis(parts.kind))
        return ChangeWithoutAnswers(context, edited, parts, error);
    CVariableCalculee* existing =
        edited != nullptr ? dynamic_cast<CVariableCalculee*>(edited->GetQuestionCalculee()) : nullptr;
    // An edited question without a computed definition cannot be rebuilt.
    if (edited != nullptr && existing == nullptr) {
        error = Message(StringTable::kVariableSansCalcul, {parts.label});
        return nullptr;
    }
    auto draft = std::make_unique<CVariableCalculee>();
    TakeParts(*draft, parts);
    draft->ResoudreQuestions(context);
    // A code for the computation: the existing one, or one past the counter for a new variable.
    // Enregistrer draws a new variable's code from NouveauCodeQuestion afterwards.
    draft->code = existing != nullptr ? existing->code : context.newQuestionCode + 1;
    CReponsesCalculees answers;
    if (!CCalculVariable::Calculer(*draft, context, answers, error))
        return nullptr;
    return Enregistrer(context, edited, parts, std::move(draft), answers, error);
}

CQuestionEtendue* CConstructionVariable::ConstruireAvecReponses(CContexteEtude& context, const PartiesVariable& parts,
                                                                const CReponsesCalculees& answers, Message& error,
                                                                ProgressSlice progression) {
    auto draft = std::make_unique<CVariableCalculee>();
    TakeParts(*draft, parts);
    return Enregistrer(context, nullptr, parts, std::move(draft), answers, error, progression);
}

CQuestionEtendue* CConstructionVariable::Enregistrer(CContexteEtude& context, CQuestionEtendue* edited,
                                                     const PartiesVariable& parts,
                                                     std::unique_ptr<CVariableCalculee> draft,
                                                     const CReponsesCalculees& answers, Message& error,
                                                     ProgressSlice progression) {
    CVariableCalculee* existing =
        edited != nullptr ? dynamic_cast<CVariableCalculee*>(edited->GetQuestionCalculee()) : nullptr;
    // Captions given by the computation replace those of the parts.
    if (answers.libelles)
        draft->themes = *answers.libelles;
    const std::size_t expected = static_cast<std::size_t>(context.DonnerNbreInterviews());
    // Closed answers hold nombreReponses codes per interview, so 300 codes with 3 answers each
    // count as 100 interviews, which must equal the study's count. A zero or negative
    // nombreReponses is refused; the max only guards the division.
    const std::size_t given = answers.numerique ? answers.valeurs.size()
                                                : answers.codes.size() / static_cast<std::size_t>(std::max(answers.nombreReponses, 1));
    if (answers.nombreReponses < 1 || given != expected) {
        error = Message(StringTable::kVariableSansReponse, {parts.label});
        return nullptr;
    }

    // The counter is kept so that a failed write can give its code back.
    const std::int32_t counter = context.newQuestionCode;
    if (existing == nullptr)
        draft->code = context.NouveauCodeQuestion();
    draft->maxAnswers = answers.nombreReponses;
    draft->responseTable = existing != nullptr ? existing->responseTable : 0;
    // The definition is reached through this reference once draft has been moved into
    // CreerQuestion.
    CVariableCalculee& definition = *draft;
    std::unique_ptr<CQuestionEtendue> built = CQuestionCalculee::CreerQuestion(std::move(draft), context);
    Written where = Written::kInFields;
    // The inverted-file write runs only when WriteAll landed on the fallback path. Either failure
    // restores the code counter.
    if (!WriteAll(context, *built, definition, answers, where, error, progression) ||
        (where == Written::kInInvertedFileOnly &&
         !WriteInvertedFileOnly(context, *built, existing, definition, answers, error))) {
        context.newQuestionCode = counter;
        return nullptr;
    }

    CQuestionEtendue* question = nullptr;
    // An edited variable is updated in place only after the writes landed, so a failure leaves it
    // untouched. Its modalities are then rebuilt from the new definition.
    if (existing != nullptr) {
        TakeParts(*existing, parts);
        existing->ResoudreQuestions(context);
        existing->themes = definition.themes;
        existing->maxAnswers = definition.maxAnswers;
        existing->responseTable = definition.responseTable;
        existing->ConstruireModalites(*edited);
        question = edited;
    } else {
        question = context.AjouterQuestionCalculee(std::move(built));
    }
    context.OublierDonneesQuestion(*question);
    // The inverted file is rewritten only when the answers reached fields. On the fallback path it
    // was already written from them.
    if (where == Written::kInFields)
        RewriteInvertedFile(context, *question, answers.numerique);
    // Remarks are shown as warnings, and only once the build has landed.
    for (const Message& remark : answers.remarques)
        context.GetUserInterface().ShowMessage(remark, UserInterface::Icon::Warning);
    return question;
}

PartiesVariable CConstructionVariable::PartiesDe(const CQuestionEtendue& question) {
    PartiesVariable parts;
    const CQuestionCalculee* definition = question.GetQuestionCalculee();
    // A question that is not computed gives default parts.
    if (definition == nullptr)
        return parts;
    parts.label = definition->label;
    parts.kind = definition->kind;
    parts.themes = definition->themes;
    parts.definition = definition->DonnerDefinition();
    parts.source1 = definition->source1;
    parts.source2 = definition->source2;
    parts.superposition = definition->superposition;
    return parts;
}

bool CConstructionVariable::ChangeraitDefinition(const CQuestionEtendue& edited, const PartiesVariable& parts) {
    const CQuestionCalculee* definition = edited.GetQuestionCalculee();
    // A missing definition, or one with defects, always counts as a change, so its readers get
    // rebuilt.
    if (definition == nullptr || !definition->DonnerDefauts().empty())
        return true;
    const PartiesVariable kept = PartiesDe(edited);
    // Both sides pass through StoredParts with the kept parts, so parts a build would ignore, such
    // as an analysis variable's sources or another kind's superposition, never count as a change.
    return !SameParts(StoredParts(parts, kept), StoredParts(kept, kept));
}

CQuestionEtendue* CConstructionVariable::ConstruireEtPropager(CContexteEtude& context, CQuestionEtendue* edited,
                                                              const PartiesVariable& parts, Message& error) {
    // Readers are gathered before the build, and only when the definition would really change. A
    // rebuild with the same parts leaves them alone.
    const std::vector<CQuestionEtendue*> readers =
        edited != nullptr && ChangeraitDefinition(*edited, parts)
            ? QuestionUsers::QuestionsCalculeesUtilisatrices(context, *edited)
            : std::vector<CQuestionEtendue*>();
    CQuestionEtendue* built = Construire(context, edited, parts, error);
    // Readers are rebuilt only when the build succeeded, and their failures are shown as warnings.
    if (built != nullptr && !readers.empty())
        SignalerEchecs(context.GetUserInterface(), RecalculerEnChaine(context, readers));
    return built;
}

bool CConstructionVariable::Recalculer(CContexteEtude& context, CQuestionEtendue& question, Message& error) {
    const CQuestionCalculee* definition = question.GetQuestionCalculee();
    if (definition == nullptr)
        return true;
    // Variables made by an analysis or by postcodes are not rebuilt and report success.
    switch (definition->kind) {
    case CVariableCalculee::kMultivarie:
    case CVariableCalculee::kNumeriqueMultivarie:
    case CVariableCalculee::kCodagePostal: return true;
    default: break;
    }
    return Construire(context, &question, PartiesDe(question), error) != nullptr;
}

std::vector<CConstructionVariable::Echec> CConstructionVariable::RecalculerTout(CContexteEtude& context) {
    std::vector<CQuestionEtendue*> computed;
    // Computed questions are listed first, so the rebuilds run over a fixed list.
    for (int i = 0; i < context.DonnerNbreQuestions(); ++i) {
        CQuestionEtendue* question = context.DonnerQuestion(i);
        if (question != nullptr && question->GetQuestionCalculee() != nullptr)
            computed.push_back(question);
    }
    std::vector<Echec> failures;
    for (CQuestionEtendue* question : computed) {
        Message reason;
        if (!Recalculer(context, *question, reason))
            failures.push_back({question, reason});
    }
    return failures;
}

std::vector<CConstructionVariable::Echec>
CConstructionVariable::RecalculerEnChaine(CContexteEtude& context,
                                          const std::vector<CQuestionEtendue*>& questions) {
    std::vector<Echec> failures;
    // Breadth-first over the readers; done limits each question to one rebuild even when several
    // paths or a cycle lead back to it. Suppose B and C read the edited question and C also reads
    // B. The queue B, C runs B, queues C again, runs C, then skips the second C.
    std::set<const CQuestionEtendue*> done;
    std::deque<CQuestionEtendue*> pending(questions.begin(), questions.end());
    while (!pending.empty()) {
        CQuestionEtendue* question = pending.front();
        pending.pop_front();
        if (!done.insert(question).second)
            continue;
        Message reason;
        if (!Recalculer(context, *question, reason)) {
            failures.push_back({question, reason});
            // A failed question's readers are not queued from it. They are still rebuilt when
            // another path reaches them.
            continue;
        }
        for (CQuestionEtendue* user : QuestionUsers::QuestionsCalculeesUtilisatrices(context, *question))
            pending.push_back(user);
    }
    return failures;
}

void CConstructionVariable::SignalerEchecs(UserInterface& ui, const std::vector<Echec>& failures) {
    for (const Echec& failure : failures)
        ui.ShowMessage(Message(StringTable::kRecalculImpossible, {failure.question->name}),
                       UserInterface::Icon::Warning);
}

bool CConstructionVariable::CopierSurBoucle(CContexteEtude& context, const PartiesVariable& parts, int& built,
                                            Message& error) {
    built = 0;
    // A source varies when GetNbreValeurs gives one or more; when both vary, the first source is
    // the one copied over.
    const bool firstVaries = parts.source1 != nullptr && parts.source1->GetNbreValeurs() >= 1;
    const bool secondVaries = parts.source2 != nullptr && parts.source2->GetNbreValeurs() >= 1;
    if (!firstVaries && !secondVaries) {
        error = Message(StringTable::kPasDansUneBoucle);
        return false;
    }
    // The copies are numbered after the label: only the label in use already may be numbered
    // past, any other fault of it would be in every copy.
    const Message refused = VerifierLibelle(context, parts.label, nullptr);
    if (refused.id != 0 && refused.id != StringTable::kLibelleDejaUtilise) {
        error = refused;
        return false;
    }
    const CQuestionEtendue& varying = firstVaries ? *parts.source1 : *parts.source2;
    std::vector<CQuestionEtendue*> iterations;
    for (int i = 0; i < context.DonnerNbreQuestions(); ++i) {
        CQuestionEtendue* question = context.DonnerQuestion(i);
        // Every question with the varying source's code and recode, at the level of interviews, is
        // one iteration to copy over.
        if (question != nullptr && question->code == varying.code && question->recodeId == varying.recodeId &&
            EstDansNiveau(*question, 0, context))
            iterations.push_back(question);
    }
    // Numbering starts at 1 and only moves forward: when Age (1) is already in use, the first copy
    // becomes Age (2) and the next one tries Age (3).
    int counter = 1;
    for (CQuestionEtendue* question : iterations) {
        PartiesVariable copy = parts;
        (firstVaries ? copy.source1 : copy.source2) = question;
        copy.label = parts.label + " (" + std::to_string(counter) + ")";
        // Nobody is asked here: a label that stored formulas or scripts write is numbered past,
        // as one in use is, so that no definition comes to stand for a copy.
        while (VerifierLibelle(context, copy.label, nullptr).id == StringTable::kLibelleDejaUtilise ||
               !QuestionUsers::UtilisateursDuNom(context, {copy.label}).empty())
            copy.label = parts.label + " (" + std::to_string(++counter) + ")";
        Message ignored;
        // A copy that fails to build is skipped without a message, and the next copy tries its
        // number again. The method still succeeds when no copy is built.
        if (Construire(context, nullptr, copy, ignored) == nullptr)
            continue;
        ++built;
        ++counter;
    }
    return true;
}
