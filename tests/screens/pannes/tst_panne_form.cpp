// The breakdown form's backend: both checks at once on submit, the cause
// stored as typed, identifiers for new and edited breakdowns, the dates and
// their pickers, the equipment choices read once (a deleted one kept), and
// the save that runs on after the form.

#include "../../records/tz_paris.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include "equipements_test_support.h"
#include "message_queue.h"
#include "panne_form.h"

using namespace equipements_test;

namespace {

// Ids of the breakdowns in the box, in the order the box gives them. A test takes this list before
// a submit, so that storedNew can tell a new record from those of the start.
QStringList keys(Register& reg) {
  QStringList out;
  for (const auto& p : reg.service->pannesBox()->values()) out << p->id;
  return out;
}

// The breakdown the last submit stored, once its write is done.
std::shared_ptr<Panne> storedNew(Register& reg, const QStringList& before) {
  // The result of submit() does not tell that the write went through: it is true in
  // failedSaveTellsTheUser as well. Pending events are therefore run before the box is read.
  drainEvents();
  // The first record whose id is not in `before`; null when nothing was added, which the refused
  // submits rely on.
  for (const auto& p : reg.service->pannesBox()->values())
    if (!before.contains(p->id)) return p;
  return nullptr;
}

// Each choice flattened to "id=nom", so that one comparison covers the ids, the names and their
// order.
QStringList choiceTexts(const PanneForm& form) {
  QStringList out;
  for (const QVariant& choice : form.equipementChoices()) {
    const QVariantMap map = choice.toMap();
    out << map.value("id").toString() + "=" + map.value("nom").toString();
  }
  return out;
}

}  // namespace

// Each test starts its own Register and drives a PanneForm by its setters, then looks at both the
// form and the box. The expected values lean on the register's starting data: equipment EQ001 to
// EQ003, PAN001 on EQ001 and PAN002 on EQ002, both breakdowns already repaired.
class TestPanneForm : public QObject {
  Q_OBJECT

 private slots:
  // An empty error column means that the field passes; a row with both empty is one that must be
  // saved.
  void checksEveryFieldOnSubmit_data() {
    QTest::addColumn<QString>("equipementId");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("equipementError");
    QTest::addColumn<QString>("causeError");
    const QString noEquipment = QStringLiteral("Veuillez sélectionner un équipement.");
    const QString noCause = QStringLiteral("Veuillez décrire la cause.");
    QTest::newRow("both given") << "EQ001" << "Fuite" << "" << "";
    QTest::newRow("nothing given") << "" << "" << noEquipment << noCause;
    // A tab counts as blank too, and one failed check does not hide the other: both messages are
    // expected.
    QTest::newRow("blank cause, no equipment") << "" << " \t  " << noEquipment << noCause;
    QTest::newRow("blank cause") << "EQ002" << "   " << "" << noCause;
    QTest::newRow("no equipment") << "" << "Fuite" << noEquipment << "";
    QTest::newRow("blanks around the cause kept") << "EQ003" << "  Fuite \n" << "" << "";
  }

  void checksEveryFieldOnSubmit() {
    QFETCH(QString, equipementId);
    QFETCH(QString, cause);
    QFETCH(QString, equipementError);
    QFETCH(QString, causeError);
    Register reg;
    reg.start();
    // Taken after the start and before the submit; later, the new record would be in the list and
    // storedNew would miss it.
    const QStringList before = keys(reg);
    PanneForm form;
    form.setService(reg.service.get());
    form.setEquipementId(equipementId);
    form.setCause(cause);
    // Nothing is checked while typing.
    QCOMPARE(form.equipementError(), QString());
    QCOMPARE(form.causeError(), QString());

    // The spy is attached before the submit, since it only counts what is emitted after its
    // creation.
    QSignalSpy saved(&form, &PanneForm::saved);
    // Whether the row is valid follows from its expected messages. "blank cause" expects one, so
    // submit() must return false, saved must stay at 0 and nothing may be stored.
    const bool valid = equipementError.isEmpty() && causeError.isEmpty();
    QCOMPARE(form.submit(), valid);
    QCOMPARE(form.equipementError(), equipementError);
    QCOMPARE(form.causeError(), causeError);
    // No events are run in between: for a write that succeeds, saved has been emitted by the time
    // submit() returns.
    QCOMPARE(saved.count(), valid ? 1 : 0);

    // Run for refused rows too: the events give a write started by mistake the time to reach the
    // box.
    const auto stored = storedNew(reg, before);
    QCOMPARE(bool(stored), valid);
    if (stored) {
      QCOMPARE(stored->cause, cause);  // as typed; trimming only served the check
      QCOMPARE(stored->equipementId, equipementId);
    }
  }

