#pragma once

#include <vector>

class CRecodage;

// What an edit of a recode did to the modalities of the question it makes: for each modality after
// the edit, the position it had before, or none for a modality the edit made. The study fields,
// weightings and recodes built on the question that select those modalities by position follow it
// (SuiviSelections).
//
// Positions outside the modalities known before the edit (a stale index, or a recode whose
// modalities the map does not know) are left where they are.
class CorrespondanceModalites {
public:
    static constexpr int kAucune = -1;

    // `origins[j]` is the position before the edit of the modality j after it, or kAucune. Origins
    // outside [0, countBefore), or given twice, are read as kAucune.
    CorrespondanceModalites(int countBefore, std::vector<int> origins);

    // The modalities before and after matched by what they stand for. Bounds or values edited in
    // place (as many classes or values after as before) keep every modality where it is; when
    // entries were added or removed, an inner interval is matched by its two bounds, the classes
    // below the first and above the last bound by being so, a discrete value by its value. A
    // sub-total is matched by its caption and a grouped modality by its code (two that look alike
    // on either side match nothing); the no-answer and not-asked modalities by their code. The
    // changes of level keep the modalities of their source: nothing moves.
    static CorrespondanceModalites EntreRecodages(const CRecodage& before, const CRecodage& after,
                                                  bool withNoAnswer);
    // The same for one edit of the bounds of an interval recode or the values of a discrete one,
    // where the dialog knows what became of each entry: `originOfEntry[j]` is the place among the
    // entries before the edit of entry j after it (typed over or not), or kAucune for an entry
    // added. A value keeps its modality wherever its entry went; an inner interval follows when
    // its two bounds are two entries that stood next to each other in that order before (a bound
    // inserted between them or removed makes new classes), whatever the order in which bounds
    // were inserted and typed over; the classes below the first and above the last bound stay
    // themselves, and so do the no-answer and not-asked modalities. An origin given twice counts
    // for its first entry only. Other kinds are matched as EntreRecodages matches them.
    static CorrespondanceModalites EntreEntrees(const CRecodage& before, const CRecodage& after,
                                                const std::vector<int>& originOfEntry, bool withNoAnswer);

    int NombreAvant() const { return m_countBefore; }
    int NombreApres() const { return static_cast<int>(m_origins.size()); }
    // The position before the edit of modality `after`; kAucune for a new one or out of range.
    int Origine(int after) const;
    // Where the modality at `before` went: kAucune when the edit removed it; a position the map
    // does not know stays as it is.
    int PositionApres(int before) const;
    // Whether every modality known before keeps its position (new ones may follow them).
    bool GardeLesPositions() const;

private:
    int m_countBefore;
    std::vector<int> m_origins;
    std::vector<int> m_after; // by position before
};
