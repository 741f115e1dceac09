#include "csv_export.h"

#include <QDir>
#include <QQmlEngine>
#include <QtDebug>

#include "clock.h"
#include "register_export.h"

CsvExport::CsvExport(QObject* parent)
    : QObject(parent),
      chooser_(ornavel::saveDialogChooser(QStringLiteral("Fichiers CSV (*.csv)"))) {}

void CsvExport::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
}

void CsvExport::setRegisterName(const QString& name) {
  if (name == registerName_) return;
  registerName_ = name;
  emit registerNameChanged();
}

void CsvExport::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void CsvExport::setFileChooser(ornavel::SaveFileChooser chooser) {
  chooser_ = std::move(chooser);
}

QString CsvExport::proposedFileName() const {
  const auto which = register_export::registerNamed(registerName_);
  return which ? register_export::proposedFileName(*which, Clock::now().date()) : QString();
}

bool CsvExport::exportTo(const QString& path, QString* error) {
  const QString what = QStringLiteral("L'export a échoué : ");
  QString why;
  const auto which = register_export::registerNamed(registerName_);
  if (!which) {
    qWarning().noquote() << "CsvExport: unknown register" << registerName_;
    why = what + QStringLiteral("registre inconnu.");
  } else if (QString reason;
             !ornavel::writeWholeFile(path, register_export::csv(*which, service_), &reason)) {
    why = what + reason;
  }
  if (error) *error = why;
  return why.isEmpty();
}

void CsvExport::exportRegister() {
  const QString name = proposedFileName();
  if (name.isEmpty()) {
    const QString message = QStringLiteral("L'export a échoué : registre inconnu.");
    tell(message);
    emit failed(message);
    return;
  }
  const QString path = chooser_ ? chooser_(ornavel::proposedSavePath(name)) : QString();
  if (path.isEmpty()) return;  // cancelled
  QString error;
  if (exportTo(path, &error)) {
    tell(QStringLiteral("Fichier enregistré : ") + QDir::toNativeSeparators(path));
    emit exported(path);
  } else {
    tell(error);
    emit failed(error);
  }
}

void CsvExport::tell(const QString& text) {
  MessageQueue* queue = messages_;
  if (!queue) queue = MessageQueue::forEngine(qmlEngine(this));
  if (queue)
    queue->show(text);
  else
    qWarning().noquote() << text;
}
