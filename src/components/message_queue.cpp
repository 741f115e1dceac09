#include "message_queue.h"

#include <QQmlEngine>

MessageQueue::MessageQueue(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(m_durationMs);
  connect(&m_timer, &QTimer::timeout, this, &MessageQueue::showNext);
}

void MessageQueue::show(const QString& text) {
  if (text.isEmpty()) return;
  const QString& last = m_waiting.isEmpty() ? m_current : m_waiting.last();
  if ((m_showing || !m_waiting.isEmpty()) && text == last) return;
  if (m_showing) {
    m_waiting.enqueue(text);
    emit waitingChanged();
    return;
  }
  m_waiting.enqueue(text);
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
  m_timer.setInterval(ms);
  emit durationMsChanged();
}

void MessageQueue::showNext() {
  if (m_waiting.isEmpty()) {
    setShowing(false);
    return;
  }
  const QString next = m_waiting.dequeue();
  emit waitingChanged();
  if (next != m_current) {
    m_current = next;
    emit currentChanged();
  }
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
