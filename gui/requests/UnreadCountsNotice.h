#pragma once

#include <QLabel>
#include <string>

// The word a request page gives under its list when the answers of its question cannot be read:
// the counts of its lines are then unknown, shown empty rather than as zeros, and this says why.
// Hidden while the counts are known.
class UnreadCountsNotice : public QLabel {
    Q_OBJECT

public:
    explicit UnreadCountsNotice(QWidget* parent = nullptr);

    // The reason the answers could not be read, or nothing once they are: the notice shows or hides.
    void Show(const std::string& failure);
};
