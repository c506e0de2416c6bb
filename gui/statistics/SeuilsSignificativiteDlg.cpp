/*
 * Edits the study's significance thresholds: a comparison type and four numbers.
 * SignificanceThresholds::DuContexte fills the controls, Lire reads them back, and accept hands
 * them to Appliquer. Any refusal keeps the dialog open. The kFields table links each edit to its
 * control number, its caption and its member of SignificanceThresholds. The constructor, GetSeuil
 * and Lire all walk that table in the same order, which is also the order of m_edits.
 */
#include "gui/statistics/SeuilsSignificativiteDlg.h"

#include "app/ContexteEtude.h"
#include "app/DecimalSeparator.h"
#include "app/StringTable.h"
#include "framework/OkCancelButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position of each item is the value of SignificanceThresholds::type: setCurrentIndex shows
// it, and currentIndex reads it back.
constexpr const char* kTypes[] = {"Comparaison des cellules (khi2)", "Comparaison des colonnes",
                                  "Comparaison des lignes"};

// The member pointer lets a single loop both show and read every threshold without naming it.
struct Field {
    CSeuilsSignificativiteDlg::Controle id;
    const char* caption;
    double SignificanceThresholds::*value;
};
// In the order of m_edits.
constexpr Field kFields[] = {
    {CSeuilsSignificativiteDlg::kHaut, "Seuil haut (%) :", &SignificanceThresholds::haut},
    {CSeuilsSignificativiteDlg::kMoyen, "Seuil moyen (%) :", &SignificanceThresholds::moyen},
    {CSeuilsSignificativiteDlg::kBas, "Seuil bas (%) :", &SignificanceThresholds::bas},
    {CSeuilsSignificativiteDlg::kIntervalle, "Intervalle (bivarié) :", &SignificanceThresholds::intervalle},
};
// Position of the interval field in kFields. It goes in the confidence-interval box rather than
// the significance box, and a bad entry there gets the plain "enter a number" message.
constexpr std::size_t kIntervalleIndex = 3;

// A risk shown without useless zeros: 5, 2.5, 0.27 (2,5 and 0,27 under a French locale).
QString RiskText(double risk) {
    return QString::fromStdString(DecimalSeparator::ShowG(risk));
}

} // namespace

CSeuilsSignificativiteDlg::CSeuilsSignificativiteDlg(CContexteEtude& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_type(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Seuils de significativité"));
    // The edits start from the values the study context holds now.
    const SignificanceThresholds shown = SignificanceThresholds::DuContexte(context);
    auto* significance = new QGroupBox(QStringLiteral("Significativité"), this);
    auto* marks = new QFormLayout(significance);
    m_type->setObjectName(QString::number(kType));
    for (const char* text : kTypes)
        m_type->addItem(QString::fromUtf8(text));
    m_type->setCurrentIndex(shown.type);
    marks->addRow(QStringLiteral("Type :"), m_type);
    auto* interval = new QGroupBox(QStringLiteral("Intervalle de confiance"), this);
    auto* intervalForm = new QFormLayout(interval);
    // The first three fields join the significance form under the type; the fourth goes into the
    // interval form.
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        auto* edit = new QLineEdit(RiskText(shown.*kFields[i].value), this);
        edit->setObjectName(QString::number(kFields[i].id));
        (i == kIntervalleIndex ? intervalForm : marks)->addRow(QString::fromUtf8(kFields[i].caption), edit);
        m_edits[i] = edit;
    }
    auto* buttons = NewOkCancelButtons(*this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(significance);
    layout->addWidget(interval);
    layout->addWidget(buttons);
}

// Linear search over kFields; an id that matches no field gives the first edit, the high
// threshold.
QLineEdit& CSeuilsSignificativiteDlg::GetSeuil(Controle id) const {
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (kFields[i].id == id)
            return *m_edits[i];
    return *m_edits.front();
}

// Reads the fields in table order and stops at the first one that is not a number: it warns,
// focuses that edit and returns false, so values may already hold the earlier fields. Only the
// parse is tested here; the 0 to 100 range named in the message is not checked in this method.
bool CSeuilsSignificativiteDlg::Lire(SignificanceThresholds& values) const {
    values.type = m_type->currentIndex();
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        // The decimal comma of French typing is taken as the point.
        const QString text = m_edits[i]->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        bool number = false;
        const double value = text.toDouble(&number);
        if (!number) {
            const Message refused = i == kIntervalleIndex ? Message(StringTable::kEntrerUnNombre)
                                                          : Message(StringTable::kEntrerNombreEntre, {"0", "100"});
            m_context.GetUserInterface().ShowMessage(refused, UserInterface::Icon::Warning);
            m_edits[i]->setFocus();
            return false;
        }
        values.*kFields[i].value = value;
    }
    return true;
}

void CSeuilsSignificativiteDlg::accept() {
    SignificanceThresholds values;
    // Lire has already warned and focused the bad field, so the dialog just stays open.
    if (!Lire(values))
        return;
    // Appliquer returns a message only when it refuses the values; the dialog then stays open so
    // they can be corrected.
    if (const std::optional<Message> refused = values.Appliquer(m_context)) {
        m_context.GetUserInterface().ShowMessage(*refused, UserInterface::Icon::Warning);
        return;
    }
    QDialog::accept();
}
