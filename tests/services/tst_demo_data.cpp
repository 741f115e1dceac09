// The demo register: what a first start in an empty folder holds, and which
// boxes a later start seeds again.

#include "../records/tz_paris.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "clock.h"
#include "service_test_support.h"

using support::await;
using support::Session;

namespace {

// Builds a date in local time, at midnight unless an hour is given.
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The clock's value at the start of every test. As it is not midnight, a date seeded relative to
// now carries 10:17, while the fixed demo dates fall at 00:00.
const QDateTime kFirstStart = local(2025, 6, 10, 10, 17);

// Keeps the box's own key order, so comparisons with the result check order as well as content.
template <class E>
QStringList keysOf(const vessa::Box<E>& box) {
  QStringList keys;
  for (const auto& k : box.keys()) keys << QString::fromStdString(k.toString());
  return keys;
}

// Joins name and role as "name/role", so that one list comparison covers both, in the order of the
// box's values.
QStringList collaboratorNames(const VessaService& s) {
  QStringList names;
  for (const auto& c : s.collaborateursBox()->values())
    names << c->nomComplet() + QLatin1Char('/') + roleName(c->fonction);
  return names;
}

// Compared as a whole list: names, roles and order must all match the seeded collaborators.
const QStringList kDemoCollaborators = {
    "Tavien ALVIQUET/technicien",     "Norvin CORVET/technicien",
    "Mirel DRESSOT-FANIEL/technicien", "Ovan ESPARIL Ovan/technicien",
    "Quenel FIRMANE/technicien",      "Liaro GASPEL/technicien",
    "Ravo Idrane HOLVAR/technicien",  "Bastel JORVANT/technicien",
    "Eliard KESTRAN/technicien",      "Lunod PERVALON/administrateur"};

// Counts per box in the service's order.
QList<int> counts(const VessaService& s) {
  // The positions matter: reseedsOnlyTheEmptiedBox() uses them as box indexes, from 0 for
  // equipment to 6 for kanban tasks, with reservations at 4.
  return {int(s.equipementsBox()->length()),     int(s.interventionsBox()->length()),
          int(s.pannesBox()->length()),          int(s.collaborateursBox()->length()),
          int(s.reservationsBox()->length()),    int(s.articlesBox()->length()),
          int(s.kanbanTasksBox()->length())};
}

}  // namespace

