// The breakdown list's model: newest first with ties in key order, the
// equipment's name or "N/A", the repair state, following changes of both
// boxes without a call from the screen, and deletes that are told when the
// disk refuses them.

#include "../../records/tz_paris.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "equipements_test_support.h"
#include "message_queue.h"
#include "panne_list_model.h"

using namespace equipements_test;

namespace {

using Pannes = std::vector<std::shared_ptr<Panne>>;

// "id:repaired" for every row, in the model's order.
QStringList rowsOf(const PanneListModel& model) {
  QStringList out;
  for (int i = 0; i < model.rowCount(); ++i) {
    const QModelIndex index = model.index(i);
    // The roles are read through data(), as a view would read them, so a repaired PAN001 becomes
    // "PAN001:R" and one in progress "PAN001:-".
    out << index.data(PanneListModel::PanneIdRole).toString() +
               (index.data(PanneListModel::RepairedRole).toBool() ? ":R" : ":-");
  }
  return out;
}

// Breakdowns "id=yyyy-MM-ddThh:mm[=repairDay]" of equipment EQ001, stored
// in this order.
Pannes pannesFrom(const QStringList& lines) {
  Pannes out;
  for (const QString& line : lines) {
    // "P1=2025-03-03T09:00=2025-03-04" splits into the id, the moment and the repair day. Without
    // a second '=' there are only two parts, and the repair date stays unset.
    const auto parts = line.split('=');
    std::optional<QDateTime> repaired;
    if (parts.size() > 2)
      repaired = QDateTime(QDate::fromString(parts[2], Qt::ISODate), QTime(12, 0));
    // The cause is derived from the id and the equipment is fixed, because the tests using this
    // helper compare only ids, order and repair state.
    out.push_back(std::make_shared<Panne>(parts[0], QStringLiteral("EQ001"),
                                          QDateTime::fromString(parts[1], Qt::ISODate),
                                          repaired, QStringLiteral("Cause ") + parts[0]));
  }
  return out;
}

// The breakdown box holds these records, under their ids, and nothing else.
void setPannes(Register& reg, const Pannes& records) {
  auto& box = *reg.service->pannesBox();
  // The demo records written when the register starts must go first, or they would turn up among
  // the expected rows.
  await(box.deleteAll(box.keys()));
  std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> entries;
  // Each key is taken from the record's own id. The tests look records up by that same text, so
  // key and id must not differ.
  for (const auto& r : records) entries.emplace_back(vessa::Key(r->id.toStdString()), r);
  await(box.putAll(std::move(entries)));
  drainEvents();
}

// The structural signals of a model, as text: "reset", "inserted 2-3",
// "removed 0-0", "changed 1-4".
struct SignalLog : QObject {
  // Create the log once the model is filled, or the first load is recorded too. The connections
  // use the log as their context, so they end with it.
  explicit SignalLog(QAbstractItemModel* model) {
    connect(model, &QAbstractItemModel::modelReset, this, [this] { texts << "reset"; });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int a, int b) {
      texts << QStringLiteral("inserted %1-%2").arg(a).arg(b);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int a, int b) {
      texts << QStringLiteral("removed %1-%2").arg(a).arg(b);
    });
    // Only the row range is kept; the changed roles are not. One edited row at index 1 reads
    // "changed 1-1".
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
              texts << QStringLiteral("changed %1-%2").arg(a.row()).arg(b.row());
            });
  }
  QStringList texts;
};

using Change = std::function<void(Register&)>;

// Gives a separate record to edit. Changing the one held by the box would alter the stored data
// before the write that the model is meant to notice. The id must exist, as the result is
// dereferenced unchecked.
std::shared_ptr<Panne> copyOf(Register& reg, const char* id) {
  return std::make_shared<Panne>(*reg.service->pannesBox()->get(vessa::Key(id)));
}

}  // namespace

// Lets test columns carry a Change inside a QVariant. It has to stand at global scope, outside the
// unnamed namespace, and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Change)

class TestPanneListModel : public QObject {
  Q_OBJECT

