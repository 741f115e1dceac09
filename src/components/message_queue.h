#pragma once
// Transient messages at the bottom of the window: one at a time, each for
// durationMs (4 s), later ones waiting in order. QML sees one queue per engine
// as the singleton `Messages`; MessageHost shows its current text. C++ screen
// classes reach it with forEngine() or as a property set from QML.

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>

class QQmlEngine;

class MessageQueue : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Messages)
  QML_SINGLETON
  // The message on screen; kept after it times out so that the bar can fade
  // out with its text.
  Q_PROPERTY(QString current READ current NOTIFY currentChanged)
  // The button of the message on screen ("Afficher"); empty: none.
  Q_PROPERTY(QString currentAction READ currentAction NOTIFY currentChanged)
  Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
  Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)
  Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY durationMsChanged)

 public:
  static constexpr int kDefaultDurationMs = 4000;

  explicit MessageQueue(QObject* parent = nullptr);

  // Queues a message. An empty text, or the text already last in line (shown
  // or waiting), is not queued again.
  Q_INVOKABLE void show(const QString& text);
  // The same, with a button that runs `action` (a function) once pressed;
  // the message then goes.
  Q_INVOKABLE void showWithAction(const QString& text, const QString& actionText,
                                  const QJSValue& action);
  // The message's button was pressed.
  Q_INVOKABLE void triggerAction();
  // Hides the message on screen and drops the waiting ones.
  Q_INVOKABLE void clear();

  QString current() const { return m_current.text; }
  QString currentAction() const { return m_current.actionText; }
  bool showing() const { return m_showing; }
  int waiting() const { return int(m_waiting.size()); }
  int durationMs() const { return m_durationMs; }
  void setDurationMs(int ms);

  // The engine's queue (the `Messages` singleton), or null when the engine
  // does not know the module.
  static MessageQueue* forEngine(QQmlEngine* engine);

 signals:
  void currentChanged();
  void showingChanged();
  void waitingChanged();
  void durationMsChanged();

 private:
  void showNext();
  void setShowing(bool showing);

  struct Entry {
    QString text;
    QString actionText;
    QJSValue action;
  };
  void enqueue(Entry entry);

  Entry m_current;
  bool m_showing = false;
  QQueue<Entry> m_waiting;
  int m_durationMs = kDefaultDurationMs;
  QTimer m_timer;
};
