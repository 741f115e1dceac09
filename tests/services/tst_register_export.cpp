// The registers as CSV files: the demo register written out and read back
// whole, awkward stored values, breakdowns and interventions whose equipment
// is gone, the shop's rows named by their keys, and the names proposed for
// the files.

#include "../records/tz_paris.h"

#include <QTemporaryDir>
#include <QTest>

#include "clock.h"
#include "csv_test_reader.h"
#include "register_export.h"
#include "service_test_support.h"
#include "work_progress.h"

using register_export::Register;
using support::await;
using support::Session;

// Register must be known to the metatype system, because the data functions below use it as a
// column and QFETCH reads it back by type.
Q_DECLARE_METATYPE(Register)

namespace {

// Builds local times, so the days written in the files are compared in the same zone that the
// fixtures use.
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The demo register is seeded at this instant...
const QDateTime kFirstStart = local(2025, 6, 10, 10, 17);
// ...and exported at this one, when two anniversaries are close.
const QDateTime kExportDay = local(2026, 5, 1, 8, 0);

// Writes the register and parses the text back, so that the tests compare cells and need not know
// how the writer quotes them. A text that does not parse leaves its reason in the table's error,
// which callers check before the rows.
csv_test::Table exported(Register which, const VessaService* service) {
  return csv_test::parse(register_export::csv(which, service));
}

}  // namespace

