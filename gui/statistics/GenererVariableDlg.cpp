/*
 * Builds the "Générer une variable" dialog and validates it on OK. It takes a label, a result from
 * the combo and a 1-based axis, and stores them for the caller only once OK is accepted.
 */
#include "gui/statistics/GenererVariableDlg.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "gui/requests/SelectionButtons.h"
#include "variables/ConstructionVariable.h"
#include "variables/QuestionUsers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

CGenererVariableDlg::CGenererVariableDlg(CContexteEtude& context, int axes, QWidget* parent)
    : QDialog(parent), m_context(context), m_labelEdit(new QLineEdit(this)), m_results(new QComboBox(this)),
      m_axisSpin(new QSpinBox(this)) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Générer une variable"));
    m_labelEdit->setObjectName(QString::number(kLibelle));
    m_results->setObjectName(QString::number(kResultat));
    m_results->addItems({QStringLiteral("Coordonnées des lignes"), QStringLiteral("Qualité des lignes"),
                         QStringLiteral("Contribution des lignes")});
    // No result is selected at first, so accept refuses until one is picked.
    m_results->setCurrentIndex(-1);
    m_axisSpin->setObjectName(QString::number(kAxe));
    // The axis runs from 1 to axes, and is capped at 1 when axes is 0 or negative.
    m_axisSpin->setRange(1, std::max(axes, 1));
    m_axisSpin->setValue(1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Libellé :"), m_labelEdit);
    form->addRow(QStringLiteral("Résultat :"), m_results);
    form->addRow(QStringLiteral("Axe :"), m_axisSpin);
    m_labelEdit->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancelButtons(*this, *layout);
}

void CGenererVariableDlg::accept() {
    // The label is trimmed before it is checked and stored.
    const std::string label = m_labelEdit->text().trimmed().toStdString();
    Message refused = CConstructionVariable::VerifierLibelle(m_context, label, nullptr);
    // An id of 0 means no refusal. The label's refusal comes first; a missing result is reported
    // only once the label has passed.
    if (refused.id == 0 && m_results->currentIndex() < 0)
        refused = Message(StringTable::kSelectionnerElement);
    if (refused.id != 0) {
        m_context.GetUserInterface().ShowMessage(refused, UserInterface::Icon::Warning);
        return;
    }
    // Only the label goes into the parts given for confirmation. A refusal there keeps the dialog
    // open without a message from here.
    PartiesVariable parts;
    parts.label = label;
    if (!QuestionUsers::ConfirmerVariable(m_context, parts, nullptr))
        return;
    m_label = label;
    // The combo index maps straight onto Resultat. The spin's 1-based axis is stored from 0, so
    // axis 1 gives 0.
    m_result = static_cast<Resultat>(m_results->currentIndex());
    m_axis = m_axisSpin->value() - 1;
    QDialog::accept();
}
