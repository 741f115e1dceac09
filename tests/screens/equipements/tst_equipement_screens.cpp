// The three equipment screens in the application's real window: what each
// shows, the navigation between them, the delete confirmation, the form's
// keyboard and checks, and the date picker. With ORNAVEL_SCREENS_DIR set,
// every state is also saved as a picture, light and dark.

#include "../../records/tz_paris.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "clock.h"
#include "main_application_widget.h"
#include "route_table.h"
#include "theme_controller.h"
#include "theme_palette.h"
#include "vessa_service.h"
#include "wait_for_task.h"
#include "window_test_support.h"

namespace {

using ornavel::waitForTask;

// Builds whole hours of local time; with no hour given the result is midnight, which is how the
// history records below get plain days.
QDateTime at(int y, int m, int d, int h = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime);
}

// Every item under `root`, delegates of views included.
void collect(QQuickItem* root, const std::function<bool(QQuickItem*)>& keep,
             QList<QQuickItem*>& out) {
  // A failed lookup may be passed straight in: a null root adds nothing, so the caller gets an
  // empty list.
  if (!root) return;
  if (keep(root)) out << root;
  // Follows visual children rather than QObject children, which is how the rows a view creates are
  // reached. The walk goes on below a match too, so nested items of the same name are found as
  // well.
  for (QQuickItem* child : root->childItems()) collect(child, keep, out);
}

// isVisible() is the effective state, so an item under a hidden parent is left out of the default
// search even if its own flag is set. Tests that count or read rows depend on this.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name, bool visibleOnly = true) {
  QList<QQuickItem*> out;
  collect(root, [&](QQuickItem* i) {
    return i->objectName() == name && (!visibleOnly || i->isVisible());
  }, out);
  // In the order they are laid out.
  std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
    // Scene positions make items comparable across different parents; a plain y() would mix up
    // cards that each start at 0 inside their own section. Items at the same height come out in no
    // set order.
    return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
  });
  return out;
}

// Searches hidden items too, so that a test can find an item and then assert that it is not
// visible. Gives the topmost match, or null if there is none; most callers use the result
// directly.
QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
  const auto found = itemsNamed(root, name, false);
  return found.isEmpty() ? nullptr : found.first();
}

// Scene coordinates are the window's own coordinates, which is what QTest::mouseClick expects.
// Take the point after the layout has settled, since it does not follow an item that moves later.
QPoint centreOf(QQuickItem* item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

}  // namespace

// One window, opened in initTestCase, serves the whole run, while init() refills the register
// before each test. A new test should start with show(), as the others do, because the previous
// one may have left any screen on the stack.
class TestEquipementScreens : public QObject {
  Q_OBJECT

 private:
  // Declared first, so it is destroyed last: the folder has to outlive the application opened on
  // its path.
  QTemporaryDir dir_;
  std::unique_ptr<ScopedClock> clock_;
  std::unique_ptr<MainApplicationWidget> root_;

  // Valid only between initTestCase and cleanupTestCase, since this and the accessors after it go
  // through root_.
  VessaService& service() { return *root_->dataService(); }
  QQuickWindow* window() { return root_->window(); }
  QQuickItem* stack() { return window()->findChild<QQuickItem*>(QStringLiteral("screenStack")); }
  // Read from the stack at each call, so after a click it gives the new top screen. Keep the
  // returned pointer only while that screen stays on the stack.
  QQuickItem* current() { return stack()->property("currentItem").value<QQuickItem*>(); }
  int depth() { return stack()->property("depth").toInt(); }
  // The window's root item: popups live beside the screens under it.
  QQuickItem* overlay() { return window()->contentItem(); }

