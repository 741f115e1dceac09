#pragma once
// The settings dialog's choice of maintenance rule: what the service applies
// now, the choices' labels, and a choice stored in the preference store
// before the service applies it (a store that cannot be written changes
// nothing and says so).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "vessa_service.h"

class MaintenanceSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // The preference file (the theme's); empty: the application's own store.
  Q_PROPERTY(QString settingsFile READ settingsFile WRITE setSettingsFile NOTIFY
                 settingsFileChanged)
  // The rule the service applies (MaintenanceRule as an int).
  Q_PROPERTY(int rule READ rule NOTIFY ruleChanged)
  // The rules' labels, by their number.
  Q_PROPERTY(QStringList ruleLabels READ ruleLabels CONSTANT)

 public:
  explicit MaintenanceSettings(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  QString settingsFile() const { return settingsFile_; }
  void setSettingsFile(const QString& file);
  int rule() const;
  static QStringList ruleLabels();

  // Stores the rule, then applies it; false (and a message) when it could
  // not be stored.
  Q_INVOKABLE bool chooseRule(int rule);

 signals:
  void serviceChanged();
  void settingsFileChanged();
  void ruleChanged();
  void messageRequested(const QString& text);

 private:
  QPointer<VessaService> service_;
  QMetaObject::Connection serviceConnection_;
  QString settingsFile_;
};
