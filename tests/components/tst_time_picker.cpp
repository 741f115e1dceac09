// The time picker: the times a typed text gives (and the texts that are no
// time), the arrows wrapping round, and the dialog as a user drives it with
// the keyboard and the mouse: typed entry, arrows in the field and on the
// wheels, Enter, Escape, Annuler, a wheel turned.

#include <QSignalSpy>

#include "components_test_support.h"
#include "time_picker_model.h"

using components_test::click;
using components_test::findItem;
using components_test::Fixture;

// Declared before the raw QML texts below, which moc cannot read past.
class TestTimePicker : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init and cleanup around each data row, so a fresh watch starts here and a
  // warning is charged to the row that raised it, not to a later one.
  void init() { m_warnings = std::make_unique<components_test::WarningWatch>(); }
  void cleanup() {
    // The text is copied out before the watch goes. The reset comes before the check because a
    // failing QVERIFY2 returns at once and would leave the watch in place.
    const QString text = m_warnings->text();
    m_warnings.reset();
    QVERIFY2(text.isEmpty(), qPrintable(text));
  }
  void typedText_data();
  void typedText();
  void arrowsWrap_data();
  void arrowsWrap();
  void fieldRead_data();
  void fieldRead();
  void fieldArrows_data();
  void fieldArrows();
  void dialog_data();
  void dialog();

 private:
  // Held by pointer so that its life runs from init to cleanup, not over the whole test object.
  std::unique_ptr<components_test::WarningWatch> m_warnings;
};

void TestTimePicker::typedText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("time");  // empty: refused, 07:45 kept
  QTest::newRow("colon") << "14:30" << "14:30";
  QTest::newRow("h") << "14h30" << "14:30";
  // Spaces at the ends and around the separator are dropped, the letter's case does not matter,
  // and the hour is padded: 9 and 05 give 09:05.
  QTest::newRow("capital H with spaces") << " 9 H 05 " << "09:05";
  QTest::newRow("point") << "8.15" << "08:15";
  QTest::newRow("four digits") << "1430" << "14:30";
  // The last two digits are the minutes, so 930 splits into 9 and 30, not into 93 and 0.
  QTest::newRow("three digits") << "930" << "09:30";
  QTest::newRow("hour alone") << "9" << "09:00";
  QTest::newRow("hour and h") << "14h" << "14:00";
  // A single minute digit counts as units: 9:5 is five past nine, not 09:50.
  QTest::newRow("one minute digit") << "9:5" << "09:05";
  QTest::newRow("midnight") << "00:00" << "00:00";
  QTest::newRow("last minute") << "23:59" << "23:59";
  QTest::newRow("hour 24") << "24:00" << "";
  QTest::newRow("minute 60") << "12:60" << "";
  // 1275 splits into 12 and 75. Minutes over 59 are refused, not carried over to 13:15.
  QTest::newRow("four digits, minute 75") << "1275" << "";
  QTest::newRow("empty") << "" << "";
  QTest::newRow("letters") << "midi" << "";
  QTest::newRow("negative") << "-1:00" << "";
  QTest::newRow("seconds") << "12:30:15" << "";
  QTest::newRow("five digits") << "12300" << "";
}

void TestTimePicker::typedText() {
  QFETCH(QString, typed);
  QFETCH(QString, time);
  TimePickerModel model;
  model.setTime(7, 45);
  // The spy is created after setTime, so setting the starting 07:45 is not counted.
  QSignalSpy changed(&model, &TimePickerModel::timeChanged);
  QCOMPARE(model.setText(typed), !time.isEmpty());
  QCOMPARE(model.text(), time.isEmpty() ? QStringLiteral("07:45") : time);
  // The condition before the question mark is the whole "accepted and different from 07:45". An
  // accepted new time must signal once, and a refused text must not signal at all.
  QCOMPARE(changed.count(), !time.isEmpty() && time != QStringLiteral("07:45") ? 1 : 0);
}

