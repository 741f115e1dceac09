// Search, filters and order of the four register lists, through the query
// each list model shares with its screen: one small register, one table of
// cases, the rows shown and the "N sur M" of the title. Also the query's own
// rules (a space typed adds no rebuild, an empty value turns a filter off),
// rows that follow a change of the register while a search is on, and the
// equipment filter's machines found by typing.

#include "../../records/tz_paris.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "../../services/csv_test_reader.h"
#include "choice_filter.h"
#include "clock.h"
#include "collaborateur_list_model.h"
#include "csv_export.h"
#include "equipement_filter.h"
#include "equipement_list_model.h"
#include "equipements_test_support.h"
#include "intervention_list_model.h"
#include "list_query.h"
#include "panne_list_model.h"

using namespace equipements_test;

namespace {

// The clock of every case: 5 March 2026, 10:00.
QDateTime today() { return at(2026, 3, 5, 10); }

// The end time and the duration are set separately. The remainder keeps the end hour between 8 and
// 17, a valid time on the start day: 4 hours end at 12:00, while 16 hours end at 14:00 with 16
// still stored as the duration. The order by duration in the cases follows the number passed as
// hours.
std::shared_ptr<Intervention> interventionOf(const QString& id, const QString& equipementId,
                                             QDate start, const QString& kind, double cost,
                                             int hours, bool urgent) {
  return std::make_shared<Intervention>(id, equipementId, QDateTime(start, QTime(8, 0)),
                                        QDateTime(start, QTime(8 + hours % 10, 0)), kind, cost,
                                        hours, urgent);
}

// E1, E3, E4 up to date and E2 soon on the clock's day.
void fill(Register& reg) {
  // The names and types are chosen to overlap: two compressors that differ in one word, and an
  // accented name that has to be found and sorted without its accent. Changing a name or a date
  // here changes the expected rows of many cases.
  reg.setEquipements({
      equipement("E1", QDate(2020, 6, 1), "Compresseur à vis", "Compresseur"),
      equipement("E2", QDate(2019, 3, 20), "Presse hydraulique", "Presse"),
      equipement("E3", QDate(2017, 9, 1), "Électrovanne", "Vanne"),
      equipement("E4", QDate(2021, 12, 9), "Compresseur à piston", "Compresseur"),
  });
  // The demo records go first: the register holds these and nothing else.
  const auto put = [](auto& box, const auto& records) {
    // Emptying the box first makes the counts exact, such as the 3 in "1 sur 3". Each record is
    // stored under its own id, and each write is awaited before the next one.
    await(box.deleteAll(box.keys()));
    for (const auto& r : records) await(box.put(vessa::Key(r->id.toStdString()), r));
  };
  // P1 has a repair date, while P2 and P3 are still open. E1 has two breakdowns, E2 has one, and
  // E3 and E4 have none, which gives the cases a machine whose list is empty.
  put(*reg.service->pannesBox(),
      std::vector{
          std::make_shared<Panne>("P1", "E1", at(2026, 2, 1, 8), at(2026, 2, 2, 8), "Fuite d'huile"),
          std::make_shared<Panne>("P2", "E2", at(2026, 3, 1, 8), std::nullopt, "Surchauffe"),
          std::make_shared<Panne>("P3", "E1", at(2026, 3, 2, 8), std::nullopt, "Courroie cassée"),
      });
  // I2 and I4 share the cost 1200 so that the order by cost has a tie to settle. Seen from 5 March
  // 2026, I1 and I4 started within 30 days, I2 within 12 months, and I3 on 10 January 2025, before
  // both periods.
  put(*reg.service->interventionsBox(),
      std::vector{
          interventionOf("I1", "E1", QDate(2026, 3, 1), "Préventive", 500, 4, false),
          interventionOf("I2", "E2", QDate(2026, 1, 10), "Corrective", 1200, 8, true),
          interventionOf("I3", "E1", QDate(2025, 1, 10), "Corrective", 300, 16, false),
          interventionOf("I4", "E3", QDate(2026, 2, 20), "Préventive", 1200, 2, true),
      });
  // Collaborators are stored under integer keys rather than text ids, so they are written here and
  // not through put. The accents and the ligature in the names are there for the search cases.
  auto& staff = *reg.service->collaborateursBox();
  await(staff.deleteAll(staff.keys()));
  const auto person = [](const char* prenom, const char* nom, Role role) {
    auto c = std::make_shared<Collaborateur>();
    c->prenom = QString::fromUtf8(prenom);
    c->nom = QString::fromUtf8(nom);
    c->fonction = role;
    return c;
  };
  await(staff.put(vessa::Key(int64_t(1)), person("Zoé", "Lefèvre", Role::technicien)));
  await(staff.put(vessa::Key(int64_t(2)), person("Noël", "Durand", Role::administrateur)));
  await(staff.put(vessa::Key(int64_t(3)), person("Chloé", "Œillet", Role::technicien)));
  // Lets the notices queued by these writes be delivered now, so that they don't reach a model or
  // a signal spy created afterwards.
  drainEvents();
}

// The same names also serve as the register name given to CsvExport. A name that matches none of
// the first three gives the collaborators' model, so a misspelt list in a data row shows up as
// wrong rows, not as an error.
std::unique_ptr<ServiceListModel> modelOf(const QString& list) {
  if (list == "equipements") return std::make_unique<EquipementListModel>();
  if (list == "pannes") return std::make_unique<PanneListModel>();
  if (list == "interventions") return std::make_unique<InterventionListModel>();
  return std::make_unique<CollaborateurListModel>();
}

// The identity of every row shown (each model's first role), in order.
QStringList idsOf(const QAbstractItemModel& model) {
  // The conversion to text lets one list type serve the four models: a collaborator's integer key
  // 1 becomes "1".
  QStringList ids;
  for (int i = 0; i < model.rowCount(); ++i)
    ids << model.index(i, 0).data(Qt::UserRole + 1).toString();
  return ids;
}

}  // namespace

