/*
 * Stores preferences as "section/key" entries of a QSettings INI file. A read gives nothing when
 * the entry is absent, or, for an integer, when its text is not a whole number. A write goes
 * straight into the settings object.
 */
#include "framework/QtSettingsStore.h"

#include <QFileInfo>

// The user-scope file whose folder and name come from the two names given here.
QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvane"), QStringLiteral("Morvane")) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : settings_(iniPath, QSettings::IniFormat) {}

std::string QtSettingsStore::SettingsFolder() {
    // A user store is built only to ask where its file is; its folder is returned.
    const QtSettingsStore user;
    return QFileInfo(user.settings_.fileName()).absolutePath().toStdString();
}

QString QtSettingsStore::KeyOf(const std::string& section, const std::string& key) {
    // The section "Options" and the key "Width" make "Options/Width", a key under that group in
    // the INI file.
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

std::optional<int> QtSettingsStore::ReadInteger(const std::string& section, const std::string& key) const {
    const QVariant value = settings_.value(KeyOf(section, key));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // " 42 " reads as 42; "4x" fails and gives nothing rather than 0.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<std::string> QtSettingsStore::ReadString(const std::string& section, const std::string& key) const {
    const QVariant value = settings_.value(KeyOf(section, key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

void QtSettingsStore::WriteInteger(const std::string& section, const std::string& key, int value) {
    settings_.setValue(KeyOf(section, key), value);
}

void QtSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    settings_.setValue(KeyOf(section, key), QString::fromStdString(value));
}
