#pragma once

#include "app/Message.h"

#include <optional>
#include <string>
#include <vector>

class CContexteEtude;
class CDendogramme;
class CElementDossier;
class CMapping;
class CTableauBase;
class CTraitement;

// Computes the tables of a portfolio again from their stored requests on the open survey (a
// portfolio keeps requests, not numbers). A table whose request names what the survey no longer
// has, or whose run is refused or gives no table, stays in the portfolio as a table not computed,
// with its request as read and its reasons; one without request becomes a chapter under its name.
// The report gathers them so that the user is told once, with a sentence for each: what a run
// would have shown is kept for that sentence rather than shown.
class RecalculDossier {
public:
    explicit RecalculDossier(CContexteEtude& context);

    // Chapters, maps and dendrograms stay as they are. A table or chart takes the first table of
    // its request run again (which carries a copy of the request); otherwise it is marked not
    // computed (a chapter when it has no request) and reported. True when it was computed.
    bool RecalculerElement(CElementDossier& element);

    // What the analyst is told when the table joins a portfolio: one without a request cannot be
    // computed again, so it becomes a chapter under its name at the next opening. Nothing for a
    // table that keeps its request.
    static std::optional<Message> AvertissementAjout(const CTableauBase& table);
    // A map or a dendrogram stays in the portfolio while it is open, but its file keeps only its
    // name: the analyst is told so when it joins.
    static Message AvertissementAjout(const CMapping& mapping);
    static Message AvertissementAjout(const CDendogramme& dendogramme);
    // Why a map or a dendrogram that kept only its name, or a table not computed, shows nothing;
    // none for another element.
    static std::optional<Message> RaisonSansContenu(const CElementDossier& element);

    bool AucunEchec() const { return m_failures.empty(); }
    // One message naming every element that was not computed, each with why in one sentence.
    Message DonnerMessage() const;

private:
    std::vector<Message> Executer(CElementDossier& element, const CTraitement& request);
    // The reasons as one sentence, without their final stops.
    static std::string Phrase(const std::vector<Message>& reasons);

    struct Failure {
        std::string name;
        std::vector<Message> reasons;
    };

    CContexteEtude& m_context;
    std::vector<Failure> m_failures;
};
