/*
 * Turns a free numeric or date question into a closed one through ascending bounds. DonnerClasse
 * finds a value's class index, and Appliquer creates modalities in the same order: the below
 * class, the inner classes, then the above class. As a result, class k becomes the modality with
 * code k + 1, and the missing-answer modalities follow. The caption helpers choose among the
 * survey's range captions by date mode and closed side. The bounds travel as definition text
 * through AtSignList, and a text that is not read whole leaves the definition marked unreadable.
 */
#include "recodes/RecodageIntervalle.h"

#include <cmath>
#include <memory>

#include "app/Enquete.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "recodes/AtSignList.h"
#include "recodes/DateText.h"
#include "recodes/MissingAnswerModalities.h"

namespace {

// A stored bound keeps the digits typed: fifteen significant ones, as a field's bounds. A text
// stored with fewer is read as it stands.
constexpr int kStoredDigits = 15;

} // namespace

CRecodageIntervalle::CRecodageIntervalle(CEnquete* survey) : CRecodage(survey) {}

std::unique_ptr<CRecodage> CRecodageIntervalle::Clone() const { return std::make_unique<CRecodageIntervalle>(*this); }

bool CRecodageIntervalle::EstApplicable(const CQuestionEtendue& question) const {
    return question.EstNumeriqueLibre() || question.EstDate();
}

std::string CRecodageIntervalle::GetRegroupement() const { return AtSignList::Write(m_bornes, kStoredDigits); }

void CRecodageIntervalle::SetRegroupement(const std::string& text) {
    // The definition is marked readable only when ReadWhole accepts the entire text.
    SetDefinitionLisible(AtSignList::ReadWhole(text, m_bornes));
}

// ---- Classes -----------------------------------------------------------------------------------

int CRecodageIntervalle::DonnerNombreClasses() const {
    // Without bounds there is no class at all, whatever the flags say: Appliquer makes none.
    if (m_bornes.empty())
        return 0;
    // For example, three bounds with both the below and above classes give 3 + 1 + 1 - 1 = 4
    // classes: below, two inner, and above.
    return static_cast<int>(m_bornes.size()) + (m_estMoins ? 1 : 0) + (m_estPlus ? 1 : 0) - 1;
}

bool CRecodageIntervalle::LiesBefore(double x, double bound) const {
    // With bounds 10 and 20 closed on the left, 10 does not lie before 10, so it falls in [10,
    // 20[. Closed on the right, 10 lies before 10 and falls in the below class.
    return IsClosedOnTheRight() ? x <= bound : x < bound;
}

std::int16_t CRecodageIntervalle::DonnerClasse(double value) const {
    if (m_bornes.empty())
        return kNoGroup;
    // Only the answer is reduced, never the bounds. In the time-only mode, 3.75 becomes 0.75 and
    // is compared with the bounds as they are stored.
    double x = value;
    if (m_dateType == kDateOnly)
        x = std::floor(value);
    else if (m_dateType == kTimeOnly)
        x = value - std::floor(value);

    if (LiesBefore(x, m_bornes.front()))
        return m_estMoins ? std::int16_t{0} : kNoGroup;
    // Inner classes are numbered after the below class when there is one. For bounds 10, 20, 30
    // closed on the left with the below class, 25 gives 1, then 2 after 20, and then lies before
    // 30, so it returns 2.
    std::int16_t k = m_estMoins ? 1 : 0;
    for (std::size_t i = 1; i < m_bornes.size(); ++i) {
        if (LiesBefore(x, m_bornes[i]))
            return k;
        ++k;
    }
    // Past the last bound, the value falls in the above class, or in none.
    return m_estPlus ? k : kNoGroup;
}

// ---- The recoded question ----------------------------------------------------------------------

std::string CRecodageIntervalle::DateTextOf(double date) const { return DateText::Format(date, m_dateType); }

void CRecodageIntervalle::CaptionBelow(CModalite& modality) const {
    const CEnquete& survey = *GetEnquete();
    const double bound = m_bornes.front();
    if (IsDateMode()) {
        // Closed on the right, the first bound itself belongs to the below class, so the caption
        // includes it.
        if (IsClosedOnTheRight())
            survey.LibellerOuAvant(modality, DateTextOf(bound));
        else
            survey.LibellerAvant(modality, DateTextOf(bound));
    } else if (IsClosedOnTheRight()) {
        survey.LibellerOuMoins(modality, bound, m_unite);
    } else {
        survey.LibellerMoinsDe(modality, bound, m_unite);
    }
}

void CRecodageIntervalle::CaptionInner(CModalite& modality, double low, double high) const {
    const CEnquete& survey = *GetEnquete();
    if (IsDateMode()) {
        survey.LibellerDeADate(modality, DateTextOf(low), DateTextOf(high));
        return;
    }
    // For example, with whole numbers, [10, 20[ is shown as 10 to 19, and ]10, 20] as 11 to 20.
    if (m_estEntier) {
        // The whole numbers the class holds: its open end moves one unit in.
        if (IsClosedOnTheRight())
            low += 1.0;
        else
            high -= 1.0;
    }
    survey.LibellerDeA(modality, low, high, m_unite);
}

void CRecodageIntervalle::CaptionAbove(CModalite& modality) const {
    const CEnquete& survey = *GetEnquete();
    const double bound = m_bornes.back();
    if (IsDateMode()) {
        // Closed on the right, the last bound belongs to the last inner class, so the above class
        // starts strictly after it. Closed on the left, the above class includes it.
        if (IsClosedOnTheRight())
            survey.LibellerApres(modality, DateTextOf(bound));
        else
            survey.LibellerOuApres(modality, DateTextOf(bound));
    } else if (IsClosedOnTheRight()) {
        survey.LibellerPlusDe(modality, bound, m_unite);
    } else {
        survey.LibellerOuPlus(modality, bound, m_unite);
    }
}

void CRecodageIntervalle::Appliquer(CQuestionEtendue& target, bool withNoAnswer) const {
    target.DetruireModalites();
    CEnquete* survey = GetEnquete();
    std::int32_t nextCode = 1;
    // Codes run from 1 in creation order, which matches DonnerClasse's numbering. Captions are set
    // only when there is a survey to word them.
    const auto add = [&](double value, auto caption) {
        auto modality = std::make_unique<CModaliteEtendue>(survey);
        modality->code = nextCode++;
        modality->value = value;
        if (survey != nullptr)
            caption(*modality);
        target.AddModalite(std::move(modality));
    };
    const std::size_t n = m_bornes.size();
    // The n >= 1 test keeps front() and back() off an empty vector. Without bounds, only the
    // missing-answer modalities are made.
    if (m_estMoins && n >= 1)
        add(m_bornes.front(), [this](CModalite& modality) { CaptionBelow(modality); });
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double low = m_bornes[i];
        const double high = m_bornes[i + 1];
        // Each inner modality's value is the midpoint of its class, for example 15 for bounds 10
        // and 20.
        add((low + high) / 2.0, [this, low, high](CModalite& modality) { CaptionInner(modality, low, high); });
    }
    if (m_estPlus && n >= 1)
        add(m_bornes.back(), [this](CModalite& modality) { CaptionAbove(modality); });
    // The missing-answer modalities come after the classes, so the class codes stay 1 to
    // DonnerNombreClasses().
    MissingAnswerModalities::Append(target, survey, withNoAnswer);
    target.type = IsDateMode() ? 1 : 7;
}
