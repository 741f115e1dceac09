/*
 * Exposes the service's maintenance rule to the view and changes it on request. The rule is not
 * cached: rule() asks the service on each read, and every change the service notifies is passed on
 * as ruleChanged so that bindings read it again.
 */
#include "maintenance_settings.h"

#include "maintenance_preference.h"
#include "write_operation.h"

MaintenanceSettings::MaintenanceSettings(QObject* parent) : QObject(parent) {}

void MaintenanceSettings::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_)
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &MaintenanceSettings::ruleChanged);
  emit serviceChanged();
  emit ruleChanged();
}

void MaintenanceSettings::setSettingsFile(const QString& file) {
  if (file == settingsFile_) return;
  settingsFile_ = file;
  emit settingsFileChanged();
}

int MaintenanceSettings::rule() const {
  // Without a service, or once it has been destroyed and the QPointer is null, the anniversary
  // rule is reported.
  return service_ ? service_->maintenanceRuleValue() : int(MaintenanceRule::anniversaire);
}

QStringList MaintenanceSettings::ruleLabels() {
  return {maintenanceRuleLabel(MaintenanceRule::anniversaire),
          maintenanceRuleLabel(MaintenanceRule::derniereIntervention)};
}

bool MaintenanceSettings::chooseRule(int rule) {
  // Checked before the cast, so no number outside the two rules becomes a MaintenanceRule.
  if (rule < int(MaintenanceRule::anniversaire) || rule > int(MaintenanceRule::derniereIntervention))
    return false;
  if (!service_) return false;
  const auto chosen = MaintenanceRule(rule);
  // Choosing the rule already applied succeeds without writing the preference.
  if (chosen == service_->maintenanceRule()) return true;
  try {
    // Must come before setMaintenanceRule(): if it throws, the service still applies the old rule.
    maintenance_preference::store(settingsFile_, chosen);
  } catch (const MaintenancePreferenceError&) {
    // The preference store gives no reason worth telling.
    emit messageRequested(ornavel::notDoneText(ornavel::WriteOperation::chooseRule));
    emit ruleChanged();  // the view shows the rule still applied
    return false;
  }
  service_->setMaintenanceRule(chosen);
  return true;
}
