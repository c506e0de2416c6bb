/*
 * Keeps a pre-order tree of modality nodes, where each node has a code (0 for a group), a depth
 * level and captions. Appliquer turns the top-level nodes into the recoded question's modalities,
 * and DonnerGroupesDuCode tells which groups of a level hold a source code. The definition text is
 * a run of "code;level;caption|" pieces. The code is either the modality's own code or, in the
 * overloads taking a question, its position among that question's modalities from 1. Reading a
 * definition replaces every node. The recode owns its nodes, and copying it copies each node.
 */
#include "recodes/RecodageModalite.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

#include "app/Enquete.h"
#include "app/QuestionEtendue.h"
#include "platform/questionnaire/PropertyList.h"
#include "platform/questionnaire/StaticTools.h"

namespace {

constexpr char kPieceEnd = '|';
constexpr char kFieldSeparator = ';';
// A code of -5 means no modality and belongs to no group.
constexpr std::int32_t kNoModalityCode = -5;

// Whether a caption written as it stands reads back as itself: it must not end its piece early
// nor look like the property list of several languages.
bool ReadsBackAsItself(const std::string& caption) {
    // A '|' in the caption would end its piece early when the text is split again.
    if (caption.find(kPieceEnd) != std::string::npos)
        return false;
    CPropertyList list;
    list.SetString(caption);
    // A caption that parses as two or more properties would come back as per-language captions
    // instead of itself.
    return list.GetCount() < 2;
}

// The caption field of a node's piece.
std::string CaptionText(const CModalite& node) {
    std::vector<std::int32_t> languages;
    std::vector<std::string> texts;
    node.GetAllLocalisedTexts(languages, texts);
    if (texts.empty())
        return {};
    if (texts.size() == 1 && ReadsBackAsItself(texts[0]))
        return texts[0];
    CPropertyList list;
    for (std::size_t i = 0; i < texts.size(); ++i)
        list.SetProperty(std::to_string(languages[i]), texts[i]);
    if (texts.size() == 1) {
        // One caption that cannot stand as it is: the same property twice reads back as the
        // list of several languages and gives that language its caption.
        return list.GetString() + list.GetString();
    }
    return list.GetString();
}

// Gives the node the captions of a caption field: a list of at least two languages gives each
// language its caption, anything else is the caption in the survey's default language.
void ReadCaptionText(CModaliteGroupe& node, const std::string& text) {
    CPropertyList list;
    list.SetString(text);
    std::vector<std::string> names;
    std::vector<std::string> values;
    list.GetNamesAndValues(names, values);
    // A plain caption, or a list of fewer than two names, is kept whole as the default-language
    // caption.
    if (names.size() < 2) {
        node.SetDefaultShortCaption(text);
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::int32_t language = 0;
        // Names that are not whole numbers are skipped, so their captions are dropped.
        if (CStaticTools::EstLong(names[i], language))
            node.SetLocalisedShortCaption(language, values[i]);
    }
}

// One piece of a definition text: its first two fields, which must be whole numbers (and the
// level a valid depth), and the caption, which is the rest of the piece and may hold ';'.
struct Piece {
    std::int32_t first = 0;
    std::int16_t level = 0;
    std::string caption;
};

// For example, "12;1;Age; years" gives first 12, level 1 and caption "Age; years". "12;1" gives an
// empty caption, and a text without ';' fails.
bool ReadPiece(std::string_view text, Piece& piece) {
    const std::size_t firstEnd = text.find(kFieldSeparator);
    if (firstEnd == std::string_view::npos)
        return false;
    const std::size_t secondEnd = text.find(kFieldSeparator, firstEnd + 1);
    const std::string_view levelText =
        text.substr(firstEnd + 1, secondEnd == std::string_view::npos ? std::string_view::npos : secondEnd - firstEnd - 1);
    std::int32_t level = 0;
    if (!CStaticTools::EstLong(text.substr(0, firstEnd), piece.first) || !CStaticTools::EstLong(levelText, level))
        return false;
    // The level must be non-negative and fit in a 16-bit depth, otherwise the piece fails.
    if (level < 0 || level > std::numeric_limits<std::int16_t>::max())
        return false;
    piece.level = static_cast<std::int16_t>(level);
    piece.caption = secondEnd == std::string_view::npos ? std::string() : std::string(text.substr(secondEnd + 1));
    return true;
}

std::vector<std::int32_t> ModalityCodes(const CQuestionEtendue& question) {
    std::vector<std::int32_t> codes;
    question.DonnerCodeModalites(codes);
    return codes;
}

} // namespace