// The cases that need records start and fill a Register of their own, so a machine renamed or
// deleted in one case is still there in the next.
class TestListQueries : public QObject {
  Q_OBJECT

 private slots:
  // An empty search, filter map or sort leaves that part of the query off. The expected ids are
  // compared in order, so each row checks the sorting as well as the selection.
  void showsWhatTheQueryAsks_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QVariantMap>("filters");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("expected");
    const QVariantMap none;
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

    // The three machines up to date come first, E1, E3, E4, and E2, whose maintenance is soon,
    // comes last.
    row("equipment: no query, state order") << "equipements" << "" << none << ""
                                            << QStringList{"E1", "E3", "E4", "E2"};
    row("equipment: name") << "equipements" << "compresseur" << none << ""
                           << QStringList{"E1", "E4"};
    row("equipment: accents ignored") << "equipements" << "ELECTRO" << none << ""
                                      << QStringList{"E3"};
    // The words are looked for separately, in whatever order, and a part of a word is enough.
    // "Compresseur à vis" contains both, while "Compresseur à piston" has no "vis" and drops out.
    row("equipment: two words") << "equipements" << "vis compr" << none << ""
                                << QStringList{"E1"};
    row("equipment: type is searched") << "equipements" << "vanne" << none << ""
                                       << QStringList{"E3"};
    row("equipment: nothing matches") << "equipements" << "tour" << none << "" << QStringList{};
    row("equipment: state") << "equipements" << "" << QVariantMap{{"state", 1}} << ""
                            << QStringList{"E2"};
    row("equipment: type") << "equipements" << "" << QVariantMap{{"type", "Compresseur"}} << ""
                           << QStringList{"E1", "E4"};
    row("equipment: type and search") << "equipements" << "piston"
                                      << QVariantMap{{"type", "Compresseur"}} << ""
                                      << QStringList{"E4"};
    // "piston" comes before "vis", so E4 precedes E1. Électrovanne sorts as if written with a
    // plain E, between Compresseur and Presse; by raw character code it would come last.
    row("equipment: by name, accents ignored") << "equipements" << "" << none << "name"
                                               << QStringList{"E4", "E1", "E3", "E2"};
    // Counted from the clock's 5 March, the days and months of commissioning fall in this order:
    // 20 March, 1 June, 1 September, 9 December.
    row("equipment: by next maintenance") << "equipements" << "" << none << "next"
                                          << QStringList{"E2", "E1", "E3", "E4"};
    // The oldest machine comes first: 2017, 2019, 2020, 2021.
    row("equipment: by commissioning") << "equipements" << "" << none << "commissioning"
                                       << QStringList{"E3", "E2", "E1", "E4"};
    row("equipment: unknown order keeps the state order")
        << "equipements" << "" << none << "colour" << QStringList{"E1", "E3", "E4", "E2"};

