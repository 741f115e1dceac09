#pragma once
// How a record form saves: it waits for the write before it closes. While the
// write runs, `saving` is true and a second save is refused (the button is
// disabled, Ctrl+S and Enter do nothing). Done: succeeded(), which the form
// turns into its saved() so that its screen closes. Refused: the form stays
// open on what the user typed, and the user reads failureText and why. A form
// closed meanwhile is no longer touched; the write runs on and its failure is
// still told.
//
// Refused because another workstation changed the record since the form
// read it: the user reads "Cet enregistrement a été modifié sur un autre
// poste." and the form, through its reloadStored(), shows the current values.

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "message_queue.h"
#include "write_operation.h"

namespace ornavel {

class FormSave : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

 public:
  explicit FormSave(QObject* form);

  // A FormSave that drives `form`'s saved() and savingChanged() signals.
  template <typename Form>
  static FormSave* attach(Form* form) {
    auto* save = new FormSave(form);
    connect(save, &FormSave::succeeded, form, &Form::saved);
    connect(save, &FormSave::savingChanged, form, &Form::savingChanged);
    if constexpr (requires { &Form::reloadStored; })
      connect(save, &FormSave::changedElsewhere, form, &Form::reloadStored);
    return save;
  }

  bool saving() const { return saving_; }

  // Awaits `write`, already started by the caller. A form checks saving()
  // before it builds the write: while one runs, its submit() does nothing.
  // Refused, the user reads the operation's sentence (write_operation.h)
  // and why.
  void start(QCoro::Task<void> write, QPointer<MessageQueue> messages, WriteOperation operation);
  // The same with the form's own sentence.
  void start(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText);
  // Refuses a save built on a record another workstation has changed since
  // the form read it (the register holds another one now): tells the user
  // and has the form show the current values.
  void refuseChangedElsewhere(QPointer<MessageQueue> messages);

 signals:
  void savingChanged();
  void succeeded();
  // The form is to show the stored record again.
  void changedElsewhere();

 private:
  static QCoro::Task<void> await(QPointer<FormSave> self, QCoro::Task<void> write,
                                 QPointer<MessageQueue> messages, QString failureText);
  void setSaving(bool saving);

  bool saving_ = false;
};

}  // namespace ornavel
