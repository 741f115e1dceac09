// Every record form whose write the disk refuses: the form stays open with
// what was typed, the user reads why, and the register holds what the file
// holds (read back by a fresh engine over the same folder). Then the save's
// waiting itself: one at a time, and a form closed meanwhile.

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "collaborateur_form.h"
#include "equipement_form.h"
#include "equipements_test_support.h"
#include "intervention_form.h"
#include "message_queue.h"
#include "panne_form.h"
#include "reservation_form.h"

using namespace equipements_test;

namespace {

// Opens the form on its stored record (the register is started).
using OpenForm = std::function<std::unique_ptr<QObject>(Register&)>;
// The stored fields the typed values would have changed.
using ReadStored = std::function<QVariantMap(VessaService&)>;

// qFatal ends the whole test run when the key has no record, so callers dereference the result
// without a check. A missing record thus can't pass for an empty field.
template <typename Record>
std::shared_ptr<Record> storedIn(const std::shared_ptr<vessa::Box<Record>>& box, vessa::Key key) {
  auto record = box->get(key);
  if (!record) qFatal("the record to check is not stored");
  return record;
}

// Wraps a form type and the step that picks its record into one OpenForm. The form is built when
// the returned lambda runs, not when the data row is written, because no Register exists yet at
// that point. The service is set before choose, which may look up or store a record through it.
// From then on the form is a plain QObject, so the cases reach it by property, signal and method
// names.
template <typename Form>
OpenForm open(std::function<void(Form&, Register&)> choose) {
  return [choose](Register& reg) {
    auto form = std::make_unique<Form>();
    form->setService(reg.service.get());
    choose(*form, reg);
    return std::unique_ptr<QObject>(std::move(form));
  };
}

// Hands the form its message queue and types the values into its fields.
bool typeInto(QObject& form, MessageQueue* messages, const QVariantMap& typed) {
  // setProperty returns false for a name the class doesn't declare, and would leave a dynamic
  // property behind. Without this check a misspelt field would read back as typed and the test
  // would pass without touching the form.
  if (!form.setProperty("messages", QVariant::fromValue(messages))) return false;
  for (auto it = typed.cbegin(); it != typed.cend(); ++it)
    if (!form.setProperty(it.key().toUtf8(), it.value())) {
      qWarning() << "no field" << it.key();
      return false;
    }
  return true;
}

}  // namespace

// The two std::function types travel through the data table as QVariant values, which needs them
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(OpenForm)
Q_DECLARE_METATYPE(ReadStored)

