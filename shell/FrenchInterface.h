#pragma once

#include <QLocale>

// The program speaks French whatever language the desktop speaks: Qt's own texts (the buttons of
// message boxes and button boxes, the file dialog, the menus of the document windows) come from
// Qt's French translations, the dates the program shows follow France's conventions, and the
// dialogs are Qt's own rather than the desktop's, which would speak the desktop's language.
//
// Numbers follow the program's one decision on the decimal separator (DecimalSeparator, taken
// from the system's locale before this is installed): the numbers Qt writes and reads for the
// program (its spin boxes and validators, the margins of its print dialogs) use the same
// separator as the numbers the program writes itself, and never a thousands separator.
namespace FrenchInterface {

// The locale of the dates the program shows, whatever the separator of its numbers.
QLocale Dates();

// The locale Qt formats numbers with: France's where the program shows a decimal comma, else the
// "C" locale's decimal point; without thousands separators either way.
QLocale Numbers();

// The base name of Qt's French translation file, found in Qt's translations folder.
constexpr const char* kQtTranslation = "qtbase_fr";

// Installs all of the above in the running Qt application (Numbers() as Qt's default locale);
// the translations once per application, later calls change nothing else. False when Qt's French translations cannot be loaded (the package that carries
// them is missing): the program then runs with Qt's own English texts in its standard dialogs.
bool Install();

} // namespace FrenchInterface
