/*
 * Turns a scroll key into a new contentY for the target view. The static scrolled() and rangeOf()
 * do the arithmetic on plain numbers; claims() and handleKey() feed them properties read by name
 * from the target, afresh on each call because a list's origin can move. claims() changes nothing,
 * and handleKey() asks it before it scrolls.
 */
#include "keyboard_scroll.h"

#include <algorithm>

KeyboardScroll::KeyboardScroll(QObject* parent) : QObject(parent) {}

void KeyboardScroll::setTarget(QQuickItem* target) {
  if (target == target_) return;
  target_ = target;
  emit targetChanged();
}

void KeyboardScroll::setLineStep(qreal step) {
  if (qFuzzyCompare(step, lineStep_)) return;
  lineStep_ = step;
  emit lineStepChanged();
}

std::optional<qreal> KeyboardScroll::scrolled(int key, qreal y, Range range, qreal page,
                                              qreal line) {
  qreal to = 0;
  switch (key) {
    case Qt::Key_Up: to = y - line; break;
    case Qt::Key_Down: to = y + line; break;
    case Qt::Key_PageUp: to = y - page; break;
    case Qt::Key_PageDown: to = y + page; break;
    case Qt::Key_Home: to = range.top; break;
    case Qt::Key_End: to = range.bottom; break;
    default: return std::nullopt;
  }
  // std::clamp needs a low bound no higher than its high one, which a Range built by a caller may
  // not respect.
  return std::clamp(to, range.top, std::max(range.top, range.bottom));
}

KeyboardScroll::Range KeyboardScroll::rangeOf(qreal originY, qreal contentHeight, qreal topMargin,
                                              qreal bottomMargin, qreal height) {
  const qreal top = originY - topMargin;
  // Content 1000 high from 0, with margins 10 and 20, in a view of 400 runs from -10 to 620;
  // content that fits gives top twice.
  return {top, std::max(top, originY + contentHeight + bottomMargin - height)};
}

KeyboardScroll::Range KeyboardScroll::range() const {
  if (!target_) return {};
  return rangeOf(target_->property("originY").toReal(), target_->property("contentHeight").toReal(),
                 target_->property("topMargin").toReal(), target_->property("bottomMargin").toReal(),
                 target_->height());
}

bool KeyboardScroll::claims(int key, int modifiers) const {
  // Keypad keys carry KeypadModifier, so it is masked out; Shift or Ctrl still refuses the key.
  if (!target_ || (Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  const Range r = range();
  // The zeros do not matter here: only whether scrolled() knows the key counts.
  return r.bottom > r.top && scrolled(key, 0, r, 0, 0).has_value();
}

bool KeyboardScroll::handleKey(int key, int modifiers) {
  if (!claims(key, modifiers)) return false;
  // A list of rows of many heights learns them as it goes, which moves its
  // origin: it is taken to its end first, so that the range read next is
  // that end's, margins included (the list's own ends leave them out).
  if (key == Qt::Key_Home) QMetaObject::invokeMethod(target_, "positionViewAtBeginning");
  if (key == Qt::Key_End) QMetaObject::invokeMethod(target_, "positionViewAtEnd");
  const qreal y = target_->property("contentY").toReal();
  target_->setProperty("contentY", *scrolled(key, y, range(), target_->height(), lineStep_));
  return true;
}