  // Messages are worked out again at each press only.
  void messagesFollowEachSubmit() {
    Register reg;
    reg.start();
    PanneForm form;
    form.setService(reg.service.get());
    // Both fields are still empty, so this press sets both messages.
    QVERIFY(!form.submit());
    QCOMPARE(form.equipementError(), QStringLiteral("Veuillez sélectionner un équipement."));
    form.setEquipementId("EQ001");
    // The equipment is chosen now, but its message stays until the next press works it out again.
    QCOMPARE(form.equipementError(), QStringLiteral("Veuillez sélectionner un équipement."));
    QVERIFY(!form.submit());
    QCOMPARE(form.equipementError(), QString());
    QCOMPARE(form.causeError(), QStringLiteral("Veuillez décrire la cause."));
    form.setCause("Fuite");
    QVERIFY(form.submit());
    QCOMPARE(form.causeError(), QString());
  }

  // An empty id stands for a creation: setPanneId("") leaves the form in creation mode.
  void identifiers_data() {
    QTest::addColumn<QString>("editedId");
    QTest::newRow("creation") << "";
    QTest::newRow("edit") << "PAN002";
  }

  // A new breakdown gets a fresh version 4 UUID at every save; an edited one
  // keeps its id (and so replaces itself).
  void identifiers() {
    QFETCH(QString, editedId);
    Register reg;
    reg.start();
    // Two saves with the same field values: two creations must give two records, while two edits
    // must still leave only PAN001 and PAN002.
    for (int round = 0; round < 2; ++round) {
      PanneForm form;
      form.setService(reg.service.get());
      form.setPanneId(editedId);
      form.setEquipementId("EQ003");
      form.setCause("Même cause");
      QVERIFY(form.submit());
      // Each round's save is finished before its form is destroyed and the next one opens.
      drainEvents();
    }
    const QStringList after = keys(reg);
    if (editedId.isEmpty()) {
      QStringList fresh = after;
      // Four ids are expected after two creations; without the two of the start, the two new ones
      // remain.
      fresh.removeOne("PAN001");
      fresh.removeOne("PAN002");
      QCOMPARE(fresh.size(), 2);
      QVERIFY(fresh[0] != fresh[1]);
      for (const QString& id : fresh) {
        // 32 hexadecimal digits and 4 hyphens, so without the braces that QUuid::toString() adds
        // by default.
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toLower());
        // QUuid::Random is the name Qt gives to version 4.
        QCOMPARE(QUuid(id).version(), QUuid::Random);
      }
    } else {
      QCOMPARE(after, (QStringList{"PAN001", "PAN002"}));
      const auto stored = reg.service->pannesBox()->get(vessa::Key("PAN002"));
      QCOMPARE(stored->cause, QStringLiteral("Même cause"));
      QCOMPARE(stored->equipementId, QStringLiteral("EQ003"));
    }
  }

  // Untouched dates: now (with its time of day) and no repair.
  void newBreakdownStartsNow() {
    // A time that is not midnight: the form shows only the day, and the stored record must still
    // hold 14:37.
    const QDateTime now = at(2026, 3, 5, 14, 37);
    // The form takes its "now" from this clock, so it is set before the form exists.
    ScopedClock clock(now);
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    PanneForm form;
    form.setService(reg.service.get());
    QVERIFY(!form.editMode());
    QCOMPARE(form.title(), QStringLiteral("Signaler une panne"));
    QCOMPARE(form.datePanneText(), QStringLiteral("05/03/2026"));
    QCOMPARE(form.datePanneIso(), QStringLiteral("2026-03-05"));
    QCOMPARE(form.dateReparationText(), QString());
    QCOMPARE(form.dateReparationIso(), QString());
    // -1 means that no choice is selected; EQ002, second of the three, then gives 1.
    QCOMPARE(form.equipementIndex(), -1);
    form.setEquipementId("EQ002");
    QCOMPARE(form.equipementIndex(), 1);
    form.setCause("Fuite");
    QVERIFY(form.submit());
    const auto stored = storedNew(reg, before);
    QVERIFY(stored);
    QCOMPARE(stored->datePanne, now);
    QVERIFY(!stored->dateReparation);
  }

  // Setting the id is enough to fill every field, as the service is already there and no
  // classBegin() holds the reading back.
  void editReadsTheBreakdownOnce() {
    Register reg;
    reg.start();
    PanneForm form;
    form.setService(reg.service.get());
    form.setPanneId("PAN001");
    QVERIFY(form.editMode());
    QCOMPARE(form.title(), QStringLiteral("Modifier la panne"));
    QCOMPARE(form.equipementId(), QStringLiteral("EQ001"));
    QCOMPARE(form.equipementIndex(), 0);
    QCOMPARE(form.cause(), QStringLiteral("Roulement usé"));
    QCOMPARE(form.datePanneText(), QStringLiteral("10/05/2024"));
    QCOMPARE(form.dateReparationText(), QStringLiteral("11/05/2024"));
    QCOMPARE(form.dateReparationIso(), QStringLiteral("2024-05-11"));
    form.setPanneId("PAN002");  // refused: the breakdown is chosen once
    QCOMPARE(form.panneId(), QStringLiteral("PAN001"));

    // Saved untouched: the same record comes back.
    const auto before = reg.service->pannesBox()->get(vessa::Key("PAN001"));
    // No field was touched, so the checks must accept the record as it was read, and the dates
    // must come back unchanged, not replaced by the current time.
    QVERIFY(form.submit());
    drainEvents();
    const auto after = reg.service->pannesBox()->get(vessa::Key("PAN001"));
    QCOMPARE(after->datePanne, before->datePanne);
    QCOMPARE(after->dateReparation, before->dateReparation);
    QCOMPARE(after->cause, before->cause);
  }

  // From QML the properties arrive in any order; the breakdown is read once
  // they are all set.
  void readsWhenQmlHasSetEverything_data() {
    QTest::addColumn<bool>("serviceFirst");
    QTest::newRow("service first") << true;
    QTest::newRow("id first") << false;
  }

  void readsWhenQmlHasSetEverything() {
    QFETCH(bool, serviceFirst);
    Register reg;
    reg.start();
    PanneForm form;
    // classBegin() and componentComplete() are called by hand, as the QML engine does around the
    // setting of properties. Between them the form reads nothing, even with both the service and
    // the id set; the other tests skip the pair, and there the setters read at once.
    form.classBegin();
    if (serviceFirst) form.setService(reg.service.get());
    form.setPanneId("PAN002");
    if (!serviceFirst) form.setService(reg.service.get());
    // Still empty in both orders: reading here would mean that the form did not wait for
    // componentComplete().
    QCOMPARE(form.cause(), QString());
    QVERIFY(form.equipementChoices().isEmpty());
    form.componentComplete();
    QCOMPARE(form.cause(), QStringLiteral("Moteur bloqué"));
    QCOMPARE(form.equipementChoices().size(), 3);
  }

  // The dates the pickers give, at midnight; the repair date may be cleared,
  // and is refused on submit when it comes before the breakdown.
  void pickedDates_data() {
    // Days are given as yyyy-MM-dd text. A row without a stored breakdown date is a refused one,
    // whatever its repair column says.
    QTest::addColumn<QString>("panneDay");
    QTest::addColumn<QString>("repairDay");
    QTest::addColumn<bool>("clearRepair");
    QTest::addColumn<QDateTime>("storedPanne");   // invalid: nothing stored
    QTest::addColumn<QDateTime>("storedRepair");  // invalid: none
    QTest::newRow("both picked") << "2025-03-03" << "2025-03-10" << false << at(2025, 3, 3)
                                 << at(2025, 3, 10);
    // The same day is accepted: only a repair date strictly before the breakdown is refused.
    QTest::newRow("repaired the same day") << "2025-03-03" << "2025-03-03" << false
                                           << at(2025, 3, 3) << at(2025, 3, 3);
    QTest::newRow("repair before breakdown refused")
        << "2025-03-03" << "2025-02-01" << false << QDateTime() << QDateTime();
    QTest::newRow("repair cleared") << "2025-03-03" << "2025-03-10" << true << at(2025, 3, 3)
                                    << QDateTime();
    // The last day of March 2025 in Paris: summer time began that morning.
    QTest::newRow("midnight of a change of time")
        << "2025-03-30" << "" << false << at(2025, 3, 30) << QDateTime();
    // 30 February does not exist and "nonsense" is no date, so both picks change nothing. The
    // breakdown keeps the clock's 2 January 2026 at 09:15, which is not midnight, and there is no
    // repair.
    QTest::newRow("invalid day ignored")
        << "2025-02-30" << "nonsense" << false << at(2026, 1, 2, 9, 15) << QDateTime();
  }

  void pickedDates() {
    QFETCH(QString, panneDay);
    QFETCH(QString, repairDay);
    QFETCH(bool, clearRepair);
    QFETCH(QDateTime, storedPanne);
    QFETCH(QDateTime, storedRepair);
    // Fixes the date the form starts from, which the row of invalid days expects to find again.
    ScopedClock clock(at(2026, 1, 2, 9, 15));
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    PanneForm form;
    form.setService(reg.service.get());
    form.setEquipementId("EQ001");
    form.setCause("Fuite");
    form.pickDatePanne(panneDay);
    // Called in every row, also with an empty text, which leaves the breakdown without a repair
    // date.
    form.pickDateReparation(repairDay);
    if (clearRepair) {
      // The second clear finds no date left to remove, so it must not signal a change: one signal
      // for two calls.
      QSignalSpy repairs(&form, &PanneForm::dateReparationChanged);
      form.clearDateReparation();
      form.clearDateReparation();
      QCOMPARE(repairs.count(), 1);
      QCOMPARE(form.dateReparationText(), QString());
    }
    const bool accepted = storedPanne.isValid();
    QCOMPARE(form.submit(), accepted);
    QCOMPARE(form.dateReparationError(),
             accepted ? QString()
                      : QStringLiteral("La date de réparation doit suivre la date de panne."));
    const auto stored = storedNew(reg, before);
    QCOMPARE(bool(stored), accepted);
    // A refused row ends here, as there is no record to compare.
    if (!stored) return;
    QCOMPARE(stored->datePanne, storedPanne);
    QCOMPARE(stored->dateReparation.has_value(), storedRepair.isValid());
    if (storedRepair.isValid()) {
      QCOMPARE(*stored->dateReparation, storedRepair);
      QCOMPARE(form.dateReparationText(), storedRepair.toString("dd/MM/yyyy"));
    }
  }

  // Deleted before or while the form is open: nothing saved under its id.
  void editOfADeletedBreakdownSavesNothing_data() {
    QTest::addColumn<bool>("beforeOpening");
    QTest::newRow("before opening") << true;
    QTest::newRow("while open") << false;
  }

  // The two rows reach the refusal at different moments. Deleted before opening, the breakdown is
  // missing as soon as the id is set; deleted while open, notFound() is still false then and turns
  // true only when submit() looks for the record again.
  void editOfADeletedBreakdownSavesNothing() {
    QFETCH(bool, beforeOpening);
    Register reg;
    reg.start();
    if (beforeOpening) await(reg.service->deletePanne(QStringLiteral("PAN002")));
    PanneForm form;
    form.setService(reg.service.get());
    form.setPanneId("PAN002");
    QCOMPARE(form.notFound(), beforeOpening);
    if (!beforeOpening) await(reg.service->deletePanne(QStringLiteral("PAN002")));
    // Both fields are valid, so the refusal can only come from the missing record.
    form.setEquipementId("EQ001");
    form.setCause("Fuite");
    QVERIFY(!form.submit());
    QVERIFY(form.notFound());
    // A write under the old id would bring PAN002 back; the events give it the time to show before
    // the keys are read.
    drainEvents();
    QCOMPARE(keys(reg), QStringList{"PAN001"});
  }

  // A repaired breakdown whose repair date is cleared is in progress again.
  void clearingTheRepairOfAnEditedBreakdown() {
    Register reg;
    reg.start();
    PanneForm form;
    form.setService(reg.service.get());
    form.setPanneId("PAN002");
    // The equipment, cause and breakdown date stay as read, so submit() passes and only the repair
    // date changes.
    form.clearDateReparation();
    QVERIFY(form.submit());
    drainEvents();
    QVERIFY(!reg.service->pannesBox()->get(vessa::Key("PAN002"))->isRepaired());
  }

  // The choices are those of the start, in key order; a breakdown whose
  // equipment is gone keeps its id through an entry of its own.
  void equipmentChoices_data() {
    QTest::addColumn<QString>("panneId");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("index");
    QTest::newRow("creation") << ""
                              << QStringList{"EQ001=Presse hydraulique", "EQ002=Convoyeur #1",
                                             "EQ003=Four industriel"}
                              << -1;
    QTest::newRow("equipment present") << "PAN002"
                                       << QStringList{"EQ001=Presse hydraulique",
                                                      "EQ002=Convoyeur #1", "EQ003=Four industriel"}
                                       << 1;
    // EQ999 is not in the register, so its entry comes after the three real ones, at index 3.
    QTest::newRow("equipment deleted")
        << "GONE"
        << QStringList{"EQ001=Presse hydraulique", "EQ002=Convoyeur #1", "EQ003=Four industriel",
                       "EQ999=Équipement supprimé"}
        << 3;
  }

  void equipmentChoices() {
    QFETCH(QString, panneId);
    QFETCH(QStringList, expected);
    QFETCH(int, index);
    Register reg;
    reg.start();
    // Stored in every row, yet only the form that edits GONE gets the extra entry: the other rows
    // still expect three choices.
    await(reg.service->addOrUpdatePanne(std::make_shared<Panne>(
        "GONE", "EQ999", at(2025, 1, 5), std::nullopt, QStringLiteral("Orphelin"))));
    PanneForm form;
    form.setService(reg.service.get());
    form.setPanneId(panneId);
    QCOMPARE(choiceTexts(form), expected);
    QCOMPARE(form.equipementIndex(), index);

    // Equipment added meanwhile is not offered.
    await(reg.service->addOrUpdateEquipement(equipement("EQ000", QDate(2020, 1, 1), "Nouveau")));
    QCOMPARE(choiceTexts(form), expected);

    // Saved without touching the equipment: the missing EQ999 counts as a selection and goes back
    // into the record.
    if (panneId == "GONE") {
      QVERIFY(form.submit());
      drainEvents();
      QCOMPARE(reg.service->pannesBox()->get(vessa::Key("GONE"))->equipementId,
               QStringLiteral("EQ999"));
    }
  }

  void failedSaveTellsTheUser() {
    // Handed to the register, so that the test can make its writes fail at a chosen moment.
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    Register reg(fs);
    reg.start();
    PanneForm form;
    form.setService(reg.service.get());
    form.setPanneId("PAN001");
    form.setCause("Autre cause");
    MessageQueue messages;
    form.setMessages(&messages);
    QSignalSpy saved(&form, &PanneForm::saved);
    // Set only once the register has started and the form has read PAN001, so that the save is
    // what meets the failure.
    fs->failNth(vessa::FaultFileSystem::Operation::Write, 1, vessa::FaultFileSystem::Mode::Persistent);
    // The warning is expected, not just silenced: Qt Test fails the test if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    // True, because the checks passed; the failure of the write is told through the message queue
    // instead.
    QVERIFY(form.submit());
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(QStringLiteral("La modification n'a pas été enregistrée")),
             qPrintable(messages.current()));
    drainEvents();
    // The box must not keep a cause that the disk refused.
    QCOMPARE(reg.service->pannesBox()->get(vessa::Key("PAN001"))->cause,
             QStringLiteral("Roulement usé"));
    // The form stays open on what was typed.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(form.cause(), QStringLiteral("Autre cause"));
  }
};

// Supplies main(), with the application object and the run of the test slots. The .moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPanneForm)
#include "tst_panne_form.moc"
