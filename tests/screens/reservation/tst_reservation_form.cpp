// The reservation form's backend: the all-day box read from and written to
// the stored times, a start moved past the end pushing the end, collaborators
// stored in the order chosen, the subject and collaborator checks, the start
// proposed to a new reservation, edits and deletes of the stored record, a
// write the disk refuses, the day-then-time sequence of the pickers and the
// chips of the collaborators.

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "equipements_test_support.h"
#include "message_queue.h"
#include "reservation_form.h"

using namespace equipements_test;

namespace {

using Keys = QList<qint64>;

// The record has no key until it goes through store(). Later tests compare against the fixed
// subject "Graissage presse", the default collaborator key 1 and the default green, so changing a
// default here changes what they expect.
std::shared_ptr<Reservation> reservation(const QDateTime& start, const QDateTime& end,
                                         QList<int64_t> resources = {1},
                                         uint32_t color = 0xFF4CAF50) {
  auto r = std::make_shared<Reservation>();
  r->subject = QStringLiteral("Graissage presse");
  r->startTime = start;
  r->endTime = end;
  r->colorValue = color;
  r->resourceIds = std::move(resources);
  return r;
}

// Stores the reservation and gives its key.
qint64 store(Register& reg, std::shared_ptr<Reservation> r) {
  // The key is read from the very object handed to the service, and only after the write has been
  // awaited, because a record that was never added has no key to dereference.
  await(reg.service->addOrUpdateReservation(r));
  drainEvents();
  return r->key()->asInt();
}

// submit() returns before its write is settled, so pending events are drained first; reading the
// box straight after a submit could otherwise miss the outcome.
std::vector<std::shared_ptr<Reservation>> stored(Register& reg) {
  drainEvents();
  return reg.service->reservationsBox()->values();
}

// qint64 and int64_t can be different C++ types (long long and long on 64-bit Linux), so a QList
// of one does not convert to a QList of the other. The copy goes key by key and keeps the order,
// which the tests on stored order depend on.
QList<int64_t> toIds(const Keys& keys) {
  QList<int64_t> ids;
  for (qint64 k : keys) ids << k;
  return ids;
}

}  // namespace

// Each test builds its own Register and form, so no state passes from one row to the next. The
// tests rely on the collaborators a started Register holds: ten of them, with keys 0 to 9, key 1
// being Norvin CORVET. Keys such as 77, 78 or 99 therefore stand for deleted collaborators.
class TestReservationForm : public QObject {
  Q_OBJECT

 private slots:
  // Saved with or without the box ticked, then opened again.
  void allDayRoundTrip_data() {
    // Values are streamed into a row in the order the columns are added here, while QFETCH finds
    // them by name and type. A new column must be added to every row at the same position.
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QDateTime>("storedStart");
    QTest::addColumn<QDateTime>("storedEnd");
    QTest::addColumn<bool>("reopenedTicked");
    // Ticking keeps the days and replaces the times: 3 March 10:15 to 4 March 11:00 is stored as 3
    // March 00:00 to 4 March 23:59.
    QTest::newRow("ticked over two days")
        << at(2026, 3, 3, 10, 15) << at(2026, 3, 4, 11, 0) << true << at(2026, 3, 3, 0, 0)
        << at(2026, 3, 4, 23, 59) << true;
    QTest::newRow("ticked within one day")
        << at(2026, 3, 3, 9, 0) << at(2026, 3, 3, 10, 0) << true << at(2026, 3, 3, 0, 0)
        << at(2026, 3, 3, 23, 59) << true;
    // The tick itself is not stored but deduced from the times, so a reservation typed by hand as
    // 00:00 to 23:59 comes back ticked.
    QTest::newRow("not ticked, 00:00 to 23:59")
        << at(2026, 3, 3, 0, 0) << at(2026, 3, 3, 23, 59) << false << at(2026, 3, 3, 0, 0)
        << at(2026, 3, 3, 23, 59) << true;
    QTest::newRow("not ticked, office hours")
        << at(2026, 3, 3, 8, 0) << at(2026, 3, 3, 17, 0) << false << at(2026, 3, 3, 8, 0)
        << at(2026, 3, 3, 17, 0) << false;
    // One minute short of 23:59 is enough for the box to come back unticked.
    QTest::newRow("not ticked, ends 23:58")
        << at(2026, 3, 3, 0, 0) << at(2026, 3, 3, 23, 58) << false << at(2026, 3, 3, 0, 0)
        << at(2026, 3, 3, 23, 58) << false;
    // Ticked with the end's day before the start's: refused on submit
    // (endMustFollowTheStart, "whole day, end the day before").
  }

