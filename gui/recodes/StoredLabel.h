#pragma once

#include <string>

class QLineEdit;

// The label (or name) of a stored definition in the edit where the analyst may change it. The
// edit takes at most `typedLength` characters as typed; a stored label made longer by the program
// itself (a copy over a loop adds " (12)" or " - 3" to a full-length label) shows whole and, left
// as it is, is kept whole: a definition reopened and accepted without a change keeps its label.
namespace StoredLabel {

void Show(QLineEdit& edit, const std::string& label, int typedLength);

} // namespace StoredLabel