 private slots:
  void sortsNewestFirst_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("March, January, May")
        << QStringList{"P1=2025-03-03T09:00", "P2=2025-01-10T09:00", "P3=2025-05-20T09:00"}
        << QStringList{"P3:-", "P1:-", "P2:-"};
    QTest::newRow("same day, the later hour first")
        << QStringList{"P1=2025-03-03T08:00", "P2=2025-03-03T17:30"}
        << QStringList{"P2:-", "P1:-"};
    // Keys sort as text: A < B < C whatever the storing order.
    QTest::newRow("same moment keeps key order")
        << QStringList{"C=2025-03-03T08:00", "A=2025-03-03T08:00", "B=2025-04-01T08:00"}
        << QStringList{"B:-", "A:-", "C:-"};
    // Only the breakdown's moment orders the rows. P3 has a repair day earlier than its breakdown
    // and still counts as repaired, in the place its breakdown date gives it.
    QTest::newRow("repaired and in progress mixed")
        << QStringList{"P1=2025-03-03T09:00=2025-03-04", "P2=2025-06-01T09:00",
                       "P3=2024-12-31T23:00=2024-12-01"}
        << QStringList{"P2:-", "P1:R", "P3:R"};
    QTest::newRow("across years")
        << QStringList{"P1=2024-12-31T23:59", "P2=2025-01-01T00:00"}
        << QStringList{"P2:-", "P1:-"};
    // Here setPannes only deletes, so this also covers a started register whose box holds no
    // breakdown at all.
    QTest::newRow("empty box") << QStringList{} << QStringList{};
  }

  void sortsNewestFirst() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    Register reg;
    reg.start();
    setPannes(reg, pannesFrom(stored));

    PanneListModel model;
    // Checks the model's consistency as its signals arrive and reports a violation as a test
    // failure. Declared after the model, it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    // Compared without waiting: the box was filled beforehand, so the rows must be there as soon
    // as setService returns.
    QCOMPARE(rowsOf(model), expected);
    QCOMPARE(model.count(), int(expected.size()));
    QCOMPARE(model.empty(), expected.isEmpty());
  }

  void rowTexts_data() {
    QTest::addColumn<QString>("equipementId");
    QTest::addColumn<bool>("repaired");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("status");
    QTest::newRow("in progress")
        << "EQ001" << false << "Équipement: Presse hydraulique\nLe 03/03/2025" << "En cours";
    QTest::newRow("repaired") << "EQ002" << true << "Équipement: Convoyeur #1\nLe 03/03/2025"
                              << "Réparé";
    // An id that matches no equipment and an empty id must both end in "N/A"; the row itself is
    // still listed.
    QTest::newRow("equipment gone") << "EQ404" << false << "Équipement: N/A\nLe 03/03/2025"
                                    << "En cours";
    QTest::newRow("no equipment") << "" << true << "Équipement: N/A\nLe 03/03/2025" << "Réparé";
  }

  void rowTexts() {
    QFETCH(QString, equipementId);
    QFETCH(bool, repaired);
    QFETCH(QString, subtitle);
    QFETCH(QString, status);
    Register reg;
    reg.start();
    std::optional<QDateTime> repair;
    if (repaired) repair = at(2025, 3, 1);  // before the breakdown: allowed
    // 23:30 in Paris: the day shown is the local one.
    setPannes(reg, {std::make_shared<Panne>("X", equipementId, at(2025, 3, 3, 23, 30), repair,
                                            QStringLiteral("  Fuite d'huile "))});
    PanneListModel model;
    model.setService(reg.service.get());
    QCOMPARE(model.count(), 1);
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(PanneListModel::PanneIdRole).toString(), QStringLiteral("X"));
    // The cause is handed over exactly as stored, with its two leading spaces and its trailing
    // one.
    QCOMPARE(row.data(PanneListModel::CauseRole).toString(), QStringLiteral("  Fuite d'huile "));
    QCOMPARE(row.data(PanneListModel::SubtitleRole).toString(), subtitle);
    QCOMPARE(row.data(PanneListModel::RepairedRole).toBool(), repaired);
    QCOMPARE(row.data(PanneListModel::StatusTextRole).toString(), status);
    // Role names are looked up as text by whatever displays the list, so renaming one would still
    // compile. This check catches it.
    const auto roles = model.roleNames().values();
    for (const char* name : {"panneId", "cause", "subtitle", "repaired", "statusText"})
      QVERIFY2(roles.contains(name), name);
  }

  // Every change reaches the model by itself, from either box.
  void followsChanges() {
    Register reg;
    reg.start();  // demo: PAN002 (18 May 2024) then PAN001 (10 May 2024)
    PanneListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    QCOMPARE(rowsOf(model), (QStringList{"PAN002:R", "PAN001:R"}));

    // A new breakdown, later than both.
    await(reg.service->addOrUpdatePanne(std::make_shared<Panne>(
        "NEW", "EQ003", at(2024, 6, 1), std::nullopt, QStringLiteral("Courroie"))));
    // The model learns of the change through signals, so the comparison is retried while events
    // are processed instead of being made once.
    QTRY_COMPARE(rowsOf(model), (QStringList{"NEW:-", "PAN002:R", "PAN001:R"}));

    // Its repair date cleared and set again, in place.
    auto edited = std::make_shared<Panne>(*reg.service->pannesBox()->get(vessa::Key("PAN001")));
    edited->dateReparation.reset();
    // The spy starts after the insertion above, so it counts only what the repair edit emits.
    QSignalSpy changedRows(&model, &QAbstractItemModel::dataChanged);
    await(reg.service->addOrUpdatePanne(edited));
    QTRY_COMPARE(rowsOf(model), (QStringList{"NEW:-", "PAN002:R", "PAN001:-"}));
    QCOMPARE(model.index(2).data(PanneListModel::StatusTextRole).toString(),
             QStringLiteral("En cours"));
    QVERIFY(changedRows.count() >= 1);

    // Renaming and deleting equipment shows at once.
    auto renamed = std::make_shared<Equipement>(*reg.service->getEquipementById("EQ002"));
    // EQ002 belongs to PAN002, which sits at row 1 now that NEW is on top. The breakdown record
    // itself is not written, only its equipment.
    renamed->nom = QStringLiteral("Convoyeur rénové");
    await(reg.service->addOrUpdateEquipement(renamed));
    QTRY_COMPARE(model.index(1).data(PanneListModel::SubtitleRole).toString(),
                 QStringLiteral("Équipement: Convoyeur rénové\nLe 18/05/2024"));
    // Deleting equipment takes its breakdowns along.
    await(reg.service->deleteEquipement(QStringLiteral("EQ003")));
    // NEW was the breakdown of EQ003, so its row goes although nobody deleted it by id.
    QTRY_COMPARE(rowsOf(model), (QStringList{"PAN002:R", "PAN001:-"}));

    // Delete from the list.
    model.deletePanne(QStringLiteral("PAN002"));
    QTRY_COMPARE(rowsOf(model), (QStringList{"PAN001:-"}));
    QCOMPARE(reg.service->pannesBox()->get(vessa::Key("PAN002")), nullptr);
  }

  // A view keeps its place: additions and deletions arrive as such, edits
  // that keep the order as changed rows; only a move resets.
  void signalsOnlyWhatChanged_data() {
    // The change is stored as a function taking the register, because the rows of this table are
    // built before the test creates its own register.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("shown");  // a view read every row before the change
    // Demo: PAN002 (18 May 2024) above PAN001 (10 May 2024), both repaired.
    QTest::newRow("newest added") << Change([](Register& reg) {
      await(reg.service->addOrUpdatePanne(
          std::make_shared<Panne>("N", "EQ001", at(2025, 1, 1), std::nullopt, QStringLiteral("c"))));
    }) << QStringList{"inserted 0-0"} << QStringList{"N:-", "PAN002:R", "PAN001:R"} << true;
    // 2020 is older than both demo records, so the row goes to the end, at index 2.
    QTest::newRow("oldest added") << Change([](Register& reg) {
      await(reg.service->addOrUpdatePanne(
          std::make_shared<Panne>("O", "EQ001", at(2020, 1, 1), std::nullopt, QStringLiteral("c"))));
    }) << QStringList{"inserted 2-2"} << QStringList{"PAN002:R", "PAN001:R", "O:-"} << true;
    QTest::newRow("deleted") << Change([](Register& reg) {
      await(reg.service->deletePanne(QStringLiteral("PAN002")));
    }) << QStringList{"removed 0-0"} << QStringList{"PAN001:R"} << true;
    // The breakdown date is untouched, so PAN001 keeps row 1 and only that row is announced.
    QTest::newRow("repair cleared in place") << Change([](Register& reg) {
      auto p = copyOf(reg, "PAN001");
      p->dateReparation.reset();
      await(reg.service->addOrUpdatePanne(p));
    }) << QStringList{"changed 1-1"} << QStringList{"PAN002:R", "PAN001:-"} << true;
    QTest::newRow("equipment renamed") << Change([](Register& reg) {
      auto e = std::make_shared<Equipement>(*reg.service->getEquipementById("EQ002"));
      e->nom = QStringLiteral("Autre");
      await(reg.service->addOrUpdateEquipement(e));
    }) << QStringList{"changed 0-0"} << QStringList{"PAN002:R", "PAN001:R"} << true;
    // Names are read when a view asks: rows nobody read need no signal.
    QTest::newRow("equipment renamed, never shown") << Change([](Register& reg) {
      auto e = std::make_shared<Equipement>(*reg.service->getEquipementById("EQ002"));
      e->nom = QStringLiteral("Autre");
      await(reg.service->addOrUpdateEquipement(e));
    }) << QStringList{} << QStringList{"PAN002:R", "PAN001:R"} << false;
    // PAN001 goes from 10 May to 1 December 2024 and passes PAN002 of 18 May. The two rows swap,
    // which is the case announced as a reset.
    QTest::newRow("moved by its date") << Change([](Register& reg) {
      auto p = copyOf(reg, "PAN001");
      p->datePanne = at(2024, 12, 1);
      await(reg.service->addOrUpdatePanne(p));
    }) << QStringList{"reset"} << QStringList{"PAN001:R", "PAN002:R"} << true;
    // No breakdown refers to EQ9, so nothing is emitted even though both rows have been read.
    QTest::newRow("unrelated equipment added") << Change([](Register& reg) {
      await(reg.service->addOrUpdateEquipement(equipement("EQ9", QDate(2020, 1, 1))));
    }) << QStringList{} << QStringList{"PAN002:R", "PAN001:R"} << true;
  }

  void signalsOnlyWhatChanged() {
    QFETCH(Change, change);
    QFETCH(QStringList, emitted);
    QFETCH(QStringList, rows);
    QFETCH(bool, shown);
    Register reg;
    reg.start();
    PanneListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    // Asking for the subtitle is what makes a row count as shown, since that is where the
    // equipment's name is used. The returned value is not needed.
    if (shown)
      for (int row = 0; row < model.rowCount(); ++row)
        model.index(row).data(PanneListModel::SubtitleRole);
    SignalLog log(&model);
    change(reg);
    // Needed for the cases that expect no signal: their rows match from the start, so the
    // comparison below would not wait and a late signal could be missed.
    drainEvents();
    QTRY_COMPARE(rowsOf(model), rows);
    // The whole list is compared, so an extra signal fails the test just as a missing one does.
    QCOMPARE(log.texts, emitted);
    // Whether told or not, a row read now shows the equipment as it is.
    for (int row = 0; row < model.rowCount(); ++row) {
      const QString id = model.index(row).data(PanneListModel::PanneIdRole).toString();
      const auto panne = reg.service->pannesBox()->get(vessa::Key(id.toStdString()));
      const auto equipement = reg.service->getEquipementById(panne->equipementId);
      QVERIFY(model.index(row).data(PanneListModel::SubtitleRole).toString().startsWith(
          QStringLiteral("Équipement: ") + (equipement ? equipement->nom : QStringLiteral("N/A"))));
    }
  }

  // Writes straight to the box, many at once: one rebuild for the burst.
  void burstGivesOneRebuild() {
    Register reg;
    reg.start();
    PanneListModel model;
    model.setService(reg.service.get());
    SignalLog log(&model);
    Pannes many;
    // Ids run from B00 to B19 and dates from 1 to 20 January 2025, so B19 is the newest and
    // belongs at row 0.
    for (int i = 0; i < 20; ++i)
      many.push_back(std::make_shared<Panne>(QStringLiteral("B%1").arg(i, 2, 10, QChar('0')),
                                             "EQ001", at(2025, 1, 1 + i), std::nullopt,
                                             QStringLiteral("c")));
    std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> entries;
    for (const auto& r : many) entries.emplace_back(vessa::Key(r->id.toStdString()), r);
    for (auto& entry : entries)
      reg.service->pannesBox()->put(entry.first, entry.second);  // not awaited
    drainEvents();
    // Twenty new records and the two demo ones.
    QTRY_COMPARE(model.count(), 22);
    QCOMPARE(model.index(0).data(PanneListModel::PanneIdRole).toString(), QStringLiteral("B19"));
    // All twenty are later than the demo records of May 2024, so they form one block above them,
    // and a single insertion can announce it.
    QCOMPARE(log.texts, QStringList{"inserted 0-19"});
  }

  void followsTheServiceLife() {
    Register reg;
    PanneListModel model;
    // The service is attached before it is started. The model must accept that, stay empty, and
    // fill by itself once start() has run.
    model.setService(reg.service.get());
    QVERIFY(model.empty());  // not open yet
    reg.start();
    QTRY_COMPARE(model.count(), 2);
    model.setService(nullptr);
    QVERIFY(model.empty());
  }

  // A delete the disk refuses: the user is told, the row stays.
  void refusedDeleteIsTold() {
    // The test keeps its own handle on the file system given to the register, so that faults can
    // be switched on and off while the register is running.
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    MessageQueue messages;
    PanneListModel model;
    model.setService(reg.service.get());
    model.setMessages(&messages);
    // Set only after start() and the first load, so that writing the demo records is not hit by
    // the fault.
    faults->failNth(vessa::FaultFileSystem::Operation::Write, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    // Must be announced before the delete that triggers the warning. The test also fails if the
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    model.deletePanne(QStringLiteral("PAN001"));
    // deletePanne returns no outcome, so the refusal can be seen only through the message queue,
    // once the write has ended.
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(QStringLiteral("La suppression n'a pas été enregistrée")),
             qPrintable(messages.current()));
    drainEvents();
    faults->clearFaults();
    drainEvents();
    // With the faults cleared and the events handled, PAN001 must still be listed in its old
    // place.
    QCOMPARE(rowsOf(model), (QStringList{"PAN002:R", "PAN001:R"}));
  }
};

QTEST_MAIN(TestPanneListModel)
#include "tst_panne_list_model.moc"
