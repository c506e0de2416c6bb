/*
 * Shows the options dialog with its fields read from the settings, and writes the fields back to
 * the settings only when it is accepted; Cancel leaves the settings as they were.
 */
#include "shell/OptionsDlg.h"

#include "app/Registre.h"
#include "gui/requests/SelectionButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

COptionsDlg::COptionsDlg(QWidget* parent)
    : QDialog(parent),
      m_checkInversion(new QCheckBox(
          QStringLiteral("Vérifier le nombre d'interviews dans les fichiers inversés à l'ouverture"), this)),
      m_useCompletedOnly(new QCheckBox(QStringLiteral("N'utiliser que les interviews complétées (cette option ne "
                                                      "sera prise en compte qu'à la réouverture du fichier)"),
                                       this)),
      m_totalTypeCombo(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Options"));
    m_totalTypeCombo->addItem(QStringLiteral("Somme des modalités"));
    m_totalTypeCombo->addItem(QStringLiteral("Total des interviews"));
    auto* totalLabel = new QLabel(QStringLiteral("Ligne de total sur les tris plats :"), this);
    totalLabel->setBuddy(m_totalTypeCombo);
    auto* total = new QHBoxLayout;
    total->addWidget(totalLabel);
    total->addWidget(m_totalTypeCombo);
    total->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkInversion);
    layout->addWidget(m_useCompletedOnly);
    layout->addLayout(total);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this, *layout);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);

    m_checkInversion->setChecked(CRegistre::GetCheckInversion());
    // The checkbox's text warns that this option only takes effect when the file is reopened; the
    // dialog itself only stores it.
    m_useCompletedOnly->setChecked(CRegistre::GetUseCompletedOnly());
    // The stored value is used directly as the combo's index: 0 is "Somme des modalités" and 1 is
    // "Total des interviews", in the order the items were added above.
    m_totalTypeCombo->setCurrentIndex(CRegistre::GetTotalType());
}

// The settings are written before QDialog::accept(), so they are already stored when the dialog
// reports that it was accepted.
void COptionsDlg::accept() {
    // The chosen total type is also kept in the dialog, in addition to being written to the
    // settings.
    m_totalType = m_totalTypeCombo->currentIndex();
    CRegistre::SetCheckInversion(m_checkInversion->isChecked());
    CRegistre::SetUseCompletedOnly(m_useCompletedOnly->isChecked());
    CRegistre::SetTotalType(m_totalType);
    QDialog::accept();
}
