/*
 * Sets the edit's text to the label, widening its length limit whenever the label is longer than
 * typedLength.
 */
#include "gui/recodes/StoredLabel.h"

#include <QLineEdit>
#include <algorithm>

void StoredLabel::Show(QLineEdit& edit, const std::string& label, int typedLength) {
    const QString text = QString::fromStdString(label);
    edit.setMaxLength(std::max(typedLength, static_cast<int>(text.size())));
    edit.setText(text);
}
