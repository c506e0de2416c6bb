/*
 * Keeps one row of weighting targets in step with a CObjectifRedressement. Afficher fills the
 * labels and the edit from one modality. Each edit the user makes is parsed, written into the
 * target at once, and then announced by ValeurModifiee. The row keeps a pointer to the target and
 * the modality index; until Afficher has run, edits are ignored and no desired percentage is
 * shown.
 */
#include "gui/recodes/SaisiePoidsDlg.h"

#include "app/DecimalSeparator.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/ObjectifRedressement.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

// Wide enough for "100,00" and for the counts of a large survey.
constexpr int kNumberCharacters = 9;
constexpr int kDesiredCharacters = 14;
constexpr int kCaptionCharacters = 18;

QString Count(double value) { return QString::number(static_cast<long long>(std::llround(value))); }

// Always two decimals, through DecimalSeparator.
QString Percentage(double value) { return QString::fromStdString(DecimalSeparator::ShowFixed(value, 2)); }

QLabel* NumberLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width is nine widths of the digit zero in the label's own font, so it follows
    // the font size.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kNumberCharacters);
    return label;
}

} // namespace

CSaisiePoidsDlg::CSaisiePoidsDlg(QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_observed(NumberLabel(this)),
      m_observedShare(NumberLabel(this)), m_desired(new QLineEdit(this)), m_desiredShare(NumberLabel(this)) {
    // Gives the caption its short-caption minimum before any wider width is reserved.
    ReserverLibelle(0);
    m_desired->setAlignment(Qt::AlignRight);
    m_desired->setMinimumWidth(m_desired->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kDesiredCharacters);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_observed);
    layout->addWidget(m_observedShare);
    layout->addWidget(m_desired);
    layout->addWidget(m_desiredShare);
    // textEdited fires only when the user types, so the setText call in Afficher neither writes
    // the value back nor emits.
    connect(m_desired, &QLineEdit::textEdited, this, &CSaisiePoidsDlg::OnDesireEdite);
}

void CSaisiePoidsDlg::Afficher(CObjectifRedressement& target, int modality) {
    m_target = &target;
    m_modality = modality;
    m_caption->setText(QString::fromStdString(target.DonnerLibelleModalite(modality)));
    m_caption->setToolTip(m_caption->text());
    m_observed->setText(Count(target.DonnerValeurObservee(modality)));
    m_observedShare->setText(Percentage(target.DonnerPourcentageObserve(modality)));
    // A modality the stored targets give no value is left empty until the analyst types one.
    m_desired->setText(target.HasDesiredValue(modality)
                           ? QString::fromStdString(DecimalSeparator::ShowG(target.DonnerValeurDesiree(modality), 15))
                           : QString());
    // The desired percentage is read from the target after the value is shown, so the two agree.
    RafraichirPourcentage();
}

void CSaisiePoidsDlg::ReserverLibelle(int width) {
    // The caption gets the larger of 18 widths of M and the width asked for; passing 0 keeps the
    // short-caption width.
    m_caption->setMinimumWidth(
        std::max(m_caption->fontMetrics().horizontalAdvance(QLatin1Char('M')) * kCaptionCharacters, width));
}

void CSaisiePoidsDlg::RafraichirPourcentage() {
    if (m_target != nullptr)
        m_desiredShare->setText(m_target->HasDesiredValue(m_modality)
                                    ? Percentage(m_target->DonnerPourcentageDesire(m_modality))
                                    : QString());
}

// A value typed with a decimal comma reads as well; text that is no number, or a negative one,
// leaves the target as it was.
void CSaisiePoidsDlg::OnDesireEdite(const QString& text) {
    if (m_target == nullptr)
        return;
    std::string typed = text.toStdString();
    for (char& c : typed)
        if (c == ',')
            c = '.';
    double value = 0.0;
    // Infinities and NaN are refused as well, even when EstDouble reads them as numbers.
    if (!CStaticTools::EstDouble(typed, value) || !std::isfinite(value) || value < 0.0)
        return;
    m_target->SetObjectif(m_modality, value);
    emit ValeurModifiee();
}
