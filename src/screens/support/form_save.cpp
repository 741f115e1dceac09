#include "form_save.h"

#include <QtDebug>

#include <exception>

#include "record_register.h"
#include "user_message.h"

namespace ornavel {

namespace {

bool isChangedElsewhere(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const RecordChangedElsewhereError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

FormSave::FormSave(QObject* form) : QObject(form) {}

void FormSave::setSaving(bool saving) {
  if (saving == saving_) return;
  saving_ = saving;
  emit savingChanged();
}

void FormSave::start(QCoro::Task<void> write, QPointer<MessageQueue> messages,
                     WriteOperation operation) {
  start(std::move(write), std::move(messages), notDoneText(operation));
}

void FormSave::start(QCoro::Task<void> write, QPointer<MessageQueue> messages,
                     QString failureText) {
  setSaving(true);
  // The task is dropped here; QCoro frees its frame when the write ends.
  [[maybe_unused]] auto running =
      await(QPointer<FormSave>(this), std::move(write), std::move(messages), std::move(failureText));
}

QCoro::Task<void> FormSave::await(QPointer<FormSave> self, QCoro::Task<void> write,
                                  QPointer<MessageQueue> messages, QString failureText) {
  std::exception_ptr error;
  try {
    co_await write;
  } catch (...) {
    error = std::current_exception();
  }
  // The form may have been closed while the write ran.
  if (self) self->setSaving(false);
  if (!error) {
    if (self) emit self->succeeded();
    co_return;
  }
  qWarning().noquote() << "Form save failed:" << technicalText(error);
  if (isChangedElsewhere(error)) {
    // The register holds the current record again: the form shows it.
    if (messages) messages->show(userMessage(error));
    if (self) emit self->changedElsewhere();
    co_return;
  }
  // What was not saved, then why, in French: "… : le disque est plein."
  if (messages) messages->show(failureMessage(failureText, error));
}

}  // namespace ornavel

namespace ornavel {

void FormSave::refuseChangedElsewhere(QPointer<MessageQueue> messages) {
  const auto error = std::make_exception_ptr(RecordChangedElsewhereError());
  if (messages) messages->show(userMessage(error));
  emit changedElsewhere();
}

}  // namespace ornavel