    row("breakdowns: latest first") << "pannes" << "" << none << ""
                                    << QStringList{"P3", "P2", "P1"};
    row("breakdowns: open") << "pannes" << "" << QVariantMap{{"state", "enCours"}} << ""
                            << QStringList{"P3", "P2"};
    row("breakdowns: repaired") << "pannes" << "" << QVariantMap{{"state", "reparees"}} << ""
                                << QStringList{"P1"};
    row("breakdowns: equipment") << "pannes" << "" << QVariantMap{{"equipement", "E1"}} << ""
                                 << QStringList{"P3", "P1"};
    row("breakdowns: equipment and state") << "pannes" << ""
                                           << QVariantMap{{"equipement", "E1"}, {"state", "enCours"}}
                                           << "" << QStringList{"P3"};
    row("breakdowns: equipment without breakdowns") << "pannes" << ""
                                                    << QVariantMap{{"equipement", "E4"}} << ""
                                                    << QStringList{};
    // A filter on a machine the register doesn't hold still applies and gives an empty list. It
    // must not be dropped, which would show every breakdown.
    row("breakdowns: equipment no longer stored") << "pannes" << ""
                                                  << QVariantMap{{"equipement", "E9"}} << ""
                                                  << QStringList{};
    row("breakdowns: equipment's name searched") << "pannes" << "compresseur" << none << ""
                                                 << QStringList{"P3", "P1"};
    row("breakdowns: cause, accent typed without") << "pannes" << "cassee" << none << ""
                                                   << QStringList{"P3"};
    row("breakdowns: open ones of the compressor")
        << "pannes" << "compresseur" << QVariantMap{{"state", "enCours"}} << ""
        << QStringList{"P3"};

