// The program's entry point: the Qt application, the user's settings, then the application object,
// which starts the program and whose windows the event loop runs.
#include <QApplication>
#include <memory>
#include <optional>

#include "app/IniSettingsStore.h"
#include "app/Registre.h"
#include "framework/QtUserInterface.h"
#include "shell/MorvaneApp.h"
#include "shell/ProgramIcon.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    // The settings live under the program's own name ($XDG_CONFIG_HOME/Morvane/Morvane.ini).
    const std::string settingsFolder = CContexteEtude::DonnerDossierConfigurationUtilisateur();
    std::optional<Message> settingsUnread;
    CRegistre::InstallStore(IniSettingsStore::OpenUserSettings(settingsFolder, settingsUnread));

    // Gone before the Qt application: its windows are Qt widgets.
    CMorvaneApp morvane;
    morvane.SetUserInterface(std::make_unique<QtUserInterface>());
    // "Velto.ini" and the library made on first need sit beside the settings.
    morvane.SetConfigurationFolder(settingsFolder);
    if (!morvane.InitInstance(QApplication::arguments()))
        return 1;
    // Said over the main window: the program runs, on its defaults.
    if (settingsUnread)
        morvane.GetUserInterface().ShowMessage(*settingsUnread, UserInterface::Icon::Warning);
    return QApplication::exec();
}
