#include "record_form.h"

#include <QDebug>

#include "iso_day.h"
#include "message_queue.h"
#include "record_register.h"
#include "write_operation.h"

RecordForm::RecordForm(QDate firstDay, QDate lastDay, QObject* parent)
    : QObject(parent), firstDay_(firstDay), lastDay_(lastDay) {}

RecordForm::~RecordForm() = default;

void RecordForm::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  load();
}

void RecordForm::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

QString RecordForm::firstDay() const { return iso_day::text(firstDay_); }

QString RecordForm::lastDay() const { return iso_day::text(lastDay_); }

void RecordForm::classBegin() { constructing_ = true; }

void RecordForm::componentComplete() {
  constructing_ = false;
  load();
}

bool RecordForm::keyIsFixed(const QVariant& asked) const {
  if (!recordLoaded_) return false;
  qWarning("%s: the record to edit is chosen once; ignoring %s", metaObject()->className(),
           qPrintable(asked.toString()));
  return true;
}

void RecordForm::recordKeyChanged() {
  emit editModeChanged();
  load();
}

void RecordForm::load() {
  // From QML, wait until every initial property is set, whatever their order.
  if (constructing_ || !service_ || !registersOpen(*service_)) return;
  // What the form offers is that of this moment: equipment added while it
  // is open is not offered.
  if (!choicesLoaded_) {
    choicesLoaded_ = true;
    loadChoices();
  }
  if (editMode() && !recordLoaded_) {
    recordLoaded_ = true;
    if (!loadRecord()) setNotFound();
    loadedRecord_ = storedRecord();
  }
}

void RecordForm::reloadStored() {
  if (!editMode()) return;
  recordLoaded_ = false;
  load();
}

void RecordForm::setNotFound() {
  if (notFound_) return;
  notFound_ = true;
  emit notFoundChanged();
}

bool RecordForm::submit() {
  if (saving() || notFound_) return false;
  if (!checkFields()) return false;
  if (!service_) {
    qWarning("%s: no data service to save to", metaObject()->className());
    return false;
  }
  // Closed for a restore (or not open yet): the record cannot be told gone
  // from the register's state, and a write would be refused anyway. The
  // form stays as typed and says why.
  if (!registersOpen(*service_)) {
    if (messages_)
      messages_->show(ornavel::failureMessage(
          editMode() ? ornavel::WriteOperation::modify : ornavel::WriteOperation::add,
          std::make_exception_ptr(RegisterNotOpenError())));
    return false;
  }
  // Changed by another workstation since the form read it: saving would
  // write over that change. The form shows the current values instead.
  if (editMode() && service_->sharedStorage()) {
    const auto stored = storedRecord();
    if (stored && stored != loadedRecord_) {
      save_->refuseChangedElsewhere(messages_);
      return false;
    }
  }
  if (recordGone()) {
    setNotFound();
    return false;
  }
  // saved() comes once the write is done; refused, the form stays as typed.
  startSave();
  return true;
}
