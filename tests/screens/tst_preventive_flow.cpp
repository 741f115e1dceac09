// Preventive maintenance in the real window, the clock pinned to 16 December
// 2026 on the demo register: the settings dialog switches the maintenance
// rule (the press's missed maintenance turns late) and the theme, both kept
// in the preference file; the "À venir" card's "Enregistrer" records the
// press's preventive intervention (it turns up to date) and "Planifier"
// opens the reservation form with its subject; the month's maintenance plan
// is read back from the PDF.

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "../services/pdf_test_support.h"
#include "clock.h"
#include "intervention_form.h"
#include "maintenance_schedule.h"
#include "maintenance_plan_printer.h"
#include "reservation_form.h"
#include "screen_flow_test.h"
#include "theme_controller.h"

using namespace window_test;

// Runs the dashboard, its settings dialog and the forms behind it through simulated clicks, then
// compares what the labels show with what the service, the preference file and the schedule say.
// The clock is pinned once for the whole class, since the statuses, the pre-filled date and the
// printed month all derive from today's date. Each test starts from a session opened in init() and
// closed in cleanup(), except the start message test, which needs its preferences written before
// the window exists. Screens follow data asynchronously, so the first check after an action polls,
// and plain comparisons come once that state is reached.
class TestPreventiveFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  // An absent label gives an empty string, which never equals "0", so a polled comparison keeps
  // waiting until the label exists.
  QString count(const char* name) {
    QQuickItem* label = itemNamed(screen(), QString::fromLatin1(name));
    return label ? label->property("text").toString() : QString();
  }

  // Builds a new schedule on every call, so the answer follows the service's current rule and
  // interventions, independently of what the card shows. EQ001 must still be in the register,
  // since the result is dereferenced.
  MaintenanceStatus pressStatus() {
    MaintenanceSchedule schedule(*service());
    return schedule.of(*service()->getEquipementById(QStringLiteral("EQ001"))).status;
  }

  // Returns a bool because the QTest check macros leave a void function; the caller wraps the call
  // in QVERIFY, so a dialog that fails to open stops the test there.
  bool openSettings() {
    waitIdle();
    auto* header = screen()->property("header").value<QQuickItem*>();
    QQuickItem* button = itemNamed(header, QStringLiteral("settingsButton"));
    if (!button || button->property("toolTip").toString() != QStringLiteral("Paramètres"))
      return false;
    clickItem(window(), button);
    if (!QTest::qWaitFor([&] { return shown("rule1"); })) return false;
    QTest::qWait(300);  // the opening transition
    return true;
  }

  // The "À venir" list and the row of an equipment in it.
  QQuickItem* upcomingList() { return itemNamed(screen(), QStringLiteral("upcomingList")); }

  // The row is looked up by equipment id at each click, because its position changes as
  // maintenances are recorded or the rule switches. A button that cannot be found gives false and
  // nothing is clicked.
  bool clickInRow(const QString& equipementId, const char* button) {
    QQuickItem* list = upcomingList();
    const int row = rowWhere(list, "equipementId", equipementId);
    QQuickItem* item = delegateItem(list, row, QString::fromLatin1(button));
    if (!item) return false;
    clickItem(window(), item);
    return true;
  }

 private slots:
  // Runs before the first init(), so every session already opens on the pinned date.
  void initTestCase() { Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0))); }
  void cleanupTestCase() { Clock::reset(); }
  // The exception is matched by the slot's name: renaming that test means changing the string here
  // too.
  void init() {
    // That test starts its own window, with a preference file of its own.
    if (QTest::currentTestFunction() != QLatin1String("startMessageListsTheLateEquipment"))
      openSession();
  }
  // Also runs after the test for which init() opened nothing.
  void cleanup() { closeSession(); }

  void settingsDialogChoosesTheRuleAndTheTheme() {
    // The anniversary rule: the press is due on 15 January, nothing is late.
    QTRY_COMPARE(count("lateCount"), QStringLiteral("0"));
    // From 16 December to 15 January is 15 + 15 = 30 days, so the press sits on the last day of
    // the 30-day window and still counts as soon. Pinning the clock a day earlier would change
    // this count.
    QCOMPARE(count("soonCount"), QStringLiteral("1"));
    QCOMPARE(pressStatus(), MaintenanceStatus::bientot);

    QVERIFY(openSettings());
    QVERIFY(findInWindow(root(), QStringLiteral("rule0"))->property("checked").toBool());
    QVERIFY(click("rule1"));
    QTRY_COMPARE(service()->maintenanceRule(), MaintenanceRule::derniereIntervention);
    // The press's preventive of June 2024 is 18 months old; the conveyor has none.
    QTRY_COMPARE(count("lateCount"), QStringLiteral("2"));
    QCOMPARE(pressStatus(), MaintenanceStatus::enRetard);
    const QString file = root().themeController()->settingsFile();
    // Read through a separate QSettings rather than from the service. A missing key would read as
    // 0, so the 1 shows that the choice was written.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("maintenanceRule").toInt(), 1);

    QVERIFY(click("theme2"));
    QTRY_COMPARE(root().themeController()->mode(), ThemeController::Mode::Dark);
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("theme").toInt(), 2);
    QVERIFY(findInWindow(root(), QStringLiteral("theme2"))->property("checked").toBool());
    // Ends on the light theme, which the title bar's switch needs further down to land on dark.
    QVERIFY(click("theme1"));
    QTRY_COMPARE(root().themeController()->mode(), ThemeController::Mode::Light);
    QTRY_VERIFY(findInWindow(root(), QStringLiteral("theme1"))->property("checked").toBool());
    QVERIFY(!findInWindow(root(), QStringLiteral("theme2"))->property("checked").toBool());

    QVERIFY(click("rule0"));
    QTRY_COMPARE(count("lateCount"), QStringLiteral("0"));
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("maintenanceRule").toInt(), 0);

    QVERIFY(click("closeButton"));
    QTRY_VERIFY(!shown("rule0"));
    // The title bar's switch still toggles.
    auto* header = screen()->property("header").value<QQuickItem*>();
    clickItem(window(), itemNamed(header, QStringLiteral("themeButton")));
    QTRY_COMPARE(root().themeController()->mode(), ThemeController::Mode::Dark);
  }

  void recordFromTheUpcomingCardClearsTheLateMaintenance() {
    service()->setMaintenanceRule(MaintenanceRule::derniereIntervention);
    QTRY_VERIFY(rowWhere(upcomingList(), "equipementId", QStringLiteral("EQ001")) >= 0);
    QCOMPARE(pressStatus(), MaintenanceStatus::enRetard);

    QVERIFY(clickInRow(QStringLiteral("EQ001"), "recordButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    waitIdle();
    auto* form = screen()->property("form").value<InterventionForm*>();
    QVERIFY(form);
    QCOMPARE(form->equipementId(), QStringLiteral("EQ001"));
    QCOMPARE(form->type(), QStringLiteral("Préventive"));
    QCOMPARE(form->dateDebutIso(), QStringLiteral("2026-12-16"));

    typeInto("coutField", QStringLiteral("150"));
    typeInto("dureeField", QStringLiteral("3"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    // The new intervention is dated 16 December 2026, so the next one is due a year later, far
    // outside the 30 days.
    QTRY_COMPARE(pressStatus(), MaintenanceStatus::aJour);
    // rowWhere() gives -1 when no row matches: the press has left the list.
    QTRY_COMPARE(rowWhere(upcomingList(), "equipementId", QStringLiteral("EQ001")), -1);
    // Two were late under this rule; the conveyor remains.
    QTRY_COMPARE(count("lateCount"), QStringLiteral("1"));
  }

  void planFromTheUpcomingCardOpensTheReservationForm() {
    QTRY_VERIFY(rowWhere(upcomingList(), "equipementId", QStringLiteral("EQ001")) >= 0);
    QVERIFY(clickInRow(QStringLiteral("EQ001"), "planButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    waitIdle();
    auto* form = screen()->property("form").value<ReservationForm*>();
    QVERIFY(form);
    QCOMPARE(form->subject(), QStringLiteral("Maintenance préventive — Presse hydraulique"));
    QVERIFY(!form->isEditing());
  }

  void emptyUpcomingCardSaysSo() {
    for (const QString& id : {QStringLiteral("EQ001"), QStringLiteral("EQ002"), QStringLiteral("EQ003")})
      screens_test::await(service()->deleteEquipement(id));
    QTRY_VERIFY(shown("upcomingEmpty"));
    QCOMPARE(itemNamed(screen(), QStringLiteral("upcomingEmpty"))->property("text").toString(),
             QStringLiteral("Aucune maintenance à venir dans les 30 jours."));
  }

  // Started with the second rule chosen: the message tells the late
  // maintenances, once, and its action lists them.
  void startMessageListsTheLateEquipment() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
      // The inner block matters: destroying the QSettings writes the file out before the session
      // below reads it.
      QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
      settings.setValue(QStringLiteral("maintenanceRule"), 1);
    }
    // Declared after the directory, so it is destroyed first, while its files still exist.
    FaultySession session(dir.path());
    MainApplicationWidget& root = *session.root;
    QCOMPARE(root.dataService()->maintenanceRule(), MaintenanceRule::derniereIntervention);
    // The register is loaded before start(), so the late maintenances can be counted when the
    // window comes up.
    screens_test::await(root.dataService()->init());
    root.start();
    root.build();
    QVERIFY(QTest::qWaitForWindowExposed(root.window()));
    QTRY_COMPARE(currentName(root), QStringLiteral("dashboardScreen"));
    QTRY_COMPARE(shownMessage(root), QStringLiteral("2 maintenance(s) en retard"));
    QQuickItem* action = findInWindow(root, QStringLiteral("messageAction"));
    QVERIFY(action && action->isVisible());
    QCOMPARE(action->property("text").toString(), QStringLiteral("Afficher"));
    clickItem(root.window(), action);
    QTRY_COMPARE(currentName(root), QStringLiteral("equipementListScreen"));
    QQuickItem* list = itemNamed(currentScreen(root), QStringLiteral("equipementList"));
    QTRY_COMPARE(visibleCount(list), 2);
    QVERIFY(rowWhere(list, "equipementId", QStringLiteral("EQ001")) >= 0);
    QVERIFY(rowWhere(list, "equipementId", QStringLiteral("EQ002")) >= 0);
    QCOMPARE(currentScreen(root)->property("title").toString(),
             QStringLiteral("Équipements en retard"));

    // Back on the dashboard: not told again.
    QTRY_VERIFY(!stackOf(root)->property("busy").toBool());
    QMetaObject::invokeMethod(currentScreen(root), "closeIfOnTop");
    QTRY_COMPARE(currentName(root), QStringLiteral("dashboardScreen"));
    // An absence cannot be polled for, as the first look would pass; the pause gives a repeated
    // message time to appear.
    QTest::qWait(300);
    QVERIFY(shownMessage(root) != QStringLiteral("2 maintenance(s) en retard"));
  }

  void monthPlanIsPrintedWithTheLateAndDueEquipment() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("poppler-utils is not installed");
    service()->setMaintenanceRule(MaintenanceRule::derniereIntervention);
    auto* printer = screen()->findChild<MaintenancePlanPrinter*>(QStringLiteral("planPrinter"));
    QVERIFY(printer);
    QCOMPARE(printer->monthChoices().first(), QStringLiteral("décembre 2026"));
    QVERIFY(click("planPrintButton"));
    // The job does not exist right after the click, hence the null test before ready().
    QTRY_VERIFY(printer->printJob() && printer->printJob()->ready());
    QTRY_VERIFY(shown("planPrintDialog") || shown("printTitle"));
    QCOMPARE(printer->printJob()->documentName(), QStringLiteral("plan_maintenance_2026-12.pdf"));

    const pdf_test::PdfFile pdf(printer->printJob()->bytes(), QStringLiteral("plan_maintenance.pdf"));
    const QString text = pdf.text();
    QVERIFY2(text.contains(QStringLiteral("Plan de maintenance — décembre 2026")), qPrintable(text));
    for (const char* header : {"Date", "Équipement", "Type", "État", "Visa"})
      QVERIFY2(text.contains(QString::fromUtf8(header)), header);
    QVERIFY(text.contains(QStringLiteral("Page 1 / 1")));
    // Late ones first, in date order: the press (due 02/06/2025) before the
    // conveyor (commissioned 380 days ago, due 12 months later).
    const auto lines = pdf_test::nonEmptyLines(text);
    // indexOf() with a regular expression must match the whole line, hence the ".*" on both sides.
    const int press = int(lines.indexOf(QRegularExpression(".*Presse hydraulique.*")));
    const int conveyor = int(lines.indexOf(QRegularExpression(".*Convoyeur #1.*")));
    // Requiring conveyor > press, with press at least 0, also proves that the conveyor's line was
    // found.
    QVERIFY2(press >= 0 && conveyor > press, qPrintable(text));
    // Due date: the last preventive, 02/06/2024, plus 12 months.
    QVERIFY(lines[press].contains(QStringLiteral("02/06/2025")));
    QVERIFY(lines[press].contains(QStringLiteral("En retard")));
    QVERIFY(lines[press].contains(QStringLiteral("02/06/2024")));
    // The conveyor has no earlier preventive intervention to give a date for.
    QVERIFY(lines[conveyor].contains(QStringLiteral("Aucune")));
    // Up to date until next December: not in this month's plan.
    QVERIFY(!text.contains(QStringLiteral("Four industriel")));
  }
};

QTEST_MAIN(TestPreventiveFlow)
#include "tst_preventive_flow.moc"
