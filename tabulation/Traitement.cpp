/*
 * Implements the request's copies, the taking over of a loaded request's fields, and the per-axis
 * setters and getters. Axes 0 and 1 reach the two Side entries of m_axes through SideOf, which
 * answers null for any other value, so each side setter quietly ignores such an axis; axes 2 and 3
 * reach the third and fourth question pointers instead. Both public copies go through the private
 * constructor that takes one profile flag per side, and each deep-copies every owned part. Setting
 * a side's question, modality lines or grouping also deletes that side's profile.
 */
#include "tabulation/Traitement.h"

#include <utility>

#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "recodes/RecodageModalite.h"

// ---- A side of the request -------------------------------------------------------------------

CTraitement::Side::Side() = default;

// The plain copy of a side always keeps its profile.
CTraitement::Side::Side(const Side& other) : Side(other, true) {}

// The question pointer is shared because the survey owns it; the profile and grouping are
// deep-copied only when present, so a null stays null. The lines and calculations are filled in
// the body from the other side's lists.
CTraitement::Side::Side(const Side& other, bool withProfile)
    : kind(other.kind), question(other.question),
      profile(withProfile && other.profile ? std::make_unique<CProfil>(*other.profile) : nullptr),
      grouping(other.grouping ? std::make_unique<CRecodageModalite>(*other.grouping) : nullptr),
      totalOption(other.totalOption) {
    CLigne::CopierLignes(lines, other.lines);
    CCalcul::CopierTableau(calculations, other.calculations);
}

CTraitement::Side::Side(Side&&) noexcept = default;
CTraitement::Side& CTraitement::Side::operator=(Side&&) noexcept = default;
// Defined here rather than in the header so that the unique_ptr members are destroyed where
// CRecodageModalite, which the header only forward-declares, is a complete type.
CTraitement::Side::~Side() = default;

// ---- Construction ----------------------------------------------------------------------------

CTraitement::CTraitement() = default;

// The public copy keeps the profiles of both sides.
CTraitement::CTraitement(const CTraitement& other) : CTraitement(other, {true, true}) {}

// The third and fourth questions, m_invalid and the messages are not in this list, so they take
// their member defaults: null, 0 and empty. This is why a copy is always valid.
CTraitement::CTraitement(const CTraitement& other, std::array<bool, 2> withProfiles)
    : CObjet(other), type(other.type), title(other.title), studyFieldName(other.studyFieldName),
      weightingName(other.weightingName), level(other.level), studyFieldId(other.studyFieldId),
      weightingId(other.weightingId), presentation(other.presentation), chartPresentation(other.chartPresentation),
      mergeOptions(other.mergeOptions), openAsChart(other.openAsChart),
      m_axes{Side(other.m_axes[kLignes], withProfiles[kLignes]), Side(other.m_axes[kColonnes], withProfiles[kColonnes])},
      m_style(other.m_style ? std::make_unique<CStyle>(*other.m_style) : nullptr) {}

// Example: CopieSansProfils({0}) gives withProfiles {false, true}, so the rows' profile is left
// empty and the columns' profile is copied; an axis such as 2 is skipped. The object is built with
// new because make_unique cannot reach the private constructor.
std::unique_ptr<CTraitement> CTraitement::CopieSansProfils(std::initializer_list<int> axes) const {
    std::array<bool, 2> withProfiles{true, true};
    for (const int axis : axes)
        if (axis == kLignes || axis == kColonnes)
            withProfiles[static_cast<std::size_t>(axis)] = false;
    return std::unique_ptr<CTraitement>(new CTraitement(*this, withProfiles));
}

CTraitement::~CTraitement() = default;