  // Leaves the route's screen alone on the stack, so depth() is 1 afterwards and a single
  // navigation makes it 2. The properties are handed over with the route, for example the
  // equipementId that a detail opens on.
  QQuickItem* show(const char* route, const QVariantMap& properties = {}) {
    QVariant shown;
    // A QML function without type annotations is exposed with QVariant parameters and a QVariant
    // result, so the url and the map are wrapped to match. If the call fails, `shown` stays
    // invalid and the cast below returns null.
    QMetaObject::invokeMethod(window(), "showOnly", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, root_->routes()->url(QString::fromLatin1(route))),
                              Q_ARG(QVariant, QVariant(properties)));
    settle();
    return qvariant_cast<QQuickItem*>(shown);
  }

  // Runs the event loop for a fixed time instead of waiting for a condition. Bindings, layout and
  // queued notifications get their turn here, so a check placed before it may still read the old
  // state.
  void settle(int ms = 50) {
    QTest::qWait(ms);
    QCoreApplication::processEvents();
  }

  // Over the current screen, as the screens themselves open the next one.
  QQuickItem* push(const char* route, const QVariantMap& properties = {}) {
    // Unlike showOnly this keeps the screen underneath, so a delete or a save has something to
    // return to.
    QVariant shown;
    QMetaObject::invokeMethod(window(), "pushScreen", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, root_->routes()->url(QString::fromLatin1(route))),
                              Q_ARG(QVariant, QVariant(properties)));
    settle();
    return qvariant_cast<QQuickItem*>(shown);
  }

  // Key presses for each character (ASCII only).
  void typeText(const char* text) {
    // The keys go to the window and from there to the item with active focus, so the caller must
    // focus the right field first.
    for (const char* c = text; *c; ++c) QTest::keyClick(window(), *c);
  }

  void click(QQuickItem* item) {
    // A null item marks the test as failed, but QVERIFY returns from this helper only; the calling
    // test carries on with its next line.
    QVERIFY(item);
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
    settle(400);  // stack and dialog transitions
  }

  // The register: four records in three states (clock on 5 March 2026),
  // the first with two interventions and one breakdown.
  void resetRegister() {
    // Clears the three registers directly, one after the other, rather than through the service's
    // cascade, so leftovers of an earlier test go whatever record they belonged to. Each task is
    // awaited before the next begins.
    auto& equipements = service().equipementRegister();
    auto& interventions = service().interventionRegister();
    auto& pannes = service().panneRegister();
    waitForTask(equipements.removeAll(equipements.keys()));
    waitForTask(interventions.removeAll(interventions.keys()));
    waitForTask(pannes.removeAll(pannes.keys()));
    auto put = [&](const char* id, const char* nom, const char* type, QDate day) {
      waitForTask(service().addOrUpdateEquipement(
          std::make_shared<Equipement>(id, nom, type, QDateTime(day, QTime(8, 0)))));
    };
    // With the clock on 5 March 2026, EQ001 (next 15 January) and EQ003 (1 June, 88 days ahead)
    // are up to date. EQ002 (20 March, 15 days ahead) is soon, and so is EQ004, whose anniversary
    // is today. The sorted list is therefore EQ001, EQ003, EQ002, EQ004.
    put("EQ001", "Presse hydraulique", "Machine", QDate(2022, 1, 15));
    put("EQ002", "Convoyeur #1", "Transport", QDate(2021, 3, 20));
    put("EQ003", "Four industriel", "Chauffage", QDate(2020, 6, 1));
    put("EQ004", "Compresseur \"B\"", "Pneumatique", QDate(2019, 3, 5));
    // The whole history belongs to EQ001: the detail test reads it and the delete test watches it
    // go, while EQ003 stays bare for the test of the empty texts.
    waitForTask(service().addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT001", "EQ001", at(2024, 6, 1), at(2024, 6, 2), "Préventive", 300.0, 6, false)));
    // 1250.5 needs both a thousands separator and a padded second decimal, which the detail test
    // checks.
    waitForTask(service().addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT002", "EQ001", at(2025, 2, 3), at(2025, 2, 3), "Corrective", 1250.5, 3, true)));
    waitForTask(service().addOrUpdatePanne(std::make_shared<Panne>(
        "PAN001", "EQ001", at(2024, 5, 10), at(2024, 5, 11), "Roulement usé")));
    // Lets the notifications of these writes arrive now, so they do not reach a screen in the
    // middle of a test.
    settle();
  }

  // Saves the window as DIR/<name>-light.png and -dark.png when
  // ORNAVEL_SCREENS_DIR names a folder. `prepare` brings the screen into the
  // state to show, again for each look.
  void picture(const QString& name, const std::function<void()>& prepare) {
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    // Without the folder `prepare` is not called either, so no check after picture() may rely on
    // what it does.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    // With colour animation off the new look applies at once, and the grab cannot catch a colour
    // halfway between light and dark.
    root_->themePalette()->setAnimationEnabled(false);
    for (bool dark : {false, true}) {
      root_->themeController()->showMode(dark ? ThemeController::Mode::Dark
                                              : ThemeController::Mode::Light);
      prepare();
      settle(300);
      const QImage image = window()->grabWindow();
      QVERIFY(image.save(QDir(folder).filePath(name + (dark ? "-dark.png" : "-light.png"))));
      // Puts the screen back as it was before `prepare`, so the dark pass can open the same dialog
      // again and the test can go on with an uncovered screen.
      closePopups();
    }
    // The loop ends on dark; going back to light gives the following checks the same look with or
    // without pictures.
    root_->themeController()->showMode(ThemeController::Mode::Light);
  }

  // Popups are QObjects and not items, so they are searched through the object tree and recognised
  // by class name, which needs no private Qt header. Only visible modal ones are closed.
  void closePopups() {
    for (QObject* popup : window()->findChildren<QObject*>()) {
      if (popup->inherits("QQuickPopup") && popup->property("visible").toBool() &&
          popup->property("modal").toBool())
        QMetaObject::invokeMethod(popup, "close");
    }
    settle(300);
  }

 private slots:
  void initTestCase() {
    // The clock is fixed before the window opens, so the application starts on the test's date.
    // Maintenance states and the expected "Prochaine" dates all depend on it.
    clock_ = std::make_unique<ScopedClock>(at(2026, 3, 5, 10));
    root_ = window_test::openWindow(dir_.path());
    // The simulated clicks and the window grabs need a window that is really on screen.
    QVERIFY(window() && window()->isExposed());
    // A fixed size keeps the pictures comparable and leaves room for the list's cards, which a
    // view creates only around its visible part.
    window()->resize(1000, 760);
    // The registers must be open before init() clears and fills them for the first test.
    waitForTask(service().init());
  }

  // QtTest calls this before each data row as well, so the four answers of deleteAsksFirst each
  // find EQ001 complete.
  void init() { resetRegister(); }

  void cleanupTestCase() {
    // Nothing to close if the window was never created.
    if (!root_) return;
    // The order matters: ask the application to close, wait up to ten seconds until it has, then
    // free it. The clock goes last, so the shutdown still runs on the fixed date.
    root_->dispose();
    QVERIFY(root_->waitUntilClosed(10000));
    root_.reset();
    clock_.reset();
  }

  void listShowsTheRegisterSorted() {
    QQuickItem* screen = show("equipements");
    QCOMPARE(screen->property("title").toString(), QStringLiteral("Liste des Équipements"));
    QVERIFY(!itemNamed(screen, "emptyState")->isVisible());
    QStringList titles;
    QStringList badges;
    for (QQuickItem* card : itemsNamed(screen, "equipementCard")) {
      titles << card->property("title").toString();
      badges << card->property("badgeIcon").toString();
    }
    // State comes first, then the key, not the name: "Convoyeur #1" (EQ002) precedes "Compresseur"
    // (EQ004) although the alphabet would put it after.
    QCOMPARE(titles, (QStringList{"Presse hydraulique", "Four industriel", "Convoyeur #1",
                                  "Compresseur \"B\""}));
    QCOMPARE(badges, (QStringList{"check", "check", "warning_amber", "warning_amber"}));
    // Third card, EQ002: commissioned on 20/03/2021, so its next anniversary after 5 March 2026 is
    // 20/03/2026.
    QCOMPARE(itemsNamed(screen, "equipementCard")[2]->property("subtitle").toString(),
             QStringLiteral("Type: Transport\nProch. maint: 20/03/2026"));
    // 1 is the status that goes with the warning_amber icon, as in the rows of the model's own
    // test.
    QCOMPARE(itemsNamed(screen, "equipementCard")[2]->property("badgeColor").value<QColor>(),
             root_->themePalette()->statusColor(1));
    picture("equipements-list", [] {});

    // A record added elsewhere shows without any refresh.
    waitForTask(service().addOrUpdateEquipement(
        std::make_shared<Equipement>("EQ005", "Tour", "Usinage", at(2020, 9, 1))));
    settle();
    QCOMPARE(itemsNamed(screen, "equipementCard").size(), 5);
  }

  void emptyRegisterShowsOnlyTheText() {
    auto& equipements = service().equipementRegister();
    waitForTask(equipements.removeAll(equipements.keys()));
    QQuickItem* screen = show("equipements");
    QQuickItem* empty = itemNamed(screen, "emptyState");
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->property("text").toString(),
             QStringLiteral("Aucun équipement. Appuyez sur + pour en ajouter un."));
    // The list itself is hidden, not just without rows.
    QVERIFY(!itemNamed(screen, "equipementList")->isVisible());
    picture("equipements-empty", [] {});

    QQuickItem* add = itemNamed(screen, "addButton");
    QCOMPARE(add->property("toolTip").toString(), QStringLiteral("Ajouter un équipement"));
    click(add);
    QCOMPARE(depth(), 2);
    QCOMPARE(current()->objectName(), QStringLiteral("equipementFormScreen"));
    // The form opened without an id, so it is in its adding state; with an id it shows "Modifier
    // l'équipement", as editFromTheDetail checks.
    QCOMPARE(current()->property("title").toString(), QStringLiteral("Ajouter un équipement"));
  }

  void tappingACardOpensItsDetail() {
    QQuickItem* screen = show("equipements");
    // Index 2 is EQ002 only because of the sorted order; a change to the records in resetRegister
    // moves it.
    click(itemsNamed(screen, "equipementCard")[2]);
    QCOMPARE(depth(), 2);
    QCOMPARE(current()->objectName(), QStringLiteral("equipementDetailScreen"));
    QCOMPARE(current()->property("equipementId").toString(), QStringLiteral("EQ002"));
    QCOMPARE(current()->property("title").toString(), QStringLiteral("Convoyeur #1"));
  }

  void detailShowsTheRecordAndItsHistory() {
    QQuickItem* screen = show("equipementDetail", {{"equipementId", "EQ001"}});
    QCOMPARE(screen->property("title").toString(), QStringLiteral("Presse hydraulique"));
    QVERIFY(itemNamed(screen, "editButton")->isVisible());
    QVERIFY(itemNamed(screen, "deleteButton")->isVisible());
    QVERIFY(!itemNamed(screen, "notFoundText")->isVisible());
    QCOMPARE(itemNamed(screen, "statusText")->property("text").toString(),
             QStringLiteral("Statut: À jour"));

    QStringList headings;
    for (QQuickItem* h : itemsNamed(screen, "historyHeading")) headings << h->property("text").toString();
    QCOMPARE(headings, (QStringList{"Historique des interventions", "Historique des pannes"}));
    QStringList rows;
    for (QQuickItem* card : itemsNamed(screen, "historyCard")) {
      // One line per card, as icon|title|subtitle|amount. A breakdown has no amount, so its line
      // ends with the bar.
      rows << QStringList{card->property("iconName").toString(), card->property("title").toString(),
                          card->property("subtitle").toString(), card->property("amount").toString()}
                  .join('|');
    }
    // The amounts contain special spaces: U+00A0 before the euro sign and U+202F between
    // thousands. An ordinary space would look the same in a failure message and still not match.
    const QString euro = QString(QChar(0x00A0)) + "€";
    // The breakdown of 10/05/2024 is older than both interventions yet comes last, because the two
    // histories are separate sections and not one list by date.
    QCOMPARE(rows, (QStringList{"build|Préventive|01/06/2024|300,00" + euro,
                                "flash_on|Corrective|03/02/2025|1" + QString(QChar(0x202F)) + "250,50" + euro,
                                "error|Roulement usé|10/05/2024|"}));
    picture("equipement-detail", [] {});
  }

  void detailWithoutHistoryShowsBothEmptyTexts() {
    QQuickItem* screen = show("equipementDetail", {{"equipementId", "EQ003"}});
    QStringList texts;
    for (QQuickItem* t : itemsNamed(screen, "historyEmpty")) texts << t->property("text").toString();
    QCOMPARE(texts, (QStringList{"Aucune intervention enregistrée.", "Aucune panne enregistrée."}));
    QVERIFY(itemsNamed(screen, "historyCard").isEmpty());
    picture("equipement-detail-no-history", [] {});
  }

  void unknownRecordShowsOnlyTheNotFoundText() {
    QQuickItem* screen = show("equipementDetail", {{"equipementId", "EQ999"}});
    // An unknown id is a normal state of this screen: the title is empty and the text replaces the
    // page and its buttons.
    QCOMPARE(screen->property("title").toString(), QString());
    QVERIFY(itemNamed(screen, "notFoundText")->isVisible());
    QCOMPARE(itemNamed(screen, "notFoundText")->property("text").toString(),
             QStringLiteral("Équipement non trouvé ou supprimé."));
    QVERIFY(!itemNamed(screen, "editButton")->isVisible());
    QVERIFY(!itemNamed(screen, "deleteButton")->isVisible());
    QVERIFY(!itemNamed(screen, "detailPage")->isVisible());
    picture("equipement-detail-not-found", [] {});
  }

  // The list, then the detail; the confirmation's answers.
  void deleteAsksFirst_data() {
    // `answer` selects how the dialog is closed, and `deleted` drives each expectation after it.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Annuler") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("press outside") << "outside" << false;
    QTest::newRow("Supprimer") << "confirm" << true;
  }

  void deleteAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    // The list goes underneath first, so that a confirmed delete has a screen to return to.
    QQuickItem* list = show("equipements");
    QQuickItem* detail = push("equipementDetail", {{"equipementId", "EQ001"}});
    QCOMPARE(detail->property("equipementId").toString(), QStringLiteral("EQ001"));
    QQuickItem* deleteButton = itemNamed(detail, "deleteButton");
    QCOMPARE(deleteButton->property("toolTip").toString(), QStringLiteral("Supprimer l'équipement"));
    click(deleteButton);

    // Gone with the detail screen once it is popped.
    QPointer<QObject> dialog = detail->findChild<QObject*>(QStringLiteral("confirmDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Confirmer la suppression"));
    QCOMPARE(dialog->property("message").toString(),
             QStringLiteral("Êtes-vous certain de vouloir supprimer l'équipement \"Presse hydraulique\" "
                            "et tout son historique (pannes et interventions) ?\n\n"
                            "Cette action est irréversible."));
    if (answer == "cancel") {
      click(itemNamed(overlay(), "cancelButton"));
    } else if (answer == "escape") {
      QTest::keyClick(window(), Qt::Key_Escape);
      settle(400);
    } else if (answer == "outside") {
      // A point 5 pixels in from the bottom left corner, clear of the dialog.
      QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(5, window()->height() - 5));
      settle(400);
    } else {
      click(itemNamed(overlay(), "confirmButton"));
    }
    // A null pointer counts as closed: after a confirmed delete the dialog may already have been
    // destroyed with its screen.
    QVERIFY(!dialog || !dialog->property("visible").toBool());
    settle(200);
    // The record and both of its histories must share one fate: gone together after "Supprimer",
    // untouched after the other three answers, with the detail then still on top.
    QCOMPARE(bool(service().getEquipementById("EQ001")), !deleted);
    QCOMPARE(service().getInterventionsForEquipement("EQ001").empty(), deleted);
    QCOMPARE(service().getPannesForEquipement("EQ001").empty(), deleted);
    QCOMPARE(depth(), deleted ? 1 : 2);
    if (deleted) {
      // The very same list screen as before, uncovered again rather than created anew.
      QCOMPARE(current(), list);
      // Read from the list's model: a view keeps released rows for reuse.
      auto* model = itemNamed(list, "equipementList")->property("model").value<QAbstractItemModel*>();
      QStringList names;
      for (int i = 0; i < model->rowCount(); ++i) names << model->index(i, 0).data(Qt::DisplayRole).toString();
      QCOMPARE(names, (QStringList{"Four industriel", "Convoyeur #1", "Compresseur \"B\""}));
    }
  }

  void confirmationPicture() {
    QQuickItem* screen = show("equipementDetail", {{"equipementId", "EQ004"}});
    // The dialog is opened inside `prepare` because picture() closes it after each look.
    picture("equipement-delete-confirm", [&] { click(itemNamed(screen, "deleteButton")); });
  }

  // Messages appear only after a press, then follow each press; Enter in
  // the type field saves; the form closes after saving.
  void formChecksOnPressAndSavesWithEnter() {
    show("equipements");
    QQuickItem* form = push("equipementForm");
    QQuickItem* nom = itemNamed(form, "nomField");
    QQuickItem* type = itemNamed(form, "typeField");
    picture("equipement-form-create", [] {});

    QCOMPARE(nom->property("errorText").toString(), QString());
    click(itemNamed(form, "saveButton"));
    // The refused save leaves the form open over the list.
    QCOMPARE(depth(), 2);
    QCOMPARE(nom->property("errorText").toString(), QStringLiteral("Veuillez entrer un nom."));
    QCOMPARE(type->property("errorText").toString(), QStringLiteral("Veuillez entrer un type."));
    picture("equipement-form-messages", [] {});

    // Tab goes through the whole screen in reading order: name, type, date,
    // periodicity, button, then the title bar's back button, and round to the name; it
    // never cycles through the fields alone. Shift+Tab goes the other way.
    auto input = [](QQuickItem* field) { return field->property("input").value<QQuickItem*>(); };
    // The field is a wrapper; its inner `input` item is what takes the keys and reports the focus.
    input(nom)->forceActiveFocus();
    // The spaces around the name are deliberate: the search at the end expects them to be stored
    // as typed.
    typeText("  Pompe  ");
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(input(type)->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(input(itemNamed(form, "dateField"))->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(input(itemNamed(form, "periodiciteField"))->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(itemNamed(form, "saveButton")->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(itemNamed(form, "backButton")->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(input(nom)->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Backtab);
    QVERIFY(itemNamed(form, "backButton")->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(input(nom)->hasActiveFocus());
    // Leaves the focus in the type field, where the next text and the Return key must land.
    QTest::keyClick(window(), Qt::Key_Tab);

    // Still the old message until the next press.
    typeText("Machine");
    // The name has been filled in by now, yet its message stays, since only a press runs the
    // checks again.
    QCOMPARE(nom->property("errorText").toString(), QStringLiteral("Veuillez entrer un nom."));
    const int before = service().equipementRegister().count();
    QTest::keyClick(window(), Qt::Key_Return);
    settle(400);
    QCOMPARE(depth(), 1);
    QCOMPARE(service().equipementRegister().count(), before + 1);
    bool found = false;
    // The new id is not known to the test, so the record is found by its name and type, and the id
    // is checked by its length alone.
    for (const auto& e : service().equipementRegister().all())
      found = found || (e->nom == "  Pompe  " && e->type == "Machine" && e->id.size() == 36);
    QVERIFY(found);
  }

  void dateFieldOpensThePicker() {
    QQuickItem* form = show("equipementForm", {{"equipementId", "EQ002"}});
    QQuickItem* dateField = itemNamed(form, "dateField");
    QCOMPARE(dateField->property("text").toString(), QStringLiteral("20/03/2021"));
    // Looked up as a QObject because a popup is not part of the item tree that itemNamed walks.
    QObject* picker = form->findChild<QObject*>(QStringLiteral("datePicker"));
    QVERIFY(picker);
    click(dateField);
    QVERIFY(picker->property("visible").toBool());
    QObject* calendar = picker->property("calendar").value<QObject*>();
    // Picker and calendar exchange days as ISO text, while the field shows the same day as
    // 20/03/2021.
    QCOMPARE(calendar->property("selectedDay").toString(), QStringLiteral("2021-03-20"));
    QCOMPARE(calendar->property("firstDay").toString(), QStringLiteral("1950-01-01"));
    QCOMPARE(calendar->property("lastDay").toString(), QStringLiteral("2101-01-01"));
    // Escape cancels: nothing changes.
    QTest::keyClick(window(), Qt::Key_Escape);
    settle(400);
    QVERIFY(!picker->property("visible").toBool());
    QCOMPARE(dateField->property("text").toString(), QStringLiteral("20/03/2021"));
    // A picked day reaches the field.
    QMetaObject::invokeMethod(picker, "picked", Q_ARG(QString, QStringLiteral("2024-02-29")));
    // Emitting the picker's signal stands in for clicks in the calendar. 29 February exists only
    // in leap years such as 2024, so a conversion that lost the year would show here.
    QCOMPARE(dateField->property("text").toString(), QStringLiteral("29/02/2024"));

    picture("equipement-date-picker", [&] { click(dateField); });
  }

  // Detail, edit, save: back on the detail, which shows the new values.
  void editFromTheDetail() {
    QQuickItem* detail = show("equipementDetail", {{"equipementId", "EQ003"}});
    QQuickItem* edit = itemNamed(detail, "editButton");
    QCOMPARE(edit->property("toolTip").toString(), QStringLiteral("Modifier l'équipement"));
    click(edit);
    QQuickItem* form = current();
    QCOMPARE(form->property("title").toString(), QStringLiteral("Modifier l'équipement"));
    QQuickItem* nom = itemNamed(form, "nomField");
    QCOMPARE(nom->property("text").toString(), QStringLiteral("Four industriel"));
    picture("equipement-form-edit", [] {});
    // Set as a property because typeText handles ASCII only and "à" is outside it; this also
    // replaces the old name instead of adding to it.
    nom->setProperty("text", QStringLiteral("Four à gaz"));
    click(itemNamed(form, "saveButton"));
    // The same detail screen comes back, so the new title below shows that it followed the change
    // while it was covered.
    QCOMPARE(current(), detail);
    QCOMPARE(detail->property("title").toString(), QStringLiteral("Four à gaz"));
    QCOMPARE(service().getEquipementById("EQ003")->nom, QStringLiteral("Four à gaz"));
  }
};

// Written out instead of QTEST_MAIN because the two settings below must come before the first
// window and the first QML controls are created.
int main(int argc, char* argv[]) {
  // The software renderer draws without a graphics card, so the window can also be grabbed on a
  // machine that has none.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestEquipementScreens test;
  // The exit code is 0 only if no test failed, which is what a test runner looks at.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_equipement_screens.moc"