void TestTimePicker::arrowsWrap_data() {
  QTest::addColumn<int>("hour");
  QTest::addColumn<int>("minute");
  QTest::addColumn<int>("hourSteps");
  QTest::addColumn<int>("minuteSteps");
  QTest::addColumn<QString>("time");
  QTest::newRow("one hour up") << 9 << 30 << 1 << 0 << "10:30";
  QTest::newRow("past 23 to 00") << 23 << 10 << 1 << 0 << "00:10";
  QTest::newRow("below 00 to 23") << 0 << 10 << -1 << 0 << "23:10";
  // The two parts turn independently: 23:59 plus one minute is 23:00, with no carry into the hour
  // and so no jump to 00:00.
  QTest::newRow("past 59 keeps the hour") << 23 << 59 << 0 << 1 << "23:00";
  QTest::newRow("below 00 keeps the hour") << 8 << 0 << 0 << -1 << "08:59";
  // A step count larger than one must wrap as well: 5 + 24 = 29, and 29 modulo 24 is 5 again.
  QTest::newRow("a whole day of hours") << 5 << 0 << 24 << 0 << "05:00";
}

void TestTimePicker::arrowsWrap() {
  QFETCH(int, hour);
  QFETCH(int, minute);
  QFETCH(int, hourSteps);
  QFETCH(int, minuteSteps);
  QFETCH(QString, time);
  TimePickerModel model;
  model.setTime(hour, minute);
  // In every row one of the two counts is 0, so the test also shows that a step of 0 leaves its
  // part alone.
  model.stepHour(hourSteps);
  model.stepMinute(minuteSteps);
  QCOMPARE(model.text(), time);
}

// What the field holds, read one entry after another from 07:45: the time
// it gives, or the message under the field with the time kept.
void TestTimePicker::fieldRead_data() {
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<bool>("accepted");  // the last one
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("error");
  // Taken from the model, so these rows check when the message appears and not how it is worded.
  // The dialog rows spell the wording out.
  const QString invalid = TimePickerModel::invalidEntryText();
  QTest::newRow("the time shown") << QStringList{"07:45"} << true << "07:45" << "";
  QTest::newRow("08:30") << QStringList{"08:30"} << true << "08:30" << "";
  QTest::newRow("8h30") << QStringList{"8h30"} << true << "08:30" << "";
  QTest::newRow("830") << QStringList{"830"} << true << "08:30" << "";
  QTest::newRow("spaces round and inside") << QStringList{"  8 h 30 "} << true << "08:30" << "";
  QTest::newRow("empty") << QStringList{""} << false << "07:45" << invalid;
  QTest::newRow("blanks only") << QStringList{"   "} << false << "07:45" << invalid;
  QTest::newRow("hour out of range") << QStringList{"25:00"} << false << "07:45" << invalid;
  QTest::newRow("minute out of range") << QStringList{"12:60"} << false << "07:45" << invalid;
  QTest::newRow("letters") << QStringList{"huit"} << false << "07:45" << invalid;
  // The first entry sets the message and the second must clear it, so the expected error is empty
  // although a refusal came before.
  QTest::newRow("corrected after a refusal") << QStringList{"25:00", "23:00"} << true << "23:00" << "";
  // Back to the time shown: the message goes too.
  QTest::newRow("the time shown after a refusal") << QStringList{"25:00", "07:45"} << true << "07:45"
                                                  << "";
  // A refusal keeps the last accepted time, not the one the picker started with: "9" gives 09:00,
  // then 9:75 leaves 09:00 and not 07:45.
  QTest::newRow("refused after a time") << QStringList{"9", "9:75"} << false << "09:00" << invalid;
}

void TestTimePicker::fieldRead() {
  QFETCH(QStringList, typed);
  QFETCH(bool, accepted);
  QFETCH(QString, time);
  QFETCH(QString, error);
  TimePickerModel model;
  model.start(7, 45);
  bool last = false;
  // The entries go through the same model, so state carries over from one to the next. Just the
  // result of the last is kept for the comparison.
  for (const QString& entry : typed) last = model.readEntry(entry);
  QCOMPARE(last, accepted);
  QCOMPARE(model.text(), time);
  QCOMPARE(model.entryError(), error);
  // Opening again clears the message.
  model.start(10, 0);
  QCOMPARE(model.entryError(), QString());
}

