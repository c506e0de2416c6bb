#include "framework/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>

#include "framework/ShownText.h"

namespace {

// A job shorter than this shows no dialog.
constexpr int kProgressDelayMilliseconds = 500;
// Wide enough for a bar that reads at a glance and for the program's name in the caption.
constexpr int kProgressWidth = 320;
// How long a job may keep the windows from repainting between two of its reports.
constexpr qint64 kRepaintMilliseconds = 30;

QMessageBox::Icon BoxIcon(UserInterface::Icon icon) {
    switch (icon) {
    case UserInterface::Icon::Warning: return QMessageBox::Warning;
    case UserInterface::Icon::Error: return QMessageBox::Critical;
    case UserInterface::Icon::Question: return QMessageBox::Question;
    case UserInterface::Icon::Information: break;
    }
    return QMessageBox::Information;
}

} // namespace

// Both the job's dialog and a message box are modal: were the dialog to come up while the box
// waits for its answer, it would stand over the box and keep it from being answered. The dialog
// goes for the time of the message and comes back where the job was, cancelled if it was.
class QtUserInterface::ProgressAside {
public:
    explicit ProgressAside(QtUserInterface& ui) : m_ui(ui), m_job(ui.progress_ != nullptr) {
        if (!m_job)
            return;
        m_value = ui.progress_->value();
        ui.progressCancelled_ = ui.progressCancelled_ || ui.progress_->wasCanceled();
        ui.progress_.reset();
    }
    ~ProgressAside() {
        if (m_job)
            m_ui.MakeProgressDialog(m_value);
    }
    ProgressAside(const ProgressAside&) = delete;
    ProgressAside& operator=(const ProgressAside&) = delete;

private:
    QtUserInterface& m_ui;
    bool m_job;
    int m_value = 0;
};

QtUserInterface::QtUserInterface(QWidget* parent) : parent_(parent) {}

QtUserInterface::~QtUserInterface() = default;

// A box belongs to the window the analyst works in: over a dialog, the dialog. Parented to the
// main window, a window manager may stack it under the dialog, where it blocks every input
// unseen and the program seems to hang.
QWidget* QtUserInterface::BoxParent() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : parent_;
}

void QtUserInterface::ShowMessage(const Message& message, Icon icon) {
    const ProgressAside aside(*this);
    QMessageBox box(BoxIcon(icon), QApplication::applicationName(), ShownText(message), QMessageBox::Ok, BoxParent());
    box.exec();
}

bool QtUserInterface::AskYesNo(const Message& question) {
    const ProgressAside aside(*this);
    return QMessageBox::question(BoxParent(), QApplication::applicationName(), ShownText(question),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

UserInterface::Reply QtUserInterface::AskYesNoCancel(const Message& question) {
    const ProgressAside aside(*this);
    switch (QMessageBox::question(BoxParent(), QApplication::applicationName(), ShownText(question),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Reply::Yes;
    case QMessageBox::No: return Reply::No;
    default: return Reply::Cancel;
    }
}

void QtUserInterface::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtUserInterface::EndWait() { QApplication::restoreOverrideCursor(); }

void QtUserInterface::BeginProgress(const Message& title, int steps) {
    progressTitle_ = ShownText(title);
    progressSteps_ = steps;
    progressCancelled_ = false;
    MakeProgressDialog(0);
}

void QtUserInterface::MakeProgressDialog(int value) {
    progress_ = std::make_unique<QProgressDialog>(progressTitle_, QStringLiteral("&Annuler"), 0, progressSteps_, parent_);
    progress_->setWindowTitle(QApplication::applicationName());
    progress_->setMinimumWidth(kProgressWidth);
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(kProgressDelayMilliseconds);
    auto* bar = new QProgressBar(progress_.get());
    // French typography: a blank before the per-cent sign.
    bar->setFormat(QStringLiteral("%p %"));
    progress_->setBar(bar);
    // The new bar has the range of a new bar.
    progress_->setRange(0, progressSteps_);
    progress_->setValue(0);
    if (value > 0)
        progress_->setValue(value);
    sinceEvents_.start();
}

bool QtUserInterface::ReportProgress(int step) {
    if (!progress_)
        return true;
    progress_->setValue(step);
    if (sinceEvents_.elapsed() >= kRepaintMilliseconds) {
        // Until the dialog shows, nothing modal stops a click from reaching the window the job
        // works for: the analyst's input waits, the windows still repaint.
        QApplication::processEvents(progress_->isVisible() ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
        sinceEvents_.start();
    }
    return !progressCancelled_ && !progress_->wasCanceled();
}

void QtUserInterface::EndProgress() {
    progress_.reset();
    progressCancelled_ = false;
}
