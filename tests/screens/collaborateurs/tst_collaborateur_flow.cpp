// The collaborator screens in the real window, the way a user goes through
// them: dashboard -> list -> add one (both messages first, then typed, a
// function chosen, Enter saves) -> see it last -> edit it from its card ->
// delete it (cancel first, then confirm). Then an edit that the disk refuses:
// the user is told, and the list shows the old name.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "collaborateur.h"
#include "screen_flow_test.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

class TestCollaborateurFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QQuickItem* list() { return itemNamed(screen(), QStringLiteral("collaborateurList")); }

  int cardCount() { return visibleCount(list()); }

  // The row whose card reads `title`, or -1.
  int rowOf(const QString& title) { return rowWhere(list(), "title", title); }

  QQuickItem* cardOf(const QString& title) {
    const int row = rowOf(title);
    if (row < 0) return nullptr;
    QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    return delegateItem(list(), row, QStringLiteral("collaborateurCard"));
  }

  // What a card shows: "badge|title|subtitle".
  QString cardTexts(const QString& title) {
    QQuickItem* card = cardOf(title);
    if (!card) return QString();
    return card->property("badgeText").toString() + "|" + card->property("title").toString() +
           "|" + card->property("subtitle").toString();
  }

  void chooseFonction(int steps) { chooseWithKeys("fonctionField", steps); }

  QString dialogMessage() {
    QQuickItem* dialog = findInWindow(root(), QStringLiteral("confirmDelete"));
    if (dialog) return dialog->property("message").toString();
    // The dialog is a popup, not an item: read it from the screen.
    QObject* popup = screen()->findChild<QObject*>(QStringLiteral("confirmDelete"));
    return popup ? popup->property("message").toString() : QString();
  }

  void openList() {
    QVERIFY(click("area-collaborateurs"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    QTRY_COMPARE(cardCount(), 10);
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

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
    clickItem(window(), inputOf("nomField"));
    QTRY_VERIFY(inputOf("nomField")->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    // The next key: the last row.
    QTRY_COMPARE(cardCount(), 11);
    QTRY_COMPARE(rowOf(QStringLiteral("élise Narbonne")), 10);
    QTRY_COMPARE(cardTexts(QStringLiteral("élise Narbonne")),
                 QStringLiteral("é|élise Narbonne|Preparateur"));
    const auto added = service->collaborateurRegister().get(10);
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
    // Tab goes through the whole screen in reading order, the title bar's
    // back button included, and comes round.
    {
      const QList<QQuickItem*> order{
          inputOf("nomField"),
          itemNamed(screen(), QStringLiteral("fonctionField"))->property("combo").value<QQuickItem*>(),
          itemNamed(screen(), QStringLiteral("saveButton")), itemNamed(screen(), QStringLiteral("backButton")),
          inputOf("prenomField")};
      for (QQuickItem* next : order) {
        QVERIFY(next);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
      }
      QTest::keyClick(window(), Qt::Key_Backtab);
      QTRY_VERIFY(order[3]->hasActiveFocus());
    }
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    QTRY_COMPARE(cardTexts(QStringLiteral("Élise Narbonne")),
                 QStringLiteral("É|Élise Narbonne|Preparateur"));
    QCOMPARE(rowOf(QStringLiteral("Élise Narbonne")), 10);
    QCOMPARE(cardCount(), 11);
    QCOMPARE(service->collaborateurRegister().get(10)->prenom, QStringLiteral("Élise"));

    // Delete, cancelled first: nothing changes.
    waitIdle();
    clickItem(window(), itemNamed(cardOf(QStringLiteral("Élise Narbonne")),
                                  QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown("cancelButton"));
    QCOMPARE(dialogMessage(), QStringLiteral("Voulez-vous vraiment supprimer Élise Narbonne ?"));
    picture("collaborateur-delete-dialog");
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!shown("cancelButton"));
    QCOMPARE(cardCount(), 11);
    QVERIFY(service->collaborateurRegister().get(10));

    // Then confirmed: the row goes by itself.
    clickItem(window(), itemNamed(cardOf(QStringLiteral("Élise Narbonne")),
                                  QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown("confirmButton"));
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(cardCount(), 10);
    QCOMPARE(rowOf(QStringLiteral("Élise Narbonne")), -1);
    QVERIFY(!service->collaborateurRegister().get(10));
    QCOMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
  }

  void refusedEditIsToldAndTheOldNameStays() {
    openList();
    failEverySync("Form save failed");
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Norvin CORVET")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurFormScreen"));
    waitIdle();
    typeInto("nomField", QStringLiteral("Perdu"));
    QVERIFY(click("saveButton"));

    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("La modification n'a pas été enregistrée")),
                 qPrintable(shownMessage(root())));
    // The form stays open on what was typed; left, the list is the file.
    QCOMPARE(currentName(root()), QStringLiteral("collaborateurFormScreen"));
    QCOMPARE(fieldText("nomField"), QStringLiteral("Perdu"));
    picture("collaborateur-refused-edit");
    leaveDiscarding();
    QTRY_COMPARE(currentName(root()), QStringLiteral("collaborateurListScreen"));
    QTRY_COMPARE(rowOf(QStringLiteral("Norvin CORVET")), 1);
    QCOMPARE(rowOf(QStringLiteral("Norvin Perdu")), -1);
    QCOMPARE(cardCount(), 10);
    QCOMPARE(root().dataService()->collaborateurRegister().get(1)->nom,
             QStringLiteral("CORVET"));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestCollaborateurFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_collaborateur_flow.moc"