// Up and Down in the field: what it holds first, then the part under the
// cursor (the hours up to position 2).
void TestTimePicker::fieldArrows_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("cursor");
  QTest::addColumn<int>("delta");
  QTest::addColumn<bool>("stepped");
  QTest::addColumn<QString>("time");
  QTest::newRow("hours, cursor at the start") << "07:45" << 0 << 1 << true << "08:45";
  // Position 2 lies between "07" and the colon and still belongs to the hours. Position 3, in the
  // next row, is the first that belongs to the minutes.
  QTest::newRow("hours, cursor before the colon") << "07:45" << 2 << -1 << true << "06:45";
  QTest::newRow("minutes, cursor after the colon") << "07:45" << 3 << 1 << true << "07:46";
  QTest::newRow("minutes, cursor at the end") << "07:45" << 5 << -1 << true << "07:44";
  // The order shows in the result: reading 23:59 first and then stepping the minute gives 23:00,
  // while stepping the old time would give 07:46.
  QTest::newRow("typed first, then stepped") << "23:59" << 5 << 1 << true << "23:00";
  QTest::newRow("typed hours wrap") << "23h10" << 0 << 1 << true << "00:10";
  // A text that gives no time blocks the step altogether: the call returns false, 07:45 stays, and
  // the message for an invalid entry is set.
  QTest::newRow("no time: nothing steps") << "99" << 0 << 1 << false << "07:45";
}

void TestTimePicker::fieldArrows() {
  QFETCH(QString, typed);
  QFETCH(int, cursor);
  QFETCH(int, delta);
  QFETCH(bool, stepped);
  QFETCH(QString, time);
  TimePickerModel model;
  model.start(7, 45);
  QCOMPARE(model.stepEntry(typed, cursor, delta), stepped);
  QCOMPARE(model.text(), time);
  QCOMPARE(model.entryError(), stepped ? QString() : TimePickerModel::invalidEntryText());
}

namespace {

// Reads a property of the QML root that holds an object. The cast gives null when the property is
// absent or holds something else.
QObject* child(QObject* content, const char* name) {
  return qvariant_cast<QObject*>(content->property(name));
}

}  // namespace

// A step is a word with an optional argument after one space, played in order by dialog(). An
// empty picked list with an empty error means the dialog was closed without a time. An empty
// picked list with an error means it is still open.
void TestTimePicker::dialog_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("picked");
  QTest::addColumn<QString>("error");  // under the field at the end
  const auto l = [](std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* i : items) list.append(QString::fromUtf8(i));
    return list;
  };
  // Written out here instead of asking the model, so that a change in the text the user sees makes
  // the test fail.
  const QString invalid = QStringLiteral("Heure invalide : saisir HH:mm");
  QTest::newRow("Enter keeps the time") << l({"enter"}) << l({"09:30"}) << "";
  QTest::newRow("OK keeps the time") << l({"ok"}) << l({"09:30"}) << "";
  QTest::newRow("typed, Enter") << l({"type 14:30", "enter"}) << l({"14:30"}) << "";
  QTest::newRow("typed, OK") << l({"type 7h05", "ok"}) << l({"07:05"}) << "";
  QTest::newRow("typed, Escape") << l({"type 14:30", "escape"}) << l({}) << "";
  QTest::newRow("typed, Annuler") << l({"type 14:30", "cancel"}) << l({}) << "";
  QTest::newRow("no time typed: stays open")
      << l({"type 25:00", "enter"}) << l({}) << invalid;
  QTest::newRow("corrected after a refusal")
      << l({"type 25:00", "enter", "type 23:00", "enter"}) << l({"23:00"}) << "";
  // Home puts the cursor at position 0, in the hours, so two Up keys take the opening time 09:30
  // to 11:30.
  QTest::newRow("Up on the hours") << l({"home", "up", "up", "enter"}) << l({"11:30"}) << "";
  QTest::newRow("Down on the minutes")
      << l({"end", "down", "enter"}) << l({"09:29"}) << "";
  QTest::newRow("arrows act on what is typed")
      << l({"type 23:59", "end", "up", "enter"}) << l({"23:00"}) << "";
  // Down lowers the value on a wheel just as it does in the field: 09:30 becomes 08:30.
  QTest::newRow("Tab to the hour wheel, Down, Enter")
      << l({"tab", "down", "enter"}) << l({"08:30"}) << "";
  QTest::newRow("Tab to the minute wheel, Up, Enter")
      << l({"tab", "tab", "up", "up", "enter"}) << l({"09:32"}) << "";
  // The number is written to the wheel as its index. Index 17 stands for 17 hours and index 45 for
  // 45 minutes, hence 17:45.
  QTest::newRow("wheel turned, OK") << l({"hours 17", "minutes 45", "ok"}) << l({"17:45"}) << "";
}

