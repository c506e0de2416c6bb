/*
 * Builds the two locales Qt is given, France's for dates and either France's or the C locale for
 * numbers, neither with a thousands separator, and installs Qt's French translation into the
 * running application. The translator is made a direct child of the application under a fixed
 * object name, so a later Install() finds it by that name and does not load a second one.
 */
#include "shell/FrenchInterface.h"

#include "app/DecimalSeparator.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace FrenchInterface {
namespace {

// The translator's name, by which a second installation finds the first.
constexpr const char* kTranslatorName = "MorvaneQtFrench";

QTranslator* InstalledTranslator() {
    // Before a QCoreApplication exists there is nothing to search, so null is returned.
    QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr
               ? application->findChild<QTranslator*>(QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly)
               : nullptr;
}

} // namespace

QLocale Dates() { return QLocale(QLocale::French, QLocale::France); }

QLocale Numbers() {
    // Example: when DecimalSeparator::Shown() gives ',', numbers use France's locale, the same as
    // Dates(); for any other character they use the C locale's point.
    QLocale numbers = DecimalSeparator::Shown() == ',' ? Dates() : QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return numbers;
}

bool Install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return false;
    // The default locale and the dialog attribute are set again on every call, before the check
    // for an earlier translator.
    QLocale::setDefault(Numbers());
    // A desktop's file dialog speaks the desktop's language, not the program's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (InstalledTranslator() != nullptr)
        return true;
    // Parented to the application so findChild can find it; a failed load deletes it, so no
    // nameless child remains.
    auto* translator = new QTranslator(application);
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
    if (!translator->load(QString::fromLatin1(kQtTranslation), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace FrenchInterface