CRecodageModalite::CRecodageModalite(CEnquete* survey) : CRecodage(survey) {}

CRecodageModalite::CRecodageModalite(const CRecodageModalite& other)
    : CRecodage(other), m_estCumule(other.m_estCumule) {
    m_noeuds.reserve(other.m_noeuds.size());
    for (const auto& node : other.m_noeuds)
        m_noeuds.push_back(std::make_unique<CModaliteGroupe>(*node));
}

CRecodageModalite::~CRecodageModalite() = default;

std::unique_ptr<CRecodage> CRecodageModalite::Clone() const { return std::make_unique<CRecodageModalite>(*this); }

// ---- The recode's operations -----------------------------------------------------------------

int CRecodageModalite::DonnerNombreReponses(const CQuestionEtendue&) const {
    // A code placed in several nodes yields one answer per node. For example, code 3 under two
    // groups makes the recoded question take 2 answers.
    std::map<std::int32_t, int> occurrences;
    int most = 1; // a recode of groups alone still gives one answer
    for (const auto& node : m_noeuds)
        if (node->code != 0)
            most = std::max(most, ++occurrences[node->code]);
    return most;
}

void CRecodageModalite::Appliquer(CQuestionEtendue& target, bool) const {
    target.DetruireModalites();
    std::int32_t nextCode = 1;
    for (const auto& node : m_noeuds) {
        // Only top-level nodes become modalities, while deeper nodes record what each group holds.
        // The withNoAnswer flag is ignored, and no missing-answer modalities are added.
        if (node->level != 0)
            continue;
        // The node's captions and options are copied, the copy is renumbered from 1 in tree order,
        // and its first display option is cleared.
        auto modality = std::make_unique<CModaliteEtendue>(static_cast<const CModaliteEtendue&>(*node));
        modality->code = nextCode++;
        modality->displayOptions[0] = false;
        target.AddModalite(std::move(modality));
    }
    target.hasNoAnswer = 0;
    target.type = 1;
}

bool CRecodageModalite::EstApplicable(const CQuestionEtendue& question) const { return question.EstFermee(); }

// Display options are reset so that only the first option remains, and only on top-level nodes.
void CRecodageModalite::Reinitialiser() {
    for (const auto& node : m_noeuds) {
        node->displayOptions = {};
        node->displayOptions[0] = node->level == 0;
    }
}

std::string CRecodageModalite::GetRegroupement() const {
    return WriteDefinition([](const CModaliteGroupe& node) { return std::to_string(node.code); });
}

// Each node writes its code's position among the question's modalities, counted from 1, or 0 when
// the code is absent, as it is for groups. For example, with codes {5, 8, 9}, node 8 writes "2".
std::string CRecodageModalite::GetRegroupement(const CQuestionEtendue& question) const {
    const std::vector<std::int32_t> codes = ModalityCodes(question);
    return WriteDefinition([&codes](const CModaliteGroupe& node) {
        const auto found = std::find(codes.begin(), codes.end(), node.code);
        return std::to_string(found == codes.end() ? 0 : found - codes.begin() + 1);
    });
}

void CRecodageModalite::SetRegroupement(const std::string& text) {
    ReadDefinition(text, [](std::int32_t code) { return code; });
}

void CRecodageModalite::SetRegroupement(const CQuestionEtendue& question, const std::string& text) {
    const std::vector<std::int32_t> codes = ModalityCodes(question);
    // Positions are turned back into the question's codes, for example 2 into 8 with {5, 8, 9}. A
    // position of 0 or out of range gives 0, which is read as a group.
    ReadDefinition(text, [&codes](std::int32_t position) {
        const bool inRange = position >= 1 && static_cast<std::size_t>(position) <= codes.size();
        return inRange ? codes[static_cast<std::size_t>(position - 1)] : 0;
    });
}

template <class CodeText> std::string CRecodageModalite::WriteDefinition(CodeText codeText) const {
    std::string text;
    for (const auto& node : m_noeuds) {
        text += codeText(*node);
        text += kFieldSeparator;
        text += std::to_string(node->level);
        text += kFieldSeparator;
        text += CaptionText(*node);
        text += kPieceEnd;
    }
    return text;
}

