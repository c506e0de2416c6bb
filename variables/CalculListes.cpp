/*
 * Computes two closed and two numeric kinds of variables from the data of other questions. The
 * closed kinds read each source question's codes at level zero through one data access and walk
 * its valid answers with ForEachAnswer. They append modality positions to one row per interview,
 * and DisposerReponsesFermees turns those rows into the answers. Superposition maps answers onto a
 * shared list of modalities, and Profil numbers the chosen modalities of its lines one after
 * another. Redressement stores the weights of a weighting, one per interview, and DureesSaisie
 * stores each interview's summed entry durations.
 */
#include "variables/CalculListes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/CalculRedressement.h"
#include "tabulation/Profil.h"
#include "variables/DefinitionTexts.h"
#include "variables/VariableCalculee.h"

namespace {

using Rows = std::vector<std::vector<std::int16_t>>;

// One empty row per interview; a negative count gives none.
Rows EmptyRows(const CContexteEtude& context) {
    return Rows(static_cast<std::size_t>(std::max(context.DonnerNbreInterviews(), 0)));
}

// Reads the level-0 codes. On failure the access's own error text becomes the message.
bool ReadCodes(CDataAccess& access, CQuestionEtendue& question, CMatriceCodes& out, Message& error) {
    if (access.LireReponsesFermeesNiveau(question, 0, out))
        return true;
    error = Message::Text(access.GetErrorText());
    return false;
}

// Calls `each(row, position)` for every answer of the question that names one of its modalities:
// the other cells (no answer, not asked, codes beyond the modalities) are no answer.
template <typename Each>
void ForEachAnswer(const CMatriceCodes& codes, const CQuestionEtendue& question, std::size_t rows, Each each) {
    // Matrix rows past the interview count are skipped, so a longer matrix never writes past the
    // rows.
    const int interviews = std::min(codes.GetNbLignes(), static_cast<int>(rows));
    const int modalities = question.GetNbreModalite();
    for (int row = 0; row < interviews; ++row)
        for (int column = 0; column < codes.GetNbColonnes(); ++column) {
            const std::int16_t position = codes.GetAt(row, column);
            if (position >= 0 && position < modalities)
                each(static_cast<std::size_t>(row), position);
        }
}

// The profile's lines that are not separators, in profile order. Profil numbers the modalities by
// this order.
std::vector<const CSousProfil*> QuestionLines(const CProfil& profile) {
    std::vector<const CSousProfil*> lines;
    for (int i = 0; i < profile.GetCount(); ++i)
        if (!profile.IsSeparator(i))
            lines.push_back(profile.GetSousProfil(i));
    return lines;
}

bool Contains(const std::vector<std::int16_t>& cells, std::int16_t value) {
    return std::find(cells.begin(), cells.end(), value) != cells.end();
}

} // namespace

