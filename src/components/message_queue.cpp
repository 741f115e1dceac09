/*
 * Shows messages one at a time in arrival order. enqueue() starts a message at once when none is
 * showing, otherwise leaves it waiting; the single-shot timer then calls showNext(), which takes
 * the next one or hides the bar.
 */
#include "message_queue.h"

#include <QQmlEngine>

MessageQueue::MessageQueue(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(m_durationMs);
  connect(&m_timer, &QTimer::timeout, this, &MessageQueue::showNext);
}

void MessageQueue::show(const QString& text) { enqueue({text, {}, {}}); }

void MessageQueue::showWithAction(const QString& text, const QString& actionText,
                                  const QJSValue& action) {
  enqueue({text, actionText, action});
}

void MessageQueue::triggerAction() {
  if (!m_showing || !m_current.action.isCallable()) return;
  // Copied because showNext() replaces m_current. The call comes last, so an action that itself
  // shows or clears messages finds the queue in a settled state.
  QJSValue action = m_current.action;
  m_current.action = QJSValue();  // once
  m_timer.stop();
  showNext();
  action.call();
}

void MessageQueue::enqueue(Entry entry) {
  if (entry.text.isEmpty()) return;
  const QString& last = m_waiting.isEmpty() ? m_current.text : m_waiting.last().text;
  // Only neighbours are compared: A, A keeps one, while A, B, A keeps three. Once nothing is
  // showing or waiting, the old text may be shown again.
  if ((m_showing || !m_waiting.isEmpty()) && entry.text == last) return;
  if (m_showing) {
    m_waiting.enqueue(std::move(entry));
    emit waitingChanged();
    return;
  }
  m_waiting.enqueue(std::move(entry));
  showNext();
}

void MessageQueue::clear() {
  m_timer.stop();
  const bool hadWaiting = !m_waiting.isEmpty();
  m_waiting.clear();
  if (hadWaiting) emit waitingChanged();
  setShowing(false);
}

void MessageQueue::setDurationMs(int ms) {
  ms = qMax(1, ms);
  if (ms == m_durationMs) return;
  m_durationMs = ms;
  // On a running timer this restarts the countdown, so the message on screen gets the whole new
  // duration.
  m_timer.setInterval(ms);
  emit durationMsChanged();
}

void MessageQueue::showNext() {
  if (m_waiting.isEmpty()) {
    setShowing(false);
    return;
  }
  Entry next = m_waiting.dequeue();
  emit waitingChanged();
  const bool differs = next.text != m_current.text || next.actionText != m_current.actionText;
  m_current = std::move(next);
  if (differs) emit currentChanged();
  setShowing(true);
  m_timer.start();
}

void MessageQueue::setShowing(bool showing) {
  if (showing == m_showing) return;
  m_showing = showing;
  emit showingChanged();
}

MessageQueue* MessageQueue::forEngine(QQmlEngine* engine) {
  if (!engine) return nullptr;
  const int typeId = qmlTypeId("Ornavel.Components", 1, 0, "Messages");
  if (typeId < 0) return nullptr;
  return engine->singletonInstance<MessageQueue*>(typeId);
}