// Strings, axes, style and messages are moved out, which leaves `loaded` emptied. The third and
// fourth questions are left untouched.
void CTraitement::TakeLoaded(CTraitement& loaded) {
    type = loaded.type;
    title = std::move(loaded.title);
    studyFieldName = std::move(loaded.studyFieldName);
    weightingName = std::move(loaded.weightingName);
    level = loaded.level;
    studyFieldId = loaded.studyFieldId;
    weightingId = loaded.weightingId;
    presentation = loaded.presentation;
    chartPresentation = loaded.chartPresentation;
    mergeOptions = loaded.mergeOptions;
    openAsChart = loaded.openAsChart;
    m_axes = std::move(loaded.m_axes);
    m_style = std::move(loaded.m_style);
    m_invalid = loaded.m_invalid;
    m_invalidMessages = std::move(loaded.m_invalidMessages);
}

// ---- Axes ------------------------------------------------------------------------------------

CTraitement::Side* CTraitement::SideOf(int axis) {
    // Any axis outside 0 and 1 answers null, so the callers' null checks make them no-ops.
    return axis == kLignes || axis == kColonnes ? &m_axes[static_cast<std::size_t>(axis)] : nullptr;
}

const CTraitement::Side* CTraitement::SideOf(int axis) const {
    return axis == kLignes || axis == kColonnes ? &m_axes[static_cast<std::size_t>(axis)] : nullptr;
}

std::int16_t CTraitement::GetTypeAxe(int axis) const {
    const Side* side = SideOf(axis);
    // Axes without a side report kAxeIndefini (-1).
    return side ? side->kind : std::int16_t{kAxeIndefini};
}

void CTraitement::SetTypeAxe(int axis, std::int16_t kind) {
    if (Side* side = SideOf(axis))
        side->kind = kind;
}

void CTraitement::SetQuestionAxe(CQuestionEtendue* question, int axis) {
    // Axes 2 and 3 live outside m_axes, so setting them leaves the sides' lines and profiles
    // alone.
    if (axis == kTroisieme) {
        m_thirdQuestion = question;
        return;
    }
    if (axis == kQuatrieme) {
        m_fourthQuestion = question;
        return;
    }
    Side* side = SideOf(axis);
    if (!side)
        return;
    side->question = question;
    // The old lines and profile describe the previous question, so they are dropped with it.
    side->lines.clear();
    side->profile.reset();
}

CQuestionEtendue* CTraitement::GetQuestionAxe(int axis) const {
    switch (axis) {
    case kTroisieme:
        return m_thirdQuestion;
    case kQuatrieme:
        return m_fourthQuestion;
    default:
        // Axis 2 or 3 was handled above; for any other value SideOf answers null and so does this.
        const Side* side = SideOf(axis);
        return side ? side->question : nullptr;
    }
}

void CTraitement::DefinirModalitesAxe(CQuestionEtendue* question,
                                      const std::vector<std::unique_ptr<CModaliteEtendue>>& selection, int axis) {
    Side* side = SideOf(axis);
    if (!side)
        return;
    // The new lines are built apart and moved in at the end. Null entries are skipped, so the side
    // may hold fewer lines than the selection has entries.
    Lignes lines;
    lines.reserve(selection.size());
    for (const auto& entry : selection) {
        if (!entry)
            continue;
        if (entry->calculationLine)
            lines.push_back(std::make_unique<CCalcul>(*entry));
        else
            lines.push_back(std::make_unique<CLigne>(*entry));
    }
    side->lines = std::move(lines);
    side->question = question;
    side->profile.reset();
}

namespace {

// An empty grouping with the name and the flag of the question's own grouping.
std::unique_ptr<CRecodageModalite> EmptyGroupingOf(const CQuestionEtendue* question) {
    // Without a question, the grouping is made on a null survey. The name and flag are copied only
    // when the question's recoding is a CRecodageModalite.
    auto grouping = std::make_unique<CRecodageModalite>(question ? question->GetEnquete() : nullptr);
    if (const auto* own = question ? dynamic_cast<const CRecodageModalite*>(question->GetRecodage()) : nullptr) {
        grouping->label = own->label;
        grouping->SetEstCumule(own->GetEstCumule());
    }
    return grouping;
}

} // namespace

