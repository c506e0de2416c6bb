/*
 * Adds the shared OK/Cancel box to a dialog's layout, wires its accepted and rejected signals to
 * the dialog's accept and reject, and returns the box.
 */
#include "gui/requests/SelectionButtons.h"

#include "framework/OkCancelButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* AddOkCancelButtons(QDialog& dialog, QBoxLayout& layout) {
    auto* buttons = NewOkCancelButtons(dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
    return buttons;
}
