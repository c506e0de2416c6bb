/*
 * Builds the box of OK and Annuler buttons, giving the standard buttons texts with the program's
 * Alt letters.
 */
#include "framework/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* NewOkCancelButtons(QWidget& dialog, bool annulerParN) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    // With "A&nnuler", the Alt letter of Annuler is N.
    buttons->button(QDialogButtonBox::Cancel)->setText(annulerParN ? QStringLiteral("A&nnuler") : QStringLiteral("&Annuler"));
    return buttons;
}
