// The equipment form's backend: checks on submit only, texts stored as typed,
// identifiers for new and edited records, the commissioning date and the
// picker, the record read once, and the save that runs on after the form.

#include "../../records/tz_paris.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include "equipement_form.h"
#include "equipements_test_support.h"
#include "message_queue.h"

using namespace equipements_test;

// Checks the form that creates or edits an equipment, from the typed texts to the record found in
// the register. A test gives the form a service, and an id when editing, fills the fields, calls
// submit and then reads the box once events are drained. Submit returns whether the input was
// accepted; the write itself may still fail later, which is reported through the MessageQueue.
// Creation is recognised by comparing the ids in the box before and after, while edits are looked
// up by their id.
class TestEquipementForm : public QObject {
  Q_OBJECT

 private:
  // The record the last submit stored, once its write is done.
  static std::shared_ptr<Equipement> storedLast(Register& reg, const QStringList& before) {
    // Draining first lets the write reach the box. The new record is the one whose id was absent
    // before, so this serves creations only: an edit keeps its id and would give null, as does a
    // refused submit.
    drainEvents();
    for (const auto& e : reg.service->equipementsBox()->values())
      if (!before.contains(e->id)) return e;
    return nullptr;
  }

  // Taken before a submit, this list is the reference that storedLast compares with; it has to be
  // read once the demo register is loaded.
  static QStringList ids(Register& reg) {
    QStringList out;
    for (const auto& e : reg.service->equipementsBox()->values()) out << e->id;
    return out;
  }