    row("interventions: latest start first") << "interventions" << "" << none << ""
                                             << QStringList{"I1", "I4", "I2", "I3"};
    row("interventions: kind") << "interventions" << "" << QVariantMap{{"kind", "Préventive"}}
                               << "" << QStringList{"I1", "I4"};
    row("interventions: urgent") << "interventions" << "" << QVariantMap{{"urgent", true}} << ""
                                 << QStringList{"I4", "I2"};
    // Thirty days before 5 March 2026 is 3 February. I1 of 1 March and I4 of 20 February are
    // inside the period, and I2 of 10 January is outside.
    row("interventions: 30 days") << "interventions" << "" << QVariantMap{{"period", "30j"}}
                                  << "" << QStringList{"I1", "I4"};
    row("interventions: 12 months") << "interventions" << "" << QVariantMap{{"period", "12m"}}
                                    << "" << QStringList{"I1", "I4", "I2"};
    row("interventions: equipment") << "interventions" << "" << QVariantMap{{"equipement", "E1"}}
                                    << "" << QStringList{"I1", "I3"};
    row("interventions: equipment by cost") << "interventions" << ""
                                            << QVariantMap{{"equipement", "E1"}} << "cost"
                                            << QStringList{"I1", "I3"};
    row("interventions: equipment and 12 months") << "interventions" << ""
                                                  << QVariantMap{{"equipement", "E1"}, {"period", "12m"}}
                                                  << "" << QStringList{"I1"};
    row("interventions: equipment and a search for another")
        << "interventions" << "hydraulique" << QVariantMap{{"equipement", "E1"}} << ""
        << QStringList{};
    // The two words may match in different places: "preventive" in the kind, "electro" in the name
    // of the machine. I1 is preventive too, but it belongs to E1, a compressor.
    row("interventions: kind and equipment name searched")
        << "interventions" << "preventive electro" << none << "" << QStringList{"I4"};
    // The dearest comes first. I4 and I2 both cost 1200, and I4 starts on 20 February, after I2 on
    // 10 January, so it leads. Then come 500 and 300.
    row("interventions: by cost, ties latest first")
        << "interventions" << "" << none << "cost" << QStringList{"I4", "I2", "I1", "I3"};
    // The longest comes first, by stored duration: 16, 8, 4 and 2 hours.
    row("interventions: by duration") << "interventions" << "" << none << "duration"
                                      << QStringList{"I3", "I2", "I1", "I4"};
    row("interventions: urgent by cost")
        << "interventions" << "" << QVariantMap{{"urgent", true}} << "cost"
        << QStringList{"I4", "I2"};

