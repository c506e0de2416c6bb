#include "gui/requests/UnreadCountsNotice.h"

UnreadCountsNotice::UnreadCountsNotice(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("effectifsNonLus"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // The reason is long and the page narrow: it may be selected and copied whole.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

void UnreadCountsNotice::Show(const std::string& failure) {
    setText(failure.empty() ? QString()
                            : QStringLiteral("Les effectifs ne sont pas comptés. ") + QString::fromStdString(failure));
    setVisible(!failure.empty());
}
