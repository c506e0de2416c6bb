/*
 * Loads a questionnaire level's record keys, ties each record to its record at every ancestor
 * level, and copies ancestor-level codes, values or texts down to this level's records.
 * ChargerEffectifs reads the keys, then climbs the level tree with DonnerNiveauParent, loading
 * each ancestor first through that ancestor's own ChargerEffectifs and matching keys in one sorted
 * pass. Results are kept by ancestor level index as counts and, after matching, explicit parent
 * rows; ParentRows rebuilds rows from counts alone when only SetEffectifs supplied them. The
 * Transferer methods need the counts of their source level, so ChargerEffectifs or SetEffectifs
 * must run first.
 */
#include "app/QuestionNiveau.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/DataAccess.h"
#include "app/Enquete.h"
#include "app/MatriceCodes.h"
#include "app/VecteurDouble.h"

namespace {

// How an ancestor record's key stands against a record's key, compared over the ancestor key's
// length: the ancestor key is before the record, matches it (is its prefix), or is after it.
enum class Placement { Before, Matches, After };

Placement PlaceAncestor(const std::int32_t* ancestor, int ancestorLength, const std::int32_t* record,
                        int recordLength) {
    // Only the common prefix is compared: ancestor (5) against record (5, 2) matches, (4) is
    // before it and (6) is after it.
    const int length = std::min(ancestorLength, recordLength);
    for (int i = 0; i < length; ++i) {
        if (ancestor[i] < record[i])
            return Placement::Before;
        if (ancestor[i] > record[i])
            return Placement::After;
    }
    // When the shared length is equal, a key no longer than the record's is its prefix, and a
    // longer one sorts after it.
    return ancestorLength <= recordLength ? Placement::Matches : Placement::After;
}

// One ordered pass over both sorted key lists: each record's parent row (-1 when none) and the
// number of records under each ancestor record.
void MatchRecordsToAncestors(const CRecordKeys& records, const CRecordKeys& ancestors,
                             std::vector<int>& parents, std::vector<std::int32_t>& counts) {
    counts.assign(ancestors.size(), 0);
    parents.assign(records.size(), -1);
    const std::size_t ancestorCount = ancestors.size();
    // ancestorRow only moves forward, so the pass is linear and relies on both lists being sorted
    // by key.
    std::size_t ancestorRow = 0;
    for (std::size_t row = 0; row < records.size(); ++row) {
        // Ancestors (1), (2), (4) and records (1,1), (1,2), (3,1), (4,1) give parents 0, 0, -1, 2
        // and counts 2, 0, 1.
        while (ancestorRow < ancestorCount) {
            const Placement placement = PlaceAncestor(ancestors.Key(ancestorRow), ancestors.KeyLength(),
                                                      records.Key(row), records.KeyLength());
            if (placement == Placement::Before) {
                ++ancestorRow;
                continue;
            }
            // The ancestor row is kept after a match, so the next record can fall under it too.
            if (placement == Placement::Matches) {
                ++counts[ancestorRow];
                parents[row] = static_cast<int>(ancestorRow);
            }
            // On After, the record has no ancestor and stays -1, and the same ancestor is tried
            // against the next record.
            break;
        }
    }
}

// The parent rows that counts alone describe: the records laid out in order under the ancestor
// records, the records left over having none.
std::vector<int> ParentRowsFromCounts(const std::vector<std::int32_t>& counts, int recordCount) {
    // A negative recordCount gives an empty list.
    std::vector<int> parents(static_cast<std::size_t>(std::max(recordCount, 0)), -1);
    // Counts {2, 0, 1} for four records give 0, 0, 2, -1: rows are handed out in order, with no
    // gaps for unmatched records, and stop at recordCount.
    std::size_t row = 0;
    for (std::size_t ancestorRow = 0; ancestorRow < counts.size(); ++ancestorRow)
        for (std::int32_t k = 0; k < counts[ancestorRow] && row < parents.size(); ++k)
            parents[row++] = static_cast<int>(ancestorRow);
    return parents;
}

} // namespace

CQuestionNiveau::CQuestionNiveau(CEnquete* survey) : CQuestionEtendue(survey) {}

CQuestionNiveau::CQuestionNiveau(CEnquete* survey, const CQuestion& model) : CQuestionEtendue(survey, model) {}

std::int32_t CQuestionNiveau::DonnerNumeroInterview(std::size_t row) const {
    if (row < m_records.size() && m_records.KeyLength() > 0)
        return m_records.Key(row)[0];
    return static_cast<std::int32_t>(row + 1);
}

