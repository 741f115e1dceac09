// The collaborator screens in the real window, the way a user goes through
// them: dashboard -> list -> add one (both messages first, then typed, a
// function chosen, Enter saves) -> see it last -> edit it from its card ->
// delete it (cancel first, then confirm). Then an edit that the disk refuses:
// the user is told, and the list shows the old name.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "collaborateur.h"
#include "main_application_widget.h"
#include "route_table.h"
#include "screens_test_support.h"
#include "vessa/fault_file_system.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;
using screens_test::await;

class TestCollaborateurFlow : public QObject {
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

  bool dialogShown(const char* name) {
    QQuickItem* item = findInWindow(root(), QString::fromLatin1(name));
    return item && item->isVisible();
  }

  QQuickItem* input(const char* field) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(field));
    return item ? item->property("input").value<QQuickItem*>() : nullptr;
  }

  // Types into a field as a user does: click it, select all, type.
  void typeInto(const char* field, const QString& text) {
    QQuickItem* in = input(field);
    QVERIFY2(in, field);
    clickItem(window(), in);
    QTRY_VERIFY(in->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    typeText(window(), text);
  }

  QString fieldText(const char* name) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
  }

  QString errorOf(const char* name) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(name));
    return item ? item->property("errorText").toString() : QStringLiteral("?");
  }

  QQuickItem* list() { return itemNamed(screen(), QStringLiteral("collaborateurList")); }

  int cardCount() {
    QQuickItem* view = list();
    return view && view->isVisible() ? view->property("count").toInt() : 0;
  }

  // The row whose card reads `title`, or -1.
  int rowOf(const QString& title) {
    QQuickItem* view = list();
    auto* model = view ? view->property("model").value<QAbstractItemModel*>() : nullptr;
    if (!model) return -1;
    const int titleRole = model->roleNames().key("title");
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row, 0).data(titleRole).toString() == title) return row;
    return -1;
  }

  QQuickItem* cardOf(const QString& title) {
    const int row = rowOf(title);
    if (row < 0) return nullptr;
    QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    QQuickItem* delegate = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                              Q_ARG(int, row));
    return itemNamed(delegate, QStringLiteral("collaborateurCard"));
  }

  // What a card shows: "badge|title|subtitle".
  QString cardTexts(const QString& title) {
    QQuickItem* card = cardOf(title);
    if (!card) return QString();
    return card->property("badgeText").toString() + "|" + card->property("title").toString() +
           "|" + card->property("subtitle").toString();
  }

  // Opens the function selector and takes the entry `steps` below the shown
  // one with the keyboard.
  void chooseFonction(int steps) {
    QQuickItem* field = itemNamed(screen(), QStringLiteral("fonctionField"));
    QVERIFY(field);
    auto* combo = field->property("combo").value<QQuickItem*>();
    QVERIFY(combo);
    clickItem(window(), combo);
    QTRY_VERIFY(combo->property("popup").value<QObject*>()->property("opened").toBool());
    for (int i = 0; i < steps; ++i) QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!combo->property("popup").value<QObject*>()->property("visible").toBool());
  }

  QString dialogMessage() {
    QQuickItem* dialog = findInWindow(root(), QStringLiteral("confirmDelete"));
    if (dialog) return dialog->property("message").toString();
    // The dialog is a popup, not an item: read it from the screen.
    QObject* popup = screen()->findChild<QObject*>(QStringLiteral("confirmDelete"));
    return popup ? popup->property("message").toString() : QString();
  }

  // Saves the window to the folder named by ORNAVEL_SCREENS_DIR, when set.
  void picture(const char* name) {
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(300);  // a dialog's opening transition
    QVERIFY(window()->grabWindow().save(folder + QStringLiteral("/") + QString::fromLatin1(name) +
                                        QStringLiteral(".png")));
  }

  void openList() {
    QVERIFY(click("area-collaborateurs"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    QTRY_COMPARE(cardCount(), 10);
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<FaultySession>(dir_.path() + QStringLiteral("/") +
                                               QString::fromLatin1(QTest::currentTestFunction()));
    await(root().dataService()->init());
    root().start();
    root().build();
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
  }

  void cleanup() { session_.reset(); }

  void addEditAndDeleteThroughTheScreens() {
    openList();
    VessaService* service = root().dataService();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Gestion des collaborateurs"));
    QCOMPARE(cardTexts(QStringLiteral("Lunod PERVALON")),
             QStringLiteral("L|Lunod PERVALON|Administrateur"));

    // Add: a blank form is refused with both messages, shown only then.
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Ajouter un collaborateur"));
    QCOMPARE(itemNamed(screen(), "saveButton")->property("text").toString(),
             QStringLiteral("Enregistrer"));
    QCOMPARE(itemNamed(screen(), "fonctionField")->property("currentText").toString(),
             QStringLiteral("Technicien"));
    QCOMPARE(errorOf("prenomField"), QString());
    QCOMPARE(errorOf("nomField"), QString());
    typeInto("prenomField", QStringLiteral("  "));
    QVERIFY(click("saveButton"));
    QCOMPARE(errorOf("prenomField"), QStringLiteral("Le prénom est requis"));
    QCOMPARE(errorOf("nomField"), QStringLiteral("Le nom est requis"));
    QCOMPARE(currentName(root()), QStringLiteral("collaborateurFormScreen"));

    typeInto("prenomField", QStringLiteral("élise"));
    typeInto("nomField", QStringLiteral("Narbonne"));
    chooseFonction(1);
    // Enter in the name, the last text field, saves.
    clickItem(window(), input("nomField"));
    QTRY_VERIFY(input("nomField")->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    // The next key: the last row.
    QTRY_COMPARE(cardCount(), 11);
    QTRY_COMPARE(rowOf(QStringLiteral("élise Narbonne")), 10);
    QTRY_COMPARE(cardTexts(QStringLiteral("élise Narbonne")),
                 QStringLiteral("é|élise Narbonne|Preparateur"));
    const auto added = service->collaborateursBox()->get(vessa::Key(10));
    QVERIFY(added);
    QCOMPARE(added->prenom, QStringLiteral("élise"));

    // Edit it from its card: the same key, the list follows.
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("élise Narbonne")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Modifier le collaborateur"));
    QCOMPARE(itemNamed(screen(), "saveButton")->property("text").toString(),
             QStringLiteral("Mettre à jour"));
    QCOMPARE(fieldText("prenomField"), QStringLiteral("élise"));
    QCOMPARE(itemNamed(screen(), "fonctionField")->property("currentText").toString(),
             QStringLiteral("Preparateur"));
    typeInto("prenomField", QStringLiteral("Élise"));
    // Tab goes through the fields in reading order and comes round.
    {
      const QList<QQuickItem*> order{
          input("nomField"),
          itemNamed(screen(), QStringLiteral("fonctionField"))->property("combo").value<QQuickItem*>(),
          itemNamed(screen(), QStringLiteral("saveButton")), input("prenomField")};
      for (QQuickItem* next : order) {
        QVERIFY(next);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
      }
      QTest::keyClick(window(), Qt::Key_Backtab);
      QTRY_VERIFY(order[2]->hasActiveFocus());
    }
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    QTRY_COMPARE(cardTexts(QStringLiteral("Élise Narbonne")),
                 QStringLiteral("É|Élise Narbonne|Preparateur"));
    QCOMPARE(rowOf(QStringLiteral("Élise Narbonne")), 10);
    QCOMPARE(cardCount(), 11);
    QCOMPARE(service->collaborateursBox()->get(vessa::Key(10))->prenom, QStringLiteral("Élise"));

    // Delete, cancelled first: nothing changes.
    waitIdle();
    clickItem(window(), itemNamed(cardOf(QStringLiteral("Élise Narbonne")),
                                  QStringLiteral("deleteButton")));
    QTRY_VERIFY(dialogShown("cancelButton"));
    QCOMPARE(dialogMessage(), QStringLiteral("Voulez-vous vraiment supprimer Élise Narbonne ?"));
    picture("collaborateur-delete-dialog");
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!dialogShown("cancelButton"));
    QCOMPARE(cardCount(), 11);
    QVERIFY(service->collaborateursBox()->get(vessa::Key(10)));

    // Then confirmed: the row goes by itself.
    clickItem(window(), itemNamed(cardOf(QStringLiteral("Élise Narbonne")),
                                  QStringLiteral("deleteButton")));
    QTRY_VERIFY(dialogShown("confirmButton"));
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(cardCount(), 10);
    QCOMPARE(rowOf(QStringLiteral("Élise Narbonne")), -1);
    QVERIFY(!service->collaborateursBox()->get(vessa::Key(10)));
    QCOMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
  }

  void refusedEditIsToldAndTheOldNameStays() {
    openList();
    // Every sync fails from now on, as on a full or broken disk.
    session_->faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                              vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Norvin CORVET")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurFormScreen"));
    waitIdle();
    typeInto("nomField", QStringLiteral("Perdu"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));

    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("La modification n'a pas été enregistrée")),
                 qPrintable(shownMessage(root())));
    QTRY_COMPARE(rowOf(QStringLiteral("Norvin CORVET")), 1);
    QCOMPARE(rowOf(QStringLiteral("Norvin Perdu")), -1);
    QCOMPARE(cardCount(), 10);
    picture("collaborateur-refused-edit");
    QCOMPARE(root().dataService()->collaborateursBox()->get(vessa::Key(1))->nom,
             QStringLiteral("CORVET"));
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<FaultySession> session_;
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestCollaborateurFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_collaborateur_flow.moc"
