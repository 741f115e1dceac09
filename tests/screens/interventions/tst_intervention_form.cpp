// The intervention form's backend: every check at once on submit, the cost
// and duration read as a French user types them (accepted and refused
// texts), the dates (untouched: now and now + 24 h; picked: midnight, an end
// before the start accepted), the kind and the urgency stored, a fresh
// identifier per save, the equipment choices read once, and the save that
// runs on after the form. Editing: the record read once, saved under its
// own id, a deleted one never brought back, a refused write told.

#include "../../records/tz_paris.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <limits>

#include "equipements_test_support.h"
#include "intervention_form.h"
#include "message_queue.h"

using namespace equipements_test;

namespace {

// Each test starts a fresh register, fills an intervention form through its setters, submits it,
// and compares the messages and the stored record with what was expected. Submitting first checks
// the fields. If they pass, the write runs on by itself, so the tests let the event loop finish
// before they read the box. New records get an unpredictable id and are found by comparing the ids
// before and after. Edits are looked up by their own id, and the last tests make the disk refuse
// the write after the register has started.
const QString kRequired = QStringLiteral("Requis");
const QString kBadAmount = QStringLiteral("Veuillez entrer un montant valide");
const QString kBadHours = QStringLiteral("Veuillez entrer un nombre d'heures entier");
// The one field chosen from a list rather than typed, hence a message of its own in place of
// "Requis".
const QString kNoEquipment = QStringLiteral("Veuillez sélectionner un équipement.");

// A snapshot of the ids in the box's order. Comparing two of them shows that nothing was added,
// removed or moved, but not that the contents are unchanged.
QStringList keys(Register& reg) {
  QStringList out;
  for (const auto& i : reg.service->interventionsBox()->values()) out << i->id;
  return out;
}

// The intervention the last submit stored, once its write is done.
std::shared_ptr<Intervention> storedNew(Register& reg, const QStringList& before) {
  // A submit can return before its write is done, so reading the box without this could miss the
  // record.
  drainEvents();
  // The id is made up at saving time and cannot be known beforehand, so the record is found as the
  // first one absent from the snapshot.
  for (const auto& i : reg.service->interventionsBox()->values())
    if (!before.contains(i->id)) return i;
  // Null is an expected answer: the refused rows use it to prove that nothing was stored.
  return nullptr;
}

// A form on the register with every field right.
void fillValid(InterventionForm& form, Register& reg) {
  // The tests call this first and then overwrite the field they are about, so a refusal can come
  // from that field alone.
  form.setService(reg.service.get());
  form.setEquipementId("EQ002");
  form.setCoutText("100");
  form.setDureeText("4");
}

}  // namespace

// Each test, and each table row, builds its own register and form, so no record or error message
// passes from one case to the next.
class TestInterventionForm : public QObject {
  Q_OBJECT

