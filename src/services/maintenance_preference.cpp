/*
 * Reads and writes the maintenance rule as an integer in a settings store opened anew for each
 * call. Loading falls back to the anniversary rule on any doubt, while storing reports failure by
 * throwing.
 */
#include "maintenance_preference.h"

#include <QSettings>

#include <memory>

namespace maintenance_preference {
namespace {

std::unique_ptr<QSettings> open(const QString& settingsFile) {
  return settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
}

}  // namespace

MaintenanceRule load(const QString& settingsFile) {
  const auto settings = open(settingsFile);
  if (settings->status() != QSettings::NoError) return MaintenanceRule::anniversaire;
  bool isInteger = false;
  // Read through text because an INI file returns its values as strings. Failed parsing yields 0,
  // hence the separate flag.
  const int value = settings->value(QLatin1String(kSettingsKey)).toString().trimmed().toInt(&isInteger);
  if (isInteger && value == int(MaintenanceRule::derniereIntervention))
    return MaintenanceRule::derniereIntervention;
  return MaintenanceRule::anniversaire;
}

void store(const QString& settingsFile, MaintenanceRule rule) {
  const auto settings = open(settingsFile);
  if (settings->status() == QSettings::NoError) {
    settings->setValue(QLatin1String(kSettingsKey), int(rule));
    // Forces the write now, so that the status checked below includes a failure to write the file.
    settings->sync();
  }
  if (settings->status() != QSettings::NoError)
    throw MaintenancePreferenceError("the maintenance rule could not be stored");
}

}  // namespace maintenance_preference
