// The planning in the real window: opened from the dashboard on a week of
// reservations; the four views through the view menu; paging; a tap on an
// empty slot and on a month cell opens the reservation form with that
// start; back without saving reads nothing again; a reservation written
// elsewhere shows by itself. Then the whole round trip
// through the form: a reservation saved from a slot shows in the week and
// in the list, reopens from its block and goes once deleted; a write the
// disk refuses leaves the planning as the file is. The week's five days fit
// the default window; an appointment outside the hours or on the weekend
// is signalled by a "+N" marker that leads to it; "Ajouter un rendez-vous"
// proposes the next working hour.

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "clock.h"
#include "main_application_widget.h"
#include "planning_sample_week.h"
#include "planning_test_support.h"
#include "reservation.h"
#include "route_table.h"
#include "vessa/file_work.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;
using planning_test::at;
using planning_test::await;

namespace {

// FaultySession with a choice of where the engine does its file work: with
// `Worker` even a one-record save ends after the form has closed, as any
// write queued behind another does.
struct PlanningSession {
  PlanningSession(const QString& folder, vessa::FileWorkMode mode)
      : faults(std::make_shared<vessa::FaultFileSystem>()),
        engine(std::make_unique<vessa::VessaImpl>(faults, mode)) {
    AppOptions options;
    chooseStorage(options, folder, team);
    options.settingsFile = folder + QStringLiteral("/settings.ini");
    options.firstScreen = RouteTable::find(QStringLiteral("dashboard"))->url();
    root = std::make_unique<MainApplicationWidget>(options, *engine);
    // In team mode the database goes with the root, after its data service.
    if (team) new TeamDatabaseOwner(std::move(team), root.get());
  }
  ~PlanningSession() {
    if (!root) return;
    root->dispose();
    root->waitUntilClosed(10000);
    root.reset();
  }

