/*
 * Builds the About box from a CInfoVersion: the program icon on the left, then three labels for
 * product and version, legal notice and build date, above one OK button that accepts the dialog.
 */
#include "shell/AboutDlg.h"

#include "app/InfoVersion.h"
#include "framework/WindowSize.h"
#include "shell/FrenchInterface.h"
#include "shell/ProgramIcon.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 48;
} // namespace

CAboutDlg::CAboutDlg(const CInfoVersion& info, QWidget* parent)
    : QDialog(parent), m_version(new QLabel(this)), m_notice(new QLabel(this)), m_date(new QLabel(this)) {
    setWindowTitle(QStringLiteral("À propos de Morvane"));
    m_version->setText(QString::fromStdString(info.productName + " " + info.fileVersion));
    m_notice->setText(QString::fromStdString(info.legalNotice));
    // A zero month or a 30 February makes an invalid QDate, so the date label is left empty rather
    // than showing a wrong date. A valid one is written in the long format of the locale that
    // FrenchInterface::Dates gives.
    const QDate built(info.fileDate.year, info.fileDate.month, info.fileDate.day);
    m_date->setText(built.isValid() ? FrenchInterface::Dates().toString(built, QLocale::LongFormat) : QString());

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(kIconSize, kIconSize));
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_version);
    texts->addWidget(m_notice);
    texts->addWidget(m_date);
    auto* top = new QHBoxLayout;
    // Top alignment keeps the icon level with the version line when the three labels stand taller
    // than it.
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);
    top->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Its texts can be shorter than its title: a build dated "lundi 4 mai" would clip it.
    WindowSize::FitContentsToScreen(*this);
}
