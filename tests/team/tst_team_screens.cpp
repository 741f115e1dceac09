// What a form and the equipment detail do in team mode when another
// workstation changed the record they show: the save or the deletion is
// refused, the user reads why, and the screen shows the current record
// (the form) or asks again (the deletion).

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "await_task.h"
#include "collaborateur_form.h"
#include "equipement_detail.h"
#include "equipement_form.h"
#include "message_queue.h"
#include "splash_controller.h"
#include "team_settings.h"
#include <QTemporaryDir>
#include "team_storage.h"
#include "team_test_support.h"
#include "team_workstation.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

using test_support::await;
using team_test::within;

namespace {

// A workstation whose screens tell their messages.
struct Workstation : team_test::Workstation {
  using team_test::Workstation::Workstation;
  MessageQueue messages;
};

std::shared_ptr<Equipement> equipement(const QString& nom) {
  return std::make_shared<Equipement>(QStringLiteral("EQ1"), nom, QStringLiteral("Machine"),
                                      QDateTime(QDate(2023, 3, 1), QTime(8, 0)));
}

const QString kChanged = QStringLiteral("Cet enregistrement a été modifié sur un autre poste.");

}  // namespace

class TestTeamScreens : public QObject {
  Q_OBJECT

  std::optional<PgConnectionSettings> server_;
  std::unique_ptr<test_support::TestDatabase> database_;

 private slots:
  void initTestCase() { server_ = test_support::testServer(); }
  void init() {
    if (QByteArray(QTest::currentTestFunction()) == "splashTurnsTeamModeOff") return;
    if (!server_) QSKIP("No team test server (ORNAVEL_TEST_PG_HOST): run through CTest.");
    database_ = std::make_unique<test_support::TestDatabase>(*server_);
  }
  void cleanup() { database_.reset(); }

  // A start that failed on the server: team mode turned off from the splash
  // screen, kept in the preference file, and the user told to start again.
  void splashTurnsTeamModeOff() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    TeamModePreference on;
    on.enabled = true;
    on.host = QStringLiteral("serveur");
    QVERIFY(on.store(file));
    QVERIFY(TeamModePreference::load(file).enabled);
    SplashController splash;
    QSignalSpy changed(&splash, &SplashController::phaseChanged);
    QVERIFY(splash.turnOffTeamMode(file));
    QVERIFY(!TeamModePreference::load(file).enabled);
    QCOMPARE(TeamModePreference::load(file).host, QStringLiteral("serveur"));
    QVERIFY(splash.explanation().contains(QStringLiteral("désactivé")));
    QCOMPARE(changed.count(), 1);
  }

  // A collaborator edited here while the office renamed it: refused, told,
  // and the form shows the office's values; saving again then works.
  void collaboratorFormShowsTheCurrentValues() {
    Workstation office(database_->settings());
    Workstation store(database_->settings());
    auto person = std::make_shared<Collaborateur>();
    person->nom = QStringLiteral("DURAND");
    person->prenom = QStringLiteral("Alix");
    await(office.service->addOrUpdateCollaborateur(person));
    const qint64 key = office.service->collaborateurRegister().keyOf(*person)->number();
    QVERIFY(within(std::chrono::seconds(1),
                   [&] { return store.service->collaborateurRegister().count() == 1; }));

    CollaborateurForm form;
    form.setService(store.service.get());
    form.setMessages(&store.messages);
    form.setCollaborateurKey(key);
    QCOMPARE(form.prenom(), QStringLiteral("Alix"));
    form.setNom(QStringLiteral("MARTIN"));

    person->prenom = QStringLiteral("Alexis");
    await(office.service->addOrUpdateCollaborateur(person));
    QVERIFY(within(std::chrono::seconds(1), [&] {
      return store.service->collaborateurRegister().get(key)->prenom == QStringLiteral("Alexis");
    }));

    QSignalSpy saved(&form, &CollaborateurForm::saved);
    QVERIFY(!form.submit());
    QCOMPARE(store.messages.current(), kChanged);
    QCOMPARE(form.prenom(), QStringLiteral("Alexis"));
    QCOMPARE(form.nom(), QStringLiteral("DURAND"));
    QVERIFY(!form.notFound());

    form.setNom(QStringLiteral("MARTIN"));
    QVERIFY(form.submit());
    QTRY_COMPARE(saved.count(), 1);
    Workstation later(database_->settings());
    QCOMPARE(later.service->collaborateurRegister().get(key)->nom, QStringLiteral("MARTIN"));
    QCOMPARE(later.service->collaborateurRegister().get(key)->prenom, QStringLiteral("Alexis"));
  }

  // The same for a record kept under its id, which a form saves as a new
  // record object.
  void equipmentFormShowsTheCurrentValues() {
    Workstation office(database_->settings());
    Workstation workshop(database_->settings());
    await(office.service->addOrUpdateEquipement(equipement(QStringLiteral("Presse"))));
    QVERIFY(within(std::chrono::seconds(1),
                   [&] { return workshop.service->equipementRegister().count() == 1; }));
    EquipementForm form;
    form.setService(workshop.service.get());
    form.setMessages(&workshop.messages);
    form.setEquipementId(QStringLiteral("EQ1"));
    QCOMPARE(form.nom(), QStringLiteral("Presse"));
    form.setNom(QStringLiteral("Presse de l'atelier"));

    await(office.service->addOrUpdateEquipement(equipement(QStringLiteral("Presse révisée"))));
    QVERIFY(within(std::chrono::seconds(1), [&] {
      return workshop.service->getEquipementById(QStringLiteral("EQ1"))->nom ==
             QStringLiteral("Presse révisée");
    }));
    QVERIFY(!form.submit());
    QCOMPARE(workshop.messages.current(), kChanged);
    QCOMPARE(form.nom(), QStringLiteral("Presse révisée"));
    Workstation later(database_->settings());
    QCOMPARE(later.service->getEquipementById(QStringLiteral("EQ1"))->nom,
             QStringLiteral("Presse révisée"));
  }

  // A deletion confirmed on a record the office changed while the dialog was
  // open deletes nothing and is to be asked again; confirmed again, it goes.
  void deletionOfAChangedEquipmentAsksAgain() {
    Workstation office(database_->settings());
    Workstation workshop(database_->settings());
    await(office.service->addOrUpdateEquipement(equipement(QStringLiteral("Presse"))));
    QVERIFY(within(std::chrono::seconds(1),
                   [&] { return workshop.service->equipementRegister().count() == 1; }));
    EquipementDetail detail;
    detail.setService(workshop.service.get());
    detail.setMessages(&workshop.messages);
    detail.setEquipementId(QStringLiteral("EQ1"));
    detail.noteDeletionAsked();

    await(office.service->addOrUpdateEquipement(equipement(QStringLiteral("Presse révisée"))));
    QVERIFY(within(std::chrono::seconds(1), [&] {
      return workshop.service->getEquipementById(QStringLiteral("EQ1"))->nom ==
             QStringLiteral("Presse révisée");
    }));
    QVERIFY(!detail.deleteEquipement());
    QCOMPARE(workshop.messages.current(), kChanged);
    QVERIFY(workshop.service->getEquipementById(QStringLiteral("EQ1")));

    QVERIFY(detail.deleteEquipement());
    QVERIFY(within(std::chrono::seconds(2),
                   [&] { return office.service->equipementRegister().count() == 0; }));
  }
};

QTEST_MAIN(TestTeamScreens)
#include "tst_team_screens.moc"