  void allDayRoundTrip() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, tick);
    QFETCH(QDateTime, storedStart);
    QFETCH(QDateTime, storedEnd);
    QFETCH(bool, reopenedTicked);
    // The form receives a raw pointer to the service, so the Register is declared first: locals
    // are destroyed in reverse order and the service outlives the form.
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    form.setProposedStart(start.toString(Qt::ISODate));
    // The end is picked after the start is proposed, because proposing a start also sets the end
    // one hour later. In the first row that would leave 11:15 on 3 March instead of 11:00 on 4
    // March.
    form.pickEnd(end.date().toString(Qt::ISODate), end.time().hour(), end.time().minute());
    form.setSubject(QStringLiteral("Révision"));
    form.toggleCollaborateur(1);
    form.setAllDay(tick);
    // Ticking changes neither time shown.
    QCOMPARE(form.start(), start);
    QCOMPARE(form.end(), end);
    QVERIFY(form.submit());

    const auto all = stored(reg);
    QCOMPARE(all.size(), size_t(1));
    QCOMPARE(all[0]->startTime, storedStart);
    QCOMPARE(all[0]->endTime, storedEnd);

    // A second form, loaded only by key, shows what can be rebuilt from the stored record; asking
    // the first form would merely return the tick it was given.
    ReservationForm reopened;
    reopened.setService(reg.service.get());
    reopened.setReservationKey(all[0]->key()->asInt());
    QVERIFY(reopened.isEditing());
    QCOMPARE(reopened.allDay(), reopenedTicked);
    QCOMPARE(reopened.start(), storedStart);
    QCOMPARE(reopened.end(), storedEnd);
  }

  // Only hours and minutes decide the box: seconds are not looked at.
  void allDayIgnoresSeconds() {
    Register reg;
    reg.start();
    // An exact comparison with 00:00:00 and 23:59:00 would reject both times, 00:00:40 and
    // 23:59:59. The end is also six days later, so the length of the span plays no part.
    const qint64 key = store(reg, reservation(QDateTime(QDate(2026, 3, 3), QTime(0, 0, 40)),
                                              QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59))));
    ReservationForm form;
    form.setService(reg.service.get());
    form.setReservationKey(key);
    QVERIFY(form.allDay());
  }

  // pickStart tells which side the pick applies to; newStart and newEnd are the times expected on
  // both sides afterwards, so a side that must not move is checked as well.
  void pickingMovesTheEndOnlyWhenTheStartPassesIt_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("pickStart");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QDateTime>("newStart");
    QTest::addColumn<QDateTime>("newEnd");
    const QDateTime s = at(2026, 3, 3, 14, 0);
    const QDateTime e = at(2026, 3, 3, 15, 0);
    // The new start, 16:00, is later than the end, 15:00, so the end is moved to one hour after
    // the new start, 17:00.
    QTest::newRow("start 16:00 past an end at 15:00")
        << s << e << true << "2026-03-03" << 16 << 0 << at(2026, 3, 3, 16, 0)
        << at(2026, 3, 3, 17, 0);
    // Being equal is not passing: with the start at 15:00 the end stays at 15:00. The form may
    // hold this empty span, and submit() is what refuses it.
    QTest::newRow("start equal to the end") << s << e << true << "2026-03-03" << 15 << 0 << e << e;
    QTest::newRow("start earlier") << s << e << true << "2026-03-02" << 8 << 30
                                   << at(2026, 3, 2, 8, 30) << e;
    // The extra hour is added to the full date and time, so 23:30 on 3 March gives 00:30 on 4
    // March, not 00:30 on the same day.
    QTest::newRow("start late at night crosses midnight")
        << s << e << true << "2026-03-03" << 23 << 30 << at(2026, 3, 3, 23, 30)
        << at(2026, 3, 4, 0, 30);
    QTest::newRow("start on a later day") << s << e << true << "2026-04-10" << 9 << 5
                                          << at(2026, 4, 10, 9, 5) << at(2026, 4, 10, 10, 5);
    // Picking an end never pushes the start. An end before the start stays in the form until
    // submit() checks it.
    QTest::newRow("end 08:00 before a start at 09:00 is kept")
        << at(2026, 3, 3, 9, 0) << at(2026, 3, 3, 10, 0) << false << "2026-03-03" << 8 << 0
        << at(2026, 3, 3, 9, 0) << at(2026, 3, 3, 8, 0);
    QTest::newRow("end on a later day") << s << e << false << "2026-03-05" << 12 << 0 << s
                                        << at(2026, 3, 5, 12, 0);
    // A pick that does not make a valid date and time is dropped whole: neither the empty day here
    // nor hour 24 in the next row (hours run from 0 to 23) moves the start or the end.
    QTest::newRow("unreadable day changes nothing") << s << e << true << "" << 16 << 0 << s << e;
    QTest::newRow("hour out of range changes nothing") << s << e << true << "2026-03-03" << 24
                                                       << 0 << s << e;
  }

  void pickingMovesTheEndOnlyWhenTheStartPassesIt() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, pickStart);
    QFETCH(QString, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QDateTime, newStart);
    QFETCH(QDateTime, newEnd);
    // No service is set: proposing and picking times work on the form's own values alone.
    ReservationForm form;
    form.setProposedStart(start.toString(Qt::ISODate));
    form.pickEnd(end.date().toString(Qt::ISODate), end.time().hour(), end.time().minute());
    // Confirms the starting point, so that a difference found further down can only come from the
    // pick under test.
    QCOMPARE(form.end(), end);
    if (pickStart)
      form.pickStart(day, hour, minute);
    else
      form.pickEnd(day, hour, minute);
    QCOMPARE(form.start(), newStart);
    QCOMPARE(form.end(), newEnd);
    QCOMPARE(form.start().time().second(), 0);
    QCOMPARE(form.startText(), newStart.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    QCOMPARE(form.endText(), newEnd.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
  }

  // A start or an end picked in two steps: the day, then the time. Steps:
  // "day yyyy-MM-dd", "time HH:mm", "cancel"; the form opens on 3 March
  // 2026, 09:00 to 10:00.
  void pickingGoesDayThenTime_data() {
    // "end" chooses the side being picked, which is why the expected end is in a column called
    // endTime. "saves" is the result expected from submit() once the steps are done.
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("endTime");
    QTest::addColumn<bool>("saves");
    const QDateTime s = at(2026, 3, 3, 9, 0);
    const QDateTime e = at(2026, 3, 3, 10, 0);
    QTest::newRow("start: day, then time; the end follows")
        << false << false << QStringList{"day 2026-03-04", "time 16:30"} << at(2026, 3, 4, 16, 30)
        << at(2026, 3, 4, 17, 30) << true;
    QTest::newRow("start: cancelled at the day") << false << false << QStringList{"cancel"} << s
                                                 << e << true;
    // The chosen day is held back until a time completes it, so cancelling at the second step
    // leaves 3 March in place rather than moving to 4 March at the old time.
    QTest::newRow("start: cancelled at the time")
        << false << false << QStringList{"day 2026-03-04", "cancel"} << s << e << true;
    QTest::newRow("end: day, then time")
        << true << false << QStringList{"day 2026-03-05", "time 12:00"} << s
        << at(2026, 3, 5, 12, 0) << true;
    QTest::newRow("end: cancelled at the time")
        << true << false << QStringList{"day 2026-03-05", "cancel"} << s << e << true;
    // The sequence accepts 08:00 although the start is 09:00; the order of the two is only checked
    // on saving.
    QTest::newRow("end before the start: taken, refused on save")
        << true << false << QStringList{"day 2026-03-03", "time 08:00"} << s
        << at(2026, 3, 3, 8, 0) << false;
    // With the box ticked the sequence does not start, so both steps find nothing to act on and
    // the times stay at 09:00 and 10:00. The save still succeeds, as a whole day.
    QTest::newRow("all day: no sequence")
        << false << true << QStringList{"day 2026-03-04", "time 16:30"} << s << e << true;
    // 16:30 arrives while a day is awaited and is dropped without ending the sequence. The day and
    // 07:15 then give 4 March 07:15, which is past the old end of 3 March 10:00, so the end
    // becomes 08:15.
    QTest::newRow("a time before the day is ignored")
        << false << false << QStringList{"time 16:30", "day 2026-03-04", "time 07:15"}
        << at(2026, 3, 4, 7, 15) << at(2026, 3, 4, 8, 15) << true;
    // 30 February does not exist, so the sequence stops at the day and the 16:30 that follows is
    // ignored.
    QTest::newRow("an unreadable day ends the sequence")
        << false << false << QStringList{"day 2026-02-30", "time 16:30"} << s << e << true;
  }

  void pickingGoesDayThenTime() {
    QFETCH(bool, end);
    QFETCH(bool, allDay);
    QFETCH(QStringList, steps);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, endTime);
    QFETCH(bool, saves);
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    form.setProposedStart(QStringLiteral("2026-03-03T09:00:00"));
    form.setSubject(QStringLiteral("Révision"));
    form.toggleCollaborateur(1);
    form.setAllDay(allDay);

    // The return value says whether a sequence was started, which is the case unless the whole day
    // is ticked.
    QCOMPARE(end ? form.pickEndTime() : form.pickStartTime(), !allDay);
    QCOMPARE(form.pickStep(), allDay ? ReservationForm::PickStep::None
                                     : ReservationForm::PickStep::Day);
    for (const QString& step : steps) {
      // Takes what follows the first space: "day 2026-03-04" gives "2026-03-04", and "cancel"
      // gives an empty string that goes unused.
      const QString arg = step.section(u' ', 1);
      if (step.startsWith("day")) {
        form.chooseDay(arg);
        // An unreadable day has already ended the sequence, and then there is no picker time to
        // compare.
        if (form.choosingTime()) {
          // The time picker opens on the time of the value picked.
          const QTime shown = (end ? form.end() : form.start()).time();
          QCOMPARE(form.pickHour(), shown.hour());
          QCOMPARE(form.pickMinute(), shown.minute());
        }
      } else if (step.startsWith("time")) {
        const QTime time = QTime::fromString(arg, QStringLiteral("HH:mm"));
        form.chooseTime(time.hour(), time.minute());
      } else {
        form.cancelPick();
      }
    }
    // Whether it was completed, cancelled, cut short or never started, each sequence must leave
    // the form ready for the next pick.
    QCOMPARE(form.pickStep(), ReservationForm::PickStep::None);
    QCOMPARE(form.start(), start);
    QCOMPARE(form.end(), endTime);
    QCOMPARE(form.submit(), saves);
    QCOMPARE(stored(reg).size(), size_t(saves ? 1 : 0));
  }

  // The chips follow the choice row by row: a chip pressed is the one row
  // that changes, so the view keeps its delegates (and the focus).
  void chipsFollowTheChoice_data() {
    QTest::addColumn<Keys>("stored");  // none: a new reservation
    QTest::addColumn<Keys>("pressed");
    QTest::addColumn<Keys>("ticked");
    // "ticked" lists keys in row order, not in the order pressed: pressing 2 then 1 shows the
    // chips 1, 2. The order of choice is checked in collaboratorsStoredInTheOrderChosen.
    QTest::newRow("new, B then A") << Keys{} << Keys{2, 1} << Keys{1, 2};
    QTest::newRow("new, A deselected") << Keys{} << Keys{1, 2, 1} << Keys{2};
    QTest::newRow("stored 4 and 2") << Keys{4, 2} << Keys{} << Keys{2, 4};
    QTest::newRow("stored 4 and 2, 4 left") << Keys{4, 2} << Keys{4} << Keys{2};
    // A deleted collaborator has no chip of its own (listed apart).
    QTest::newRow("stored with a deleted one") << Keys{77, 3} << Keys{} << Keys{3};
  }

  void chipsFollowTheChoice() {
    QFETCH(Keys, stored);
    QFETCH(Keys, pressed);
    QFETCH(Keys, ticked);
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    if (!stored.isEmpty())
      form.setReservationKey(
          store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 0), toIds(stored))));
    QAbstractItemModel* chips = form.collaborateurChips();
    // The tester listens to the model's signals for the rest of the test and reports any breach of
    // the model contract as a failure of this test, so it has to exist before the first press.
    QAbstractItemModelTester tester(chips, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(chips->rowCount(), 10);
    const QHash<int, QByteArray> roles = chips->roleNames();
    // Delegates refer to roles by name, so the role numbers are looked up from the names, and the
    // test does not depend on their values.
    const int keyRole = roles.key("key");
    const int nameRole = roles.key("name");
    const int selectedRole = roles.key("selected");
    QCOMPARE(chips->index(1, 0).data(nameRole).toString(), QStringLiteral("Norvin CORVET"));

    // The spies start once the form is loaded, so only the presses below are counted, not the
    // filling of the model.
    QSignalSpy resets(chips, &QAbstractItemModel::modelReset);
    QSignalSpy changes(chips, &QAbstractItemModel::dataChanged);
    for (qint64 key : pressed) {
      // Cleared for each press, so that the count and the signal at index 0 belong to this key
      // alone.
      changes.clear();
      form.toggleCollaborateur(key);
      QCOMPARE(changes.count(), 1);
      const auto row = changes.at(0).at(0).value<QModelIndex>();
      // dataChanged carries the first and last changed index; when they are equal, exactly one row
      // changed.
      QCOMPARE(row, changes.at(0).at(1).value<QModelIndex>());
      QCOMPARE(row.data(keyRole).toLongLong(), key);
    }
    // A reset would make the view rebuild its delegates even if the final ticks were right.
    QCOMPARE(resets.count(), 0);
    Keys shown;
    for (int row = 0; row < chips->rowCount(); ++row)
      if (chips->index(row, 0).data(selectedRole).toBool())
        shown << chips->index(row, 0).data(keyRole).toLongLong();
    QCOMPARE(shown, ticked);
  }

  // Chips pressed in this order (a key twice deselects it) give these stored
  // keys.
  void collaboratorsStoredInTheOrderChosen_data() {
    QTest::addColumn<Keys>("pressed");
    QTest::addColumn<Keys>("storedKeys");
    QTest::newRow("B then A") << Keys{2, 1} << Keys{2, 1};
    QTest::newRow("A then B") << Keys{1, 2} << Keys{1, 2};
    QTest::newRow("A deselected") << Keys{1, 2, 1} << Keys{2};
    // Traced press by press, the choice is 1, then 1 2, then 2, then 2 1: deselecting forgets the
    // old place, and choosing again appends.
    QTest::newRow("A again goes last") << Keys{1, 2, 1, 1} << Keys{2, 1};
    // Neither rising nor falling, so sorting the keys in either direction would be noticed.
    QTest::newRow("last key, then first") << Keys{9, 0, 4} << Keys{9, 0, 4};
  }

  void collaboratorsStoredInTheOrderChosen() {
    QFETCH(Keys, pressed);
    QFETCH(Keys, storedKeys);
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    // Choices: every collaborator, in the box's key order.
    const QVariantList choices = form.collaborateurChoices();
    QCOMPARE(choices.size(), 10);
    for (int i = 0; i < choices.size(); ++i)
      QCOMPARE(choices[i].toMap().value("key").toLongLong(), qint64(i));
    QCOMPARE(choices[1].toMap().value("name").toString(), QStringLiteral("Norvin CORVET"));

    for (qint64 key : pressed) form.toggleCollaborateur(key);
    // The order is checked in the form first and in the stored record after the submit, which
    // tells a wrong selection from a wrong write.
    QCOMPARE(form.selectedKeys(), toIds(storedKeys));
    form.setSubject(QStringLiteral("Contrôle"));
    QVERIFY(form.submit());
    const auto all = stored(reg);
    QCOMPARE(all.size(), size_t(1));
    QCOMPARE(all[0]->resourceIds, toIds(storedKeys));
  }

  // The two checks report in different places: a missing title through subjectError, a missing
  // collaborator through the message queue. The title comes first and stops the submit, so with
  // nothing given only its error appears.
  void checksSubjectThenCollaborators_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("subjectError");
    QTest::addColumn<QString>("message");
    const QString noTitle = QStringLiteral("Le titre est requis");
    const QString noOne = QStringLiteral("Veuillez assigner au moins un collaborateur.");
    QTest::newRow("all given") << "Révision" << Keys{3} << "" << "";
    QTest::newRow("nothing given: the title only") << "" << Keys{} << noTitle << "";
    QTest::newRow("no title") << "" << Keys{3} << noTitle << "";
    QTest::newRow("no collaborator") << "Révision" << Keys{} << "" << noOne;
    // Blanks are left out of account for the check only; the next row shows that a title that
    // passes keeps its surrounding spaces when stored.
    QTest::newRow("spaces are no title") << " \t " << Keys{3} << noTitle << "";
    QTest::newRow("blanks around a title, stored as typed") << " Révision " << Keys{3} << "" << "";
    // The second press of key 3 takes it out again, so the selection is empty at submit.
    QTest::newRow("chosen then unchosen") << "Révision" << Keys{3, 3} << "" << noOne;
    // Key 99 names no collaborator: one deleted since it was chosen.
    QTest::newRow("only a deleted collaborator") << "Révision" << Keys{99} << "" << noOne;
    // One living collaborator is enough; the deleted key beside it does not block the save.
    QTest::newRow("a deleted and a living one") << "Révision" << Keys{99, 3} << "" << "";
  }

  void checksSubjectThenCollaborators() {
    QFETCH(QString, subject);
    QFETCH(Keys, keys);
    QFETCH(QString, subjectError);
    QFETCH(QString, message);
    Register reg;
    reg.start();
    MessageQueue messages;
    ReservationForm form;
    form.setService(reg.service.get());
    form.setMessages(&messages);
    form.setSubject(subject);
    for (qint64 key : keys) form.toggleCollaborateur(key);
    // An empty subject is not reported before the first submit.
    QCOMPARE(form.subjectError(), QString());

    QSignalSpy saved(&form, &ReservationForm::saved);
    // A row is valid when it expects no error in either place, and everything after depends on
    // that: the result of submit(), the saved signal and the number of stored records.
    const bool valid = subjectError.isEmpty() && message.isEmpty();
    QCOMPARE(form.submit(), valid);
    QCOMPARE(form.subjectError(), subjectError);
    QCOMPARE(messages.current(), message);
    QCOMPARE(saved.count(), valid ? 1 : 0);
    const auto all = stored(reg);
    QCOMPARE(all.size(), size_t(valid ? 1 : 0));
    // Stored as typed, spaces included.
    if (valid) QCOMPARE(all[0]->subject, subject);

    // A later right submit clears the message under the field.
    if (!subjectError.isEmpty()) {
      form.setSubject(QStringLiteral("x"));
      // In the row with nothing given, a title alone would still leave the form refused for want
      // of a collaborator. Key 0 is added so that this second submit is a right one.
      if (keys.isEmpty()) form.toggleCollaborateur(0);
      form.submit();
      QCOMPARE(form.subjectError(), QString());
    }
  }

  void proposedStart_data() {
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QDateTime>("start");
    // Must stay the same instant as the ScopedClock in proposedStart(), as the two fallback rows
    // expect it as their start.
    const QDateTime now = at(2026, 12, 15, 14, 33);
    QTest::newRow("month cell: midnight") << "2026-03-03T00:00:00" << at(2026, 3, 3, 0, 0);
    QTest::newRow("slot at 09:00") << "2026-03-03T09:00:00" << at(2026, 3, 3, 9, 0);
    QTest::newRow("without seconds") << "2026-03-03T14:00" << at(2026, 3, 3, 14, 0);
    QTest::newRow("late evening: the end is the next day")
        << "2026-03-03T23:30:00" << at(2026, 3, 3, 23, 30);
    // The expected value is converted on the machine running the test, so the row holds in any
    // time zone.
    QTest::newRow("UTC instant, shown in local time")
        << "2026-03-03T08:00:00Z"
        << QDateTime(QDate(2026, 3, 3), QTime(8, 0), Qt::UTC).toLocalTime();
    QTest::newRow("empty: now") << "" << now;
    QTest::newRow("unreadable: now") << "mardi" << now;
  }

  void proposedStart() {
    QFETCH(QString, proposed);
    QFETCH(QDateTime, start);
    // Fixes the current time before the form exists, so the rows that fall back to "now" can be
    // compared to the minute. 14:33 is expected as it is, without rounding.
    ScopedClock clock(at(2026, 12, 15, 14, 33));
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    form.setProposedStart(proposed);
    QCOMPARE(form.title(), QStringLiteral("Nouveau RDV"));
    QVERIFY(!form.isEditing());
    QCOMPARE(form.start(), start);
    // Added to the full date and time: a proposed 23:30 on 3 March ends at 00:30 on 4 March. A
    // proposed midnight gives 00:00 to 01:00, which is why the box stays unticked below.
    QCOMPARE(form.end(), start.addSecs(3600));
    QVERIFY(!form.allDay());
    QCOMPARE(form.subject(), QString());
    QCOMPARE(form.colorIndex(), 0);
    QCOMPARE(form.colorValue(), 0xFF2196F3u);
    QVERIFY(form.selectedKeys().isEmpty());
  }

  void editsTheStoredReservation() {
    Register reg;
    reg.start();
    const qint64 key =
        store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 30), {4, 2}, 0xFF4CAF50));
    ReservationForm form;
    form.setService(reg.service.get());
    // The proposed start does not replace the stored one, whichever comes first.
    form.setReservationKey(key);
    form.setProposedStart(QStringLiteral("2027-01-01T08:00:00"));
    QVERIFY(form.isEditing());
    QCOMPARE(form.title(), QStringLiteral("Modifier le RDV"));
    QCOMPARE(form.subject(), QStringLiteral("Graissage presse"));
    QCOMPARE(form.colorIndex(), 1);  // green: the check mark on the second circle
    QCOMPARE(form.selectedKeys(), (QList<int64_t>{4, 2}));
    QCOMPARE(form.start(), at(2026, 3, 3, 9, 0));
    QCOMPARE(form.end(), at(2026, 3, 3, 10, 30));
    QVERIFY(!form.allDay());

    // Key 4 is already chosen, so toggling it removes it and leaves 2 alone out of 4, 2.
    form.toggleCollaborateur(4);
    form.chooseColor(9);
    form.setSubject(QStringLiteral("Graissage presse 2"));
    form.pickEnd(QStringLiteral("2026-03-03"), 11, 0);
    QVERIFY(form.submit());
    const auto all = stored(reg);
    // One record, under the same key: the submit updated the stored reservation instead of adding
    // a second one.
    QCOMPARE(all.size(), size_t(1));
    QCOMPARE(all[0]->key()->asInt(), key);
    QCOMPARE(all[0]->subject, QStringLiteral("Graissage presse 2"));
    QCOMPARE(all[0]->colorValue, 0xFF00BCD4u);
    QCOMPARE(all[0]->resourceIds, (QList<int64_t>{2}));
    QCOMPARE(all[0]->endTime, at(2026, 3, 3, 11, 0));
  }

  // A colour outside the palette is kept, with no circle checked.
  void foreignColourIsKept() {
    Register reg;
    reg.start();
    const qint64 key =
        store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 0), {1}, 0xFF123456));
    ReservationForm form;
    form.setService(reg.service.get());
    form.setReservationKey(key);
    QCOMPARE(form.colorIndex(), -1);
    // Nothing was chosen in the palette, so an index of -1 must neither block the save nor replace
    // the colour with a default.
    QVERIFY(form.submit());
    QCOMPARE(stored(reg)[0]->colorValue, 0xFF123456u);
  }

  // A key that names nobody: the reservation was deleted before the form
  // opened. Nothing is saved, under that key or another.
  void unknownKeyIsNotFound() {
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    form.setReservationKey(404);
    QVERIFY(form.notFound());
    QVERIFY(!form.isEditing());
    QVERIFY(!form.deleteReservation());
    // A title and a collaborator are given so that the refusal below can only come from the
    // missing reservation, not from the field checks.
    form.setSubject(QStringLiteral("Neuf"));
    form.toggleCollaborateur(0);
    QVERIFY(!form.submit());
    QCOMPARE(stored(reg).size(), size_t(0));
  }

  // Deleted elsewhere while the form is open: saving does not bring it back.
  void deletedWhileOpenIsNotFound() {
    Register reg;
    reg.start();
    const qint64 key = store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 0)));
    ReservationForm form;
    form.setService(reg.service.get());
    form.setReservationKey(key);
    QVERIFY(form.isEditing());
    QVERIFY(!form.notFound());
    // Deleted through the service, without telling the form, and awaited so that the record is
    // gone before submit() looks for it.
    await(reg.service->deleteReservation(key));
    // Created after the deletion, so the one change counted comes from submit() discovering that
    // the record is missing.
    QSignalSpy notFound(&form, &ReservationForm::notFoundChanged);
    QSignalSpy saved(&form, &ReservationForm::saved);
    QVERIFY(!form.submit());
    QVERIFY(form.notFound());
    QCOMPARE(notFound.count(), 1);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(stored(reg).size(), size_t(0));
  }

  // Collaborators deleted since are listed apart, to be removed.
  void deletedCollaboratorsListedApart() {
    Register reg;
    reg.start();
    const qint64 key =
        store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 0), {77, 2, 78}));
    ReservationForm form;
    form.setService(reg.service.get());
    form.setReservationKey(key);
    // The two keys without a collaborator come out in their stored order, with the living key 2
    // left out.
    QCOMPARE(form.deletedKeys(), (QVariantList{qint64(77), qint64(78)}));
    // The call that serves the chips also removes a deleted collaborator, from the separate list
    // and from the selection at once.
    form.toggleCollaborateur(77);
    QCOMPARE(form.deletedKeys(), QVariantList{qint64(78)});
    QCOMPARE(form.selectedKeys(), (QList<int64_t>{2, 78}));
  }

  // The end must follow the start, as stored (whole days from 00:00 to 23:59).
  void endMustFollowTheStart_data() {
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("accepted");
    const QDateTime start = at(2026, 3, 3, 9, 0);
    QTest::newRow("an hour later") << false << start.addSecs(3600) << true;
    QTest::newRow("a minute before") << false << start.addSecs(-60) << false;
    // The comparison is strict: a reservation of no length is refused.
    QTest::newRow("at the start") << false << start << false;
    // Compared as stored, 3 March 00:00 to 23:59, so the picked 08:00 before a 09:00 start does
    // not count.
    QTest::newRow("whole day, same day, end earlier in it") << true << at(2026, 3, 3, 8, 0)
                                                            << true;
    // Whole days do not rescue a wrong day: 2 March 23:59 still comes before 3 March 00:00.
    QTest::newRow("whole day, end the day before") << true << at(2026, 3, 2, 23, 0) << false;
  }

  void endMustFollowTheStart() {
    QFETCH(bool, allDay);
    QFETCH(QDateTime, end);
    QFETCH(bool, accepted);
    Register reg;
    reg.start();
    ReservationForm form;
    form.setService(reg.service.get());
    form.setProposedStart(QStringLiteral("2026-03-03T09:00:00"));
    form.setSubject(QStringLiteral("Révision"));
    form.toggleCollaborateur(1);
    form.setAllDay(allDay);
    // Unlike the pickEndTime() sequence, pickEnd() still takes effect with the whole day ticked;
    // the last row depends on it to move the end to the day before.
    form.pickEnd(end.date().toString(Qt::ISODate), end.time().hour(), end.time().minute());
    QCOMPARE(form.submit(), accepted);
    QCOMPARE(form.endError(), accepted ? QString() : QStringLiteral("La fin doit être après le début."));
    QCOMPARE(stored(reg).size(), size_t(accepted ? 1 : 0));
  }

  void deletesTheStoredReservation() {
    Register reg;
    reg.start();
    // A second reservation is stored so that deleting the wrong record, or all of them, would be
    // noticed.
    const qint64 kept = store(reg, reservation(at(2026, 3, 2, 9, 0), at(2026, 3, 2, 10, 0)));
    const qint64 key = store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 0)));
    ReservationForm form;
    form.setService(reg.service.get());
    form.setReservationKey(key);
    QSignalSpy deleted(&form, &ReservationForm::deleted);
    QVERIFY(form.deleteReservation());
    QCOMPARE(deleted.count(), 1);
    const auto all = stored(reg);
    QCOMPARE(all.size(), size_t(1));
    QCOMPARE(all[0]->key()->asInt(), kept);
  }

  // The disk refuses the write: the user is told, and memory holds what the
  // file holds.
  void refusedWritesAreToldAndUndone_data() {
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    // Saving and deleting log different warnings, so each row carries its own pattern as well as
    // its own message to the user.
    QTest::newRow("edit") << false << QStringLiteral("La modification n'a pas été enregistrée")
                          << QStringLiteral("Form save failed");
    QTest::newRow("delete") << true << QStringLiteral("Le rendez-vous n'a pas été supprimé")
                            << QStringLiteral("Detached write failed");
  }

  void refusedWritesAreToldAndUndone() {
    QFETCH(bool, deleting);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    // Shared with the Register, so the test keeps a handle to make the disk fail later on.
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    const qint64 key = store(reg, reservation(at(2026, 3, 3, 9, 0), at(2026, 3, 3, 10, 0)));
    MessageQueue messages;
    ReservationForm form;
    form.setService(reg.service.get());
    form.setMessages(&messages);
    form.setReservationKey(key);
    form.setSubject(QStringLiteral("Perdu"));
    form.toggleCollaborateur(7);

    // Armed only now: any earlier, the write made by store() would be refused too and there would
    // be no record to edit or delete.
    faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    // Has to be set before the warning is logged. QtTest also fails the test if the announced
    // warning never comes, so this line checks the log as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    // Both calls return true although the disk refuses: the result says the request was accepted,
    // and the failure arrives later through the message queue, hence the waiting check that
    // follows.
    QVERIFY(deleting ? form.deleteReservation() : form.submit());
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(message), qPrintable(messages.current()));
    const auto all = stored(reg);
    QCOMPARE(all.size(), size_t(1));
    // The record is back to its first subject and to collaborator 1 alone, without "Perdu" or key
    // 7; for a delete, it is present again.
    QCOMPARE(all[0]->subject, QStringLiteral("Graissage presse"));
    QCOMPARE(all[0]->resourceIds, (QList<int64_t>{1}));
    if (!deleting) QCOMPARE(form.subject(), QStringLiteral("Perdu"));  // still as typed
  }
};

// Supplies main() with an application object, which event handling in these tests needs. The moc
// file is included after it because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TestReservationForm)
#include "tst_reservation_form.moc"