  std::shared_ptr<vessa::FaultFileSystem> faults;
  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<TeamWindowDatabase> team;
  std::unique_ptr<MainApplicationWidget> root;
};

// Tells whether the service's notification at the end of a write came
// before the form's result.
class WriteEndProbe : public QObject {
  Q_OBJECT
 public:
  bool ended = false;
  bool endedBeforeClosing = false;
 public slots:
  void writeEnded() { ended = true; }
  void formClosed() { endedBeforeClosing = ended; }
};

}  // namespace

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

  VessaService* service() { return root().dataService(); }

  // Saves the window to the folder named by ORNAVEL_SCREENS_DIR, when set.
  void picture(const QString& name) {
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(300);
    QVERIFY(
        window()->grabWindow().save(folder + QStringLiteral("/") + name + QStringLiteral(".png")));
  }

  // Brings slot `slot` of the week into the rows' view (slots run across).
  void showSlot(int slot) {
    QQuickItem* rows = itemNamed(screen(), QStringLiteral("timelineRows"));
    QVERIFY(rows);
    const qreal slotWidth =
        itemNamed(screen(), QStringLiteral("timelinePage"))->property("slotWidth").toReal();
    QVERIFY(slotWidth > 0);
    rows->setProperty("contentX", qMax<qreal>(0, slot * slotWidth - rows->width() / 2));
    QTest::qWait(50);
  }

  // Tuesday 16 December 14:00 in the first row, empty in the sample week.
  void tapEmptyTuesdayAt14() {
    showSlot(16);
    const qreal slotWidth =
        itemNamed(screen(), QStringLiteral("timelinePage"))->property("slotWidth").toReal();
    clickSlot(16 * slotWidth + slotWidth / 2);
    QTRY_COMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    waitIdle();
  }

  // The subjects the calendar lays out in the row of collaborator `key`
  // (the data's own rows, also those scrolled out of the window).
  QStringList subjectsInRow(qint64 key) {
    const QVariantList resources = calendar()->property("resources").toList();
    for (int i = 0; i < resources.size(); ++i) {
      if (resources[i].toMap().value(QStringLiteral("id")).toLongLong() != key) continue;
      QVariantList blocks;
      QMetaObject::invokeMethod(calendar(), "rowBlocks", Q_RETURN_ARG(QVariantList, blocks),
                                Q_ARG(int, i));
      QStringList subjects;
      for (const QVariant& b : blocks)
        subjects << b.toMap().value(QStringLiteral("subject")).toString();
      return subjects;
    }
    return {};
  }

  // Every subject the week shows, in any row.
  QStringList subjectsInWeek() {
    QStringList all;
    for (const QVariant& r : calendar()->property("resources").toList())
      all << subjectsInRow(r.toMap().value(QStringLiteral("id")).toLongLong());
    return all;
  }

  QQuickItem* blockOf(const QString& subject) {
    for (QQuickItem* block : visibleItems("entryBlock"))
      if (plain(block->property("modelData")).toMap().value(QStringLiteral("subject")) == subject)
        return block;
    return nullptr;
  }

  QQuickItem* scheduleEntryOf(const QString& subject) {
    for (QQuickItem* entry : visibleItems("scheduleEntry"))
      if (entry->property("subject").toString() == subject) return entry;
    return nullptr;
  }

  std::shared_ptr<Reservation> storedNamed(const QString& subject) {
    for (const auto& r : service()->reservationRegister().all())
      if (r->subject == subject) return r;
    return nullptr;
  }

  // The form on top.
  QQuickItem* formInput(const char* field) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(field));
    return item ? item->property("input").value<QQuickItem*>() : nullptr;
  }
  QString formText(const char* field) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(field));
    return item ? item->property("text").toString() : QString();
  }
  QQuickItem* chip(const QString& name) {
    for (QQuickItem* c : itemsNamed(screen(), QStringLiteral("collaborateurChip")))
      if (c->property("text").toString() == name) return c;
    return nullptr;
  }

  // Types the subject and picks B, then A. Gives their keys.
  void fillNewReservation(const QString& subject, qint64* keyB, qint64* keyA) {
    clickItem(window(), formInput("subjectField"));
    QTRY_VERIFY(formInput("subjectField")->hasActiveFocus());
    typeText(window(), subject);
    QQuickItem* b = chip(QStringLiteral("Norvin CORVET"));
    QQuickItem* a = chip(QStringLiteral("Lunod PERVALON"));
    QVERIFY(a && b);
    clickItem(window(), b);
    clickItem(window(), a);
    QTRY_VERIFY(a->property("selected").toBool() && b->property("selected").toBool());
    *keyB = b->property("key").toLongLong();
    *keyA = a->property("key").toLongLong();
  }

  // Taps the block of `subject` in the week (Tuesday 14:00 onwards) and
  // waits for the form it opens.
  void openFromBlock(const QString& subject) {
    showSlot(16);
    QTRY_VERIFY(blockOf(subject));
    QQuickItem* block = blockOf(subject);
    scrollIntoView(block);
    QTest::qWait(50);
    QTest::mouseClick(
        window(), Qt::LeftButton, Qt::NoModifier,
        block->mapToScene(QPointF(block->width() / 2, block->height() / 2)).toPoint());
    QTRY_COMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    waitIdle();
  }

  void deleteConfirmed() {
    QVERIFY(click("deleteButton"));
    QTRY_VERIFY(findInWindow(root(), QStringLiteral("confirmButton")) &&
                findInWindow(root(), QStringLiteral("confirmButton"))->isVisible());
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("planningScreen"));
  }

  // The window on the dashboard over the sample week, in a folder of its own.
  void startSession(vessa::FileWorkMode mode) {
    session_.reset();
    const QString folder = dir_.path() + QStringLiteral("/") +
                           QString::fromLatin1(QTest::currentTestFunction()) +
                           QString::number(++sessions_);
    session_ = std::make_unique<PlanningSession>(folder, mode);
    await(root().dataService()->init());
    await(planning_sample_week::addSampleWeek(*root().dataService(), QDate(2025, 12, 15)));
    root().start();
    root().build();
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    clock_ = std::make_unique<ScopedClock>(at(2025, 12, 16, 10, 30));  // a Tuesday
    startSession(vessa::FileWorkMode::Adaptive);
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
    qint64 key = -1;
    QMetaObject::invokeMethod(planning(), "reservationKeyFor", Q_RETURN_ARG(qint64, key),
                              Q_ARG(QString, entryTaps.first().at(0).toString()));
    QVERIFY(key >= 0);
    backWithoutSaving();
  }

  // Saved from an empty slot: read once on the form's return, drawn in the
  // rows of both collaborators and listed with their first names in the
  // order chosen; reopened from its block; deleted: read once more, gone.
  void savedReservationRoundTrip_data() {
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("inline") << false;
    QTest::newRow("worker") << true;
  }

  void savedReservationRoundTrip() {
    QFETCH(bool, onWorker);
    if (onWorker) startSession(vessa::FileWorkMode::Worker);
    const QString subject = QStringLiteral("Contrôle vannes chaufferie");
    openPlanning();
    QTRY_COMPARE(reloads(), 2);
    QVERIFY(!subjectsInWeek().contains(subject));

    tapEmptyTuesdayAt14();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Nouveau RDV"));
    QCOMPARE(formText("startField"), QStringLiteral("16/12/2025 14:00"));
    QCOMPARE(formText("endField"), QStringLiteral("16/12/2025 15:00"));
    QSignalSpy finished(screen(), SIGNAL(finished(bool)));
    qint64 keyB = -1, keyA = -1;
    fillNewReservation(subject, &keyB, &keyA);
    if (QTest::currentTestFailed()) return;

    const int beforeSave = reloads();
    QSignalSpy settled(service(), SIGNAL(changed()));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("planningScreen"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QTRY_VERIFY(settled.count() >= 1);  // the write is on disk
    // Read once, and no more a moment later (a busy server answers late).
    QTRY_COMPARE(reloads(), beforeSave + 1);
    QTest::qWait(100);
    QCOMPARE(reloads(), beforeSave + 1);

    const auto stored = storedNamed(subject);
    QVERIFY(stored);
    QCOMPARE(stored->resourceIds, (QList<int64_t>{keyB, keyA}));
    QCOMPARE(stored->startTime, at(2025, 12, 16, 14));
    QCOMPARE(stored->endTime, at(2025, 12, 16, 15));

    // The week: in B's row and A's, in nobody else's.
    QVERIFY(subjectsInRow(keyB).contains(subject));
    QVERIFY(subjectsInRow(keyA).contains(subject));
    QCOMPARE(subjectsInWeek().count(subject), 2);
    showSlot(16);
    QTRY_VERIFY(blockOf(subject));
    picture(QStringLiteral("planning-saved-week-") + QString::fromLatin1(QTest::currentDataTag()));

    // The list: under its month, B's first name first.
    chooseView("viewSchedule", QStringLiteral("Planning - Liste (Tous)"));
    QTRY_VERIFY(scheduleEntryOf(subject));
    QCOMPARE(scheduleEntryOf(subject)->property("detail").toString(),
             QStringLiteral("Norvin, Lunod"));
    picture(QStringLiteral("planning-saved-list-") + QString::fromLatin1(QTest::currentDataTag()));

    // Reopened from its block: the same reservation, being edited.
    chooseView("viewWeek", QStringLiteral("Planning - Semaine"));
    openFromBlock(subject);
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Modifier le RDV"));
    QObject* form = qvariant_cast<QObject*>(screen()->property("form"));
    QVERIFY(form);
    QCOMPARE(form->property("reservationKey").toLongLong(),
             service()->reservationRegister().keyOf(*stored)->number());
    QCOMPARE(formText("subjectField"), subject);
    QCOMPARE(formText("startField"), QStringLiteral("16/12/2025 14:00"));
    QVERIFY(chip(QStringLiteral("Norvin CORVET"))->property("selected").toBool());
    QVERIFY(chip(QStringLiteral("Lunod PERVALON"))->property("selected").toBool());

    QSignalSpy deletedFinished(screen(), SIGNAL(finished(bool)));
    const int beforeDelete = reloads();
    settled.clear();
    deleteConfirmed();
    QCOMPARE(deletedFinished.count(), 1);
    QCOMPARE(deletedFinished.at(0).at(0).toBool(), true);
    QTRY_VERIFY(settled.count() >= 1);
    // Read once, and no more a moment later (a busy server answers late).
    QTRY_COMPARE(reloads(), beforeDelete + 1);
    QTest::qWait(100);
    QCOMPARE(reloads(), beforeDelete + 1);
    QVERIFY(!storedNamed(subject));
    QVERIFY(!subjectsInWeek().contains(subject));
    QTRY_VERIFY(!blockOf(subject));
  }

  // A reservation written, changed or deleted past the screen shows in the
  // week without the screen being asked to read it.
  void writtenElsewhereShowsWithoutAsking() {
    openPlanning();
    QTRY_COMPARE(reloads(), 2);
    const qint64 first =
        calendar()->property("resources").toList().first().toMap().value("id").toLongLong();
    auto r = planning_test::reservation(QStringLiteral("Écrit ailleurs"), at(2025, 12, 17, 9),
                                        at(2025, 12, 17, 10), {first});
    await(service()->addOrUpdateReservation(r));
    QTRY_VERIFY(subjectsInRow(first).contains(QStringLiteral("Écrit ailleurs")));
    r->subject = QStringLiteral("Changé ailleurs");
    await(service()->addOrUpdateReservation(r));
    QTRY_VERIFY(subjectsInRow(first).contains(QStringLiteral("Changé ailleurs")));
    QVERIFY(!subjectsInWeek().contains(QStringLiteral("Écrit ailleurs")));
    await(service()->deleteReservation(service()->reservationRegister().keyOf(*r)->number()));
    QTRY_VERIFY(!subjectsInWeek().contains(QStringLiteral("Changé ailleurs")));
  }

  // A write the disk refuses: the form has closed with true and the
  // planning has read the box at once, maybe before the engine had put it
  // back. Once the write has failed, the planning shows what the file holds
  // and the user is told. On the worker, the failure always comes after the
  // form has closed.
  void refusedWriteLeavesThePlanningAsTheFile_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("onWorker");
    for (const bool onWorker : {false, true}) {
      const char* where = onWorker ? "worker" : "inline";
      for (const char* action : {"save", "edit", "delete"})
        QTest::addRow("%s, %s", action, where) << QString::fromLatin1(action) << onWorker;
    }
  }

  void refusedWriteLeavesThePlanningAsTheFile() {
    QFETCH(QString, action);
    QFETCH(bool, onWorker);
    if (!faultsApply()) QSKIP("the planted disk failure is the embedded store's");
    if (onWorker) startSession(vessa::FileWorkMode::Worker);
    const QString existing = QStringLiteral("Remplacement courroie Convoyeur #1");
    const QString typed = QStringLiteral("Jamais écrit");
    const QString message = action == QLatin1String("delete")
                                ? QStringLiteral("Le rendez-vous n'a pas été supprimé")
                            : action == QLatin1String("edit")
                                ? QStringLiteral("La modification n'a pas été enregistrée")
                                : QStringLiteral("L'ajout n'a pas été enregistré");
    openPlanning();
    QTRY_COMPARE(reloads(), 2);
    const int onDisk = service()->reservationRegister().count();
    QVERIFY(subjectsInWeek().contains(existing));

    if (action == QLatin1String("save")) {
      tapEmptyTuesdayAt14();
      qint64 keyB = -1, keyA = -1;
      fillNewReservation(typed, &keyB, &keyA);
      if (QTest::currentTestFailed()) return;
    } else {
      openFromBlock(existing);
      QCOMPARE(formText("subjectField"), existing);
      if (action == QLatin1String("edit")) {
        clickItem(window(), formInput("subjectField"));
        QTRY_VERIFY(formInput("subjectField")->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        typeText(window(), typed);
        QCOMPARE(formText("subjectField"), typed);
      }
    }
    QSignalSpy finished(screen(), SIGNAL(finished(bool)));
    const int beforeWrite = reloads();
    // Whether the write had ended when the form closed: on the worker it
    // usually has not, unless the worker was quicker than the window.
    WriteEndProbe probe;
    connect(service(), SIGNAL(changed()), &probe, SLOT(writeEnded()));
    connect(screen(), SIGNAL(finished(bool)), &probe, SLOT(formClosed()));
    session_->faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                              vessa::FaultFileSystem::Mode::Persistent);
    const bool deleting = action == QLatin1String("delete");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(deleting ? "Detached write failed"
                                                                   : "Form save failed"));
    if (deleting) {
      deleteConfirmed();
      QCOMPARE(finished.count(), 1);
      QCOMPARE(finished.at(0).at(0).toBool(), true);
    } else {
      QVERIFY(click("saveButton"));
    }
    QTRY_VERIFY2(shownMessage(root()).startsWith(message), qPrintable(shownMessage(root())));
    if (!deleting) {
      // A refused save keeps the form open on what was typed, with no result.
      QCOMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
      QCOMPARE(formText("subjectField"), typed);
      QCOMPARE(finished.count(), 0);
      // Left with Escape, answering "Abandonner".
      QObject* discard = screen()->findChild<QObject*>(QStringLiteral("discardDialog"));
      QVERIFY(discard);
      QTest::keyClick(window(), Qt::Key_Escape);
      QTRY_VERIFY(discard->property("opened").toBool());
      QTest::keyClick(window(), Qt::Key_Tab);
      QTest::keyClick(window(), Qt::Key_Return);
      QTRY_COMPARE(currentName(root()), QStringLiteral("planningScreen"));
    }

    // Memory is the file again, and so is the planning.
    QTRY_COMPARE(service()->reservationRegister().count(), onDisk);
    QTRY_VERIFY(storedNamed(existing) && !storedNamed(typed));
    QTRY_VERIFY(subjectsInWeek().contains(existing));
    QVERIFY(!subjectsInWeek().contains(typed));
    QCOMPARE(planning()->property("data").value<QObject*>()->property("entryCount").toInt(),
             onDisk);
    showSlot(16);
    QTRY_VERIFY(blockOf(existing));
    QVERIFY(!blockOf(typed));
    // Read on the form's return, and once more only when the failure came
    // after it.
    if (deleting) {
      QVERIFY(probe.endedBeforeClosing || onWorker);
      QCOMPARE(reloads(), beforeWrite + (probe.endedBeforeClosing ? 1 : 2));
    }
    session_->faults->clearFaults();
  }

  // The default 1280-pixel window shows Monday to Friday whole: the hour
  // slots share the width, with nothing to scroll sideways.
  void weekFitsTheDefaultWindow() {
    openPlanning();
    QCOMPARE(window()->width(), 1280);
    QCOMPARE(calendar()->property("dayColumns").toList().size(), 5);
    QQuickItem* page = itemNamed(screen(), QStringLiteral("timelinePage"));
    QQuickItem* rows = itemNamed(screen(), QStringLiteral("timelineRows"));
    QVERIFY(page && rows);
    QTRY_VERIFY(rows->width() > 0);
    const qreal slotWidth = page->property("slotWidth").toReal();
    QVERIFY2(slotWidth >= page->property("minSlotWidth").toReal(), qPrintable(QString::number(slotWidth)));
    QVERIFY2(rows->property("contentWidth").toReal() <= rows->width() + 0.5,
             qPrintable(QStringLiteral("%1 > %2").arg(rows->property("contentWidth").toReal()).arg(rows->width())));
    // Friday's last hour lies inside the view, without scrolling.
    QCOMPARE(rows->property("contentX").toReal(), 0.0);
    const qreal fridayEnd = page->property("headWidth").toReal() + 50 * slotWidth;
    QVERIFY(fridayEnd <= page->width() + 0.5);
    QTRY_VERIFY(visibleItems("entryBlock").size() >= 5);
    picture(QStringLiteral("planning-week-1280"));

    // "Jour": its ten hours take the whole width too, and back to the week.
    chooseView("viewDay", QStringLiteral("Planning - Jour"));
    QTRY_COMPARE(page->property("slotWidth").toReal(), (rows->width() - page->property("headWidth").toReal()) / 10);
    chooseView("viewWeek", QStringLiteral("Planning - Semaine"));
    QTRY_COMPARE(page->property("slotWidth").toReal(), slotWidth);
  }

  // An appointment the hours do not draw (Tuesday evening) and one on the
  // weekend: "+1" on Tuesday and on Friday in their collaborator's row; the
  // tooltip names them; the tap opens the day's list, which leads to the
  // reservation.
  void hiddenAppointmentMarkerLeadsToIt() {
    const QString evening = QStringLiteral("Vidange <b>du soir</b>");
    const QString weekend = QStringLiteral("Astreinte samedi");
    openPlanning();
    QTRY_COMPARE(reloads(), 2);
    // In the first row, the one on screen.
    const qint64 first =
        calendar()->property("resources").toList().first().toMap().value("id").toLongLong();
    await(service()->addOrUpdateReservation(planning_test::reservation(
        evening, at(2025, 12, 16, 19), at(2025, 12, 16, 20), {first})));
    await(service()->addOrUpdateReservation(planning_test::reservation(
        weekend, at(2025, 12, 20, 9), at(2025, 12, 20, 12), {first})));
    QMetaObject::invokeMethod(planning(), "reload");
    QVERIFY(!subjectsInWeek().contains(evening));
    QTRY_COMPARE(visibleItems("hiddenMarker").size(), 2);
    QList<QQuickItem*> markers = visibleItems("hiddenMarker");
    std::sort(markers.begin(), markers.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
    QQuickItem* tuesday = markers.first();
    QCOMPARE(tuesday->property("text").toString(), QStringLiteral("+1"));
    const QVariantMap data = plain(tuesday->property("modelData")).toMap();
    QCOMPARE(data.value("iso").toString(), QStringLiteral("2025-12-16"));
    QVERIFY2(data.value("text").toString().contains(evening), qPrintable(data.value("text").toString()));
    QCOMPARE(plain(markers.last()->property("modelData")).toMap().value("iso").toString(),
             QStringLiteral("2025-12-20"));
    // In Tuesday's column of the first row, to the right of the head.
    const qreal slotWidth = itemNamed(screen(), QStringLiteral("timelinePage"))->property("slotWidth").toReal();
    const qreal head = itemNamed(screen(), QStringLiteral("timelinePage"))->property("headWidth").toReal();
    QVERIFY(tuesday->x() > head + 10 * slotWidth && tuesday->x() < head + 20 * slotWidth);

    // Hovered, the tooltip lists it as plain text.
    QTest::mouseMove(window(), tuesday->mapToScene(QPointF(tuesday->width() / 2, tuesday->height() / 2)).toPoint());
    QObject* tip = tuesday->findChild<QObject*>(QStringLiteral("hiddenMarkerTip"));
    QVERIFY(tip);
    QTRY_VERIFY(tip->property("visible").toBool());
    auto* tipLabel = tip->property("contentItem").value<QQuickItem*>();
    QCOMPARE(tipLabel->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(tipLabel->property("text").toString().contains(evening));
    picture(QStringLiteral("planning-week-hidden-marker"));

    // The keyboard reaches it: Enter opens the day's list as a tap does.
    tuesday->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(title(), QStringLiteral("Planning - Mois"));
    QCOMPARE(calendar()->property("selectedDate").toDate(), QDate(2025, 12, 16));
    QQuickItem* listed = nullptr;
    QTRY_VERIFY((listed = [&]() -> QQuickItem* {
      for (QQuickItem* entry : visibleItems("agendaEntry"))
        if (plain(entry->property("modelData")).toMap().value("subject").toString() == evening) return entry;
      return nullptr;
    }()));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      listed->mapToScene(QPointF(listed->width() / 2, listed->height() / 2)).toPoint());
    QTRY_COMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    waitIdle();
    QCOMPARE(formText("subjectField"), evening);
    backWithoutSaving();

    // The weekend's marker, tapped, opens Saturday's list.
    chooseView("viewWeek", QStringLiteral("Planning - Semaine"));
    // The view menu, over the top right corner, has closed.
    QTRY_VERIFY(!findInWindow(root(), QStringLiteral("viewSchedule")) ||
                !findInWindow(root(), QStringLiteral("viewSchedule"))->isVisible());
    QTRY_COMPARE(visibleItems("hiddenMarker").size(), 2);
    markers = visibleItems("hiddenMarker");
    std::sort(markers.begin(), markers.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
    clickItem(window(), markers.last());
    QTRY_COMPARE(title(), QStringLiteral("Planning - Mois"));
    QCOMPARE(calendar()->property("selectedDate").toDate(), QDate(2025, 12, 20));
  }

  // "Liste (Tous)" chosen from the menu takes the keyboard: Down, Page
  // Down, End and Home scroll the list of the sample week's sixteen entries.
  void scheduleListScrollsWithTheKeyboard() {
    openPlanning();
    chooseView("viewSchedule", QStringLiteral("Planning - Liste (Tous)"));
    QQuickItem* list = itemNamed(screen(), QStringLiteral("scheduleList"));
    QVERIFY(list);
    QTRY_VERIFY(list->hasActiveFocus());
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());
    auto y = [list] { return list->property("contentY").toReal() - list->property("originY").toReal(); };
    const qreal top = y();
    QTest::keyClick(window(), Qt::Key_Down);
    QTRY_VERIFY(y() > top);
    const qreal line = y();
    QTest::keyClick(window(), Qt::Key_PageDown);
    QTRY_VERIFY(y() > line);
    QTest::keyClick(window(), Qt::Key_End);
    QTRY_VERIFY(list->property("atYEnd").toBool());
    picture(QStringLiteral("planning-list-end"));
    QTest::keyClick(window(), Qt::Key_Home);
    QTRY_VERIFY(list->property("atYBeginning").toBool());
    QCOMPARE(title(), QStringLiteral("Planning - Liste (Tous)"));
  }

  // "Ajouter un rendez-vous" at 10:30 proposes 11:00, never 10:30.
  void addProposesTheNextWholeHour() {
    openPlanning();
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    waitIdle();
    QCOMPARE(formText("startField"), QStringLiteral("16/12/2025 11:00"));
    QCOMPARE(formText("endField"), QStringLiteral("16/12/2025 12:00"));
    backWithoutSaving();
    // A later week shown: its first working hour.
    QVERIFY(click("nextButton"));
    QTRY_COMPARE(calendar()->property("visibleStart").toDateTime(), at(2025, 12, 22));
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    waitIdle();
    QCOMPARE(formText("startField"), QStringLiteral("23/12/2025 08:00"));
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
  std::unique_ptr<PlanningSession> session_;
  QPointer<QObject> planning_;
  QPointer<QObject> calendar_;
  int sessions_ = 0;
};

QTEST_MAIN(TestPlanningFlow)
#include "tst_planning_flow.moc"