class TestFormSaveRefused : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a way to open a form with values to type and a reader of the stored fields. The
  // message is a prefix, since the reason for the refusal follows it in the text shown.
  void refusedSaveKeepsTheFormAsTyped_data() {
    QTest::addColumn<OpenForm>("openForm");
    QTest::addColumn<QVariantMap>("typed");
    QTest::addColumn<ReadStored>("readStored");
    QTest::addColumn<QString>("message");
    const QString edit = QStringLiteral("La modification n'a pas été enregistrée : ");

    QTest::newRow("equipement")
        << open<EquipementForm>([](auto& f, auto&) { f.setEquipementId("EQ003"); })
        << QVariantMap{{"nom", "Four neuf"}, {"type", "Four"}, {"periodicite", "7"}}
        << ReadStored([](VessaService& s) {
             const auto e = storedIn(s.equipementsBox(), vessa::Key("EQ003"));
             return QVariantMap{{"nom", e->nom}, {"type", e->type}};
           })
        << edit;
    QTest::newRow("panne")
        << open<PanneForm>([](auto& f, auto&) { f.setPanneId("PAN001"); })
        << QVariantMap{{"cause", "Autre cause"}}
        << ReadStored([](VessaService& s) {
             return QVariantMap{{"cause", storedIn(s.pannesBox(), vessa::Key("PAN001"))->cause}};
           })
        << edit;
    // The form's coutText and dureeText are text, while the record holds cout and duree as
    // numbers. The typed map and the stored map therefore use different keys and are not compared
    // with each other.
    QTest::newRow("intervention")
        << open<InterventionForm>([](auto& f, auto&) { f.setInterventionId("INT001"); })
        << QVariantMap{{"coutText", "999"}, {"dureeText", "5"}, {"urgente", true}}
        << ReadStored([](VessaService& s) {
             const auto i = storedIn(s.interventionsBox(), vessa::Key("INT001"));
             return QVariantMap{{"cout", i->cout}, {"duree", qlonglong(i->duree)}, {"urgente", i->urgente}};
           })
        << edit;
    QTest::newRow("collaborateur")
        << open<CollaborateurForm>([](auto& f, auto&) { f.setCollaborateurKey(1); })
        << QVariantMap{{"prenom", "Perdu"}, {"nom", "Jamais"}}
        << ReadStored([](VessaService& s) {
             const auto c = storedIn(s.collaborateursBox(), vessa::Key(1));
             return QVariantMap{{"prenom", c->prenom}, {"nom", c->nom}};
           })
        << edit;
    QTest::newRow("reservation")
        << open<ReservationForm>([](auto& f, Register& reg) {
             // The reservation is stored here, while writes still succeed: the caller arms its
             // fault or closes the boxes after the form is open. The key is read after the write
             // has been awaited, because the form is opened by that key.
             auto r = std::make_shared<Reservation>();
             r->subject = QStringLiteral("Graissage presse");
             r->startTime = at(2026, 3, 3, 9, 0);
             r->endTime = at(2026, 3, 3, 10, 0);
             r->resourceIds = {1};
             await(reg.service->addOrUpdateReservation(r));
             drainEvents();
             f.setReservationKey(r->key()->asInt());
           })
        << QVariantMap{{"subject", "Perdu"}, {"allDay", true}}
        << ReadStored([](VessaService& s) {
             const auto all = s.reservationsBox()->values();
             // A count other than one gives a map of another shape, which also keeps all[0] in
             // range. If the save added a second reservation, {"count": 2} would be compared with
             // the subject and start read before, and the case would fail.
             if (all.size() != 1) return QVariantMap{{"count", qulonglong(all.size())}};
             return QVariantMap{{"subject", all[0]->subject},
                                {"start", all[0]->startTime.toString(Qt::ISODate)}};
           })
        << edit;
    // No record is chosen, so the form adds one. There is nothing stored to read back, and the
    // number of machines has to stay the same instead.
    QTest::newRow("new equipement")
        << open<EquipementForm>([](auto&, auto&) {})
        << QVariantMap{{"nom", "Presse neuve"}, {"type", "Presse"}, {"periodicite", "3"}}
        << ReadStored([](VessaService& s) {
             return QVariantMap{{"count", qulonglong(s.equipementsBox()->length())}};
           })
        << QStringLiteral("L'ajout n'a pas été enregistré : ");
  }

  void refusedSaveKeepsTheFormAsTyped() {
    QFETCH(OpenForm, openForm);
    QFETCH(QVariantMap, typed);
    QFETCH(ReadStored, readStored);
    QFETCH(QString, message);
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    auto form = openForm(reg);
    // Read before typing and before the fault, this is the reference for both later reads: the
    // boxes in memory, then the reopened files.
    const QVariantMap before = readStored(*reg.service);
    MessageQueue messages;
    QVERIFY(typeInto(*form, &messages, typed));
    QSignalSpy saved(form.get(), SIGNAL(saved()));
    QSignalSpy savingChanged(form.get(), SIGNAL(savingChanged()));

    // The fault is armed only after the register has started and the form is open, so that the
    // writes made for the setup go through.
    faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    // This must come before the submit that logs the warning. QTest also fails the case if the
    // expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    bool started = false;
    // A true result means only that the save has started. The refusal comes later, so the next
    // check waits for the message instead of reading it at once.
    QVERIFY(QMetaObject::invokeMethod(form.get(), "submit", Q_RETURN_ARG(bool, started)));
    QVERIFY(started);
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(message), qPrintable(messages.current()));
    drainEvents();

    QCOMPARE(saved.count(), 0);  // the screen stays open
    QVERIFY(!form->property("saving").toBool());
    // Saving has to go on and then off again, which makes at least two signals.
    QVERIFY(savingChanged.count() >= 2);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
      QCOMPARE(form->property(it.key().toUtf8()), it.value());

    // Memory is what the file holds: what was there before the refused write.
    const QVariantMap inMemory = readStored(*reg.service);
    QCOMPARE(inMemory, before);
    // The fault is lifted so that closing isn't refused as well. The first service is closed
    // before a second engine opens the same folder, and that engine reads through the default file
    // system, so it sees what really reached the disk.
    faults->clearFaults();
    await(reg.service->close());
    vessa::VessaImpl engine(vessa::defaultFileSystem());
    VessaService reopened(engine, reg.dir.path());
    await(reopened.init());
    QCOMPARE(readStored(reopened), inMemory);
    await(reopened.close());
    reg.service = std::make_unique<VessaService>(*reg.engine, reg.dir.path());
  }

  // The boxes closed for a restore between the form's opening and its save:
  // the record is not taken for deleted, the user reads why, and what was
  // typed stays.
  void saveWhileTheBoxesAreClosedSaysSo_data() { refusedSaveKeepsTheFormAsTyped_data(); }
  void saveWhileTheBoxesAreClosedSaysSo() {
    QFETCH(OpenForm, openForm);
    QFETCH(QVariantMap, typed);
    QFETCH(ReadStored, readStored);
    QFETCH(QString, message);
    Register reg;
    reg.start();
    auto form = openForm(reg);
    const QVariantMap before = readStored(*reg.service);
    MessageQueue messages;
    QVERIFY(typeInto(*form, &messages, typed));
    QSignalSpy saved(form.get(), SIGNAL(saved()));

    await(reg.service->closeBoxes());
    // Starts as true so that the check for false proves submit gave that answer. Here the refusal
    // is immediate, and the message is checked without waiting.
    bool started = true;
    QVERIFY(QMetaObject::invokeMethod(form.get(), "submit", Q_RETURN_ARG(bool, started)));
    QVERIFY(!started);
    QVERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(message), qPrintable(messages.current()));
    QVERIFY2(messages.current().contains(QStringLiteral("ne sont pas ouvertes")),
             qPrintable(messages.current()));
    QVERIFY(!form->property("notFound").toBool());
    QCOMPARE(saved.count(), 0);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
      QCOMPARE(form->property(it.key().toUtf8()), it.value());

    // The stored fields can be read again only once the boxes are open, so the comparison with the
    // earlier values comes after this.
    await(reg.service->reopenBoxes());
    drainEvents();
    QCOMPARE(readStored(*reg.service), before);
  }

  // On the worker the write ends later: meanwhile the form is `saving`,
  // refuses a second submit, and says saved() only once the record is stored.
  void oneSaveAtATimeAndSavedOnceStored() {
    Register reg(nullptr, vessa::FileWorkMode::Worker);
    reg.start();
    EquipementForm form;
    form.setService(reg.service.get());
    form.setEquipementId("EQ003");
    form.setNom("Four neuf");
    QSignalSpy saved(&form, &EquipementForm::saved);
    QVERIFY(form.submit());
    QVERIFY(form.saving());
    QVERIFY(!form.submit());
    // The event loop has not run since submit, so saved() must not have been sent yet.
    // QTRY_COMPARE then runs it until the worker's result arrives, and the count of one shows that
    // the refused second submit added no signal of its own.
    QCOMPARE(saved.count(), 0);
    QTRY_COMPARE(saved.count(), 1);
    QVERIFY(!form.saving());
    QCOMPARE(storedIn(reg.service->equipementsBox(), vessa::Key("EQ003"))->nom,
             QStringLiteral("Four neuf"));
  }

  // Closed while its refused save runs: nothing touches the gone form, and
  // the user is still told.
  void formClosedWhileSavingStillTellsTheFailure() {
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults, vessa::FileWorkMode::Worker);
    reg.start();
    MessageQueue messages;
    auto form = std::make_unique<EquipementForm>();
    form->setService(reg.service.get());
    form->setMessages(&messages);
    form->setEquipementId("EQ003");
    form->setNom("Four neuf");
    faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    QVERIFY(form->submit());
    // The form is destroyed with its save still under way. The message queue was created before it
    // and lives on, so the failure can still be shown there.
    form.reset();
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(
                 QStringLiteral("La modification n'a pas été enregistrée : ")),
             qPrintable(messages.current()));
    drainEvents();
    // The name is the one stored before the edit, not the "Four neuf" typed into the form.
    QCOMPARE(storedIn(reg.service->equipementsBox(), vessa::Key("EQ003"))->nom,
             QStringLiteral("Four industriel"));
  }
};

QTEST_MAIN(TestFormSaveRefused)
#include "tst_form_save_refused.moc"
