#pragma once

class QDialogButtonBox;
class QWidget;

// The "&OK" and "&Annuler" buttons at the foot of a dialog, with the letters every dialog of the
// program gives them: Alt+O presses OK and Alt+A cancels (the standard buttons' own texts carry
// no letter). Where a control of the dialog already takes Alt+A, Annuler takes its N instead
// (`annulerParN`). The box is the dialog's child; its signals are left for the dialog to connect.
QDialogButtonBox* NewOkCancelButtons(QWidget& dialog, bool annulerParN = false);