 private slots:
  // The cost: a comma or a point, grouped thousands, blanks around; anything
  // else, a negative or an ambiguous amount included, is refused rather than
  // stored as something else.
  void costTexts_data() {
    // An empty error marks an accepted text. The stored column is not read for refused rows, where
    // 0.0 just fills the place.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("stored");
    QTest::newRow("decimal comma") << "12,5" << "" << 12.5;
    QTest::newRow("decimal point") << "12.5" << "" << 12.5;
    QTest::newRow("blanks around") << " \t12,50 \n" << "" << 12.5;
    QTest::newRow("whole") << "1200" << "" << 1200.0;
    // Zero is a real cost and must be told apart from an empty field, which is refused further
    // down.
    QTest::newRow("zero") << "0" << "" << 0.0;
    QTest::newRow("leading separator") << ",75" << "" << 0.75;
    // A negative number is well formed, so it gets its own message instead of the one for
    // unreadable amounts.
    QTest::newRow("minus sign") << "-3" << "Le montant ne peut pas être négatif." << 0.0;
    // A point before exactly three digits may be a thousands mark or a decimal one. Reading it
    // either way could store a cost a thousand times off, so the message offers both spellings.
    QTest::newRow("point and three digits")
        << "1.200" << "Montant ambigu : écrivez 1200 ou 1,2" << 0.0;
    // The comma is the French decimal mark, so the same digits are not ambiguous here: 1,200 is
    // 1.2.
    QTest::newRow("comma and three digits") << "1,200" << "" << 1.2;
    // U+202F is the narrow no-break space that French typography puts between thousands, so an
    // amount pasted from a formatted text is accepted.
    QTest::newRow("no-break space groups") << QStringLiteral("1\u202F200,50") << "" << 1200.5;
    QTest::newRow("plus sign") << "+7,25" << "" << 7.25;
    QTest::newRow("empty") << "" << kRequired << 0.0;
    QTest::newRow("blanks") << "   " << kRequired << 0.0;
    QTest::newRow("letters") << "abc" << kBadAmount << 0.0;
    QTest::newRow("two commas") << "1,2,3" << kBadAmount << 0.0;
    QTest::newRow("two points") << "12.5.1" << kBadAmount << 0.0;
    QTest::newRow("comma and point") << "1.234,5" << kBadAmount << 0.0;
    QTest::newRow("dangling exponent") << "1e" << kBadAmount << 0.0;
    // An ordinary conversion to double would take this as 1000. The form accepts plain amounts,
    // not scientific notation.
    QTest::newRow("exponent") << "1e3" << kBadAmount << 0.0;
    // Conversions to double also know "inf" and "nan", and either one stored as a cost would spoil
    // any sum it entered.
    QTest::newRow("infinity") << "inf" << kBadAmount << 0.0;
    QTest::newRow("not a number") << "nan" << kBadAmount << 0.0;
    QTest::newRow("with the euro sign") << "12 €" << kBadAmount << 0.0;
    QTest::newRow("grouped thousands") << "1 000" << "" << 1000.0;
    // A space is accepted as a thousands mark only before groups of three digits. Dropping blanks
    // blindly would turn this slip into 1000.
    QTest::newRow("badly grouped") << "10 00" << kBadAmount << 0.0;
    QTest::newRow("sign alone") << "-" << kBadAmount << 0.0;
    QTest::newRow("separator alone") << "," << kBadAmount << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << kBadAmount << 0.0;
    // 400 digits exceed the largest double, about 1.8e308. The overflow has to end as a refusal,
    // not as a stored infinity.
    QTest::newRow("too large for a double") << QString(400, QLatin1Char('9')) << kBadAmount << 0.0;
  }