    row("collaborators: key order") << "collaborateurs" << "" << none << ""
                                    << QStringList{"1", "2", "3"};
    row("collaborators: first name without accent") << "collaborateurs" << "zoe" << none << ""
                                                    << QStringList{"1"};
    // The ligature in Œillet counts as the two letters o and e, so a user without that key can
    // still find the name.
    row("collaborators: ligature spelled out") << "collaborateurs" << "oeil" << none << ""
                                               << QStringList{"3"};
    row("collaborators: role") << "collaborateurs" << "" << QVariantMap{{"role", 0}} << ""
                               << QStringList{"1", "3"};
    row("collaborators: role and name") << "collaborateurs" << "chloe" << QVariantMap{{"role", 0}}
                                        << "" << QStringList{"3"};
  }

  void showsWhatTheQueryAsks() {
    QFETCH(QString, list);
    QFETCH(QString, search);
    QFETCH(QVariantMap, filters);
    QFETCH(QString, sort);
    QFETCH(QStringList, expected);
    // The clock is fixed before the register is started, since the states, the next maintenance
    // dates and the periods depend on the current day. With the real date the expected rows would
    // change over time.
    ScopedClock clock(today());
    Register reg;
    reg.start();
    fill(reg);

    auto model = modelOf(list);
    // The tester follows the model through the changes below and reports an inconsistent signal or
    // index as a test failure, even where the final rows are right.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setService(reg.service.get());
    // Taken before the query is touched, this is the size of the whole register. The title has no
    // count text yet because nothing narrows the list.
    const int total = model->count();
    QCOMPARE(model->countText(), QString());

    ListQuery& query = *model->query();
    query.setSearch(search);
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) query.setFilter(it.key(), it.value());
    query.setSort(sort);

    QCOMPARE(idsOf(*model), expected);
    QCOMPARE(model->totalCount(), total);
    // Spaces alone don't narrow the list, and neither does an order. The search "compresseur" on
    // the equipment gives "2 sur 4", while sorting by name leaves the text empty.
    const bool narrowed = !search.trimmed().isEmpty() || !filters.isEmpty();
    QCOMPARE(model->countText(),
             narrowed ? QStringLiteral("%1 sur %2").arg(expected.size()).arg(total) : QString());

    // Everything off again: the whole register in its own order.
    query.clear();
    // The order needs a reset of its own, because clear() takes off the search and the filters but
    // keeps the sort.
    query.setSort({});
    QCOMPARE(model->count(), total);
    QCOMPARE(model->countText(), QString());
  }

  // A query held outside the model (by the application, as the screens do)
  // applies to a model made later: the list comes back as it was left.
  void queryOutlivesItsModel() {
    ScopedClock clock(today());
    Register reg;
    reg.start();
    fill(reg);
    ListQueries queries;
    ListQuery* query = queries.of("pannes");
    // Asking twice for one list must give the same object, hence the comparison of pointers.
    // Another list has its own query, so a search in one screen doesn't show up in another.
    QCOMPARE(queries.of("pannes"), query);
    QVERIFY(queries.of("interventions") != query);
    {
      // This scope ends the first model while the query stays with queries. The second model is
      // given its query before its service, the reverse of this one, so both orders of setup are
      // covered.
      PanneListModel first;
      first.setService(reg.service.get());
      first.setQuery(query);
      query->setSearch("compresseur");
      query->setFilter("state", "enCours");
      QCOMPARE(idsOf(first), QStringList{"P3"});
    }
    PanneListModel again;
    again.setQuery(query);
    again.setService(reg.service.get());
    QCOMPARE(idsOf(again), QStringList{"P3"});
    QCOMPARE(again.countText(), QStringLiteral("1 sur 3"));
  }

  // While a search is on, a record added, renamed or removed shows or
  // leaves as the search says.
  void searchFollowsTheRegister() {
    ScopedClock clock(today());
    Register reg;
    reg.start();
    fill(reg);
    EquipementListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    model.query()->setSearch("compresseur");
    QCOMPARE(idsOf(model), (QStringList{"E1", "E4"}));

    await(reg.service->addOrUpdateEquipement(
        equipement("E5", QDate(2022, 5, 5), "Petit compresseur", "Compresseur")));
    drainEvents();
    // The new machine matches the search and takes its place without the query being set again.
    // The total rises with it, from 4 to 5.
    QCOMPARE(idsOf(model), (QStringList{"E1", "E4", "E5"}));
    QCOMPARE(model.countText(), QStringLiteral("3 sur 5"));

    await(reg.service->addOrUpdateEquipement(
        equipement("E1", QDate(2020, 6, 1), "Soufflante", "Compresseur")));
    drainEvents();
    // The type still says compressor.
    QCOMPARE(idsOf(model), (QStringList{"E1", "E4", "E5"}));
    await(reg.service->addOrUpdateEquipement(
        equipement("E1", QDate(2020, 6, 1), "Soufflante", "Ventilation")));
    drainEvents();
    QCOMPARE(idsOf(model), (QStringList{"E4", "E5"}));
    // The types come from the whole register, not from the rows shown: Presse and Vanne are listed
    // although the search leaves only E4 and E5. Compresseur appears once for its two machines,
    // and Ventilation has joined since the change to E1.
    QCOMPARE(model.types(), (QStringList{"Compresseur", "Presse", "Vanne", "Ventilation"}));

    // A breakdown list searched by equipment name follows a rename too.
    PanneListModel pannes;
    pannes.setService(reg.service.get());
    pannes.query()->setSearch("soufflante");
    QCOMPARE(idsOf(pannes), (QStringList{"P3", "P1"}));
    // Only the machine is written here; the breakdowns P1 and P3 are untouched. The list has to
    // react to the equipment as well, or it would keep two rows whose machine no longer matches
    // "soufflante".
    await(reg.service->addOrUpdateEquipement(
        equipement("E1", QDate(2020, 6, 1), "Turbine", "Ventilation")));
    drainEvents();
    QCOMPARE(idsOf(pannes), QStringList{});
  }

  // The list's CSV export writes the rows shown, in their order, while a
  // search, filter or order is on; else the whole register.
  void exportWritesTheRowsShown_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QVariantMap>("filters");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("firstColumn");
    QTest::newRow("breakdowns searched") << "pannes" << "compresseur" << QVariantMap{} << ""
                                         << QStringList{"P3", "P1"};
    QTest::newRow("breakdowns whole") << "pannes" << "" << QVariantMap{} << ""
                                      << QStringList{"P3", "P2", "P1"};
    QTest::newRow("interventions by cost") << "interventions" << "" << QVariantMap{} << "cost"
                                           << QStringList{"I4", "I2", "I1", "I3"};
    QTest::newRow("equipment of one type, by name")
        << "equipements" << "" << QVariantMap{{"type", "Compresseur"}} << "name"
        << QStringList{"E4", "E1"};
    QTest::newRow("collaborators of one role") << "collaborateurs" << "" << QVariantMap{{"role", 0}}
                                               << "" << QStringList{"1", "3"};
    QTest::newRow("breakdowns of one machine") << "pannes" << ""
                                               << QVariantMap{{"equipement", "E1"}} << ""
                                               << QStringList{"P3", "P1"};
    QTest::newRow("interventions of one machine, by duration")
        << "interventions" << "" << QVariantMap{{"equipement", "E1"}} << "duration"
        << QStringList{"I3", "I1"};
    QTest::newRow("nothing shown: the header alone") << "pannes" << "tour" << QVariantMap{} << ""
                                                     << QStringList{};
  }
  // The query is set on the model and never handed to the exporter, which has to take the rows and
  // their order from the list it is given.
  void exportWritesTheRowsShown() {
    QFETCH(QString, list);
    QFETCH(QString, search);
    QFETCH(QVariantMap, filters);
    QFETCH(QString, sort);
    QFETCH(QStringList, firstColumn);
    ScopedClock clock(today());
    Register reg;
    reg.start();
    fill(reg);
    auto model = modelOf(list);
    model->setService(reg.service.get());
    model->query()->setSearch(search);
    for (auto it = filters.cbegin(); it != filters.cend(); ++it)
      model->query()->setFilter(it.key(), it.value());
    model->query()->setSort(sort);

    CsvExport exporter;
    exporter.setService(reg.service.get());
    exporter.setRegisterName(list);
    exporter.setList(model.get());
    QTemporaryDir out;
    const QString path = out.filePath("rows.csv");
    QString error;
    QVERIFY2(exporter.exportTo(path, &error), qPrintable(error));
    const csv_test::Table table = csv_test::read(path);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QStringList ids;
    // Row 0 is the header, so reading starts at 1. A file with the header alone gives an empty
    // list, which is what the case with nothing shown expects.
    for (qsizetype i = 1; i < table.rows.size(); ++i) ids << table.rows[i].first();
    QCOMPARE(ids, firstColumn);
  }

  // The equipment chip's machines: the choices in the register's order, the
  // search typed (name or type, accents and case ignored), the one taken
  // filtering the list through its query; -1 takes every machine again.
  void equipmentFilterFindsByTyping_data() {
    // The number in "taken" is a place among the machines found, not in the register. In the row
    // where "piston" finds E4, 0 means E4, although it is the fourth machine of the register.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");  // the machines offered, in order
    QTest::addColumn<int>("taken");          // the row taken among them; -1: "Tous"
    QTest::addColumn<QString>("name");       // what the chip shows
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("breakdowns: nothing typed, register order")
        << "pannes" << "" << QStringList{"E1", "E2", "E3", "E4"} << 1 << "Presse hydraulique"
        << QStringList{"P2"};
    QTest::newRow("breakdowns: two words of one name")
        << "pannes" << "vis COMPR" << QStringList{"E1"} << 0 << "Compresseur à vis"
        << QStringList{"P3", "P1"};
    QTest::newRow("breakdowns: a machine without breakdowns")
        << "pannes" << "piston" << QStringList{"E4"} << 0 << "Compresseur à piston"
        << QStringList{};
    QTest::newRow("breakdowns: the type is searched, accents ignored")
        << "pannes" << "compresseur" << QStringList{"E1", "E4"} << 1 << "Compresseur à piston"
        << QStringList{};
    QTest::newRow("interventions: accent typed without") << "interventions" << "electro"
                                                         << QStringList{"E3"} << 0
                                                         << "Électrovanne" << QStringList{"I4"};
    QTest::newRow("interventions: nothing found, every machine kept")
        << "interventions" << "tour" << QStringList{} << -1 << "" << QStringList{"I1", "I4", "I2", "I3"};
    QTest::newRow("interventions: \"Tous\" after a search")
        << "interventions" << "hydrau" << QStringList{"E2"} << -1 << ""
        << QStringList{"I1", "I4", "I2", "I3"};
  }

  // Goes the way a user does: type in the chip's search, take one of the machines offered, and see
  // the list filtered through the query it shares with the chip.
  void equipmentFilterFindsByTyping() {
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(int, taken);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    ScopedClock clock(today());
    Register reg;
    reg.start();
    fill(reg);
    auto model = modelOf(list);
    model->setService(reg.service.get());
    // A machine chosen before, since deleted: the choice taken replaces it.
    model->query()->setFilter("equipement", "E9");

    // Two objects share the work. EquipementFilter draws the machines from the list's model and
    // writes the chosen one into its query, while ChoiceFilter only searches those choices by
    // their "nom" and "type" entries.
    EquipementFilter filter;
    filter.setList(model.get());
    ChoiceFilter search;
    search.setChoices(filter.choices());
    search.setTextRole("nom");
    search.setDetailRole("type");
    search.setSearch(typed);
    QStringList offered;
    // A row of the search is not a place in the choices, so choiceIndexAt translates it. When
    // "electro" leaves E3 alone, row 0 stands for index 2.
    for (int row = 0; row < search.count(); ++row)
      offered << filter.choices()[search.choiceIndexAt(row)].toMap().value("id").toString();
    QCOMPARE(offered, found);

    // The spy starts after E9 was set, so it counts the choice alone. Taking "Tous" also sends one
    // signal, because it removes that earlier machine.
    QSignalSpy current(&filter, &EquipementFilter::currentChanged);
    filter.choose(search.choiceIndexAt(taken));
    QCOMPARE(filter.currentName(), name);
    QCOMPARE(filter.currentIndex(), search.choiceIndexAt(taken));
    QCOMPARE(idsOf(*model), rows);
    // The query holds the machine's id and not its place. After "Tous" the filter has no value,
    // and an invalid QVariant reads as an empty string.
    QCOMPARE(model->query()->filter("equipement").toString(),
             taken < 0 ? QString() : found[taken]);
    QCOMPARE(current.count(), 1);
  }

  // The machines follow the register while the chip is shown: a machine
  // added or renamed is offered as it now is; a chosen machine deleted stays
  // the filter, shown as "Équipement supprimé", until "Tous" is taken.
  void equipmentFilterFollowsTheRegister() {
    ScopedClock clock(today());
    Register reg;
    reg.start();
    fill(reg);
    PanneListModel model;
    model.setService(reg.service.get());
    EquipementFilter filter;
    filter.setList(&model);
    filter.choose(1);
    QCOMPARE(idsOf(model), QStringList{"P2"});
    // Created after the first choice so that it counts changes coming from the register. One
    // machine added must give one signal.
    QSignalSpy choices(&filter, &EquipementFilter::choicesChanged);

    // Two machines of one name, told apart by their type.
    await(reg.service->addOrUpdateEquipement(
        equipement("E0", QDate(2022, 5, 5), "Presse hydraulique", "Emboutissage")));
    drainEvents();
    QCOMPARE(choices.count(), 1);
    ChoiceFilter search;
    // This search works on the choices as they are at this moment, and is given no text or detail
    // role: the ones it starts with already find the name and show the type.
    search.setChoices(filter.choices());
    search.setSearch("hydraulique");
    QCOMPARE(search.count(), 2);
    QCOMPARE(search.index(0).data(ChoiceFilter::DetailRole).toString(), QStringLiteral("Emboutissage"));
    QCOMPARE(search.index(1).data(ChoiceFilter::DetailRole).toString(), QStringLiteral("Presse"));
    // The chosen machine moved one place down; it is still the one chosen.
    QCOMPARE(filter.currentIndex(), 2);
    QCOMPARE(filter.currentName(), QStringLiteral("Presse hydraulique"));

    await(reg.service->addOrUpdateEquipement(
        equipement("E2", QDate(2019, 3, 20), "Presse à froid", "Presse")));
    drainEvents();
    QCOMPARE(filter.currentName(), QStringLiteral("Presse à froid"));

    // E2 is the machine chosen at the start with choose(1). Its index has moved since and its name
    // has changed, but the choice still follows it.
    await(reg.service->deleteEquipement("E2"));
    drainEvents();
    QCOMPARE(filter.choices().size(), 4);
    // The index is -1 both for a deleted machine and for no choice at all; the name tells them
    // apart, "Équipement supprimé" here and empty after choose(-1).
    QCOMPARE(filter.currentIndex(), -1);
    QCOMPARE(filter.currentName(), QStringLiteral("Équipement supprimé"));
    QCOMPARE(idsOf(model), QStringList{});  // its breakdowns went with it
    // The filter still holds the deleted machine, so no row matches. The total is 2 because P2 was
    // deleted along with E2, leaving P1 and P3.
    QCOMPARE(model.countText(), QStringLiteral("0 sur 2"));
    filter.choose(-1);
    QCOMPARE(filter.currentName(), QString());
    QCOMPARE(idsOf(model), (QStringList{"P3", "P1"}));

    // A list without a service offers nothing; its register closed likewise.
    InterventionListModel alone;
    EquipementFilter none;
    none.setList(&alone);
    QCOMPARE(none.choices(), QVariantList());
    // Index 0 is out of range when there are no choices. It must leave the query alone, with no
    // filter written for a machine that doesn't exist.
    none.choose(0);
    QVERIFY(!alone.query()->filter("equipement").isValid());
  }

  // The query is tested without a model or a register. changed tells the lists to rebuild their
  // rows, while searchChanged follows the text of the search field, so the two counts may differ.
  void queryRules() {
    ListQuery query;
    QSignalSpy changed(&query, &ListQuery::changed);
    QSignalSpy searchChanged(&query, &ListQuery::searchChanged);
    query.setSearch("pompe");
    QCOMPARE(changed.count(), 1);
    query.setSearch("Pompe ");  // the same word: the rows stay, the field's text follows
    QCOMPARE(changed.count(), 1);
    QCOMPARE(searchChanged.count(), 2);
    QCOMPARE(query.search(), QStringLiteral("Pompe "));
    QVERIFY(query.narrowed());

    query.setFilter("state", 0);  // 0 is a value, not "off"
    QCOMPARE(query.filter("state"), QVariant(0));
    QCOMPARE(changed.count(), 2);
    // Setting the value already held is not a change and must not rebuild the rows.
    query.setFilter("state", 0);
    QCOMPARE(changed.count(), 2);
    // Two ways of saying "off" are tried, an empty string and a null value, the form in which a
    // null from QML arrives. Both leave no entry behind, so the map of filters ends up empty
    // rather than holding blank values.
    query.setFilter("state", QString());
    QVERIFY(!query.filter("state").isValid());
    query.setFilter("type", QVariant::fromValue(nullptr));
    QCOMPARE(query.filters(), QVariantMap());

    query.setSort("name");
    query.clear();
    QVERIFY(!query.narrowed());
    QCOMPARE(query.sort(), QStringLiteral("name"));  // the order is not a filter
    QCOMPARE(query.search(), QString());
  }
};

// The models, queries and filters are exercised without a window, so a core application is enough
// and the test needs no display.
QTEST_GUILESS_MAIN(TestListQueries)
#include "tst_list_queries.moc"
