#pragma once
// Scrolls a view (a Flickable, a ListView) with the keyboard as desktop
// views do: Up and Down by a line, Page Up and Page Down by a screenful,
// Home and End to either end. The keys are the view's only while it has
// more to show than it shows: a window shortcut on the same keys (the
// planning's Page Up/Down for the period) keeps them otherwise, through the
// view's Keys.onShortcutOverride.
//
//   ListView {
//       id: list
//       activeFocusOnTab: true
//       KeyboardScroll { id: scroll; target: list; lineStep: Theme.spacingXxl }
//       Keys.onShortcutOverride: event => event.accepted = scroll.claims(event.key, event.modifiers)
//       Keys.onPressed: event => event.accepted = scroll.handleKey(event.key, event.modifiers)
//   }

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class KeyboardScroll : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The view scrolled: anything with Flickable's contentY, originY,
  // contentHeight and margins.
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
  // How far Up and Down go.
  Q_PROPERTY(qreal lineStep READ lineStep WRITE setLineStep NOTIFY lineStepChanged)

 public:
  // The first and last contentY of a view.
  struct Range {
    qreal top = 0;
    qreal bottom = 0;
  };

  explicit KeyboardScroll(QObject* parent = nullptr);

  QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  qreal lineStep() const { return lineStep_; }
  void setLineStep(qreal step);

  // Where `key` takes a view scrolled to `y` over `range`, `page` high, by
  // steps of `line`, kept inside the range; nothing for a key that does not
  // scroll.
  static std::optional<qreal> scrolled(int key, qreal y, Range range, qreal page, qreal line);
  // The range of a view of this height whose content, with its margins,
  // starts at `originY` and is `contentHeight` high.
  static Range rangeOf(qreal originY, qreal contentHeight, qreal topMargin, qreal bottomMargin,
                       qreal height);

  // Whether the view takes this key (Qt::Key, Qt::KeyboardModifiers) now:
  // a scroll key without modifiers while the view has more than it shows.
  Q_INVOKABLE bool claims(int key, int modifiers) const;
  // Scrolls the view for the key when it claims it; true then.
  Q_INVOKABLE bool handleKey(int key, int modifiers);

 signals:
  void targetChanged();
  void lineStepChanged();

 private:
  Range range() const;

  QPointer<QQuickItem> target_;
  qreal lineStep_ = 32;
};
