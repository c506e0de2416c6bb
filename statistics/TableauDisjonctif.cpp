/*
 * Builds a 0/1 disjunctive table. It has one column per selected modality of each non-separator
 * line of the active profile, then of the illustrative one, and one row per active interview, then
 * per illustrative interview. Each line's question is read once at the given level. Every answer
 * code that a column's modality index matches sets that cell to 1. The table is built apart and
 * moved into `tableau` only at the end, so a failed read, an out-of-range interview or a cancel
 * leaves the caller's table as it was.
 */
#include "statistics/TableauDisjonctif.h"

#include <cstddef>

#include "app/DataAccess.h"
#include "app/ReadingProgress.h"
#include "app/MatriceCodes.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "tabulation/Profil.h"

namespace {

struct ProfileColumns {
    CQuestionEtendue* question;
    std::vector<int> modalityIndexes; // index in the question of each selected modality, by column
    // Column of the whole table where this line's columns start: the number of labels listed
    // before it.
    int firstColumn;
};

std::string Label(const CQuestionEtendue& question, const CModaliteEtendue& modality, bool prefix) {
    return prefix ? question.GetCaption() + ":" + modality.GetShortCaption() : modality.GetShortCaption();
}

void ListColumns(const CProfil& profile, bool prefix, std::vector<ProfileColumns>& lines, std::vector<std::string>& labels) {
    for (int l = 0; l < profile.GetCount(); ++l) {
        const CSousProfil* line = profile.GetSousProfil(l);
        if (line == nullptr || line->IsSeparator())
            continue;
        ProfileColumns columns{line->GetQuestion(), {}, static_cast<int>(labels.size())};
        for (const auto& modality : line->Modalites()) {
            // Kept by the question's own modality index, since the code matrix holds those indexes
            // and not the profile's positions.
            columns.modalityIndexes.push_back(columns.question->TrouverModalite(modality->code));
            labels.push_back(Label(*columns.question, *modality, prefix));
        }
        lines.push_back(std::move(columns));
    }
}

} // namespace

bool ConstruireTableauDisjonctif(CDataAccess& access, TableauDisjonctif& tableau,
                                 const std::vector<std::int32_t>& interviewsActives,
                                 const std::vector<std::int32_t>& interviewsIllustratives, const CProfil& profilActif,
                                 const CProfil& profilIllustratif, bool prefixer, int niveau,
                                 ProgressSlice progression) {
    TableauDisjonctif built;
    std::vector<ProfileColumns> lines;
    ListColumns(profilActif, prefixer, lines, built.libellesColonnes);
    // Counted before the illustrative lines are appended, so the active columns are the first
    // colonnesActives of each row.
    built.colonnesActives = static_cast<int>(built.libellesColonnes.size());
    ListColumns(profilIllustratif, prefixer, lines, built.libellesColonnes);
    built.colonnesIllustratives = static_cast<int>(built.libellesColonnes.size()) - built.colonnesActives;
    built.interviews = interviewsActives;
    built.interviews.insert(built.interviews.end(), interviewsIllustratives.begin(), interviewsIllustratives.end());
    built.lignesActives = static_cast<int>(interviewsActives.size());
    built.lignesIllustratives = static_cast<int>(interviewsIllustratives.size());
    const std::size_t width = built.libellesColonnes.size();
    // Every cell starts at 0; row r's cells are at r * width .. r * width + width - 1.
    built.cellules.assign(built.interviews.size() * width, 0);

    for (std::size_t read = 0; read < lines.size(); ++read) {
        const ProfileColumns& line = lines[read];
        CMatriceCodes codes;
        {
            // The reading's progress covers only this line's share: piece `read` of lines.size().
            const ReadingProgress reading(access, progression.Piece(static_cast<long long>(read),
                                                                    static_cast<long long>(lines.size())));
            if (!access.LireReponsesFermeesNiveau(*line.question, niveau, codes))
                return false;
        }
        const int slots = codes.GetNbColonnes();
        const int modalityCount = line.question->GetNbreModalite();
        for (std::size_t row = 0; row < built.interviews.size(); ++row) {
            const std::int32_t interview = built.interviews[row];
            // The interview number indexes the code matrix's rows, so one outside it fails the
            // whole build.
            if (interview < 0 || interview >= codes.GetNbLignes())
                return false;
            for (int slot = 0; slot < slots; ++slot) {
                // Only the positions of the question's modalities are answers: no answer, not
                // asked or a code the question lacks names no column, not even that of a
                // modality the profile holds and the question does not.
                const std::int16_t code = codes.GetAt(interview, slot);
                if (code < 0 || code >= modalityCount)
                    continue;
                // Every matching column is set, so a modality listed twice in a profile marks both
                // its columns; a question with several slots can mark several columns of one row.
                for (std::size_t c = 0; c < line.modalityIndexes.size(); ++c)
                    if (line.modalityIndexes[c] == code)
                        built.cellules[row * width + static_cast<std::size_t>(line.firstColumn) + c] = 1;
            }
        }
        // False here means the analyst cancelled; the build stops with `tableau` unchanged.
        if (!progression.Report(static_cast<double>(read + 1) / static_cast<double>(lines.size())))
            return false;
    }
    tableau = std::move(built);
    return true;
}
