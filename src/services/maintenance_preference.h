#pragma once
// The user's choice of maintenance rule, kept in the same preference store
// as the theme, under the key "maintenanceRule" (0 anniversary, 1 latest
// preventive intervention). An empty file name is the application's own
// store; a file name is an INI file (tests, --settings).

#include <QString>

#include <stdexcept>

#include "maintenance_rule.h"

class MaintenancePreferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace maintenance_preference {

inline constexpr const char* kSettingsKey = "maintenanceRule";

// The stored rule; anything missing, unreadable or unknown is the anniversary.
MaintenanceRule load(const QString& settingsFile);
// Throws MaintenancePreferenceError when the store cannot be written.
void store(const QString& settingsFile, MaintenanceRule rule);

}  // namespace maintenance_preference
