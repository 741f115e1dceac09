// The planning in the real window: opened from the dashboard on a week of
// reservations; the four views through the view menu; paging; a tap on an
// empty slot and on a month cell opens the reservation form with that
// start; back without saving reads nothing again.

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "clock.h"
#include "main_application_widget.h"
#include "planning_sample_week.h"
#include "planning_test_support.h"
#include "window_test_support.h"

using namespace window_test;
using planning_test::at;
using planning_test::await;

class TestPlanningFlow : public QObject {
  Q_OBJECT

 private:
  MainApplicationWidget& root() { return *session_->root; }
  QQuickWindow* window() { return session_->root->window(); }
  QQuickItem* screen() { return currentScreen(root()); }
  void waitIdle() { QTRY_VERIFY(!stackOf(root())->property("busy").toBool()); }

  bool click(const char* name) {
    waitIdle();
    QQuickItem* item = findInWindow(root(), QString::fromLatin1(name));
    if (!item || !item->isVisible()) return false;
    clickItem(window(), item);
    return true;
  }

  // The planning screen's objects, kept while a form is over it.
  QObject* planning() { return planning_; }
  QObject* calendar() { return calendar_; }

  void openPlanning() {
    QVERIFY(click("area-planning"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("planningScreen"));
    waitIdle();
    planning_ = screen()->findChild<QObject*>(QStringLiteral("planningController"));
    calendar_ = screen()->findChild<QObject*>(QStringLiteral("calendarController"));
    QVERIFY(planning_ && calendar_);
  }
  int reloads() { return planning()->property("reloadCount").toInt(); }
  QString title() { return screen()->property("title").toString(); }

  bool shown(const char* name) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(name));
    return item && item->isVisible();
  }

  void chooseView(const char* item, const QString& expectedTitle) {
    QVERIFY(click("viewButton"));
    QTRY_VERIFY(findInWindow(root(), QString::fromLatin1(item)) &&
                findInWindow(root(), QString::fromLatin1(item))->isVisible());
    QTest::qWait(250);  // the menu's opening transition
    QVERIFY(click(item));
    QTRY_COMPARE(title(), expectedTitle);
  }

  QList<QQuickItem*> visibleItems(const char* name) {
    QList<QQuickItem*> out;
    for (QQuickItem* i : itemsNamed(screen(), QString::fromLatin1(name)))
      if (i->isVisible() && i->parentItem() && i->parentItem()->isVisible()) out << i;
    return out;
  }

  // Clicks at `x` of the first visible resource row's empty-slot area.
  void clickSlot(qreal x) {
    const QList<QQuickItem*> areas = visibleItems("slotArea");
    QVERIFY(!areas.isEmpty());
    QQuickItem* area = areas.first();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      area->mapToScene(QPointF(x, area->height() / 2)).toPoint());
  }

  void backWithoutSaving() {
    QTRY_COMPARE(depth(root()), 3);
    waitIdle();
    // The back button of the screen on top (every page has one).
    QQuickItem* back = itemNamed(screen(), QStringLiteral("backButton"));
    QVERIFY(back && back->isVisible());
    clickItem(window(), back);
    QTRY_COMPARE(currentName(root()), QStringLiteral("planningScreen"));
    waitIdle();
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    clock_ = std::make_unique<ScopedClock>(at(2025, 12, 16, 10, 30));  // a Tuesday
    session_ = std::make_unique<FaultySession>(dir_.path() + QStringLiteral("/") +
                                               QString::fromLatin1(QTest::currentTestFunction()));
    await(root().dataService()->init());
    await(planning_sample::addSampleWeek(*root().dataService(), QDate(2025, 12, 15)));
    root().start();
    root().build();
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
  }

  void cleanup() {
    session_.reset();
    clock_.reset();
  }

  void viewsPagingAndTaps() {
    openPlanning();
    QCOMPARE(title(), QStringLiteral("Planning - Semaine"));
    // Read at start and once more after the first display.
    QTRY_COMPARE(reloads(), 2);
    QCOMPARE(planning()->property("data").value<QObject*>()->property("resourceCount").toInt(), 10);
    QTRY_VERIFY(visibleItems("entryBlock").size() >= 5);
    for (const char* name : {"todayButton", "previousButton", "nextButton", "addButton",
                             "printButton", "viewButton"})
      QVERIFY2(shown(name), name);

    // Paging reads the register again once the page has changed.
    QVERIFY(click("nextButton"));
    QTRY_COMPARE(reloads(), 3);
    QCOMPARE(calendar()->property("visibleStart").toDateTime(), at(2025, 12, 22));
    QVERIFY(click("previousButton"));
    QTRY_COMPARE(reloads(), 4);

    // A tap on an empty slot: Tuesday 14:00 of the first row.
    QSignalSpy slotTaps(calendar(), SIGNAL(slotTapped(QDateTime, qint64)));
    const qreal slotWidth = itemNamed(screen(), QStringLiteral("timelinePage"))
                                ->property("slotWidth").toReal();
    QVERIFY(slotWidth > 0);
    // Tuesday 14:00 is slot 16; scroll it into the view first.
    QQuickItem* rows = itemNamed(screen(), QStringLiteral("timelineRows"));
    rows->setProperty("contentX", 16 * slotWidth - rows->width() / 2);
    QTest::qWait(50);
    clickSlot(16 * slotWidth + slotWidth / 2);
    QTRY_COMPARE(slotTaps.size(), 1);
    QCOMPARE(slotTaps.first().at(0).toDateTime(), at(2025, 12, 16, 14));
    const int before = reloads();
    backWithoutSaving();
    QTest::qWait(100);
    QCOMPARE(reloads(), before);

    // "Jour", "Mois" and "Liste (Tous)" through the view menu.
    chooseView("viewDay", QStringLiteral("Planning - Jour"));
    QTRY_COMPARE(reloads(), before + 1);
    QCOMPARE(calendar()->property("visibleStart").toDateTime(), at(2025, 12, 16));
    chooseView("viewMonth", QStringLiteral("Planning - Mois"));
    QTRY_COMPARE(visibleItems("monthCell").size(), 42);
    // Monday 15 December holds four: three drawn and "+1".
    QTRY_VERIFY(visibleItems("monthEntry").size() >= 10);

    // A tap on a day cell: that day at 00:00.
    QQuickItem* cell = visibleItems("monthCell").at(16);  // Wednesday 17 December
    const int beforeMonthTap = reloads();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      cell->mapToScene(QPointF(cell->width() - 4, cell->height() - 4)).toPoint());
    QTRY_COMPARE(slotTaps.size(), 2);
    QCOMPARE(slotTaps.at(1).at(0).toDateTime(), at(2025, 12, 17, 0, 0));
    backWithoutSaving();
    QCOMPARE(reloads(), beforeMonthTap);

    chooseView("viewSchedule", QStringLiteral("Planning - Liste (Tous)"));
    for (const char* name : {"todayButton", "previousButton", "nextButton"})
      QVERIFY2(!shown(name), name);
    for (const char* name : {"addButton", "printButton", "viewButton"}) QVERIFY2(shown(name), name);
    QTRY_VERIFY(visibleItems("scheduleEntry").size() > 3);
    const int inList = reloads();
    QTest::qWait(100);
    QCOMPARE(reloads(), inList);  // the list's page change reads nothing

    // Back to the week: the form's route opened from a tapped entry is
    // the reservation's own.
    chooseView("viewWeek", QStringLiteral("Planning - Semaine"));
    QSignalSpy entryTaps(calendar(), SIGNAL(entryTapped(QString)));
    rows->setProperty("contentX", 0);
    QTest::qWait(50);
    QTRY_VERIFY(!visibleItems("entryBlock").isEmpty());
    QQuickItem* block = visibleItems("entryBlock").first();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      block->mapToScene(QPointF(4, 4)).toPoint());
    QTRY_COMPARE(entryTaps.size(), 1);
    int key = -1;
    QMetaObject::invokeMethod(planning(), "reservationKeyFor", Q_RETURN_ARG(int, key),
                              Q_ARG(QString, entryTaps.first().at(0).toString()));
    QVERIFY(key >= 0);
    backWithoutSaving();
  }

  void printsTheWholePlanning() {
    openPlanning();
    QVERIFY(click("printButton"));
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Génération du PDF..."));
    auto* job = planning()->property("printJob").value<QObject*>();
    QVERIFY(job);
    QCOMPARE(job->property("documentName").toString(), QStringLiteral("planning_2025-12-16.pdf"));
    // The dialog opens once the document is there, with its pages.
    QObject* dialog = screen()->findChild<QObject*>(QStringLiteral("printDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 20000);
    QVERIFY(job->property("ready").toBool());
    QVERIFY(job->property("pageCount").toInt() >= 1);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(currentName(root()), QStringLiteral("planningScreen"));
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<ScopedClock> clock_;
  std::unique_ptr<FaultySession> session_;
  QPointer<QObject> planning_;
  QPointer<QObject> calendar_;
};

QTEST_MAIN(TestPlanningFlow)
#include "tst_planning_flow.moc"
