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

// Computes the tables of a portfolio again from their stored requests on the open survey (a
// portfolio keeps requests, not numbers). A table whose request is missing, names what the survey
// no longer has, or gives no table becomes a chapter under its name; the report gathers them so
// that the user is told once, with what each one misses.
class RecalculDossier {
public:
    explicit RecalculDossier(CContexteEtude& context);

    // Chapters, maps and dendrograms stay as they are. A table or chart takes the first table of
    // its request run again (which carries a copy of the request); otherwise it becomes a chapter
    // and is reported. True when the element is still a table.
    bool RecalculerElement(CElementDossier& element);

    // What the analyst is told when the table joins a portfolio: one without a request cannot be
    // computed again, so it becomes a chapter under its name at the next opening. Nothing for a
    // table that keeps its request.
    static std::optional<Message> AvertissementAjout(const CTableauBase& table);
    // A map or a dendrogram stays in the portfolio while it is open, but its file keeps only its
    // name: the analyst is told so when it joins.
    static Message AvertissementAjout(const CMapping& mapping);
    static Message AvertissementAjout(const CDendogramme& dendogramme);
    // Why a map or a dendrogram that kept only its name shows nothing; none for another element.
    static std::optional<Message> RaisonSansContenu(const CElementDossier& element);

    bool AucunEchec() const { return m_failures.empty(); }
    // One message naming every element that became a chapter and what it misses.
    Message DonnerMessage() const;

private:
    struct Failure {
        std::string name;
        std::vector<Message> reasons;
    };

    CContexteEtude& m_context;
    std::vector<Failure> m_failures;
};
