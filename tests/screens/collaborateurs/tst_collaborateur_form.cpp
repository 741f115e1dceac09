// The collaborator form's backend: both names checked at once on submit,
// texts stored as typed, technicien by default, an edit that keeps the key
// and changes the stored record itself, new collaborators under the next free
// integer key, and an edit the disk refuses that leaves memory equal to the
// file.

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "collaborateur_form.h"
#include "collaborateur_list_model.h"
#include "equipements_test_support.h"
#include "message_queue.h"

using namespace equipements_test;

namespace {

QList<qint64> keysOf(Register& reg) {
  QList<qint64> out;
  for (const auto& key : reg.service->collaborateursBox()->keys()) out << key.asInt();
  return out;
}

// The collaborator the last submit added, once its write is done.
std::shared_ptr<Collaborateur> storedNew(Register& reg, const QList<qint64>& before) {
  drainEvents();
  for (const auto& c : reg.service->collaborateursBox()->values())
    if (!before.contains(c->key()->asInt())) return c;
  return nullptr;
}

}  // namespace

class TestCollaborateurForm : public QObject {
  Q_OBJECT

 private slots:
  void checksBothNamesOnSubmit_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenomError");
    QTest::addColumn<QString>("nomError");
    const QString noPrenom = QStringLiteral("Le prénom est requis");
    const QString noNom = QStringLiteral("Le nom est requis");
    QTest::newRow("both given") << "Ana" << "Roy" << "" << "";
    QTest::newRow("nothing given") << "" << "" << noPrenom << noNom;
    QTest::newRow("both blank") << "  " << "\t \n" << noPrenom << noNom;
    QTest::newRow("blank first name") << "   " << "Roy" << noPrenom << "";
    QTest::newRow("blank name") << "Ana" << " " << "" << noNom;
    QTest::newRow("empty name") << "Ana" << "" << "" << noNom;
    QTest::newRow("blanks around kept") << "  Ana " << " Roy\t" << "" << "";
    QTest::newRow("one character each") << "a" << "b" << "" << "";
  }

  void checksBothNamesOnSubmit() {
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, prenomError);
    QFETCH(QString, nomError);
    Register reg;
    reg.start();
    const auto before = keysOf(reg);
    CollaborateurForm form;
    form.setService(reg.service.get());
    form.setPrenom(prenom);
    form.setNom(nom);
    // Nothing is checked while typing.
    QCOMPARE(form.prenomError(), QString());
    QCOMPARE(form.nomError(), QString());

    QSignalSpy saved(&form, &CollaborateurForm::saved);
    const bool valid = prenomError.isEmpty() && nomError.isEmpty();
    QCOMPARE(form.submit(), valid);
    QCOMPARE(form.prenomError(), prenomError);
    QCOMPARE(form.nomError(), nomError);
    QCOMPARE(saved.count(), valid ? 1 : 0);

    const auto stored = storedNew(reg, before);
    QCOMPARE(bool(stored), valid);
    QCOMPARE(keysOf(reg).size(), before.size() + (valid ? 1 : 0));
    if (stored) {
      // As typed: trimming only served the check.
      QCOMPARE(stored->prenom, prenom);
      QCOMPARE(stored->nom, nom);
    }
  }

  // Messages are worked out again at each press only.
  void messagesFollowEachSubmit() {
    Register reg;
    reg.start();
    CollaborateurForm form;
    form.setService(reg.service.get());
    QVERIFY(!form.submit());
    QCOMPARE(form.prenomError(), QStringLiteral("Le prénom est requis"));
    form.setPrenom("Ana");
    QCOMPARE(form.prenomError(), QStringLiteral("Le prénom est requis"));
    QVERIFY(!form.submit());
    QCOMPARE(form.prenomError(), QString());
    QCOMPARE(form.nomError(), QStringLiteral("Le nom est requis"));
    form.setNom("Roy");
    QVERIFY(form.submit());
    QCOMPARE(form.nomError(), QString());
  }

  void fonction_data() {
    QTest::addColumn<int>("chosen");  // -1: untouched
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("label");
    QTest::newRow("untouched") << -1 << int(Role::technicien) << "Technicien";
    QTest::newRow("preparateur") << 1 << int(Role::preparateur) << "Preparateur";
    QTest::newRow("administrateur") << 2 << int(Role::administrateur) << "Administrateur";
    QTest::newRow("out of range") << 7 << int(Role::technicien) << "Technicien";
  }

  void fonction() {
    QFETCH(int, chosen);
    QFETCH(int, stored);
    QFETCH(QString, label);
    Register reg;
    reg.start();
    const auto before = keysOf(reg);
    CollaborateurForm form;
    form.setService(reg.service.get());
    QCOMPARE(form.fonction(), 0);
    QCOMPARE(form.roleLabels(),
             (QStringList{"Technicien", "Preparateur", "Administrateur"}));
    if (chosen >= 0) form.setFonction(chosen);
    form.setPrenom("Ana");
    form.setNom("Roy");
    QVERIFY(form.submit());
    const auto added = storedNew(reg, before);
    QVERIFY(added);
    QCOMPARE(int(added->fonction), stored);
    CollaborateurListModel list;
    list.setService(reg.service.get());
    QCOMPARE(list.index(list.count() - 1).data(CollaborateurListModel::SubtitleRole).toString(),
             label);
  }

  // The box gives the next integer key: above every key it has held.
  void newKeyIsNextFree_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("demo register, keys 0 to 9") << QList<int>{} << qint64(10);
    QTest::newRow("a high key stored") << QList<int>{41} << qint64(42);
    QTest::newRow("gaps below the highest") << QList<int>{3, 17, 5} << qint64(18);
  }

  void newKeyIsNextFree() {
    QFETCH(QList<int>, keys);
    QFETCH(qint64, expected);
    Register reg;
    reg.start();
    for (int key : keys) {
      auto c = std::make_shared<Collaborateur>();
      c->prenom = c->nom = QStringLiteral("X");
      await(reg.service->collaborateursBox()->put(vessa::Key(key), c));
    }
    const auto before = keysOf(reg);
    CollaborateurForm form;
    form.setService(reg.service.get());
    form.setPrenom("Ana");
    form.setNom("Roy");
    QVERIFY(form.submit());
    const auto added = storedNew(reg, before);
    QVERIFY(added);
    QCOMPARE(added->key()->asInt(), expected);
  }

  void editKeepsTheKey() {
    Register reg;
    reg.start();
    auto stored = reg.service->collaborateursBox()->get(vessa::Key(9));  // Lunod PERVALON
    QVERIFY(stored);
    const auto before = keysOf(reg);
    CollaborateurForm form;
    form.setService(reg.service.get());
    QVERIFY(!form.isEditing());
    QCOMPARE(form.title(), QStringLiteral("Ajouter un collaborateur"));
    QCOMPARE(form.submitText(), QStringLiteral("Enregistrer"));
    form.setCollaborateurKey(9);
    QVERIFY(form.isEditing());
    QCOMPARE(form.title(), QStringLiteral("Modifier le collaborateur"));
    QCOMPARE(form.submitText(), QStringLiteral("Mettre à jour"));
    QCOMPARE(form.prenom(), QStringLiteral("Lunod"));
    QCOMPARE(form.nom(), QStringLiteral("PERVALON"));
    QCOMPARE(form.fonction(), int(Role::administrateur));

    // Nothing changes before the press.
    form.setPrenom(" lunod ");
    form.setFonction(int(Role::preparateur));
    QCOMPARE(stored->prenom, QStringLiteral("Lunod"));

    QVERIFY(form.submit());
    drainEvents();
    QCOMPARE(keysOf(reg), before);
    const auto after = reg.service->collaborateursBox()->get(vessa::Key(9));
    QCOMPARE(after.get(), stored.get());  // the stored record itself
    QCOMPARE(after->prenom, QStringLiteral(" lunod "));
    QCOMPARE(after->nom, QStringLiteral("PERVALON"));
    QCOMPARE(after->fonction, Role::preparateur);

    // The key is read once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("chosen once"));
    form.setCollaborateurKey(2);
    QCOMPARE(form.collaborateurKey(), qint64(9));

    // Saved in place, the record is still the box's: a second edit writes it
    // back under the same key again rather than adding a copy.
    CollaborateurForm again;
    again.setService(reg.service.get());
    again.setCollaborateurKey(9);
    QCOMPARE(again.prenom(), QStringLiteral(" lunod "));
    again.setNom(QStringLiteral("Pervalon"));
    QVERIFY(again.submit());
    drainEvents();
    QCOMPARE(keysOf(reg), before);
    QCOMPARE(reg.service->collaborateursBox()->get(vessa::Key(9))->nom, QStringLiteral("Pervalon"));
  }

  // Deleted while its form was open: nothing is saved, under its key or a
  // new one; the form says it is not found.
  void deletedWhileOpenIsNotFound() {
    Register reg;
    reg.start();
    CollaborateurForm form;
    form.setService(reg.service.get());
    form.setCollaborateurKey(4);
    QVERIFY(form.isEditing());
    await(reg.service->deleteCollaborateur(4));
    drainEvents();
    const auto before = keysOf(reg);
    QSignalSpy saved(&form, &CollaborateurForm::saved);
    QVERIFY(!form.submit());
    QVERIFY(form.notFound());
    QCOMPARE(saved.count(), 0);
    drainEvents();
    QCOMPARE(keysOf(reg), before);
    QCOMPARE(reg.service->collaborateursBox()->get(vessa::Key(4)), nullptr);
  }

  // A key that names nobody: deleted before the form opened.
  void missingKeyIsNotFound() {
    Register reg;
    reg.start();
    const auto before = keysOf(reg);
    CollaborateurForm form;
    form.setService(reg.service.get());
    form.setCollaborateurKey(404);
    QVERIFY(!form.isEditing());
    QVERIFY(form.notFound());
    form.setPrenom("Ana");
    form.setNom("Roy");
    QVERIFY(!form.submit());
    drainEvents();
    QCOMPARE(keysOf(reg), before);
    QCOMPARE(reg.service->collaborateursBox()->get(vessa::Key(404)), nullptr);
  }

  // The disk refuses the edit: the user is told, and the stored record and
  // the list show the old values again.
  void refusedEditLeavesTheFileValues() {
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    MessageQueue messages;
    CollaborateurListModel list;
    list.setService(reg.service.get());
    CollaborateurForm form;
    form.setService(reg.service.get());
    form.setMessages(&messages);
    form.setCollaborateurKey(1);
    QCOMPARE(form.prenom(), QStringLiteral("Norvin"));
    form.setPrenom(QStringLiteral("Perdu"));
    form.setNom(QStringLiteral("Jamais"));

    faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
    QVERIFY(form.submit());
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(
                 QStringLiteral("La modification n'a pas été enregistrée")),
             qPrintable(messages.current()));
    drainEvents();
    const auto stored = reg.service->collaborateursBox()->get(vessa::Key(1));
    QVERIFY(stored);
    QCOMPARE(stored->prenom, QStringLiteral("Norvin"));
    QCOMPARE(stored->nom, QStringLiteral("CORVET"));
    QTRY_COMPARE(list.index(1).data(CollaborateurListModel::TitleRole).toString(),
                 QStringLiteral("Norvin CORVET"));
    QCOMPARE(list.count(), 10);
    QCOMPARE(form.prenom(), QStringLiteral("Perdu"));  // still as typed
    QCOMPARE(form.nom(), QStringLiteral("Jamais"));
  }
};

QTEST_MAIN(TestCollaborateurForm)
#include "tst_collaborateur_form.moc"
