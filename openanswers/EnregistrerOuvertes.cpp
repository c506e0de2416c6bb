/*
 * Registers the open-answer classes and installs OpenAnswerTables as the dispatcher's provider of
 * open-answer tables. The two answer listings delegate to TableauxReponses and go through Shown.
 * The dictionary and segment tables open a COuvCorpus on the stack, load what they need, recount
 * it on the study field when one is given, and show the corpus's error on a failed step. A failed
 * step returns a null table.
 */
#include "openanswers/EnregistrerOuvertes.h"

#include <cstdint>
#include <memory>
#include <string>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/UserInterface.h"
#include "openanswers/FormeLemmatisee.h"
#include "openanswers/OuvCorpus.h"
#include "openanswers/PoidsChamp.h"
#include "openanswers/Segment.h"
#include "openanswers/TableauxReponses.h"
#include "platform/questionnaire/RuntimeClassRegistry.h"
#include "tabulation/Tableau.h"
#include "tabulation/TablesOuvertes.h"

namespace {

// The dispatcher's open-answer tables over the lexical engine: each corpus is opened for the
// table and freed with it, then counted again on the study field; a failure is shown and gives
// no table.
class OpenAnswerTables : public TablesOuvertes {
public:
    std::unique_ptr<CTableau> ConstruireTableauReponses(CContexteEtude& context, CQuestionEtendue& open,
                                                        std::int32_t studyField,
                                                        const ProgressSlice& progression) override {
        // TableauxReponses fills this when it gives no table; Shown displays it unless the
        // progression was stopped.
        std::string error;
        auto table =
            TableauxReponses::ConstruireTableauReponses(context, open, studyField, error, progression);
        return Shown(context, std::move(table), error, progression);
    }
    std::unique_ptr<CTableau> ConstruireTableauReponsesSelon(CContexteEtude& context, CQuestionEtendue& open,
                                                             CQuestionEtendue& closed,
                                                             std::int32_t studyField,
                                                             const ProgressSlice& progression) override {
        std::string error;
        auto table = TableauxReponses::ConstruireTableauReponsesSelon(context, open, closed, studyField,
                                                                      error, progression);
        return Shown(context, std::move(table), error, progression);
    }
    std::unique_ptr<CTableau> ConstruireTableauDictionnaire(CContexteEtude& context, CQuestionEtendue& open,
                                                            int minimumFrequency, bool withStopWords,
                                                            int sortKey, std::int32_t studyField) override {
        // The corpus lives only for this call, so everything it loaded is released when the table
        // is returned.
        COuvCorpus corpus(context, open);
        // Both helpers show their own message, so a failure here only returns null. Short-circuit
        // keeps Counted from running on a corpus that did not open.
        if (!Opened(context, corpus) || !Counted(context, corpus, studyField))
            return nullptr;
        auto table = corpus.ConstruireTableauDictionnaire(minimumFrequency, withStopWords, sortKey);
        // The corpus leaves the reason for a null table in GetErreur.
        if (!table)
            context.GetUserInterface().ShowMessage(corpus.GetErreur(), UserInterface::Icon::Warning);
        return table;
    }
    std::unique_ptr<CTableau> ConstruireTableauSegments(CContexteEtude& context, CQuestionEtendue& open,
                                                        int minimumFrequency, int sortKey,
                                                        std::int32_t studyField) override {
        COuvCorpus corpus(context, open);
        if (!Opened(context, corpus))
            return nullptr;
        // Segments are loaded before Counted, so GetNbreSegments there sees the loaded list and
        // their frequencies are recounted with the forms.
        if (!corpus.ChargerSegments()) {
            context.GetUserInterface().ShowMessage(corpus.GetErreur(), UserInterface::Icon::Warning);
            return nullptr;
        }
        if (!Counted(context, corpus, studyField))
            return nullptr;
        return corpus.ConstruireTableauSegments(minimumFrequency, sortKey);
    }

private:
    static bool Opened(CContexteEtude& context, COuvCorpus& corpus) {
        if (corpus.Ouvrir())
            return true;
        context.GetUserInterface().ShowMessage(corpus.GetErreur(), UserInterface::Icon::Warning);
        return false;
    }
    // The forms, the segments and the number of answers (the base) counted on the field alone.
    static bool Counted(CContexteEtude& context, COuvCorpus& corpus, std::int32_t studyField) {
        // On all interviews, the frequencies counted at opening stand as they are.
        if (studyField == PoidsChamp::kToutesLesInterviews)
            return true;
        // Segment frequencies are recounted only when the corpus has segments. With none, the form
        // recount alone decides.
        if (corpus.RecalculerFrequences(studyField) &&
            (corpus.GetNbreSegments() == 0 || corpus.RecalculerFrequencesSegments(studyField)))
            return true;
        context.GetUserInterface().ShowMessage(corpus.GetErreur(), UserInterface::Icon::Warning);
        return false;
    }
    // A listing the analyst stopped has nothing to say.
    static std::unique_ptr<CTableau> Shown(CContexteEtude& context, std::unique_ptr<CTableau> table,
                                           const std::string& error, const ProgressSlice& progression) {
        // A stopped progression also yields no table, but without a warning.
        if (!table && !progression.Stopped())
            context.GetUserInterface().ShowMessage(Message::Text(error), UserInterface::Icon::Warning);
        return table;
    }
};

// Forms, lemmatised forms and segments, made known to the runtime class registry so that archives
// holding these objects can be serialized.
constexpr const RuntimeClass* kClasses[] = {&CForme::kRuntimeClass, &CFormeLemmatisee::kRuntimeClass,
                                            &CSegment::kRuntimeClass};

} // namespace

void EnregistrerOuvertes() {
    for (const RuntimeClass* runtimeClass : kClasses)
        RuntimeClassRegistry::Register(*runtimeClass);
    // The dispatcher receives ownership of the single OpenAnswerTables instance.
    TablesOuvertes::Enregistrer(std::make_unique<OpenAnswerTables>());
}