void TestTimePicker::dialog() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, picked);
  QFETCH(QString, error);
  QObject* content = nullptr;
  // The root item gathers the dialog's answers: picks are appended as HH:mm texts, so a second
  // pick would show as a longer list, and dismissals are counted. The root comes back through
  // content.
  QQuickWindow* window = Fixture::instance().show(R"(
    Item {
        id: root
        anchors.fill: parent
        property var picked: []
        property int dismissed: 0
        property alias picker: picker
        TimePickerDialog {
            id: picker
            onPicked: (hour, minute) => root.picked = root.picked.concat(
                [(hour < 10 ? "0" : "") + hour + ":" + (minute < 10 ? "0" : "") + minute])
            onDismissed: root.dismissed++
        }
    })",
                                                   &content);
  QVERIFY(window);
  QObject* picker = child(content, "picker");
  QMetaObject::invokeMethod(picker, "openAt", Q_ARG(int, 9), Q_ARG(int, 30));
  // Opening may take several turns of the event loop. Keys sent before it is done might not reach
  // the dialog.
  QTRY_VERIFY(picker->property("opened").toBool());
  QQuickItem* entry = findItem(window, QStringLiteral("timeEntry"));
  QVERIFY(entry);
  // The field wraps an inner input item. That item holds the keyboard focus, and keys sent to the
  // window go to whatever has the focus.
  auto* input = entry->property("input").value<QQuickItem*>();
  QTRY_VERIFY(input->hasActiveFocus());
  QCOMPARE(entry->property("text").toString(), QStringLiteral("09:30"));

  for (const QString& step : steps) {
    // "type 14:30" splits into "type" and "14:30". A step without a space, such as "enter", leaves
    // the argument empty.
    const QString what = step.section(u' ', 0, 0);
    const QString arg = step.section(u' ', 1, 1);
    if (what == "type") {
      // Focus may have moved since the last typing. Once it is back, Ctrl+A selects the old text
      // so that the new characters replace it instead of being added to it.
      QMetaObject::invokeMethod(input, "forceActiveFocus");
      QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
      for (const QChar c : arg) QTest::keyClick(window, c.toLatin1());
    } else if (what == "enter") {
      QTest::keyClick(window, Qt::Key_Return);
    } else if (what == "escape") {
      QTest::keyClick(window, Qt::Key_Escape);
    } else if (what == "ok" || what == "cancel") {
      click(window, findItem(window, what == "ok" ? QStringLiteral("okButton")
                                                  : QStringLiteral("cancelButton")));
    } else if (what == "home" || what == "end") {
      QTest::keyClick(window, what == "home" ? Qt::Key_Home : Qt::Key_End);
    } else if (what == "up" || what == "down") {
      QTest::keyClick(window, what == "up" ? Qt::Key_Up : Qt::Key_Down);
    } else if (what == "tab") {
      QTest::keyClick(window, Qt::Key_Tab);
    } else if (what == "hours" || what == "minutes") {
      QQuickItem* wheel = findItem(window, what == "hours" ? QStringLiteral("hourWheel")
                                                           : QStringLiteral("minuteWheel"));
      QVERIFY(wheel);
      // Sets the index directly instead of imitating a drag, so the outcome does not depend on
      // animation or on distances in pixels.
      wheel->setProperty("currentIndex", arg.toInt());
    }
  }
  // Waits for the list to match, since the answer may arrive after the key or click. Where no pick
  // is expected this passes at once, and the checks below tell a closed dialog from an open one.
  QTRY_COMPARE(content->property("picked").toStringList(), picked);
  if (picked.isEmpty() && error.isEmpty()) QTRY_VERIFY(!picker->property("visible").toBool());
  if (!picked.isEmpty()) QTRY_VERIFY(!picker->property("visible").toBool());
  if (!error.isEmpty()) {
    // Checked without waiting: after a refusal the dialog has to be open still, so there is no
    // change to wait for.
    QVERIFY(picker->property("visible").toBool());
    QCOMPARE(entry->property("errorText").toString(), error);
  }
  // Closed without a time: dismissed, once; open or answered: not.
  const bool dismissed = picked.isEmpty() && error.isEmpty();
  QCOMPARE(content->property("dismissed").toInt(), dismissed ? 1 : 0);
}

COMPONENTS_TEST_MAIN(TestTimePicker)
#include "tst_time_picker.moc"