  void costTexts() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(double, stored);
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    fillValid(form, reg);
    // Replaces the valid cost from fillValid. The other fields stay right, so the result of the
    // submit depends on this text.
    form.setCoutText(text);
    QCOMPARE(form.submit(), error.isEmpty());
    QCOMPARE(form.coutError(), error);
    // A wrong cost must not put a message under the duration.
    QCOMPARE(form.dureeError(), QString());
    const auto saved = storedNew(reg, before);
    // Ties message and storage together: a text with an error stores nothing, and one without an
    // error stores exactly what was read.
    QCOMPARE(bool(saved), error.isEmpty());
    if (saved) QCOMPARE(saved->cout, stored);
  }

  // The duration: whole hours, never negative, within an int.
  void durationTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("three") << "3" << "" << qint64(3);
    QTest::newRow("blanks around") << "  8\t" << "" << qint64(8);
    QTest::newRow("plus sign") << "+2" << "" << qint64(2);
    QTest::newRow("zero") << "0" << "" << qint64(0);
    // Read in base ten, whatever zeros come first.
    QTest::newRow("leading zeros") << "007" << "" << qint64(7);
    // 2,147,483,647 is the last accepted value. One more, below, is refused, although the stored
    // field is wide enough to hold it.
    QTest::newRow("largest int") << "2147483647" << "" << qint64(std::numeric_limits<int>::max());
    QTest::newRow("empty") << "" << kRequired << qint64(0);
    QTest::newRow("blanks") << " \t " << kRequired << qint64(0);
    QTest::newRow("decimal point") << "2.5" << kBadHours << qint64(0);
    // Two and a half hours are refused rather than cut to 2, which would store something the user
    // did not type.
    QTest::newRow("decimal comma") << "2,5" << kBadHours << qint64(0);
    QTest::newRow("negative") << "-1" << "La durée ne peut pas être négative." << qint64(0);
    QTest::newRow("too large for an int") << "2147483648" << kBadHours << qint64(0);
    // Beyond 64 bits as well, so a check made after converting to a wider integer would not be
    // enough.
    QTest::newRow("far too large") << "99999999999999999999999" << kBadHours << qint64(0);
    QTest::newRow("with a unit") << "3h" << kBadHours << qint64(0);
    QTest::newRow("exponent") << "1e2" << kBadHours << qint64(0);
    QTest::newRow("letters") << "deux" << kBadHours << qint64(0);
  }

  void durationTexts() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(qint64, stored);
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    fillValid(form, reg);
    form.setDureeText(text);
    QCOMPARE(form.submit(), error.isEmpty());
    QCOMPARE(form.dureeError(), error);
    QCOMPARE(form.coutError(), QString());
    const auto saved = storedNew(reg, before);
    QCOMPARE(bool(saved), error.isEmpty());
    // Cast because int64_t and qint64 can be different types on some platforms, and QCOMPARE wants
    // both sides alike.
    if (saved) QCOMPARE(qint64(saved->duree), stored);
  }

  // All messages at once, only at a press, worked out again at each press.
  void checksEveryFieldOnSubmit() {
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    form.setService(reg.service.get());
    // The spy watches from the start, so a signal sent by a refused submit would be seen at the
    // check for zero below.
    QSignalSpy saved(&form, &InterventionForm::saved);
    form.setCoutText("abc");
    QCOMPARE(form.coutError(), QString());  // nothing is checked while typing
    // First press: equipment missing, cost unreadable, duration empty. All three messages must
    // appear, so the checks cannot stop at the first failure.
    QVERIFY(!form.submit());
    QCOMPARE(form.equipementError(), kNoEquipment);
    QCOMPARE(form.coutError(), kBadAmount);
    QCOMPARE(form.dureeError(), kRequired);

    form.setEquipementId("EQ001");
    form.setCoutText("12,5");
    // Mending a field does not clear its message. The old one stays until the next submit.
    QCOMPARE(form.equipementError(), kNoEquipment);
    QVERIFY(!form.submit());
    // Second press: the two mended fields lose their messages and the duration alone still blocks
    // the save.
    QCOMPARE(form.equipementError(), QString());
    QCOMPARE(form.coutError(), QString());
    QCOMPARE(form.dureeError(), kRequired);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(keys(reg), before);

    form.setDureeText("3");
    QVERIFY(form.submit());
    QCOMPARE(form.dureeError(), QString());
    // No events are processed between the submit and this count, so the signal has to be sent
    // before submit returns.
    QCOMPARE(saved.count(), 1);
  }

  // Untouched: now and exactly 24 hours later, kind "Préventive", not urgent.
  void untouchedFieldsSaveNowAndTomorrow() {
    // An odd time of day on purpose: 14:37 shows that an untouched date keeps its time instead of
    // being cut to midnight.
    const QDateTime now = at(2026, 3, 5, 14, 37);
    // Set before the form exists, so that every reading of now gives the same instant.
    ScopedClock clock(now);
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    fillValid(form, reg);
    // The same day in two forms: the French one for display, and the ISO one, the format in which
    // picked days are given.
    QCOMPARE(form.dateDebutText(), QStringLiteral("05/03/2026"));
    QCOMPARE(form.dateDebutIso(), QStringLiteral("2026-03-05"));
    QCOMPARE(form.dateFinText(), QStringLiteral("06/03/2026"));
    QCOMPARE(form.dateFinIso(), QStringLiteral("2026-03-06"));
    QCOMPARE(form.type(), QStringLiteral("Préventive"));
    QCOMPARE(form.typeIndex(), 0);
    QVERIFY(!form.urgente());
    QVERIFY(form.submit());
    const auto stored = storedNew(reg, before);
    QVERIFY(stored);
    QCOMPARE(stored->dateDebut, now);
    // The end is 86,400 seconds after the start, to the second, and not the next day at midnight.
    QCOMPARE(stored->dateFin, now.addSecs(86400));
    QCOMPARE(stored->type, QStringLiteral("Préventive"));
    QCOMPARE(stored->equipementId, QStringLiteral("EQ002"));
    QCOMPARE(stored->cout, 100.0);
    QCOMPARE(stored->duree, int64_t(4));
    QVERIFY(!stored->urgente);
  }

  // The days the pickers give, at midnight; the two are never compared.
  void pickedDates_data() {
    QTest::addColumn<QString>("startDay");
    QTest::addColumn<QString>("endDay");
    QTest::addColumn<QDateTime>("storedStart");
    QTest::addColumn<QDateTime>("storedEnd");
    // Must stay the same instant as the clock set in pickedDates, since rows with an untouched
    // date expect it.
    const QDateTime now = at(2026, 1, 2, 9, 15);
    QTest::newRow("both picked") << "2025-03-03" << "2025-03-10" << at(2025, 3, 3)
                                 << at(2025, 3, 10);
    // Accepted as picked: the end in February is stored although the start is in March.
    QTest::newRow("end before start") << "2025-03-03" << "2025-02-01" << at(2025, 3, 3)
                                      << at(2025, 2, 1);
    // An empty day leaves the end alone. It remains now + 24 h, 3 January 2026 at 09:15, and is
    // not moved to follow the picked start.
    QTest::newRow("start only") << "2025-03-03" << "" << at(2025, 3, 3) << now.addSecs(86400);
    // Summer time began that morning in Paris.
    QTest::newRow("midnight of a change of time")
        << "2025-03-30" << "2025-03-30" << at(2025, 3, 30) << at(2025, 3, 30);
    // 30 February has the right shape but is no date, and the other is no date at all. Both leave
    // the defaults in place, time of day included.
    QTest::newRow("invalid days ignored") << "2025-02-30" << "nonsense" << now
                                          << now.addSecs(86400);
  }

  void pickedDates() {
    QFETCH(QString, startDay);
    QFETCH(QString, endDay);
    QFETCH(QDateTime, storedStart);
    QFETCH(QDateTime, storedEnd);
    ScopedClock clock(at(2026, 1, 2, 9, 15));
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    fillValid(form, reg);
    form.pickDateDebut(startDay);
    form.pickDateFin(endDay);
    // Checked before the submit: the shown day follows the pick at once, and an ignored pick
    // leaves the default day on show.
    QCOMPARE(form.dateDebutText(), storedStart.toString("dd/MM/yyyy"));
    QCOMPARE(form.dateFinText(), storedEnd.toString("dd/MM/yyyy"));
    QVERIFY(form.submit());
    const auto stored = storedNew(reg, before);
    QVERIFY(stored);
    QCOMPARE(stored->dateDebut, storedStart);
    QCOMPARE(stored->dateFin, storedEnd);
  }

  void kindAndUrgencyStored_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("urgente");
    QTest::newRow("corrective, urgent") << "Corrective" << true;
    QTest::newRow("preventive, not urgent") << "Préventive" << false;
  }

  void kindAndUrgencyStored() {
    QFETCH(QString, type);
    QFETCH(bool, urgente);
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    fillValid(form, reg);
    form.setType(type);
    form.setUrgente(urgente);
    // The expected index comes from the list of choices itself, so the test holds if their order
    // changes.
    QCOMPARE(form.typeIndex(), int(InterventionForm::typeChoices().indexOf(type)));
    QVERIFY(form.submit());
    const auto stored = storedNew(reg, before);
    QVERIFY(stored);
    QCOMPARE(stored->type, type);
    QCOMPARE(stored->urgente, urgente);
  }

  // Every save is a new intervention under a fresh version 4 UUID.
  void freshIdentifierPerSave() {
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    // A new form for each round, as each visit to the screen would make. The two saves hold the
    // same values, so only the ids can tell the records apart.
    for (int round = 0; round < 2; ++round) {
      InterventionForm form;
      fillValid(form, reg);
      QVERIFY(form.submit());
      // Finishes the write while its form still exists, and before the next round begins.
      drainEvents();
    }
    QStringList fresh = keys(reg);
    // What remains are the ids these two saves added, as the ones the register started with are
    // taken out.
    for (const QString& id : before) fresh.removeOne(id);
    QCOMPARE(fresh.size(), 2);
    QVERIFY(fresh[0] != fresh[1]);
    for (const QString& id : fresh) {
      // 32 digits and 4 hyphens make 36 characters, so a UUID written with braces, 38, would fail
      // here.
      QCOMPARE(id.size(), 36);
      QCOMPARE(id, id.toLower());
      QCOMPARE(QUuid(id).version(), QUuid::Random);
      // The id inside the record must equal the key it is stored under, since the rest of the
      // program can reach it by either.
      QCOMPARE(reg.service->interventionsBox()->get(vessa::Key(id.toStdString()))->id, id);
    }
  }

  // The choices are those of the start, in key order, once QML has set
  // every property.
  void equipmentChoicesReadOnce() {
    Register reg;
    reg.start();
    InterventionForm form;
    // Plays the part of the QML engine, which calls classBegin, then sets the properties in no
    // promised order, then calls componentComplete.
    form.classBegin();
    form.setService(reg.service.get());
    // Setting the service alone reads nothing while the form is still being built.
    QVERIFY(form.equipementChoices().isEmpty());
    form.componentComplete();
    QStringList texts;
    for (const QVariant& choice : form.equipementChoices())
      texts << choice.toMap().value("id").toString() + "=" + choice.toMap().value("nom").toString();
    const QStringList expected{"EQ001=Presse hydraulique", "EQ002=Convoyeur #1",
                               "EQ003=Four industriel"};
    QCOMPARE(texts, expected);
    // -1 means no equipment is chosen. The form does not silently take the first.
    QCOMPARE(form.equipementIndex(), -1);
    form.setEquipementId("EQ003");
    QCOMPARE(form.equipementIndex(), 2);

    // This key sorts before the others, so taking it in would move each index by one and the
    // chosen entry would no longer be EQ003. The list therefore stays at three.
    await(reg.service->addOrUpdateEquipement(equipement("EQ000", QDate(2020, 1, 1), "Nouveau")));
    QCOMPARE(form.equipementChoices().size(), 3);
  }

  void editReadsTheInterventionOnce() {
    Register reg;
    reg.start();
    InterventionForm form;
    QCOMPARE(form.title(), QStringLiteral("Ajouter une intervention"));
    form.setService(reg.service.get());
    // Set after the service, from which the stored record is read to fill the fields.
    form.setInterventionId("INT002");
    QVERIFY(form.editMode());
    QCOMPARE(form.title(), QStringLiteral("Modifier l'intervention"));
    QCOMPARE(form.equipementId(), QStringLiteral("EQ002"));
    // The position of EQ002 in the list, counted from 0, worked out from the id in the record.
    QCOMPARE(form.equipementIndex(), 1);
    QCOMPARE(form.type(), QStringLiteral("Corrective"));
    QCOMPARE(form.coutText(), QStringLiteral("1200"));
    QCOMPARE(form.dureeText(), QStringLiteral("10"));
    QVERIFY(form.urgente());
    // The record's own days, not today's: no clock is frozen here, so a default date would fail.
    QCOMPARE(form.dateDebutIso(), QStringLiteral("2024-06-05"));
    QCOMPARE(form.dateFinIso(), QStringLiteral("2024-06-06"));
    form.setInterventionId("INT001");  // refused: the intervention is chosen once
    QCOMPARE(form.interventionId(), QStringLiteral("INT002"));

    // Saved untouched: the same record comes back, and no other is added.
    const QStringList before = keys(reg);
    // Taken before the submit, to be compared field by field with what the save leaves.
    const auto stored = reg.service->interventionsBox()->get(vessa::Key("INT002"));
    QVERIFY(form.submit());
    drainEvents();
    QCOMPARE(keys(reg), before);
    const auto after = reg.service->interventionsBox()->get(vessa::Key("INT002"));
    QCOMPARE(after->equipementId, stored->equipementId);
    // The screen shows days only, so this proves that an untouched date keeps its stored time and
    // is not rebuilt from its text.
    QCOMPARE(after->dateDebut, stored->dateDebut);
    QCOMPARE(after->dateFin, stored->dateFin);
    QCOMPARE(after->cout, stored->cout);
    QCOMPARE(after->duree, stored->duree);
    QCOMPARE(after->urgente, stored->urgente);
  }

  // A mistyped cost is mended in place: the same id, the new figures.
  void editSavesUnderTheSameId() {
    Register reg;
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    form.setService(reg.service.get());
    form.setInterventionId("INT001");
    form.setCoutText("312,40");
    form.setDureeText("7");
    form.setType("Corrective");
    form.setUrgente(true);
    form.setEquipementId("EQ003");
    QVERIFY(form.submit());
    drainEvents();
    // The list of ids is unchanged, so the edit neither added a record nor replaced the id.
    QCOMPARE(keys(reg), before);
    const auto after = reg.service->interventionsBox()->get(vessa::Key("INT001"));
    // The typed "312,40" goes through the same reading as a new cost; the last zero carries no
    // value.
    QCOMPARE(after->cout, 312.4);
    QCOMPARE(after->duree, 7);
    QCOMPARE(after->type, QStringLiteral("Corrective"));
    QVERIFY(after->urgente);
    QCOMPARE(after->equipementId, QStringLiteral("EQ003"));
  }

  // Every stored digit comes back into the field, so that an untouched save
  // changes nothing.
  void costFieldTexts_data() {
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1200.0 << "1200";
    QTest::newRow("cents") << 12.5 << "12,5";
    // Rounding to cents for display would write 0,13 or 0,12 here, and saving again would then
    // change the stored cost.
    QTest::newRow("more decimals than cents") << 0.125 << "0,125";
    QTest::newRow("zero") << 0.0 << "0";
    // No grouping and no exponent, although a default conversion of a large double to text can
    // switch to one.
    QTest::newRow("large") << 1234567.89 << "1234567,89";
  }
  void costFieldTexts() {
    QFETCH(double, cost);
    QFETCH(QString, text);
    QCOMPARE(InterventionForm::coutFieldText(cost), text);
    // The way back: the written text must read as exactly the same cost. The comma matters, as a
    // point before three digits can be refused as ambiguous.
    QCOMPARE(InterventionForm::readCout(text), cost);
  }

  // Deleted before or while the form is open: nothing saved under its id.
  void editOfADeletedInterventionSavesNothing_data() {
    QTest::addColumn<bool>("beforeOpening");
    QTest::newRow("before opening") << true;
    QTest::newRow("while open") << false;
  }
  void editOfADeletedInterventionSavesNothing() {
    QFETCH(bool, beforeOpening);
    Register reg;
    reg.start();
    // One row deletes before the form reads the record, so the form knows at once. The other
    // deletes after the fields are filled.
    if (beforeOpening) await(reg.service->deleteIntervention(QStringLiteral("INT002")));
    InterventionForm form;
    form.setService(reg.service.get());
    form.setInterventionId("INT002");
    QCOMPARE(form.notFound(), beforeOpening);
    if (!beforeOpening) await(reg.service->deleteIntervention(QStringLiteral("INT002")));
    // All fields are made valid, so the refusal below can only come from the missing record.
    form.setEquipementId("EQ001");
    form.setCoutText("10");
    form.setDureeText("1");
    QVERIFY(!form.submit());
    // In the "while open" row this turns true at the submit, which must therefore look the record
    // up again instead of trusting what was read at opening.
    QVERIFY(form.notFound());
    drainEvents();
    // INT002 stays deleted. A save that simply wrote under its id would have brought it back.
    QCOMPARE(keys(reg), QStringList{"INT001"});
  }

  // An intervention whose equipment is gone keeps its id through an entry
  // of its own.
  void editKeepsADeletedEquipment() {
    Register reg;
    reg.start();
    // EQ999 is not among the three equipments the register starts with, so the reference leads
    // nowhere.
    await(reg.service->addOrUpdateIntervention(intervention("ORPHAN", "EQ999")));
    InterventionForm form;
    form.setService(reg.service.get());
    form.setInterventionId("ORPHAN");
    // Three real equipments plus one entry made for the missing id, placed last at index 3.
    // Without it the index would be -1 and a save would lose the reference or be refused.
    QCOMPARE(form.equipementChoices().size(), 4);
    QCOMPARE(form.equipementIndex(), 3);
    QCOMPARE(form.equipementChoices().last().toMap().value("nom").toString(),
             QStringLiteral("Équipement supprimé"));
    QVERIFY(form.submit());
    drainEvents();
    QCOMPARE(reg.service->interventionsBox()->get(vessa::Key("ORPHAN"))->equipementId,
             QStringLiteral("EQ999"));
  }

  void failedEditTellsTheUserAndKeepsTheStoredRecord() {
    // Shared between the test and the register, so the test can make the disk fail after the
    // register has started on it.
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    Register reg(fs);
    reg.start();
    InterventionForm form;
    form.setService(reg.service.get());
    form.setInterventionId("INT001");
    form.setCoutText("999");
    MessageQueue messages;
    form.setMessages(&messages);
    // Armed after the start, so loading the register is not disturbed. From the next write on,
    // each one fails, so trying again would not help.
    fs->failNth(vessa::FaultFileSystem::Operation::Write, 1, vessa::FaultFileSystem::Mode::Persistent);
    // Has to be announced before the warning is printed. The test also fails if the warning never
    // comes, so this checks the log as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    // True although nothing will be stored: the result says that the fields passed and the write
    // began, not that it succeeded.
    QVERIFY(form.submit());
    // The failure arrives later through the event loop, so the test waits for the message instead
    // of looking once.
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(QStringLiteral("La modification n'a pas été enregistrée")),
             qPrintable(messages.current()));
    drainEvents();
    // 300 is the cost the register starts with. The refused 999 must not remain in the box.
    QCOMPARE(reg.service->interventionsBox()->get(vessa::Key("INT001"))->cout, 300.0);
    // The register the screens read holds what the file holds.
    QCOMPARE(reg.service->interventionRegister().get(QStringLiteral("INT001"))->cout, 300.0);
    QCOMPARE(form.coutText(), QStringLiteral("999"));  // still as typed
  }

  void failedSaveTellsTheUser() {
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    Register reg(fs);
    reg.start();
    const QStringList before = keys(reg);
    InterventionForm form;
    // The form holds a complete, valid intervention, so the failure can come from the disk alone.
    fillValid(form, reg);
    MessageQueue messages;
    form.setMessages(&messages);
    QSignalSpy saved(&form, &InterventionForm::saved);
    fs->failNth(vessa::FaultFileSystem::Operation::Write, 1, vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    QVERIFY(form.submit());
    QTRY_VERIFY(messages.showing());
    // The wording differs from a failed edit, so the user knows which of the two was lost. The
    // reason follows the colon and is not compared.
    QVERIFY2(messages.current().startsWith(QStringLiteral("L'ajout n'a pas été enregistré : ")),
             qPrintable(messages.current()));
    drainEvents();
    // The ids are the same as before: an addition the disk refused leaves no record behind in
    // memory.
    QCOMPARE(keys(reg), before);
    QCOMPARE(saved.count(), 0);  // the form stays open
  }
};

// The moc file included below holds the meta-object code of the class above. As that class is
// defined in a .cpp file, its slots could not be found or linked without it.
QTEST_MAIN(TestInterventionForm)
#include "tst_intervention_form.moc"