// ---- Loading --------------------------------------------------------------------------------

bool CQuestionNiveau::ChargerEffectifs(CEnquete& survey, int levelIndex, std::string& error) {
    // A loaded level answers at once, which also ends the climb when another level already loaded
    // this one as its ancestor.
    if (m_loaded)
        return true;
    m_records.Reset(depth + 1);
    // Without a source given to the survey, the records come from the response tables, through
    // a data access made for this one read.
    std::unique_ptr<CDataAccess> dataAccess;
    // dataAccess owns the fallback access for this call only; source points either at it or at the
    // survey's own source.
    CRecordKeySource* source = survey.GetRecordKeySource();
    if (source == nullptr) {
        dataAccess = std::make_unique<CDataAccess>(survey, true);
        source = dataAccess.get();
    }
    // On a failed read the partial keys are dropped and m_loaded stays false.
    if (!source->ReadRecordKeys(*this, levelIndex, m_records, error)) {
        m_records.clear();
        return false;
    }
    // Set before the ancestors load; a failure below undoes it through ForgetRecords.
    m_loaded = true;
    if (levelIndex > 0) {
        // Climbs from the nearest ancestor up to level 0 included: with levels of depth 0, 1, 2,
        // level 2 loads level 1 and then level 0, storing counts for each.
        for (int ancestor = DonnerNiveauParent(levelIndex, survey);; ancestor = DonnerNiveauParent(ancestor, survey)) {
            if (!LoadAncestor(survey, ancestor, error)) {
                ForgetRecords();
                return false;
            }
            if (ancestor == 0)
                break;
        }
    }
    // The count that ParentRows and the Transferer methods size their output by.
    m_recordCount = static_cast<int>(m_records.size());
    m_records.ShrinkToFit();
    return true;
}

bool CQuestionNiveau::LoadAncestor(CEnquete& survey, int ancestorLevel, std::string& error) {
    CQuestionNiveau* ancestor = survey.DonnerNiveau(ancestorLevel);
    // A missing level, or a level found as its own parent, is refused with an error naming this
    // level.
    if (ancestor == nullptr || ancestor == this) {
        error = "Le niveau parent du niveau '" + name + "' est introuvable";
        return false;
    }
    // The ancestor, and recursively its own ancestors, must be loaded before its keys are matched.
    if (!ancestor->ChargerEffectifs(survey, ancestorLevel, error))
        return false;
    std::vector<int> parents;
    std::vector<std::int32_t> counts;
    MatchRecordsToAncestors(m_records, ancestor->GetEnregistrements(), parents, counts);
    // The parent rows are stored after SetEffectifs, which erases any parent rows of that level;
    // in the other order the matched rows would be lost.
    SetEffectifs(ancestorLevel, std::move(counts));
    m_parentRows[ancestorLevel] = std::move(parents);
    return true;
}

// A level whose parent could not be loaded is not loaded either: a later call starts again.
void CQuestionNiveau::ForgetRecords() {
    // Clears every map as well, so counts given through SetEffectifs are lost too.
    m_loaded = false;
    m_records.clear();
    m_counts.clear();
    m_parentRows.clear();
    m_recordCount = 0;
}

void CQuestionNiveau::SetEffectifs(int ancestorLevel, std::vector<std::int32_t> counts) {
    m_counts[ancestorLevel] = std::move(counts);
    // Counts set from outside drop stale parent rows, so ParentRows derives new ones from these
    // counts.
    m_parentRows.erase(ancestorLevel);
}

bool CQuestionNiveau::GetEffectifs(int ancestorLevel, std::vector<std::int32_t>& counts) const {
    const auto found = m_counts.find(ancestorLevel);
    if (found == m_counts.end())
        return false;
    // Copies the counts; the caller's vector is left untouched when the level is unknown.
    counts = found->second;
    return true;
}

// ---- Carrying data down ---------------------------------------------------------------------

bool CQuestionNiveau::ParentRows(int sourceLevel, std::vector<int>& parents) const {
    // Counts mark a source level as known; explicit rows from key matching take precedence over
    // rows derived from counts.
    const auto counts = m_counts.find(sourceLevel);
    if (counts == m_counts.end())
        return false;
    const auto known = m_parentRows.find(sourceLevel);
    parents = known != m_parentRows.end() ? known->second : ParentRowsFromCounts(counts->second, m_recordCount);
    // Padded with -1 or cut to the record count, so callers may index every record row.
    parents.resize(static_cast<std::size_t>(m_recordCount), -1);
    return true;
}