 private slots:
  // An empty error text means the field is accepted. A name of blanks and a tab counts as empty,
  // and both fields are checked each time, so the last row expects two messages at once.
  void checksEveryFieldOnSubmit_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("nomError");
    QTest::addColumn<QString>("typeError");
    const QString noName = QStringLiteral("Veuillez entrer un nom.");
    const QString noType = QStringLiteral("Veuillez entrer un type.");
    QTest::newRow("both filled") << "Presse" << "Machine" << "" << "";
    QTest::newRow("empty name") << "" << "Machine" << noName << "";
    QTest::newRow("blank name") << "   \t " << "Machine" << noName << "";
    QTest::newRow("name with blanks around") << "  Presse  " << "Machine" << "" << "";
    QTest::newRow("blank type") << "Presse" << "  " << "" << noType;
    QTest::newRow("both blank") << " " << "" << noName << noType;
  }

  void checksEveryFieldOnSubmit() {
    QFETCH(QString, nom);
    QFETCH(QString, type);
    QFETCH(QString, nomError);
    QFETCH(QString, typeError);
    Register reg;
    reg.start();
    const QStringList before = ids(reg);
    EquipementForm form;
    form.setService(reg.service.get());
    form.setNom(nom);
    form.setType(type);
    // Nothing is checked while typing.
    QCOMPARE(form.nomError(), QString());
    QCOMPARE(form.typeError(), QString());

    QSignalSpy saved(&form, &EquipementForm::saved);
    // The return value, the messages and the saved signal must agree: the signal is sent once for
    // an accepted form and not at all for a refused one.
    const bool valid = nomError.isEmpty() && typeError.isEmpty();
    QCOMPARE(form.submit(), valid);
    QCOMPARE(form.nomError(), nomError);
    QCOMPARE(form.typeError(), typeError);
    QCOMPARE(saved.count(), valid ? 1 : 0);

    const auto stored = storedLast(reg, before);
    QCOMPARE(bool(stored), valid);
    if (stored) {
      // Stored exactly as typed; trimming only served the check.
      QCOMPARE(stored->nom, nom);
      QCOMPARE(stored->type, type);
      // A new record carries no history of its own; both fields stay unset.
      QVERIFY(!stored->interventions);
      QVERIFY(!stored->pannes);
    }
  }

  // Messages are worked out again at each press.
  void messagesFollowEachSubmit() {
    Register reg;
    reg.start();
    EquipementForm form;
    form.setService(reg.service.get());
    // The first press on an empty form reports both fields. Filling one does not clear its
    // message; the next press does, while the other message stays until its own field is filled.
    QVERIFY(!form.submit());
    QCOMPARE(form.nomError(), QStringLiteral("Veuillez entrer un nom."));
    QCOMPARE(form.typeError(), QStringLiteral("Veuillez entrer un type."));
    form.setNom("Presse");
    QCOMPARE(form.nomError(), QStringLiteral("Veuillez entrer un nom."));  // until the next press
    QVERIFY(!form.submit());
    QCOMPARE(form.nomError(), QString());
    QCOMPARE(form.typeError(), QStringLiteral("Veuillez entrer un type."));
    form.setType("Machine");
    QVERIFY(form.submit());
    QCOMPARE(form.typeError(), QString());
  }

  void identifiers_data() {
    QTest::addColumn<QString>("editedId");
    QTest::newRow("creation") << "";
    QTest::newRow("edit") << "EQ002";
  }

  // A new record gets a fresh version 4 UUID at every save; an edited one
  // keeps its id, so whoever shows it still finds it.
  void identifiers() {
    QFETCH(QString, editedId);
    Register reg;
    reg.start();
    QStringList saved;
    // Each round uses a new form with the same name, so two equal ids would show that the id
    // derives from the content. An empty id puts the form in creation mode.
    for (int round = 0; round < 2; ++round) {
      EquipementForm form;
      form.setService(reg.service.get());
      form.setEquipementId(editedId);
      form.setNom("Même nom");
      form.setType("Machine");
      QVERIFY(form.submit());
      drainEvents();
    }
    const QStringList after = ids(reg);
    if (editedId.isEmpty()) {
      QStringList fresh = after;
      // Taking out the three demo records leaves what the two rounds created.
      for (const char* demo : {"EQ001", "EQ002", "EQ003"}) fresh.removeOne(demo);
      QCOMPARE(fresh.size(), 2);
      QVERIFY(fresh[0] != fresh[1]);
      for (const QString& id : fresh) {
        // 36 characters are 32 hexadecimal digits and 4 hyphens, so the id is stored without the
        // braces that QUuid adds by default.
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toLower());
        QCOMPARE(QUuid(id).version(), QUuid::Random);
        QCOMPARE(QUuid(id).variant(), QUuid::DCE);
      }
    } else {
      // Saving twice under the same id replaces the record and adds none.
      QCOMPARE(after, (QStringList{"EQ001", "EQ002", "EQ003"}));
      QCOMPARE(reg.service->getEquipementById(editedId)->nom, QStringLiteral("Même nom"));
    }
  }

  // Whole months from 1 to 120 are accepted, both ends included, and blanks around the number are
  // ignored. "1,5" is refused rather than cut to 1.
  void periodicityIsCheckedAndStoredWithTheEquipment_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");  // 0: refused
    QTest::newRow("default") << "12" << 12;
    QTest::newRow("one month") << "1" << 1;
    QTest::newRow("ten years") << "120" << 120;
    QTest::newRow("blanks around") << " 6 " << 6;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("above ten years") << "121" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("not a number") << "douze" << 0;
    QTest::newRow("decimal") << "1,5" << 0;
    QTest::newRow("empty") << "" << 0;
  }

  void periodicityIsCheckedAndStoredWithTheEquipment() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Register reg;
    reg.start();
    EquipementForm form;
    form.setService(reg.service.get());
    form.setEquipementId(QStringLiteral("EQ002"));
    // Without a stored plan the field proposes 12 months, so an edit that leaves it alone passes
    // the check.
    QCOMPARE(form.periodicite(), QStringLiteral("12"));  // no plan yet
    form.setPeriodicite(typed);
    QCOMPARE(form.submit(), stored > 0);
    drainEvents();
    if (stored) {
      QVERIFY(form.periodiciteError().isEmpty());
      QCOMPARE(reg.service->periodiciteMois(QStringLiteral("EQ002")), stored);
      // Read back by the next edit.
      EquipementForm again;
      again.setService(reg.service.get());
      again.setEquipementId(QStringLiteral("EQ002"));
      QCOMPARE(again.periodicite(), QString::number(stored));
    } else {
      QCOMPARE(form.periodiciteError(),
               QStringLiteral("Veuillez entrer un nombre de mois entre 1 et 120."));
      QCOMPARE(form.periodicite(), typed);  // what was typed stays
      // A refused value must leave no plan behind, not even one with the default.
      QCOMPARE(reg.service->plansMaintenanceBox()->length(), size_t(0));
    }
  }

  // Edit mode shows the stored record as it was when the form started.
  void editReadsTheRecordOnce() {
    ScopedClock clock(at(2026, 3, 5, 10));
    Register reg;
    reg.start();
    EquipementForm form;
    // The spy is in place before the service and the id are set, so the single signal expected
    // below covers the whole loading.
    QSignalSpy dates(&form, &EquipementForm::dateChanged);
    form.setService(reg.service.get());
    form.setEquipementId("EQ001");
    QVERIFY(form.editMode());
    QCOMPARE(form.title(), QStringLiteral("Modifier l'équipement"));
    QCOMPARE(form.nom(), QStringLiteral("Presse hydraulique"));
    QCOMPARE(form.type(), QStringLiteral("Machine"));
    QCOMPARE(form.dateIso(), QStringLiteral("2022-01-15"));
    QCOMPARE(form.dateText(), QStringLiteral("15/01/2022"));
    QCOMPARE(dates.count(), 1);

    // The record changes behind the open form, which keeps what it read. Submitting then writes
    // the form's values over "Autre" and its 2023 date: the last save wins.
    await(reg.service->addOrUpdateEquipement(equipement("EQ001", QDate(2023, 1, 1), "Autre")));
    QCOMPARE(form.nom(), QStringLiteral("Presse hydraulique"));
    form.setEquipementId("EQ002");  // refused: the record is chosen once
    QCOMPARE(form.equipementId(), QStringLiteral("EQ001"));
    QVERIFY(form.submit());
    drainEvents();
    const auto stored = reg.service->getEquipementById("EQ001");
    QCOMPARE(stored->nom, QStringLiteral("Presse hydraulique"));
    QCOMPARE(stored->dateMiseEnService, at(2022, 1, 15));
  }

  // From QML the properties arrive in any order; the record is read once
  // they are all set.
  void readsTheRecordWhenQmlHasSetEverything_data() {
    QTest::addColumn<bool>("serviceFirst");
    QTest::newRow("service first") << true;
    QTest::newRow("id first") << false;
  }

  void readsTheRecordWhenQmlHasSetEverything() {
    QFETCH(bool, serviceFirst);
    Register reg;
    reg.start();
    EquipementForm form;
    // Between classBegin and componentComplete the setters only remember their values, hence the
    // empty name just before completion. The tests that skip both calls have the record read
    // directly from the setters.
    form.classBegin();
    if (serviceFirst) form.setService(reg.service.get());
    form.setEquipementId("EQ002");
    if (!serviceFirst) form.setService(reg.service.get());
    QCOMPARE(form.nom(), QString());
    form.componentComplete();
    QCOMPARE(form.nom(), QStringLiteral("Convoyeur #1"));
    QCOMPARE(form.type(), QStringLiteral("Transport"));
  }

  void creationStartsNowAndSavesIt() {
    // The time is not a round hour, so the final comparison shows that the stored date-time keeps
    // the 14:37 that the displayed day leaves out.
    const QDateTime now = at(2026, 3, 5, 14, 37);
    ScopedClock clock(now);
    Register reg;
    reg.start();
    const QStringList before = ids(reg);
    EquipementForm form;
    form.setService(reg.service.get());
    QVERIFY(!form.editMode());
    QCOMPARE(form.title(), QStringLiteral("Ajouter un équipement"));
    QCOMPARE(form.nom(), QString());
    QCOMPARE(form.dateText(), QStringLiteral("05/03/2026"));
    QCOMPARE(form.dateIso(), QStringLiteral("2026-03-05"));
    form.setNom("Pompe");
    form.setType("Machine");
    QVERIFY(form.submit());
    QCOMPARE(storedLast(reg, before)->dateMiseEnService, now);
  }

  // A picked day is taken at local midnight. Picking 5 March on a form that started that day at
  // 14:37 is therefore a change, though the text stays the same. 29 February 2023 does not exist
  // and is ignored like an empty pick, leaving the starting time in place.
  void pickingADay_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QDateTime>("stored");
    QTest::addColumn<QString>("dateText");
    // The form starts on 5 March 2026 at 14:37.
    QTest::newRow("29 February 2024")
        << "2024-02-29" << true << at(2024, 2, 29) << "29/02/2024";
    QTest::newRow("the same day: midnight differs from 14:37")
        << "2026-03-05" << true << at(2026, 3, 5) << "05/03/2026";
    QTest::newRow("2000") << "2000-01-01" << true << at(2000, 1, 1) << "01/01/2000";
    QTest::newRow("a 1950s machine") << "1950-01-01" << true << at(1950, 1, 1) << "01/01/1950";
    QTest::newRow("not a day") << "2023-02-29" << false << at(2026, 3, 5, 14, 37) << "05/03/2026";
    QTest::newRow("nothing picked") << "" << false << at(2026, 3, 5, 14, 37) << "05/03/2026";
  }

  void pickingADay() {
    QFETCH(QString, picked);
    QFETCH(bool, changes);
    QFETCH(QDateTime, stored);
    QFETCH(QString, dateText);
    ScopedClock clock(at(2026, 3, 5, 14, 37));
    Register reg;
    reg.start();
    const QStringList before = ids(reg);
    EquipementForm form;
    form.setService(reg.service.get());
    QSignalSpy dates(&form, &EquipementForm::dateChanged);
    form.pickDate(picked);
    QCOMPARE(dates.count(), changes ? 1 : 0);
    QCOMPARE(form.dateText(), dateText);
    QCOMPARE(form.dateMiseEnService(), stored);

    form.setNom("Presse");
    form.setType("Machine");
    QVERIFY(form.submit());
    // Only the day is compared here; the exact time was checked on the form before the submit.
    QCOMPARE(storedLast(reg, before)->dateMiseEnService.date(), form.dateMiseEnService().date());
  }

  // Deleted before or while the form is open: nothing saved under its id.
  void editOfDeletedEquipmentSavesNothing_data() {
    QTest::addColumn<bool>("beforeOpening");
    QTest::newRow("before opening") << true;
    QTest::newRow("while open") << false;
  }

  void editOfDeletedEquipmentSavesNothing() {
    QFETCH(bool, beforeOpening);
    Register reg;
    reg.start();
    // Deleted before opening, the record is missing as soon as the id is set. Deleted later, it is
    // missed at submit at the latest.
    if (beforeOpening) await(reg.service->deleteEquipement(QStringLiteral("EQ001")));
    EquipementForm form;
    form.setService(reg.service.get());
    form.setEquipementId("EQ001");
    QCOMPARE(form.notFound(), beforeOpening);
    if (!beforeOpening) await(reg.service->deleteEquipement(QStringLiteral("EQ001")));
    QSignalSpy saved(&form, &EquipementForm::saved);
    form.setNom("Presse");
    form.setType("Machine");
    // Valid texts are typed first, so the refusal can only come from the missing record. Saving
    // would otherwise bring a deleted equipment back under its old id.
    QVERIFY(!form.submit());
    QVERIFY(form.notFound());
    QCOMPARE(saved.count(), 0);
    drainEvents();
    QVERIFY(!ids(reg).contains(QStringLiteral("EQ001")));
  }

  // Picking again the midnight the form already holds changes nothing.
  void pickingTheDayItHoldsChangesNothing() {
    Register reg;
    reg.start();
    EquipementForm form;
    form.setService(reg.service.get());
    form.setEquipementId("EQ001");  // 15 January 2022 at midnight
    QSignalSpy dates(&form, &EquipementForm::dateChanged);
    // The stored date is already that midnight, so no signal is sent. Of the next two identical
    // picks only the first counts, which makes one signal in all.
    form.pickDate("2022-01-15");
    QCOMPARE(dates.count(), 0);
    form.pickDate("2024-02-29");
    form.pickDate("2024-02-29");
    QCOMPARE(dates.count(), 1);
    QCOMPARE(form.dateText(), QStringLiteral("29/02/2024"));
  }

  void failedSaveTellsTheUser() {
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    Register reg(fs);
    reg.start();
    EquipementForm form;
    form.setService(reg.service.get());
    form.setEquipementId("EQ003");
    form.setNom("Four neuf");
    MessageQueue messages;
    form.setMessages(&messages);
    QSignalSpy saved(&form, &EquipementForm::saved);
    // Planted after the demo register is written, so the first write counted is the one made by
    // the form. Persistent mode makes repeated attempts fail as well.
    fs->failNth(vessa::FaultFileSystem::Operation::Write, 1, vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    // True although the write is going to fail: it only says that the input passed the checks. The
    // outcome is known later, through the message.
    QVERIFY(form.submit());
    QTRY_VERIFY(messages.showing());
    // What was not saved comes first; why may follow.
    QVERIFY2(messages.current().startsWith(QStringLiteral("La modification n'a pas été enregistrée")),
             qPrintable(messages.current()));
    drainEvents();
    // The failed write leaves the former name in the register, so lists do not show a change that
    // was not saved.
    QCOMPARE(reg.service->getEquipementById("EQ003")->nom, QStringLiteral("Four industriel"));
    // The form stays open on what was typed.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(form.nom(), QStringLiteral("Four neuf"));
  }
};

// Runs the tests with the event loop that signals and pending writes need; the moc file follows
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestEquipementForm)
#include "tst_equipement_form.moc"