void CTraitement::DefinirRegroupementAxe(CQuestionEtendue* question, int axis) {
    std::vector<std::unique_ptr<CModaliteEtendue>> nodes;
    // A null question yields no nodes, so the side gets an empty grouping.
    if (question)
        question->DonnerModalitesRecodees(nodes);
    DefinirRegroupementAxe(question, nodes, axis);
}

void CTraitement::DefinirRegroupementAxe(CQuestionEtendue* question,
                                         const std::vector<std::unique_ptr<CModaliteEtendue>>& nodes, int axis) {
    Side* side = SideOf(axis);
    if (!side)
        return;
    side->question = question;
    std::unique_ptr<CRecodageModalite> grouping = EmptyGroupingOf(question);
    for (const auto& entry : nodes) {
        if (!entry)
            continue;
        // A node that is already a group is copied whole; any other entry is wrapped in a new
        // group node and its extension is copied after it.
        if (const auto* node = dynamic_cast<const CModaliteGroupe*>(entry.get())) {
            grouping->AjouterNoeud(std::make_unique<CModaliteGroupe>(*node));
            continue;
        }
        auto node = std::make_unique<CModaliteGroupe>(entry->GetEnquete(), *entry);
        node->CopierExtension(*entry);
        grouping->AjouterNoeud(std::move(node));
    }
    // Assigning to the unique_ptr frees the side's previous grouping.
    side->grouping = std::move(grouping);
    side->profile.reset();
}

void CTraitement::SetProfilAxe(const CProfil* profile, int axis) {
    if (Side* side = SideOf(axis))
        side->profile = profile ? std::make_unique<CProfil>(*profile) : nullptr;
}

CProfil* CTraitement::GetProfilAxe(int axis) const {
    const Side* side = SideOf(axis);
    return side ? side->profile.get() : nullptr;
}

CRecodageModalite* CTraitement::GetRegroupementAxe(int axis) const {
    const Side* side = SideOf(axis);
    return side ? side->grouping.get() : nullptr;
}

const CTraitement::Lignes& CTraitement::GetModalitesAxe(int axis) const {
    // Any axis other than 1, even 2 or -1, reads the row side, so the index into m_axes is always
    // in range.
    return m_axes[axis == kColonnes ? kColonnes : kLignes].lines;
}

CTraitement::Lignes& CTraitement::GetModalitesAxe(int axis) {
    return m_axes[axis == kColonnes ? kColonnes : kLignes].lines;
}

std::int32_t CTraitement::GetTotalAxe(int axis) const {
    const Side* side = SideOf(axis);
    return side ? side->totalOption : 0;
}

void CTraitement::SetTotalAxe(int axis, std::int32_t option) {
    if (Side* side = SideOf(axis))
        side->totalOption = option;
}

// ---- Calculations and options ----------------------------------------------------------------

void CTraitement::GarderCalculLigne(std::int32_t code) {
    // Example: row calculations with codes 3, 7, 3 and code 3 keep only the first 3; code 9
    // empties the list. The kept one is rebuilt from its line part into a fresh CCalcul.
    Calculs& calculations = m_axes[kLignes].calculations;
    Calculs kept;
    for (const auto& calculation : calculations)
        if (calculation && calculation->code == code) {
            kept.push_back(std::make_unique<CCalcul>(static_cast<const CLigne&>(*calculation)));
            break;
        }
    calculations = std::move(kept);
}

// The break right after erase stops before the now invalid iterator is used, so at most one Total
// line per side is removed.
void CTraitement::SupprimerTotal() {
    for (Side& side : m_axes)
        for (auto line = side.lines.begin(); line != side.lines.end(); ++line)
            if (*line && (*line)->code == CLigne::kTotalCode) {
                side.lines.erase(line);
                break;
            }
}

// Assigning the unique_ptr frees any previous style; a null argument leaves none.
void CTraitement::SetStyle(std::unique_ptr<CStyle> style) { m_style = std::move(style); }