bool CQuestionNiveau::TransfererCodes(const CMatriceCodes& source, CMatriceCodes& out, int sourceLevel,
                                      int targetLevel) const {
    // The same level copies without needing counts.
    if (sourceLevel == targetLevel) {
        out = source;
        return true;
    }
    std::vector<int> parents;
    if (!ParentRows(sourceLevel, parents))
        return false;
    const int columns = source.GetNbColonnes();
    // The output is emptied to the source's column count and sized to this level's records before
    // it is filled.
    out.Vider(columns);
    out.SetNbLignes(m_recordCount);
    for (int row = 0; row < m_recordCount; ++row) {
        const int parent = parents[static_cast<std::size_t>(row)];
        // Rows without a parent, or with one past the source's rows, are skipped and keep what
        // Vider and SetNbLignes left.
        if (parent < 0 || parent >= source.GetNbLignes())
            continue;
        for (int column = 0; column < columns; ++column)
            out.SetAt(row, column, source.GetAt(parent, column));
    }
    return true;
}

bool CQuestionNiveau::TransfererValeurs(const CVecteurDouble& source, CVecteurDouble& out, int sourceLevel,
                                        int targetLevel) const {
    if (sourceLevel == targetLevel) {
        out = source;
        return true;
    }
    std::vector<int> parents;
    if (!ParentRows(sourceLevel, parents))
        return false;
    out.SetSize(m_recordCount);
    for (int row = 0; row < m_recordCount; ++row) {
        const int parent = parents[static_cast<std::size_t>(row)];
        // Parents 0, 0, -1 over source {7, 9} give 7, 7 and the not-asked value.
        const bool hasParent = parent >= 0 && parent < source.GetSize();
        out.SetAt(row, hasParent ? source.GetAt(parent) : CModalite::kNotAskedValue);
    }
    return true;
}

bool CQuestionNiveau::TransfererTextes(const std::vector<std::string>& source, std::vector<std::string>& out,
                                       int sourceLevel, int targetLevel) const {
    if (sourceLevel == targetLevel) {
        out = source;
        return true;
    }
    // Cleared before the counts check, so a failure leaves the texts empty rather than as they
    // were.
    out.clear();
    std::vector<int> parents;
    if (!ParentRows(sourceLevel, parents))
        return false;
    out.resize(static_cast<std::size_t>(m_recordCount));
    for (int row = 0; row < m_recordCount; ++row) {
        const int parent = parents[static_cast<std::size_t>(row)];
        if (parent >= 0 && static_cast<std::size_t>(parent) < source.size())
            out[static_cast<std::size_t>(row)] = source[static_cast<std::size_t>(parent)];
    }
    return true;
}

// ---- The level tree -------------------------------------------------------------------------

int DonnerNiveauParent(int level, const CEnquete& survey) {
    // Level 0, or a level the survey does not know, has parent 0.
    const CQuestionNiveau* current = level > 0 ? survey.DonnerNiveau(level) : nullptr;
    if (current == nullptr)
        return 0;
    // Scans back for the nearest level of smaller depth: depths 0, 1, 2, 1 give level 2 the parent
    // 1 and level 3 the parent 0.
    for (int i = level - 1; i >= 0; --i) {
        const CQuestionNiveau* candidate = survey.DonnerNiveau(i);
        if (candidate != nullptr && candidate->depth < current->depth)
            return i;
    }
    return 0;
}

bool TrouverIndexNiveau(std::int32_t code, int& index, const CEnquete& survey) {
    for (int i = 0; i < survey.DonnerNbreNiveaux(); ++i) {
        // The first level with the code wins; index is left untouched when none matches.
        if (survey.DonnerNiveau(i)->code == code) {
            index = i;
            return true;
        }
    }
    return false;
}

bool EstDansNiveau(const CQuestionEtendue& question, int level, const CEnquete& survey) {
    // Questions of level 0 are asked once per interview, so they belong to every level.
    if (question.level == 0 || question.level == level)
        return true;
    // A question of a deeper level is not usable at level 0.
    if (level < 1)
        return false;
    // Walks the ancestors up to, but not including, level 0, which is handled above; at level 2
    // under level 1, a question of level 1 is usable.
    for (int ancestor = DonnerNiveauParent(level, survey); ancestor != 0;
         ancestor = DonnerNiveauParent(ancestor, survey)) {
        if (ancestor == question.level)
            return true;
    }
    return false;
}

bool EstDansNiveauDe(const CQuestionEtendue& question, const CEnquete& survey) {
    return EstDansNiveau(question, survey.currentLevel, survey);
}
