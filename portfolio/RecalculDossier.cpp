#include "portfolio/RecalculDossier.h"

#include "app/HeldMessages.h"
#include "app/StringTable.h"
#include "portfolio/ElementDossier.h"
#include "statistics/Dendogramme.h"
#include "statistics/Mapping.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

#include <cctype>

RecalculDossier::RecalculDossier(CContexteEtude& context) : m_context(context) {}

bool RecalculDossier::RecalculerElement(CElementDossier& element) {
    if (!element.EstTableau())
        return true;
    const CTableau* table = element.GetTableau();
    const CTraitement* request = table != nullptr ? table->GetTraitement() : nullptr;
    if (request == nullptr) {
        // Nothing to compute it from, nothing to keep: it stays as its name.
        m_failures.push_back({element.name, {Message(StringTable::kDossierSansRequete)}});
        element.DevenirChapitre();
        return false;
    }
    std::vector<Message> reasons =
        request->EstInvalide() ? request->GetMessagesInvalidite() : Executer(element, *request);
    if (reasons.empty())
        return true;
    m_failures.push_back({element.name, reasons});
    element.MarquerNonCalcule(std::move(reasons));
    return false;
}

// The element takes the first table of a run of a copy of its request; the element keeps its
// own until then. What the run says is kept: the reasons when no table comes, told as it would
// have been otherwise.
std::vector<Message> RecalculDossier::Executer(CElementDossier& element, const CTraitement& request) {
    HeldMessages held(m_context);
    CExecuteurTraitement executor(m_context);
    executor.Executer(std::make_unique<CTraitement>(request));
    std::vector<std::unique_ptr<CTableau>> tables = executor.TakeTableaux();
    if (!tables.empty() && tables.front() != nullptr) {
        element.SetTableau(std::move(tables.front()));
        held.Release();
        return {};
    }
    std::vector<Message> reasons = held.Take();
    if (reasons.empty())
        reasons.emplace_back(StringTable::kDossierAucunTableau);
    return reasons;
}

std::optional<Message> RecalculDossier::AvertissementAjout(const CTableauBase& table) {
    if (table.GetTraitement() != nullptr)
        return std::nullopt;
    return Message(StringTable::kDossierTableauDevientChapitre, {table.title});
}

Message RecalculDossier::AvertissementAjout(const CMapping& mapping) {
    return Message(StringTable::kDossierCarteNomSeul, {mapping.nom});
}

Message RecalculDossier::AvertissementAjout(const CDendogramme& dendogramme) {
    return Message(StringTable::kDossierDendrogrammeNomSeul, {dendogramme.titre});
}

std::optional<Message> RecalculDossier::RaisonSansContenu(const CElementDossier& element) {
    if (element.EstTableau() && element.EstNonCalcule())
        return Message(StringTable::kDossierTableauNonCalcule,
                       {element.name, Phrase(element.RaisonsNonCalcule())});
    if (!element.NomSeul())
        return std::nullopt;
    return Message(element.type == CElementDossier::kMapping ? StringTable::kDossierCarteSansContenu
                                                              : StringTable::kDossierDendrogrammeSansContenu,
                   {element.name});
}

Message RecalculDossier::DonnerMessage() const {
    std::string list;
    for (const Failure& failure : m_failures)
        list += "\n" + failure.name + " : " + Phrase(failure.reasons) + ".";
    return Message(m_failures.size() == 1 ? StringTable::kDossierElementNonCalcule
                                          : StringTable::kDossierElementsNonCalcules,
                   {list});
}

// Each reason is a sentence of its own; here it goes after a colon or a semicolon, so it starts
// in lower case (a word in capitals, a question's name, stays as it is).
std::string RecalculDossier::Phrase(const std::vector<Message>& reasons) {
    std::string phrase;
    for (const Message& reason : reasons) {
        std::string text = StringTable::Format(reason);
        while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n'))
            text.pop_back();
        if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
            !std::isupper(static_cast<unsigned char>(text[1])))
            text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        phrase += (phrase.empty() ? "" : " ; ") + text;
    }
    return phrase;
}
