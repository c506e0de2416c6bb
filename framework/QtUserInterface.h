#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "app/UserInterface.h"

class QProgressDialog;
class QWidget;

// The core's messages as message boxes, its waits as the wait cursor and its long jobs as a
// progress dialog the user may cancel. A box asked for while a modal dialog is open is that
// dialog's child, on top of it; otherwise the parent given's.
//
// A long job runs on the window's thread: each report lets the windows repaint (at most every few
// hundredths of a second, however often the job reports), and once the dialog shows, lets the
// analyst press its "Annuler". The dialog is modal to the whole program, and before it shows the
// analyst's clicks and keys wait: nothing else can start, and no window can close, under a job.
// A message shown or a question asked during a job puts the dialog aside until it is answered.
class QtUserInterface final : public UserInterface {
public:
    explicit QtUserInterface(QWidget* parent = nullptr);
    ~QtUserInterface() override;

    void ShowMessage(const Message& message, Icon icon) override;
    bool AskYesNo(const Message& question) override;
    Reply AskYesNoCancel(const Message& question) override;
    void BeginWait() override;
    void EndWait() override;
    void BeginProgress(const Message& title, int steps) override;
    bool ReportProgress(int step) override;
    void EndProgress() override;

private:
    class ProgressAside;
    void MakeProgressDialog(int value);
    QWidget* BoxParent() const;

    QWidget* parent_;
    std::unique_ptr<QProgressDialog> progress_;
    QElapsedTimer sinceEvents_;
    QString progressTitle_;
    int progressSteps_ = 0;
    bool progressCancelled_ = false;
};