// Starts a real service session in a temporary folder and compares its boxes with the demo entries
// expected there. The first tests look at a single first start: counts, keys, files, then the
// content of each kind of entry. The later ones run two sessions one after the other on the same
// folder, to show that seeding is decided box by box and that a box still holding an entry is left
// alone. The clock is fixed before each test, because some demo dates are counted back or forward
// from the moment of the start.
class TestDemoData : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init() and cleanup() around each test function and each data row, so a test that
  // moves the clock does not affect the next one.
  void init() { Clock::setNow(kFirstStart); }
  void cleanup() { Clock::reset(); }

  void firstStartInAnEmptyFolder() {
    // Declared before the session, so it is destroyed after it: the folder is still there while
    // the session goes away. The other tests keep the same order.
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    const VessaService& s = *session.service;

    // Reservations are the one counted box that starts empty.
    QCOMPARE(counts(s), (QList<int>{3, 2, 2, 10, 0, 3, 5}));
    QCOMPARE(keysOf(*s.equipementsBox()), (QStringList{"EQ001", "EQ002", "EQ003"}));
    QCOMPARE(keysOf(*s.interventionsBox()), (QStringList{"INT001", "INT002"}));
    QCOMPARE(keysOf(*s.pannesBox()), (QStringList{"PAN001", "PAN002"}));
    QCOMPARE(keysOf(*s.collaborateursBox()),
             (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    QCOMPARE(collaboratorNames(s), kDemoCollaborators);
    QCOMPARE(keysOf(*s.articlesBox()), (QStringList{"CONS001", "OUT001", "VIS001"}));

    // One file per box, lower-cased, in the given folder and nowhere else.
    QStringList files = QDir(dir.path()).entryList({"*.vessa"}, QDir::Files, QDir::Name);
    // Eight files against seven counts: the maintenance plans have a file but no place in
    // counts().
    QCOMPARE(files, (QStringList{"articles.vessa", "collaborateurs.vessa", "equipements.vessa",
                                 "interventions.vessa", "kanbantasks.vessa", "pannes.vessa",
                                 "plansmaintenance.vessa", "reservations.vessa"}));
  }

  void demoEquipment() {
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    const auto& box = *session.service->equipementsBox();

    const auto eq1 = box.get("EQ001");
    QCOMPARE(eq1->nom, QStringLiteral("Presse hydraulique"));
    QCOMPARE(eq1->type, QStringLiteral("Machine"));
    QCOMPARE(eq1->dateMiseEnService, local(2022, 1, 15));
    QVERIFY(!eq1->interventions && !eq1->pannes);

    const auto eq2 = box.get("EQ002");
    QCOMPARE(eq2->nom, QStringLiteral("Convoyeur #1"));
    QCOMPARE(eq2->type, QStringLiteral("Transport"));
    // 380 days of 86,400 seconds, counted back from the first start.
    QCOMPARE(eq2->dateMiseEnService.secsTo(kFirstStart), qint64(32'832'000));

    // 25 days before the first start: the next maintenance is some 340 days away.
    const auto eq3 = box.get("EQ003");
    QCOMPARE(eq3->nom, QStringLiteral("Four industriel"));
    QCOMPARE(eq3->type, QStringLiteral("Chauffage"));
    QCOMPARE(eq3->dateMiseEnService.secsTo(kFirstStart), qint64(2'160'000));
    // The start of service is 16 May 2025 at 10:17. The next maintenance falls 365 days later,
    // with the time of day dropped to midnight.
    QCOMPARE(eq3->prochaineMaintenance(), local(2026, 5, 16));
    QCOMPARE(eq3->maintenanceStatus(), MaintenanceStatus::aJour);
  }

  void demoHistory() {
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    const VessaService& s = *session.service;

    const auto int1 = s.interventionsBox()->get("INT001");
    QCOMPARE(int1->equipementId, QStringLiteral("EQ001"));
    QCOMPARE(int1->dateDebut, local(2024, 6, 1));
    QCOMPARE(int1->dateFin, local(2024, 6, 2));
    QCOMPARE(int1->type, QStringLiteral("Préventive"));
    QCOMPARE(int1->cout, 300.0);
    // QCOMPARE wants the same type on both sides, hence the explicit int64_t.
    QCOMPARE(int1->duree, int64_t(6));
    QCOMPARE(int1->urgente, false);
    const auto int2 = s.interventionsBox()->get("INT002");
    QCOMPARE(int2->equipementId, QStringLiteral("EQ002"));
    QCOMPARE(int2->dateDebut, local(2024, 6, 5));
    QCOMPARE(int2->dateFin, local(2024, 6, 6));
    QCOMPARE(int2->type, QStringLiteral("Corrective"));
    QCOMPARE(int2->cout, 1200.0);
    QCOMPARE(int2->duree, int64_t(10));
    QCOMPARE(int2->urgente, true);

    const auto pan1 = s.pannesBox()->get("PAN001");
    QCOMPARE(pan1->equipementId, QStringLiteral("EQ001"));
    QCOMPARE(pan1->datePanne, local(2024, 5, 10));
    // Comparing with a filled optional also fails properly when the repair date is absent, without
    // reading an empty value.
    QCOMPARE(pan1->dateReparation, std::optional<QDateTime>(local(2024, 5, 11)));
    QCOMPARE(pan1->cause, QStringLiteral("Roulement usé"));
    const auto pan2 = s.pannesBox()->get("PAN002");
    QCOMPARE(pan2->equipementId, QStringLiteral("EQ002"));
    QCOMPARE(pan2->datePanne, local(2024, 5, 18));
    QCOMPARE(pan2->dateReparation, std::optional<QDateTime>(local(2024, 5, 20)));
    QCOMPARE(pan2->cause, QStringLiteral("Moteur bloqué"));
  }

  void demoArticles() {
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    const auto& box = *session.service->articlesBox();
    // One line per article; the numbers stand in the order minimum, maximum and reorder point
    // after the initial stock, then the unit price.
    struct Expected {
      const char* code;
      const char* category;
      int64_t stock, mini, maxi, point;
      double price;
      const char* comment;
    };
    const Expected expected[] = {
        {"CONS001", "Consommables", 100, 20, 200, 30, 5.99, "Gants de protection taille L"},
        {"OUT001", "Outillages manuels", 10, 2, 15, 3, 49.99, "Clé à molette réglable 300mm"},
        {"VIS001", "Visseries", 500, 100, 1000, 150, 0.15, "Vis M8x20mm acier inoxydable"},
    };
    for (const Expected& e : expected) {
      const auto a = box.get(e.code);
      // Stops the test before a missing article is dereferenced, and names the code in the failure
      // message.
      QVERIFY2(a, e.code);
      QCOMPARE(a->codeArticle, QString::fromUtf8(e.code));
      QCOMPARE(a->category, QString::fromUtf8(e.category));
      QCOMPARE(a->stockInitial, e.stock);
      QCOMPARE(a->stockMini, e.mini);
      QCOMPARE(a->stockMaxi, e.maxi);
      QCOMPARE(a->pointCommande, e.point);
      QCOMPARE(a->prixUnitaire, e.price);
      QCOMPARE(a->commentaire, QString::fromUtf8(e.comment));
    }
  }

  void demoKanbanTasks() {
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    const auto tasks = session.service->kanbanTasks();
    QCOMPARE(tasks.size(), size_t(5));

    // The days field is the due date's distance from the first start; a negative value means it is
    // already past.
    struct Expected {
      const char* title;
      qint64 days;
      KanbanStatus status;
      uint32_t color;
    };
    const QList<Expected> expected = {
        {"Vérifier l'huile de la presse", 7, KanbanStatus::todo, 0xFF2196F3},
        {"Changer courroie Convoyeur #1", 3, KanbanStatus::inProgress, 0xFFFF9800},
        {"Nettoyage Four industriel", -2, KanbanStatus::done, 0xFF4CAF50},
        {"Planifier maintenance EQ003", 14, KanbanStatus::todo, 0xFF9C27B0},
        {"Commander pièces rechange", 10, KanbanStatus::inProgress, 0xFFF44336},
    };
    // Version 4 form in lower case: the third group starts with 4, the fourth with 8, 9, a or b.
    static const QRegularExpression uuidV4(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    QSet<QString> ids;
    for (const Expected& e : expected) {
      // Tasks are found by title, since their ids are not known in advance and their order is not
      // part of the check. The titles therefore have to stay distinct.
      auto it = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) {
        return t->title == QString::fromUtf8(e.title);
      });
      QVERIFY2(it != tasks.end(), e.title);
      const auto& t = *it;
      QVERIFY2(uuidV4.match(t->id).hasMatch(), qPrintable(t->id));
      // A task is stored under its own id, so the key and the id field must not drift apart.
      QCOMPARE(*t->key(), vessa::Key(t->id.toStdString()));
      // The offset is exact to the second: 7 days are 604,800 seconds, and -2 days give -172,800.
      QCOMPARE(kFirstStart.secsTo(t->dueDate), e.days * 86400);
      QCOMPARE(t->status, e.status);
      QCOMPARE(t->colorValue, e.color);
      QVERIFY(!t->description.isEmpty());
      ids.insert(t->id);
    }
    // A set drops duplicates, so five entries mean that no two tasks share an id.
    QCOMPARE(ids.size(), 5);
  }

  // After a first start, the user empties one box and trims every other one;
  // the next start seeds the emptied box only.
  void reseedsOnlyTheEmptiedBox_data() {
    // Index 4 has no row: reservations are empty after a first start, so there is nothing to empty
    // or seed again.
    QTest::addColumn<int>("emptied");  // index in the service's box order
    QTest::newRow("equipements") << 0;
    QTest::newRow("interventions") << 1;
    QTest::newRow("pannes") << 2;
    QTest::newRow("collaborateurs") << 3;
    QTest::newRow("articles") << 5;
    QTest::newRow("kanbanTasks") << 6;
  }

  void reseedsOnlyTheEmptiedBox() {
    QFETCH(int, emptied);
    QTemporaryDir dir;
    QList<int> before;
    QStringList firstTasks;
    {
      // The inner block ends the first session completely before the second one opens the same
      // folder.
      Session first(dir.path());
      first.start();
      VessaService& s = *first.service;
      for (const auto& t : s.kanbanTasks()) firstTasks << t->id;

      // Deletes all keys of the chosen box, but just the first key of any other. Each of those
      // holds at least two entries after a first start, so it stays non-empty and must not be
      // seeded again.
      auto trim = [&](auto& box, int index) {
        auto keys = box->keys();
        if (index != emptied) keys.resize(1);  // remove one entry only
        await(box->deleteAll(keys));
      };
      trim(s.equipementsBox(), 0);
      trim(s.interventionsBox(), 1);
      trim(s.pannesBox(), 2);
      trim(s.collaborateursBox(), 3);
      trim(s.articlesBox(), 5);
      trim(s.kanbanTasksBox(), 6);
      // With equipment emptied this is 0, 1, 1, 9, 0, 2, 4.
      before = counts(s);
      QCOMPARE(before[emptied], 0);
      first.stop();
    }

    // Moves the clock to 20 July 2025 at 10:17, so dates seeded now differ from those of the first
    // start.
    Clock::setNow(kFirstStart.addDays(40));
    Session second(dir.path());
    second.start();
    const VessaService& s = *second.service;
    QList<int> expected = before;
    // Only the emptied box goes back to its full count. In the equipment case the list becomes 3,
    // 1, 1, 9, 0, 2, 4.
    expected[emptied] = QList<int>{3, 2, 2, 10, 0, 3, 5}[emptied];
    QCOMPARE(counts(s), expected);

    switch (emptied) {
      case 0:
        QCOMPARE(keysOf(*s.equipementsBox()), (QStringList{"EQ001", "EQ002", "EQ003"}));
        // Dates relative to now are those of the second start.
        QCOMPARE(s.equipementsBox()->get("EQ003")->dateMiseEnService,
                 kFirstStart.addDays(40).addSecs(-2'160'000));
        break;
      case 1:
        QCOMPARE(keysOf(*s.interventionsBox()), (QStringList{"INT001", "INT002"}));
        break;
      case 2:
        // Seeded even though the equipment they name may be gone.
        QCOMPARE(keysOf(*s.pannesBox()), (QStringList{"PAN001", "PAN002"}));
        // The trimming above removed EQ001, the first equipment key, yet PAN001 refers to it.
        QVERIFY(!s.equipementsBox()->get("EQ001"));
        break;
      case 3:
        // The box hands out keys after those it held before.
        QCOMPARE(collaboratorNames(s), kDemoCollaborators);
        break;
      case 5:
        QCOMPARE(keysOf(*s.articlesBox()), (QStringList{"CONS001", "OUT001", "VIS001"}));
        break;
      case 6:
        // New tasks get new ids, so none of the first start's ids may come back.
        for (const auto& t : s.kanbanTasks()) QVERIFY(!firstTasks.contains(t->id));
        break;
    }
    QCOMPARE(s.reservationsBox()->length(), size_t(0));
  }

  void oneEquipmentLeftMeansNoDemoEquipment() {
    QTemporaryDir dir;
    {
      Session first(dir.path());
      first.start();
      // Leaves a single entry. Seeding looks at whether the box is empty, not at which demo
      // entries are missing, so the two deleted ones stay deleted.
      await(first.service->equipementsBox()->deleteAll({"EQ001", "EQ002"}));
      first.stop();
    }
    Session second(dir.path());
    second.start();
    QCOMPARE(keysOf(*second.service->equipementsBox()), QStringList{"EQ003"});
  }

  void secondStartChangesNothing() {
    QTemporaryDir dir;
    QByteArray files;
    // Joins name and content of each box file, sorted by name. A file added, removed or changed by
    // one byte makes two snapshots differ.
    auto snapshot = [&dir] {
      QByteArray all;
      for (const QString& name : QDir(dir.path()).entryList({"*.vessa"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        all += name.toUtf8() + ':' + f.readAll();
      }
      return all;
    };
    {
      Session first(dir.path());
      first.start();
      first.stop();
      // Taken after stop(), as is the later one, so that both show the files as a finished session
      // leaves them. The clock does not move between the two sessions.
      files = snapshot();
    }
    Session second(dir.path());
    second.start();
    second.stop();
    QCOMPARE(snapshot(), files);
  }
};

QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demo_data.moc"