// Each test function with a twin ending in _data runs once per row of that twin. The tests that
// need records open a Session on their own temporary folder, so nothing written by one row is seen
// by the next. The clock is the one state they share, and cleanup resets it.
class TestRegisterExport : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every row, also a failed one. Without it a time set by one test would still hold in
  // those that follow.
  void cleanup() { Clock::reset(); }

  // Expected tables are whole, header included, so an added column, a lost row or a changed order
  // fails the comparison.
  void demoRegister_data() {
    QTest::addColumn<Register>("which");
    QTest::addColumn<QList<QStringList>>("expected");

    // Seen from 1 May 2026, the 2026 anniversary of EQ001 (15 January) has passed, so 15/01/2027
    // is next. EQ002 falls due 25 days ahead and EQ003 15 days ahead, and both are close enough
    // for "Bientôt requise".
    QTest::newRow("equipements")
        << Register::equipements
        << QList<QStringList>{
               {"Identifiant", "Nom de l'équipement", "Type", "Date de mise en service",
                "Prochaine maintenance", "Statut"},
               {"EQ001", "Presse hydraulique", "Machine", "15/01/2022", "15/01/2027", "À jour"},
               {"EQ002", "Convoyeur #1", "Transport", "26/05/2024", "26/05/2026",
                "Bientôt requise"},
               {"EQ003", "Four industriel", "Chauffage", "16/05/2025", "16/05/2026",
                "Bientôt requise"},
           };
    // The latest breakdown comes first: PAN002 of 18 May stands above PAN001 of 10 May.
    QTest::newRow("pannes")
        << Register::pannes
        << QList<QStringList>{
               {"Identifiant", "Identifiant de l'équipement", "Équipement en panne",
                "Cause de la panne", "Date de la panne", "Date de réparation", "Statut"},
               {"PAN002", "EQ002", "Convoyeur #1", "Moteur bloqué", "18/05/2024", "20/05/2024",
                "Réparé"},
               {"PAN001", "EQ001", "Presse hydraulique", "Roulement usé", "10/05/2024",
                "11/05/2024", "Réparé"},
           };
    // Costs have a decimal comma and two digits, so 300 is written "300,00", while hours are
    // written as plain whole numbers.
    QTest::newRow("interventions")
        << Register::interventions
        << QList<QStringList>{
               {"Identifiant", "Identifiant de l'équipement", "Équipement concerné",
                "Type d'intervention", "Date de début", "Date de fin", "Coût (€)", "Durée (h)",
                "Intervention Urgente"},
               {"INT002", "EQ002", "Convoyeur #1", "Corrective", "05/06/2024", "06/06/2024",
                "1200,00", "10", "Oui"},
               {"INT001", "EQ001", "Presse hydraulique", "Préventive", "01/06/2024",
                "02/06/2024", "300,00", "6", "Non"},
           };
    // The identifier is the record's key in its box, counted from 0, as these records have no
    // identifier field of their own.
    QTest::newRow("collaborateurs")
        << Register::collaborateurs
        << QList<QStringList>{
               {"Identifiant", "Prénom", "Nom", "Fonction"},
               {"0", "Tavien", "ALVIQUET", "Technicien"},
               {"1", "Norvin", "CORVET", "Technicien"},
               {"2", "Mirel", "DRESSOT-FANIEL", "Technicien"},
               {"3", "Ovan", "ESPARIL Ovan", "Technicien"},
               {"4", "Quenel", "FIRMANE", "Technicien"},
               {"5", "Liaro", "GASPEL", "Technicien"},
               {"6", "Ravo Idrane", "HOLVAR", "Technicien"},
               {"7", "Bastel", "JORVANT", "Technicien"},
               {"8", "Eliard", "KESTRAN", "Technicien"},
               {"9", "Lunod", "PERVALON", "Administrateur"},
           };
    QTest::newRow("articles")
        << Register::articles
        << QList<QStringList>{
               {"Catégorie", "Code Article", "Stock Initial", "Stock Minimum", "Stock Maximum",
                "Point de Commande", "Prix Unitaire (€)", "Commentaire"},
               {"Consommables", "CONS001", "100", "20", "200", "30", "5,99",
                "Gants de protection taille L"},
               {"Outillages manuels", "OUT001", "10", "2", "15", "3", "49,99",
                "Clé à molette réglable 300mm"},
               {"Visseries", "VIS001", "500", "100", "1000", "150", "0,15",
                "Vis M8x20mm acier inoxydable"},
           };
  }

  // The clock is set twice: before the start, which seeds the demo register, and again before the
  // export, which works out the next maintenance and its status from the current day. Exported at
  // the first instant, EQ001 would show 15/01/2026.
  void demoRegister() {
    QFETCH(Register, which);
    QFETCH(QList<QStringList>, expected);
    Clock::setNow(kFirstStart);
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    Clock::setNow(kExportDay);

    const csv_test::Table table = exported(which, session.service.get());
    // Checked before the rows, so that a malformed text is reported with the parser's reason and
    // not as a puzzling difference between tables.
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.rows, expected);
  }

  // Texts as users typed them, amounts of every sign, a history whose
  // equipment has been deleted.
  void awkwardRecords() {
    Clock::setNow(kFirstStart);
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    VessaService& s = *session.service;

    // The cause begins with "=", which a spreadsheet would take for a formula, and holds quotes
    // and a semicolon that must come back inside a single cell. It has no repair date, so it is
    // still open.
    await(s.addOrUpdatePanne(std::make_shared<Panne>(
        "PAN900", "EQ003", local(2025, 6, 1), std::nullopt,
        QStringLiteral("=HYPERLINK(\"http://x\";\"clic\")"))));
    // The cost is a negative number. It must come out as "-3,50" without the apostrophe that a
    // text beginning with "-" receives.
    await(s.addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT900", "EQ003", local(2025, 6, 3), local(2025, 6, 4), QStringLiteral("Corrective; \"B\""),
        -3.5, 2, true)));
    // 1234567.891 has to be rounded to "1234567,89" with no separator between thousands, and the
    // zero duration must be written as "0", not left blank.
    await(s.addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT901", "EQ001", local(2025, 6, 2), local(2025, 6, 2), QStringLiteral("Préventive"),
        1234567.891, 0, false)));
    // Saved without a key, it receives 10, the next after the demo's 0 to 9. Both names begin with
    // a character that calls for an apostrophe, and the line break in the second must stay within
    // its cell.
    auto someone = std::make_shared<Collaborateur>();
    someone->prenom = QStringLiteral("@Zoé");
    someone->nom = QStringLiteral("-Dupont\nSecond");
    someone->fonction = Role::preparateur;
    await(s.addOrUpdateCollaborateur(someone));
    // Put straight into the box under a number key, whereas the demo's articles have text keys.
    // The values cover a negative stock, a zero minimum, a negative price and a comment with a
    // Windows line ending.
    await(s.articlesBox()->put(
        vessa::Key(int64_t(1)),
        std::make_shared<Article>("Consommables", "+CODE", -5, 0, 9, 1, -0.5,
                                  QStringLiteral("Ligne 1\r\nLigne 2; « fin »"))));
    // The breakdown's and the intervention's equipment goes; its history is
    // deleted with it, so the rows are put back as an old file may hold them.
    await(s.deleteEquipement(QStringLiteral("EQ003")));
    await(s.addOrUpdatePanne(std::make_shared<Panne>(
        "PAN900", "EQ003", local(2025, 6, 1), std::nullopt,
        QStringLiteral("=HYPERLINK(\"http://x\";\"clic\")"))));
    await(s.addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT900", "EQ003", local(2025, 6, 3), local(2025, 6, 4), QStringLiteral("Corrective; \"B\""),
        -3.5, 2, true)));

    const auto pannes = exported(Register::pannes, &s);
    QVERIFY2(pannes.error.isEmpty(), qPrintable(pannes.error));
    // Row 0 is the header and row 1 the latest breakdown. The equipment's identifier is kept
    // although its record is gone, its name is blank, and the missing repair date gives an empty
    // cell and "En cours".
    QCOMPARE(pannes.rows.value(1),
             (QStringList{"PAN900", "EQ003", "", "'=HYPERLINK(\"http://x\";\"clic\")",
                          "01/06/2025", "", "En cours"}));

    const auto interventions = exported(Register::interventions, &s);
    QVERIFY2(interventions.error.isEmpty(), qPrintable(interventions.error));
    QCOMPARE(interventions.rows.value(1),
             (QStringList{"INT900", "EQ003", "", "Corrective; \"B\"", "03/06/2025", "04/06/2025",
                          "-3,50", "2", "Oui"}));
    // INT901 began on 2 June, a day before INT900, and so comes second: rows follow the date,
    // latest first, not the identifier.
    QCOMPARE(interventions.rows.value(2),
             (QStringList{"INT901", "EQ001", "Presse hydraulique", "Préventive", "02/06/2025",
                          "02/06/2025", "1234567,89", "0", "Non"}));

    const auto staff = exported(Register::collaborateurs, &s);
    QVERIFY2(staff.error.isEmpty(), qPrintable(staff.error));
    // Key 10 is the highest, so the new collaborator is on the last row. The apostrophe is part of
    // the cell's text and is seen by the parser.
    QCOMPARE(staff.rows.last(),
             (QStringList{"10", "'@Zoé", "'-Dupont\nSecond", "Preparateur"}));

    const auto articles = exported(Register::articles, &s);
    QVERIFY2(articles.error.isEmpty(), qPrintable(articles.error));
    // Integer keys sort before the demo's text keys.
    QCOMPARE(articles.rows.value(1),
             (QStringList{"Consommables", "'+CODE", "-5", "0", "9", "1", "-0,50",
                          "Ligne 1\r\nLigne 2; « fin »"}));
  }

  // The shop's rows shown, named by their keys ("12", or "s:" and a text key),
  // in the order given; a name that reads as no key, or names no article,
  // writes nothing. A text key of digits is not the number key.
  void articlesShownByKey_data() {
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("codes");
    // The order asked for is the reverse of the key order, so a writer that walked the box would
    // fail here.
    QTest::newRow("text keys, in the order given") << QStringList{"s:VIS001", "s:CONS001"}
                                                   << QStringList{"VIS001", "CONS001"};
    QTest::newRow("number and text keys of the same digits")
        << QStringList{"s:12", "12", "s:OUT001"} << QStringList{"TXT12", "NUM12", "OUT001"};
    // "x12" is neither a number nor prefixed with "s:", "99" is a well-formed key without an
    // article, and the empty name reads as no key. Only CONS001 is left, and the names before it
    // do not stop the export.
    QTest::newRow("unknown and malformed names skipped")
        << QStringList{"s:ABSENT", "x12", "99", "", "s:CONS001"} << QStringList{"CONS001"};
    // An empty list means no rows. It must not be taken as a request for the whole register.
    QTest::newRow("none shown: the header alone") << QStringList{} << QStringList{};
  }

  // Stores two articles whose keys differ only in type, the number 12 and the text "12", then
  // exports the rows named and compares their codes in order.
  void articlesShownByKey() {
    QFETCH(QStringList, shown);
    QFETCH(QStringList, codes);
    QTemporaryDir dir;
    Session session(dir.path());
    session.start();
    auto& box = *session.service->articlesBox();
    await(box.put(vessa::Key(int64_t(12)),
                  std::make_shared<Article>("EPI", "NUM12", 1, 0, 5, 1, 2.0, QString())));
    await(box.put(vessa::Key(std::string("12")),
                  std::make_shared<Article>("EPI", "TXT12", 1, 0, 5, 1, 2.0, QString())));
    // keyIdentity produces the names that the snapshot accepts. The "s:" prefix is what keeps a
    // text key of digits apart from the number.
    QCOMPARE(register_export::keyIdentity(RecordKey(12)), QStringLiteral("12"));
    QCOMPARE(register_export::keyIdentity(RecordKey(QStringLiteral("12"))), QStringLiteral("s:12"));

    // The export takes two steps here: the snapshot gathers the chosen rows from the service, then
    // the text is written from the snapshot alone.
    const auto snapshot = register_export::snapshot(Register::articles, session.service.get(), shown);
    const auto table = csv_test::parse(register_export::csv(*snapshot, WorkProgress{}));
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QStringList written;
    // Skips the header and takes column 1, the article code.
    for (qsizetype i = 1; i < table.rows.size(); ++i) written << table.rows[i].value(1);
    QCOMPARE(written, codes);
  }

  // The two registers begin with different header cells, which shows that the header belongs to
  // the register asked for even when there is nothing to read.
  void withoutRegister_data() {
    QTest::addColumn<Register>("which");
    QTest::addColumn<QString>("header");
    QTest::newRow("equipements") << Register::equipements << "Identifiant";
    QTest::newRow("articles") << Register::articles << "Catégorie";
  }

  // No service, or a service whose boxes are not open: the header alone.
  void withoutRegister() {
    QFETCH(Register, which);
    QFETCH(QString, header);
    const auto none = exported(which, nullptr);
    QVERIFY2(none.error.isEmpty(), qPrintable(none.error));
    QCOMPARE(none.rows.size(), 1);
    QCOMPARE(none.rows.first().first(), header);

    QTemporaryDir dir;
    // The session is not started, so the service exists but has opened no box.
    Session session(dir.path());
    const auto closed = exported(which, session.service.get());
    QCOMPARE(closed.rows, none.rows);
  }

  // Covers months and days of one digit, which are padded (5 March gives 03-05), and both sides of
  // a new year.
  void fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("equipements") << "equipements" << QDate(2026, 3, 5)
                                 << "equipements_2026-03-05.csv";
    QTest::newRow("pannes") << "pannes" << QDate(2026, 12, 31) << "pannes_2026-12-31.csv";
    QTest::newRow("interventions") << "interventions" << QDate(2027, 1, 1)
                                   << "interventions_2027-01-01.csv";
    QTest::newRow("collaborateurs") << "collaborateurs" << QDate(2026, 3, 5)
                                    << "collaborateurs_2026-03-05.csv";
    QTest::newRow("articles") << "articles" << QDate(2026, 3, 5) << "articles_2026-03-05.csv";
  }

  // Goes from the name to the register and back to the name, so the two functions must agree for
  // every register listed.
  void fileNames() {
    QFETCH(QString, name);
    QFETCH(QDate, day);
    QFETCH(QString, expected);
    const auto which = register_export::registerNamed(name);
    QVERIFY(which.has_value());
    QCOMPARE(register_export::registerName(*which), name);
    QCOMPARE(register_export::proposedFileName(*which, day), expected);
  }

  // Names must match exactly: "Pannes" with a capital is refused, and so are the empty name and a
  // kind of record that has no export.
  void unknownRegister() {
    QVERIFY(!register_export::registerNamed("reservations").has_value());
    QVERIFY(!register_export::registerNamed("").has_value());
    QVERIFY(!register_export::registerNamed("Pannes").has_value());
  }
};

// Runs the tests on a core application without a display. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRegisterExport)
#include "tst_register_export.moc"
