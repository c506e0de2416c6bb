/*
 * Lets the analyst pick one general interview information for a variable, through a radio group
 * whose ids are the information numbers stored in the definition. Charger checks the radio of the
 * stored number, or none when no radio has it. DonnerParties writes the chosen number back, but
 * keeps the loaded text when nothing is chosen or the loaded number is still chosen, so a
 * definition is stored as it was read.
 */
#include "gui/variables/CalInfosGeneralesPage.h"

#include "app/QuestionCalculee.h"
#include "platform/questionnaire/StaticTools.h"
#include "variables/ConstructionVariable.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct InfoEntry {
    int control;
    const char* caption;
    std::int32_t number; // what the definition stores
};

// The group ids are the number column, not the row. No row has 5, so "Langue", the sixth row, has
// id 6.
constexpr InfoEntry kInfos[CCalInfosGeneralesPage::kNombreInfos] = {
    {1204, "Enquêteur", 0},
    {1205, "Heure de début d'interview", 1},
    {1206, "Heure de fin d'interview", 2},
    {1208, "Numéro d'interview", 3},
    {1209, "Code d'interview", 4},
    {1210, "Langue", 6},
    {1211, "Complété", 7},
};

} // namespace

CCalInfosGeneralesPage::CCalInfosGeneralesPage(CContexteEtude& /*context*/, QWidget* parent)
    : CPanneauVariable(parent), m_group(new QButtonGroup(this)) {
    auto* box = new QGroupBox(QStringLiteral("Info :"), this);
    auto* column = new QVBoxLayout(box);
    for (const InfoEntry& info : kInfos) {
        auto* button = new QRadioButton(QString::fromUtf8(info.caption), box);
        button->setObjectName(QStringLiteral("info%1").arg(info.control));
        m_group->addButton(button, info.number);
        column->addWidget(button);
    }
    column->addStretch(1);
    // A new variable starts on the first row, id 0.
    m_group->button(kInfos[0].number)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addStretch(1);
}

QRadioButton& CCalInfosGeneralesPage::Bouton(int position) const {
    // The position is a row of kInfos, mapped through its number to the button. For example,
    // Bouton(5) is "Langue", id 6.
    return *static_cast<QRadioButton*>(m_group->button(kInfos[position].number));
}

std::int32_t CCalInfosGeneralesPage::Info() const {
    return m_group->checkedId();
}

void CCalInfosGeneralesPage::Charger(const CQuestionCalculee& definition) {
    m_loaded = definition.definition;
    // Text that does not read as a whole number loads as -1, which no radio carries.
    if (!CStaticTools::EstLong(definition.definition, m_loadedInfo))
        m_loadedInfo = -1;
    if (QAbstractButton* button = m_group->button(m_loadedInfo)) {
        button->setChecked(true);
        return;
    }
    // No radio stands for it: none shows chosen, rather than the first, which is another.
    m_group->setExclusive(false);
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
}

bool CCalInfosGeneralesPage::Verifier() {
    return true;
}

void CCalInfosGeneralesPage::DonnerParties(PartiesVariable& parts) const {
    const std::int32_t info = Info();
    // A loaded "3" with radio 3 still chosen stores the loaded text again. Choosing "Langue"
    // instead stores "6".
    parts.definition = info == -1 || info == m_loadedInfo ? m_loaded : std::to_string(info);
}