template <class CodeOf> void CRecodageModalite::ReadDefinition(const std::string& text, CodeOf codeOf) {
    // The new nodes are gathered apart and moved in at the end. The pieces that did parse replace
    // the old tree even when another piece fails.
    std::vector<std::unique_ptr<CModaliteGroupe>> nodes;
    std::vector<std::string> pieces;
    CStaticTools::LireChaineSeparateurString(text, kPieceEnd, pieces);
    bool whole = true;
    for (const std::string& pieceText : pieces) {
        Piece piece;
        if (!ReadPiece(pieceText, piece)) {
            whole = false;
            continue;
        }
        // The node starts with an empty caption, which ReadCaptionText then fills from the caption
        // field.
        auto node = std::make_unique<CModaliteGroupe>(GetEnquete(), codeOf(piece.first), std::string(), piece.level);
        ReadCaptionText(*node, piece.caption);
        nodes.push_back(std::move(node));
    }
    // The definition is readable only if every piece parsed and at least one node came out.
    SetDefinitionLisible(whole && !nodes.empty());
    m_noeuds = std::move(nodes);
}

void CRecodageModalite::CopyGroups(std::vector<std::unique_ptr<CModaliteEtendue>>& groups) const {
    for (const auto& node : m_noeuds)
        groups.push_back(std::make_unique<CModaliteGroupe>(*node));
}

void CRecodageModalite::DonnerGroupesDuCode(std::int32_t code, int level, std::vector<std::int16_t>& groups) const {
    if (code == kNoModalityCode)
        return;
    // The group counter is the index, among the nodes of the level, of the last node met at that
    // level.
    int group = -1;
    bool insideGroup = false;
    for (const auto& node : m_noeuds) {
        // For example, with the nodes (0, level 0), (3, 1), (0, 0), (3, 1), (5, 1), code 3 at
        // level 0 gives groups 0 and 1. A code listed twice under one group adds that group twice.
        if (node->level == level) {
            insideGroup = true;
            ++group;
        } else if (node->level < level) {
            insideGroup = false;
        }
        // A deeper node before the first group of the level, or after a shallower node, belongs
        // to no group of the level.
        if (node->code == code && insideGroup)
            groups.push_back(static_cast<std::int16_t>(group));
    }
}

// ---- The nodes -------------------------------------------------------------------------------

int CRecodageModalite::AjouterNoeud(std::unique_ptr<CModaliteGroupe> node) {
    // A null node is refused with -1. Otherwise, the new node's index is returned.
    if (!node)
        return -1;
    m_noeuds.push_back(std::move(node));
    SetDefinitionLisible(true);
    return static_cast<int>(m_noeuds.size()) - 1;
}

void CRecodageModalite::ViderNoeuds() {
    m_noeuds.clear();
    SetDefinitionLisible(true);
}

CModaliteGroupe* CRecodageModalite::Node(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_noeuds.size())
        return nullptr;
    return m_noeuds[static_cast<std::size_t>(i)].get();
}

int CRecodageModalite::DonnerNombreNiveaux() const {
    int deepest = 0;
    for (const auto& node : m_noeuds)
        deepest = std::max(deepest, static_cast<int>(node->level));
    // Levels count from 0, so an empty tree still reports one level.
    return deepest + 1;
}

int CRecodageModalite::DonnerNombreNoeudsNiveau(int level) const {
    return static_cast<int>(
        std::count_if(m_noeuds.begin(), m_noeuds.end(), [level](const auto& node) { return node->level == level; }));
}

// Gives the tree index of the n-th node of the level, counting from 0. It returns 0 when the level
// has no such node.
int CRecodageModalite::DonnerIndexNoeud(int n, int level) const {
    int seen = 0;
    for (std::size_t i = 0; i < m_noeuds.size(); ++i)
        if (m_noeuds[i]->level == level && seen++ == n)
            return static_cast<int>(i);
    return 0;
}

int CRecodageModalite::DonnerNombreDescendants(int i) const {
    const CModaliteGroupe* node = Node(i);
    if (node == nullptr)
        return 0;
    int count = 0;
    // In pre-order, a node's descendants are the run of deeper nodes right after it, and the run
    // ends at the first node of the same level or a shallower one.
    for (std::size_t j = static_cast<std::size_t>(i) + 1; j < m_noeuds.size() && m_noeuds[j]->level > node->level; ++j)
        ++count;
    return count;
}
