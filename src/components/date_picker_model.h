#pragma once
// What the date picker shows and allows: the chosen day, the month on screen,
// the allowed range and the French texts. Days cross into QML as
// "yyyy-MM-dd" texts (iso_day.h) or as year, month (1 to 12) and day
// numbers, never as JS dates.
//
// The chosen day always lies in [firstDay, lastDay]; the month on screen
// always holds at least one allowed day.

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include "iso_day.h"

class DatePickerModel;

// The 42 cells (six weeks, Monday first in French) of the month on screen,
// for a Grid of seven columns. Roles: year, month (1 to 12), day, inMonth
// (false for the days of the neighbouring months), selectable, selected,
// today.
class DatePickerDays : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role { Year = Qt::UserRole + 1, Month, Day, InMonth, Selectable, Selected, Today };
  static constexpr int kCells = 42;

  explicit DatePickerDays(const DatePickerModel& picker, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QDate dateAt(int row) const;
  void refresh();

 private:
  const DatePickerModel& m_picker;
};

class DatePickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString firstDay READ firstDay WRITE setFirstDay NOTIFY limitsChanged)
  Q_PROPERTY(QString lastDay READ lastDay WRITE setLastDay NOTIFY limitsChanged)
  Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY selectedChanged)
  Q_PROPERTY(int selectedYear READ selectedYear NOTIFY selectedChanged)
  Q_PROPERTY(int selectedMonth READ selectedMonth NOTIFY selectedChanged)
  Q_PROPERTY(int selectedDate READ selectedDate NOTIFY selectedChanged)
  // "jeudi 5 mars 2026"
  Q_PROPERTY(QString headerText READ headerText NOTIFY selectedChanged)
  Q_PROPERTY(int visibleYear READ visibleYear NOTIFY visibleChanged)
  Q_PROPERTY(int visibleMonth READ visibleMonth NOTIFY visibleChanged)
  // "Mars 2026"
  Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY visibleChanged)
  Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY visibleChanged)
  Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY visibleChanged)
  Q_PROPERTY(QList<int> years READ years NOTIFY limitsChanged)
  Q_PROPERTY(QAbstractItemModel* days READ days CONSTANT)
  // Opened on a day outside the range, and no day chosen since: the day
  // shown is the nearest limit, which OK must not hand back as a choice.
  Q_PROPERTY(bool choicePending READ choicePending NOTIFY selectedChanged)

 public:
  static constexpr const char* kDefaultFirstDay = "2000-01-01";
  static constexpr const char* kDefaultLastDay = "2101-01-01";

  explicit DatePickerModel(QObject* parent = nullptr);

  // Shows the picker on isoDay, moved into the allowed range; an empty or
  // invalid text opens on today (also moved into range). A valid day outside
  // the range leaves choicePending on until the user chooses.
  Q_INVOKABLE void openAt(const QString& isoDay);
  // Chooses a day of the grid; false (and nothing changes) outside the range
  // or for a day that does not exist.
  Q_INVOKABLE bool select(int year, int month, int day);
  // Moves the chosen day by a number of days, stopping at the limits, and
  // shows its month (arrow keys).
  Q_INVOKABLE void moveSelection(int days);
  Q_INVOKABLE bool isSelectable(int year, int month, int day) const;
  Q_INVOKABLE void previousMonth();
  Q_INVOKABLE void nextMonth();
  // Shows the same month of another year, or the nearest month of that year
  // still in range; a year outside the range is ignored.
  Q_INVOKABLE void showYear(int year);

  QString firstDay() const { return iso_day::text(m_first); }
  QString lastDay() const { return iso_day::text(m_last); }
  void setFirstDay(const QString& isoDay);
  void setLastDay(const QString& isoDay);

  QDate selected() const { return m_selected; }
  QString selectedDay() const { return iso_day::text(m_selected); }
  int selectedYear() const { return m_selected.year(); }
  int selectedMonth() const { return m_selected.month(); }
  int selectedDate() const { return m_selected.day(); }
  QString headerText() const;
  bool choicePending() const { return m_choicePending; }

  int visibleYear() const { return m_visible.year(); }
  int visibleMonth() const { return m_visible.month(); }
  QString monthTitle() const;
  bool canGoPrevious() const;
  bool canGoNext() const;
  QList<int> years() const;

  DatePickerDays* days() { return &m_days; }
  QDate visibleFirstOfMonth() const { return m_visible; }
  QDate today() const { return m_today; }
  QLocale locale() const { return m_locale; }

  // Tests fix "today".
  void setToday(QDate today);

 signals:
  void limitsChanged();
  void selectedChanged();
  void visibleChanged();

 private:
  QDate clamp(QDate day) const;
  void setSelected(QDate day);
  void setVisible(QDate firstOfMonth);
  void applyLimits();

  QLocale m_locale{QLocale::French, QLocale::France};
  bool m_choicePending = false;
  QDate m_first;
  QDate m_last;
  QDate m_today;
  QDate m_selected;
  QDate m_visible;  // first day of the month on screen
  DatePickerDays m_days{*this};
};