namespace CalculListes {

bool Superposition(const CVariableCalculee& definition, CContexteEtude& context, CReponsesCalculees& out,
                   Message& error) {
    std::vector<Message> defects;
    // Both readers report into one defects list, and only the first defect is returned.
    const auto modalities = DefinitionTexts::LireModalitesSuperposees(definition.label, definition.themes, defects);
    const auto questions =
        DefinitionTexts::LireQuestionsSuperposees(definition.label, definition.definition, context, defects);
    if (!defects.empty()) {
        error = defects.front();
        return false;
    }
    // This is checked after the defects, so an empty list caused by a defect reports that defect
    // instead.
    if (modalities.empty() || questions.empty()) {
        error = Message(modalities.empty() ? StringTable::kAucuneModaliteDefinie
                                           : StringTable::kAucuneQuestionSelectionnee);
        return false;
    }
    const bool cumulate = definition.superposition != 0;
    CDataAccess access(context, true);
    Rows rows = EmptyRows(context);
    for (CQuestionEtendue* question : questions) {
        CMatriceCodes codes;
        if (!ReadCodes(access, *question, codes, error))
            return false;
        ForEachAnswer(codes, *question, rows.size(), [&](std::size_t row, std::int16_t position) {
            // Modality numbers start at 1 and answer positions at 0: an answer at position 2
            // matches the item numbered 3, and the row receives that item's index in the list, not
            // its number.
            const auto wanted = std::find_if(modalities.begin(), modalities.end(), [position](const auto& item) {
                return item.number - 1 == position;
            });
            if (wanted == modalities.end())
                return;
            const auto p = static_cast<std::int16_t>(wanted - modalities.begin());
            // Without cumulation a row holds each superposed modality once, however many source
            // questions give it. With cumulation, two questions giving the same modality append it
            // twice.
            if (cumulate || !Contains(rows[row], p))
                rows[row].push_back(p);
        });
    }
    out = DisposerReponsesFermees(rows);
    return true;
}

bool Redressement(const CVariableCalculee& definition, CContexteEtude& context, CReponsesCalculees& out,
                  Message& error) {
    std::int32_t weighting = -1;
    // The definition holds the weighting's number. Text that is not a whole number, or a negative
    // number, asks the user to select a weighting.
    if (!CStaticTools::EstLong(definition.definition, weighting) || weighting < 0) {
        error = Message(StringTable::kSelectionnerRedressement);
        return false;
    }
    CVecteurDouble weights;
    std::string reason;
    if (!CalculerRedressement(weighting, 0, weights, reason, context)) {
        // An empty reason from the computation falls back to the same request.
        error = reason.empty() ? Message(StringTable::kSelectionnerRedressement) : Message::Text(reason);
        return false;
    }
    CReponsesCalculees answers;
    // One numeric value per interview: the weights, in interview order.
    answers.numerique = true;
    answers.nombreReponses = 1;
    answers.valeurs.assign(weights.Valeurs().begin(), weights.Valeurs().end());
    out = std::move(answers);
    return true;
}

bool Profil(const CVariableCalculee& definition, CContexteEtude& context, CReponsesCalculees& out, Message& error) {
    const std::vector<const CSousProfil*> lines = QuestionLines(definition.GetProfil());
    // Refused when the profile has no question line, or has lines but no chosen modality.
    if (lines.empty() || definition.GetProfil().GetNbreModalitesTotal() == 0) {
        error = Message(lines.empty() ? StringTable::kSelectionnerUneQuestion : StringTable::kSelectionnerUneModalite);
        return false;
    }
    CDataAccess access(context, true);
    Rows rows = EmptyRows(context);
    std::string captions;
    std::int16_t offset = 0;
    for (const CSousProfil* line : lines) {
        CQuestionEtendue& question = *line->GetQuestion();
        CMatriceCodes codes;
        if (!ReadCodes(access, question, codes, error))
            return false;
        const auto& chosen = line->Modalites();
        ForEachAnswer(codes, question, rows.size(), [&](std::size_t row, std::int16_t position) {
            // Chosen modalities are matched by code, not by position. The position ForEachAnswer
            // has already bounded is turned into that modality's code first.
            const std::int32_t code = question.GetModalite(position)->code;
            const auto match = std::find_if(chosen.begin(), chosen.end(),
                                            [code](const auto& modality) { return modality->code == code; });
            if (match != chosen.end())
                rows[row].push_back(static_cast<std::int16_t>(offset + (match - chosen.begin())));
        });
        for (const auto& modality : chosen)
            captions += DefinitionTexts::LibelleStockable(modality->GetShortCaption(), false) + "|";
        offset = static_cast<std::int16_t>(offset + chosen.size());
    }
    out = DisposerReponsesFermees(rows);
    out.libelles = captions;
    return true;
}

// An empty profile sums nothing: every interview takes zero. A question whose durations cannot
// be read (one of no response table, or without the field of its durations) adds nothing; a
// questionnaire that cannot be read at all builds nothing.
bool DureesSaisie(const CVariableCalculee& definition, CContexteEtude& context, CReponsesCalculees& out,
                  Message& error) {
    const std::vector<const CSousProfil*> lines = QuestionLines(definition.GetProfil());
    CDataAccess access(context, true);
    if (!access.IsOpen()) {
        error = Message::Text(access.GetErrorText());
        return false;
    }
    // Every interview starts at zero, so an interview beyond a question's durations keeps what the
    // other questions gave.
    std::vector<double> sums(static_cast<std::size_t>(std::max(context.DonnerNbreInterviews(), 0)), 0.0);
    for (const CSousProfil* line : lines) {
        CVecteurDouble durations;
        if (line->GetQuestion() == nullptr || !access.LireDureesSaisie(*line->GetQuestion(), durations))
            continue;
        const auto values = durations.Valeurs();
        // Only the common length is added, so durations longer or shorter than the interview count
        // neither write past the sums nor fail.
        for (std::size_t i = 0; i < std::min(sums.size(), values.size()); ++i)
            sums[i] += values[i];
    }
    CReponsesCalculees answers;
    answers.numerique = true;
    answers.nombreReponses = 1;
    answers.valeurs = std::move(sums);
    out = std::move(answers);
    return true;
}

} // namespace CalculListes
