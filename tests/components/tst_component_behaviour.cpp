// The components as a user drives them, with mouse and keyboard, in a window
// of the application's look: dialogs answer exactly once, fields tell a
// typed Enter from an activation, cards click from the keyboard, the top bar
// goes back, the date picker hands over the day chosen and nothing else.

#include "components_test_support.h"

using components_test::centreOf;
using components_test::click;
using components_test::findItem;
using components_test::Fixture;
using components_test::itemsWhere;

// Declared before the raw QML texts below, which moc cannot read past.
class TestComponentBehaviour : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and before each data row, so every row starts with
  // an empty warning list and one row's message can't fail another.
  void init() { m_warnings = std::make_unique<components_test::WarningWatch>(); }
  // Runs after each row, even a failed one. The text is copied first because it dies with the
  // watch, and the watch goes before the check so the previous message handler is back when a
  // failure is reported. Anything above debug and info level counts, including the QML errors the
  // fixture prints.
  void cleanup() {
    const QString text = m_warnings->text();
    m_warnings.reset();
    QVERIFY2(text.isEmpty(), qPrintable(text));
  }
  void confirmDialogAnswers_data();
  void confirmDialogAnswers();
  void confirmDialogLayout_data();
  void confirmDialogLayout();
  void textField_data();
  void textField();
  void textFieldError();
  void formKeyboard();
  void comboBoxActivates();
  void listCard_data();
  void listCard();
  void listCardTrailingReplacesTheArrow();

  void topBarBack_data();
  void topBarBack();
  void screenPagePutsActionsInTheBar();
  void iconButtonToolTip();
  void appIconDrawsTheGlyph();
  void datePicker_data();
  void datePicker();
  void dateField_data();
  void dateField();
  void disabledDateFieldStaysShut();
  void inputChipRemoves_data();
  void inputChipRemoves();
  void messageHostShowsTheQueue();
  void valueAxisNeverShowsManyTicks_data();
  void valueAxisNeverShowsManyTicks();

 private:
  // Set only between init() and cleanup(). It is a pointer because the watch installs itself when
  // constructed and uninstalls when destroyed, which has to happen per row and not once for the
  // life of the test object.
  std::unique_ptr<components_test::WarningWatch> m_warnings;
};

namespace {

// The fixture owns both the window and the content and destroys them at the next call, so no
// pointer from an earlier call may be kept. The result is null when the host window can't be made,
// exposed or activated; key events need the active window.
QQuickWindow* showContent(const QByteArray& qml, QObject** content) {
  return Fixture::instance().show(qml, content);
}

// The QML contents count signals in int properties of their root object. A name the object lacks
// also reads as 0, like a counter that was never raised, so the name must match the QML exactly.
int counter(QObject* content, const char* name) {
  return content->property(name).toInt();
}

// Reaches an object the QML exposes through an alias or an object property. Gives null when the
// property is missing or holds something else.
QObject* child(QObject* content, const char* name) {
  return qvariant_cast<QObject*>(content->property(name));
}

// The visible day cell of the month on screen.
QQuickItem* dayCell(QQuickWindow* window, int day) {
  // The grid can also hold days of the neighbouring months, which inMonth rules out. Only the
  // existence of "selectable" is tested, not its value: it tells a day cell from other items, and
  // a disabled day must still be found so that a row can click it.
  const QList<QQuickItem*> cells = itemsWhere(window, [&](QQuickItem* item) {
    return item->isVisible() && item->property("inMonth").toBool() &&
           item->property("day").toInt() == day && item->property("selectable").isValid();
  });
  // No match and several matches both give null, so an ambiguous grid fails the test instead of
  // having an arbitrary cell clicked.
  return cells.size() == 1 ? cells.first() : nullptr;
}

QQuickItem* yearCell(QQuickWindow* window, int year) {
  // Works like dayCell(): modelData carries the year and the presence of "shown" marks the
  // delegate type. A year scrolled far out of view may have no delegate at all, so the caller
  // brings it into view first.
  const QList<QQuickItem*> cells = itemsWhere(window, [&](QQuickItem* item) {
    return item->isVisible() && item->property("modelData").toInt() == year &&
           item->property("shown").isValid();
  });
  return cells.size() == 1 ? cells.first() : nullptr;
}

// Shared by both dialog tests. Each of the three answers has its own counter, so a wrong or
// doubled signal shows up. No button text is set here, which makes the "Annuler" and "Supprimer"
// that the layout test reads the dialog's own defaults.
const QByteArray kConfirmContent = R"(
  Item {
      id: root
      anchors.fill: parent
      property int confirmed: 0
      property int cancelled: 0
      property int dismissed: 0
      property alias dialog: dialog
      ConfirmDialog {
          id: dialog
          title: "Confirmer la suppression"
          message: "Êtes-vous certain de vouloir supprimer l'équipement \"Pompe\" ?"
          onConfirmed: root.confirmed++
          onCancelled: root.cancelled++
          onDismissed: root.dismissed++
      }
  })";

}  // namespace

// The numbers are what one opening must add to each counter, and each row adds exactly one in
// total. The cancel button and closing by Escape or a press outside are different answers: the
// first raises cancelled, the others dismissed.
void TestComponentBehaviour::confirmDialogAnswers_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("confirmed");
  QTest::addColumn<int>("cancelled");
  QTest::addColumn<int>("dismissed");
  QTest::newRow("Supprimer") << "confirm" << 1 << 0 << 0;
  QTest::newRow("Annuler") << "cancel" << 0 << 1 << 0;
  QTest::newRow("Escape") << "escape" << 0 << 0 << 1;
  QTest::newRow("press outside") << "outside" << 0 << 0 << 1;
  // Annuler has the focus when the dialog opens: Enter is the safe answer.
  QTest::newRow("Enter") << "enter" << 0 << 1 << 0;
  // Tab moves the focus from Annuler to Supprimer, so the same Enter that cancels in the row above
  // now confirms.
  QTest::newRow("Tab then Enter") << "tabEnter" << 1 << 0 << 0;
}

void TestComponentBehaviour::confirmDialogAnswers() {
  QFETCH(QString, action);
  QFETCH(int, confirmed);
  QFETCH(int, cancelled);
  QFETCH(int, dismissed);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(kConfirmContent, &content);
  QVERIFY(window);
  QObject* dialog = child(content, "dialog");

  // Twice: the second opening answers like the first.
  for (int round = 1; round <= 2; ++round) {
    // The dialog type exists only in QML, so its functions are called by name. "opened" turns true
    // once the popup has finished entering; input sent earlier could miss it.
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    if (action == "confirm")
      click(window, findItem(window, QStringLiteral("confirmButton")));
    else if (action == "cancel")
      click(window, findItem(window, QStringLiteral("cancelButton")));
    else if (action == "escape")
      QTest::keyClick(window, Qt::Key_Escape);
    else if (action == "outside")
      QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
    else if (action == "enter")
      QTest::keyClick(window, Qt::Key_Return);
    else if (action == "tabEnter") {
      // The focus starts on Annuler, so one Tab is enough to reach the confirm button.
      QTest::keyClick(window, Qt::Key_Tab);
      QTest::keyClick(window, Qt::Key_Return);
    }
    // Waits until the popup is fully gone, since the next round opens the same object again.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The counters are never reset, so expectations grow with the round. For "Escape", dismissed
    // must be 1 after the first round and 2 after the second while the others stay 0; a signal
    // sent twice would give 2 where 1 is expected.
    QCOMPARE(counter(content, "confirmed"), confirmed * round);
    QCOMPARE(counter(content, "cancelled"), cancelled * round);
    QCOMPARE(counter(content, "dismissed"), dismissed * round);
  }
}

// confirmColor holds the name of a palette property, not a colour. The test looks it up in the
// live palette, so the rows stay right when the theme's colours change.
void TestComponentBehaviour::confirmDialogLayout_data() {
  QTest::addColumn<bool>("destructive");
  QTest::addColumn<QString>("confirmColor");
  QTest::newRow("destructive") << true << "destructiveText";
  QTest::newRow("plain") << false << "primary";
}

void TestComponentBehaviour::confirmDialogLayout() {
  QFETCH(bool, destructive);
  QFETCH(QString, confirmColor);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(kConfirmContent, &content);
  QVERIFY(window);
  QObject* dialog = child(content, "dialog");
  dialog->setProperty("destructive", destructive);
  // Builds a text long enough to push the dialog to its widest. A space follows every 9 letters,
  // so 2000 letters make 222 groups with 2 left over, 2222 characters in all, and the wrapping has
  // places to break at.
  dialog->setProperty(
      "message", QString(2000, QLatin1Char('m')).replace(QRegularExpression("(.{9})"), "\\1 "));
  QMetaObject::invokeMethod(dialog, "open");
  QTRY_VERIFY(dialog->property("opened").toBool());

  QQuickItem* cancel = findItem(window, QStringLiteral("cancelButton"));
  QQuickItem* confirm = findItem(window, QStringLiteral("confirmButton"));
  QVERIFY(cancel && confirm);
  QCOMPARE(cancel->property("text").toString(), QStringLiteral("Annuler"));
  QCOMPARE(confirm->property("text").toString(), QStringLiteral("Supprimer"));
  // The order is checked by position on screen, not by order of declaration: Annuler stands to the
  // left of Supprimer.
  QVERIFY(centreOf(cancel).x() < centreOf(confirm).x());
  // A destructive dialog takes its confirm colour from destructiveText, a plain one from primary.
  // Both sides read the same palette, so the comparison holds in either look.
  QCOMPARE(confirm->property("contentColor").value<QColor>(),
           Fixture::instance().palette().property(qPrintable(confirmColor)).value<QColor>());

  // A long message wraps inside at most 560 pixels, centred in the window.
  const qreal width = dialog->property("width").toReal();
  // The message is far longer than one line, so the width must be the limit itself and not merely
  // below it.
  QCOMPARE(width, 560.0);
  const qreal x = dialog->property("x").toReal();
  // In the 800 pixel window a 560 pixel dialog belongs at x = 120, as 120 + 280 = 400. One pixel
  // of slack allows for rounding.
  QVERIFY(qAbs(x + width / 2 - window->width() / 2.0) <= 1);
  QCOMPARE(dialog->property("modal").toBool(), true);
}

// accepted is Enter in an editable field; activated is a click, Enter or Space on a read-only one,
// which then behaves like a button. No row expects both. The text column shows whether the key
// also edited: "abc " with its trailing space is the typed Space.
void TestComponentBehaviour::textField_data() {
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("accepted");
  QTest::addColumn<int>("activated");
  QTest::addColumn<QString>("text");
  QTest::newRow("editable, Enter") << false << "enter" << 1 << 0 << "abc";
  QTest::newRow("editable, keypad Enter") << false << "keypadEnter" << 1 << 0 << "abc";
  QTest::newRow("editable, Space types") << false << "space" << 0 << 0 << "abc ";
  QTest::newRow("editable, click") << false << "click" << 0 << 0 << "abc";
  QTest::newRow("read-only, click") << true << "click" << 0 << 1 << "abc";
  QTest::newRow("read-only, Enter") << true << "enter" << 0 << 1 << "abc";
  QTest::newRow("read-only, Space") << true << "space" << 0 << 1 << "abc";
  QTest::newRow("read-only, typing changes nothing") << true << "type" << 0 << 0 << "abc";
}

void TestComponentBehaviour::textField() {
  QFETCH(bool, readOnly);
  QFETCH(QString, action);
  QFETCH(int, accepted);
  QFETCH(int, activated);
  QFETCH(QString, text);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property int accepted: 0
        property int activated: 0
        property alias field: field
        OutlinedTextField {
            id: field
            objectName: "field"
            x: 20; y: 20; width: 300
            label: "Date de mise en service"
            leadingIcon: "calendar_today"
            text: "abc"
            onAccepted: root.accepted++
            onActivated: root.activated++
        }
    })",
                                     &content);
  QVERIFY(window);
  QObject* field = child(content, "field");
  // Set after creation, so the rows also cover a field that switches to read-only while it is
  // alive.
  field->setProperty("readOnly", readOnly);
  // The field is a frame around an inner editor, and it is the editor that takes the focus and the
  // keys.
  auto* input = qvariant_cast<QQuickItem*>(field->property("input"));
  QVERIFY(input);
  // The click rows skip this because the click itself must bring the focus, which the last line of
  // the test checks.
  if (action != "click") {
    input->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(input->hasActiveFocus());
    // Puts the cursor after "abc" whatever cursor or selection the focus left behind. Otherwise
    // Space could land in front of the text or replace it, and the expected "abc " would not come
    // out.
    input->setProperty("cursorPosition", 3);
  }
  if (action == "enter")
    QTest::keyClick(window, Qt::Key_Return);
  else if (action == "keypadEnter")
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
  else if (action == "space")
    QTest::keyClick(window, Qt::Key_Space);
  else if (action == "type") {
    // Two ordinary letters, used only by the read-only row: the text must stay "abc" and neither
    // signal may fire.
    QTest::keyClick(window, Qt::Key_X);
    QTest::keyClick(window, Qt::Key_Y);
  } else if (action == "click")
    click(window, qobject_cast<QQuickItem*>(field));
  QCOMPARE(counter(content, "accepted"), accepted);
  QCOMPARE(counter(content, "activated"), activated);
  QCOMPARE(field->property("text").toString(), text);
  // Holds for editable and read-only fields alike: a click leaves the focus in the inner editor.
  if (action == "click") QTRY_VERIFY(input->hasActiveFocus());
}

void TestComponentBehaviour::textFieldError() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        anchors.fill: parent
        property alias field: field
        OutlinedTextField { id: field; width: 300; label: "Nom de l'équipement" }
    })",
                                     &content);
  QVERIFY(window);
  auto* field = qobject_cast<QQuickItem*>(child(content, "field"));
  const ThemePalette& theme = Fixture::instance().palette();
  QQuickItem* outline = findItem(window, QStringLiteral("outline"));
  QQuickItem* label = findItem(window, QStringLiteral("floatingLabel"));
  QVERIFY(outline && label);
  // Kept from before the error appears, to compare with the height once the error line is there.
  const qreal plainHeight = field->implicitHeight();
  // findItem() sees visible items only, so this passes whether the error text doesn't exist yet or
  // is merely hidden.
  QVERIFY(!findItem(window, QStringLiteral("errorText")));
  // border is a grouped QML property and reaches C++ as an object of its own, hence the two steps
  // to its colour.
  QCOMPARE(outline->property("border").value<QObject*>()->property("color").value<QColor>(),
           theme.outline());
  // Empty and unfocused: the label sits in the field.
  QVERIFY(label->y() > 0);

  // Setting a property runs the bindings that depend on it before returning, so the text, its
  // colour and the outline can be checked at once without waiting.
  field->setProperty("errorText", QStringLiteral("Veuillez entrer un nom."));
  QQuickItem* error = findItem(window, QStringLiteral("errorText"));
  QVERIFY(error);
  QCOMPARE(error->property("text").toString(), QStringLiteral("Veuillez entrer un nom."));
  QCOMPARE(error->property("color").value<QColor>(), theme.error());
  QCOMPARE(error->property("font").value<QFont>().pixelSize(), theme.fontBodySmall());
  QCOMPARE(outline->property("border").value<QObject*>()->property("color").value<QColor>(),
           theme.error());
  // The error line adds to the implicit height, so a form makes room for it instead of drawing it
  // over the next field.
  QVERIFY(field->implicitHeight() > plainHeight);

  // Filled: the label floats on the outline.
  field->setProperty("text", QStringLiteral("Pompe"));
  // A negative y puts the label above the field's top edge. The retry gives it time to get there,
  // as its move need not end within setProperty().
  QTRY_VERIFY(label->y() < 0);
}

// Tab walks the fields in order; Enter in the last one submits.
void TestComponentBehaviour::formKeyboard() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Column {
        id: form
        property int submitted: 0
        property alias first: nom
        OutlinedTextField { id: nom; objectName: "nom"; width: 300; label: "Nom" }
        OutlinedTextField { id: type; objectName: "type"; width: 300; label: "Type" }
        OutlinedTextField {
            objectName: "date"; width: 300; label: "Date"; readOnly: true; text: "05/03/2026"
        }
        OutlinedTextField {
            objectName: "last"; width: 300; label: "Commentaire"
            onAccepted: form.submitted++
        }
    })",
                                     &content);
  QVERIFY(window);
  // Looks the field up by objectName at each call and returns its inner editor, since the focus
  // sits on the editor and not on the frame.
  auto inputOf = [&](const char* name) {
    return qvariant_cast<QQuickItem*>(
        findItem(window, QString::fromLatin1(name))->property("input"));
  };
  inputOf("nom")->forceActiveFocus(Qt::TabFocusReason);
  QTRY_VERIFY(inputOf("nom")->hasActiveFocus());
  // The read-only date field is in the list on purpose: it can't be typed in but must remain a
  // stop for Tab, or the keyboard could never activate it. The name is also the failure message,
  // so it tells where the focus went astray.
  for (const char* next : {"type", "date", "last"}) {
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY2(inputOf(next)->hasActiveFocus(), next);
  }
  // Only the last field has a handler for accepted, so a count of 1 shows that Enter reached that
  // field and was reported once.
  QTest::keyClick(window, Qt::Key_Return);
  QCOMPARE(counter(content, "submitted"), 1);
}

void TestComponentBehaviour::comboBoxActivates() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property int activatedIndex: -1
        property alias field: field
        OutlinedComboBox {
            id: field
            width: 300
            label: "Type"
            model: [{ nom: "Machine", code: "M" }, { nom: "Transport", code: "T" }]
            textRole: "nom"
            valueRole: "code"
            onActivated: index => root.activatedIndex = index
        }
    })",
                                     &content);
  QVERIFY(window);
  QObject* field = child(content, "field");
  // As with the text field, the inner control takes the focus and the keys.
  auto* combo = qvariant_cast<QQuickItem*>(field->property("combo"));
  combo->forceActiveFocus(Qt::TabFocusReason);
  QTRY_VERIFY(combo->hasActiveFocus());
  // With nothing chosen the first entry is current, so the value starts as "M".
  QCOMPARE(field->property("currentValue").toString(), QStringLiteral("M"));
  // The list is closed here. Down moves a closed combo box to the next entry and counts as a
  // user's choice, so activated is sent without the popup opening.
  QTest::keyClick(window, Qt::Key_Down);
  // activatedIndex starts at -1, so 1 can only come from the signal. The checks after it read the
  // same entry through its index, its valueRole ("T") and its textRole ("Transport").
  QCOMPARE(counter(content, "activatedIndex"), 1);
  QCOMPARE(field->property("currentIndex").toInt(), 1);
  QCOMPARE(field->property("currentValue").toString(), QStringLiteral("T"));
  QCOMPARE(field->property("currentText").toString(), QStringLiteral("Transport"));
}

// The rows with interactive false expect no click from mouse or keyboard: such a card only
// displays.
void TestComponentBehaviour::listCard_data() {
  QTest::addColumn<bool>("interactive");
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("clicks");
  QTest::newRow("click") << true << "click" << 1;
  QTest::newRow("Tab then Enter") << true << "enter" << 1;
  QTest::newRow("Tab then Space") << true << "space" << 1;
  QTest::newRow("not interactive, click") << false << "click" << 0;
  QTest::newRow("not interactive, keys") << false << "enter" << 0;
}

void TestComponentBehaviour::listCard() {
  QFETCH(bool, interactive);
  QFETCH(QString, action);
  QFETCH(int, clicks);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property int clicks: 0
        property alias card: card
        ListCard {
            id: card
            width: 400
            badgeColor: Theme.statusOk; badgeIcon: "check"
            title: "Compresseur"; subtitle: "Type: Machine\nProch. maint: 05/03/2026"
            onClicked: root.clicks++
        }
    })",
                                     &content);
  QVERIFY(window);
  auto* card = qobject_cast<QQuickItem*>(child(content, "card"));
  card->setProperty("interactive", interactive);
  if (action == "click") {
    click(window, card);
  } else {
    // The card is the only content of a fresh window, so one Tab must reach it if it takes part in
    // the Tab order.
    QTest::keyClick(window, Qt::Key_Tab);
    // Compared with interactive rather than with true: a card that can't be clicked must not be a
    // Tab stop either.
    QCOMPARE(card->hasActiveFocus(), interactive);
    QTest::keyClick(window, action == "enter" ? Qt::Key_Return : Qt::Key_Space);
  }
  QCOMPARE(counter(content, "clicks"), clicks);
  // Checked in every row, as it doesn't depend on the action. The line break in the subtitle must
  // survive as given.
  QCOMPARE(findItem(window, QStringLiteral("subtitle"))->property("text").toString(),
           QStringLiteral("Type: Machine\nProch. maint: 05/03/2026"));
}

void TestComponentBehaviour::listCardTrailingReplacesTheArrow() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Column {
        ListCard { width: 400; title: "Préventive"; badgeIcon: "build" }
        ListCard {
            width: 400; title: "Corrective"; badgeIcon: "flash_on"
            trailing: Label { objectName: "amount"; text: "50,50 €" }
        }
    })",
                                     &content);
  QVERIFY(window);
  // Icons are recognised by their "name" property, which holds the icon's name and not the item's
  // objectName. Only visible ones count, so an arrow that is hidden rather than removed is
  // accepted.
  const auto arrows = itemsWhere(window, [](QQuickItem* item) {
    return item->isVisible() &&
           item->property("name").toString() == QStringLiteral("arrow_forward_ios");
  });
  // Two cards but one arrow: the card with a trailing item gives up its own.
  QCOMPARE(arrows.size(), 1);
  QQuickItem* amount = findItem(window, QStringLiteral("amount"));
  QVERIFY(amount);
  // A trailing item that is present but laid out with no width would be invisible to the user.
  QVERIFY(amount->width() > 0);
}

// depthAfter is the stack's depth after the click, starting from 2: the bar either pops the screen
// itself or leaves that to the screen.
void TestComponentBehaviour::topBarBack_data() {
  QTest::addColumn<bool>("popOnBack");
  QTest::addColumn<int>("depthAfter");
  QTest::newRow("pops") << true << 1;
  QTest::newRow("left to the screen") << false << 2;
}

void TestComponentBehaviour::topBarBack() {
  QFETCH(bool, popOnBack);
  QFETCH(int, depthAfter);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    StackView {
        id: stack
        anchors.fill: parent
        property int backs: 0
        property bool popOnBack: true
        initialItem: ScreenPage { title: "Accueil" }
        Component {
            id: second
            ScreenPage {
                title: "Détail"
                popOnBack: stack.popOnBack
                topBar.onBackClicked: stack.backs++
            }
        }
        function pushSecond() { stack.push(second, {}, StackView.Immediate) }
    })",
                                     &content);
  QVERIFY(window);
  content->setProperty("popOnBack", popOnBack);
  QVERIFY(!findItem(window, QStringLiteral("backButton")));  // first screen: no way back
  // The page is pushed with StackView.Immediate, so no slide transition leaves two pages moving
  // while the button is looked up.
  QMetaObject::invokeMethod(content, "pushSecond");
  QTRY_COMPARE(content->property("depth").toInt(), 2);
  QQuickItem* back = nullptr;
  // The inner parentheses mark the assignment as intended: the search is repeated until the button
  // is there and the last result is kept in back.
  QTRY_VERIFY((back = findItem(window, QStringLiteral("backButton"))));
  QCOMPARE(back->property("toolTip").toString(), QStringLiteral("Retour"));
  click(window, back);
  QTRY_COMPARE(content->property("depth").toInt(), depthAfter);
  // The signal must reach the screen in both rows. When the screen keeps control the depth is 2
  // before and after, so only this count proves that the click arrived.
  QCOMPARE(counter(content, "backs"), 1);
}

void TestComponentBehaviour::screenPagePutsActionsInTheBar() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    ScreenPage {
        anchors.fill: parent
        title: "Liste des Équipements"
        centerTitle: true
        actions: [
            IconButton { objectName: "add"; iconName: "add"; toolTip: "Ajouter" },
            IconButton { objectName: "search"; iconName: "search"; toolTip: "Rechercher" }
        ]
        Label { objectName: "body"; text: "corps" }
    })",
                                     &content);
  QVERIFY(window);
  QQuickItem* add = findItem(window, QStringLiteral("add"));
  QQuickItem* search = findItem(window, QStringLiteral("search"));
  QQuickItem* body = findItem(window, QStringLiteral("body"));
  QVERIFY(add && search && body);
  auto* bar = qvariant_cast<QQuickItem*>(content->property("topBar"));
  // The buttons are declared on the page but must become visual children of the bar's container;
  // being drawn in about the right place would not be enough.
  QCOMPARE(add->parentItem(), qvariant_cast<QQuickItem*>(bar->property("actionsContainer")));
  QVERIFY(centreOf(add).x() < centreOf(search).x());
  // In the 800 pixel window the centre of the last action must lie beyond x = 720, so the actions
  // sit at the right edge in their declared order.
  QVERIFY(centreOf(search).x() > window->width() - 80);
  QVERIFY(centreOf(add).y() < bar->height());
  // The page starts at the top of the window, so window coordinates compare directly with the
  // bar's height: actions above that line, the body at or below it.
  QVERIFY(body->mapToScene(QPointF()).y() >= bar->height());
  QQuickItem* title = findItem(window, QStringLiteral("topBarTitle"));
  QCOMPARE(title->property("text").toString(), QStringLiteral("Liste des Équipements"));
  QCOMPARE(title->property("font").value<QFont>().pixelSize(),
           Fixture::instance().palette().fontTitleLarge());
  // The title is centred on the window (x = 400), not on the space the two action buttons leave,
  // which would shift it to the left.
  QVERIFY(qAbs(centreOf(title).x() - window->width() / 2) <= 1);
}

void TestComponentBehaviour::iconButtonToolTip() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    IconButton { x: 100; y: 100; iconName: "delete_forever"; toolTip: "Supprimer l'équipement" })",
                                     &content);
  QVERIFY(window);
  auto* button = qobject_cast<QQuickItem*>(content);
  // Attached properties such as Accessible.name can only be resolved with the QML context of the
  // object, whose imports tell what "Accessible" means. A plain property() call would not find
  // them.
  QCOMPARE(
      QQmlProperty::read(button, QStringLiteral("Accessible.name"), qmlContext(button)).toString(),
      QStringLiteral("Supprimer l'équipement"));
  QCOMPARE(
      QQmlProperty::read(button, QStringLiteral("ToolTip.text"), qmlContext(button)).toString(),
      QStringLiteral("Supprimer l'équipement"));
  QVERIFY(
      !QQmlProperty::read(button, QStringLiteral("ToolTip.visible"), qmlContext(button)).toBool());
  // Starts from a point away from the button, so that the next move really enters it even if an
  // earlier test left the pointer there.
  QTest::mouseMove(window, QPoint(5, 5));
  QTest::mouseMove(window, centreOf(button));
  QTRY_VERIFY(button->property("hovered").toBool());
  // The tip may come with a delay after the hover, hence the wait instead of a direct check.
  QTRY_VERIFY(
      QQmlProperty::read(button, QStringLiteral("ToolTip.visible"), qmlContext(button)).toBool());
}

void TestComponentBehaviour::appIconDrawsTheGlyph() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    AppIcon { name: "precision_manufacturing"; size: 40 })",
                                     &content);
  QVERIFY(window);
  auto* icon = qobject_cast<QQuickItem*>(content);
  QCOMPARE(icon->implicitWidth(), 40.0);
  QCOMPARE(icon->implicitHeight(), 40.0);
  // Searches for the drawn character itself, so the name must have been turned into a single
  // glyph; an icon that showed its name as text would not match.
  const QList<QQuickItem*> texts = itemsWhere(window, [](QQuickItem* item) {
    return item->property("text").toString() == QString(QChar(0xf049));
  });
  QCOMPARE(texts.size(), 1);
  QCOMPARE(texts.first()->property("font").value<QFont>().family(),
           QStringLiteral("Material Icons"));
  // The size property sets the glyph's pixel size as well as the implicit width and height checked
  // above, so icon and box stay equal.
  QCOMPARE(texts.first()->property("font").value<QFont>().pixelSize(), 40);
}

// Each step is a word with an optional argument, such as "day 20" or "key down", run in order by
// datePicker(). picked lists every day handed over: one after OK, none when the dialog closes
// without a day.
void TestComponentBehaviour::datePicker_data() {
  QTest::addColumn<QString>("initial");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("picked");
  // Builds the step lists from plain literals and decodes them as UTF-8, which keeps each row
  // short.
  const auto l = [](std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* i : items) list.append(QString::fromUtf8(i));
    return list;
  };
  QTest::newRow("OK keeps the initial day") << "2026-03-05" << l({"ok"}) << l({"2026-03-05"});
  QTest::newRow("a day, then OK") << "2026-03-05" << l({"day 20", "ok"}) << l({"2026-03-20"});
  QTest::newRow("a day, then Annuler") << "2026-03-05" << l({"day 20", "cancel"}) << l({});
  QTest::newRow("a day, then Escape") << "2026-03-05" << l({"day 20", "escape"}) << l({});
  // The day clicked belongs to the month then on screen: one step back from March makes "day 14"
  // the 14th of February.
  QTest::newRow("previous month") << "2026-03-05" << l({"previous", "day 14", "ok"})
                                  << l({"2026-02-14"});
  // From December the next month must also carry the year over.
  QTest::newRow("next month") << "2026-12-05" << l({"next", "day 1", "ok"}) << l({"2027-01-01"});
  // Right goes from the 5th to the 6th, Down adds a week and gives the 13th, and Enter hands that
  // day over without the OK button.
  QTest::newRow("keyboard") << "2026-03-05" << l({"key right", "key down", "key enter"})
                            << l({"2026-03-13"});
  QTest::newRow("leap day") << "2024-02-10" << l({"day 29", "ok"}) << l({"2024-02-29"});
  QTest::newRow("day after the last is disabled")
      << "2101-01-01" << l({"day 2", "ok"}) << l({"2101-01-01"});
  // The arrow is still there to be clicked but leads nowhere, so OK returns the day the picker
  // opened on.
  QTest::newRow("no month after the last")
      << "2101-01-01" << l({"next", "ok"}) << l({"2101-01-01"});
  // Choosing a year keeps the month: from March 2026, the year 2000 shows March 2000.
  QTest::newRow("year list, first year")
      << "2026-03-05" << l({"years", "year 2000", "day 1", "ok"}) << l({"2000-03-01"});
  // March 2101 lies after the last day allowed, so the picker falls back to January 2101, where
  // only day 1 can be chosen.
  QTest::newRow("year list, last year")
      << "2026-03-05" << l({"years", "year 2101", "day 1", "ok"}) << l({"2101-01-01"});
  // OK without a choice never moves a stored day outside the range to its limit.
  QTest::newRow("initial day before the range, OK picks nothing")
      << "1990-05-05" << l({"ok"}) << QStringList();
}

void TestComponentBehaviour::datePicker() {
  QFETCH(QString, initial);
  QFETCH(QStringList, steps);
  QFETCH(QStringList, picked);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property var picked: []
        property int dismissed: 0
        property alias picker: picker
        DatePickerDialog {
            id: picker
            onPicked: isoDay => root.picked = root.picked.concat([isoDay])
            onDismissed: root.dismissed++
        }
    })",
                                     &content);
  QVERIFY(window);
  QObject* picker = child(content, "picker");
  QMetaObject::invokeMethod(picker, "openAt", Q_ARG(QString, initial));
  QTRY_VERIFY(picker->property("opened").toBool());

  for (const QString& step : steps) {
    // Splits the step at the space. Steps without a number, such as "ok" or "key right", give 0
    // here, and their branches never read it.
    const QString what = step.section(u' ', 0, 0);
    const int number = step.section(u' ', 1, 1).toInt();
    if (what == "day") {
      QQuickItem* cell = dayCell(window, number);
      QVERIFY2(cell, qPrintable(step));
      click(window, cell);
    } else if (what == "ok") {
      click(window, findItem(window, QStringLiteral("okButton")));
    } else if (what == "cancel") {
      click(window, findItem(window, QStringLiteral("cancelButton")));
    } else if (what == "escape") {
      QTest::keyClick(window, Qt::Key_Escape);
    } else if (what == "previous" || what == "next") {
      QQuickItem* arrow = findItem(window, what == "previous" ? QStringLiteral("previousMonth")
                                                              : QStringLiteral("nextMonth"));
      QVERIFY(arrow);
      click(window, arrow);
    } else if (what == "key") {
      const QString key = step.section(u' ', 1, 1);
      // Any key word other than right and down is sent as Return, so "key enter" lands there; a
      // new key word needs its own case.
      QTest::keyClick(window, key == "right"  ? Qt::Key_Right
                              : key == "down" ? Qt::Key_Down
                                              : Qt::Key_Return);
    } else if (what == "years") {
      // The month title is the button that opens the year list.
      click(window, findItem(window, QStringLiteral("monthTitle")));
      QTRY_VERIFY(findItem(window, QStringLiteral("yearGrid")));
    } else if (what == "year") {
      auto* grid = findItem(window, QStringLiteral("yearGrid"));
      // The list begins at 2000, so the year is its index plus 2000: 2101 is index 101. A grid
      // view creates delegates only around what it shows, so the year must be scrolled into view
      // before its cell can be found.
      QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, number - 2000),
                                Q_ARG(int, 1 /* Center */));
      QQuickItem* cell = nullptr;
      // The cell may appear only after the grid has laid itself out at the new position.
      QTRY_VERIFY((cell = yearCell(window, number)));
      click(window, cell);
      // Choosing a year must close the list; the day cells that the next step looks for are on the
      // calendar behind it.
      QTRY_VERIFY(!findItem(window, QStringLiteral("yearGrid")));
    }
  }
  QTRY_VERIFY(!picker->property("visible").toBool());
  // The QML appends to the list at each signal instead of keeping the last day, so a day handed
  // over twice fails here.
  QCOMPARE(content->property("picked").toStringList(), picked);
  // Closed without a day: dismissed, once.
  QCOMPARE(counter(content, "dismissed"), picked.isEmpty() ? 1 : 0);
}

// A date field opens its own picker, on its day and within the range the
// screen gives, from the mouse or the keyboard, in both looks; it hands
// over the day picked, or tells that nothing was.
void TestComponentBehaviour::dateField_data() {
  QTest::addColumn<bool>("flat");
  QTest::addColumn<QString>("day");
  QTest::addColumn<QString>("opening");  // click, enter, space, altDown
  QTest::addColumn<QStringList>("answer");
  QTest::addColumn<QString>("picked");  // empty: dismissed
  const QString day = QStringLiteral("2026-03-05");
  // Picking the day the field already has still counts as an answer and is handed over.
  QTest::newRow("click, OK") << false << day << "click" << QStringList{"ok"} << day;
  QTest::newRow("Enter, next day, Enter")
      << false << day << "enter" << QStringList{"right", "enter"} << "2026-03-06";
  QTest::newRow("Space, Escape") << false << day << "space" << QStringList{"escape"} << "";
  QTest::newRow("Alt+Down, Annuler") << false << day << "altDown" << QStringList{"cancel"} << "";
  QTest::newRow("flat: click, OK") << true << day << "click" << QStringList{"ok"} << day;
  QTest::newRow("flat: Enter, next day, Enter")
      << true << day << "enter" << QStringList{"right", "enter"} << "2026-03-06";
  QTest::newRow("flat: Alt+Down, Escape") << true << day << "altDown" << QStringList{"escape"}
                                          << "";
  // The range is the screen's: a day after it opens on its last day, and OK
  // without a choice hands nothing back.
  QTest::newRow("day after the range, OK")
      << false << "2035-06-01" << "click" << QStringList{"ok"} << "";
  // The calendar opens on 2030-01-01, the last day. Left moves to 2029-12-31, which is a real
  // choice, so OK hands it over, unlike the row above.
  QTest::newRow("day after the range, a day chosen")
      << false << "2035-06-01" << "click" << QStringList{"left", "ok"} << "2029-12-31";
}

void TestComponentBehaviour::dateField() {
  QFETCH(bool, flat);
  QFETCH(QString, day);
  QFETCH(QString, opening);
  QFETCH(QStringList, answer);
  QFETCH(QString, picked);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property var picked: []
        property int dismissed: 0
        property int opened: 0
        property alias field: field
        DateField {
            id: field
            anchors.centerIn: parent
            width: 300
            label: "Date de la panne"
            text: "05/03/2026"
            firstDay: "2020-01-01"
            lastDay: "2030-01-01"
            onOpened: root.opened++
            onPicked: isoDay => root.picked = root.picked.concat([isoDay])
            onDismissed: root.dismissed++
        }
    })",
                                     &content);
  QVERIFY(window);
  QObject* field = child(content, "field");
  field->setProperty("flat", flat);
  // Set before opening, because the day decides where the calendar starts. The text property is
  // only what the field displays and stays the same in every row.
  field->setProperty("day", day);
  QObject* picker = child(field, "picker");
  QVERIFY(picker);
  QObject* calendar = child(picker, "calendar");
  // The limits are set on the field and must be passed down through its picker to the calendar,
  // even before the first opening.
  QCOMPARE(calendar->property("firstDay").toString(), QStringLiteral("2020-01-01"));
  QCOMPARE(calendar->property("lastDay").toString(), QStringLiteral("2030-01-01"));

  auto* input = qvariant_cast<QQuickItem*>(field->property("input"));
  QVERIFY(input && input->isVisible());
  // A click must open the picker without the field having the focus first; the keyboard rows focus
  // the editor and then send their key.
  if (opening == "click") {
    click(window, input);
  } else {
    input->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(input->hasActiveFocus());
    if (opening == "enter") QTest::keyClick(window, Qt::Key_Return);
    if (opening == "space") QTest::keyClick(window, Qt::Key_Space);
    if (opening == "altDown") QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
  }
  QTRY_VERIFY(picker->property("opened").toBool());
  // One action must open the picker once: a click that also counted as an activation by focus
  // would give 2.
  QCOMPARE(counter(content, "opened"), 1);
  // ISO days sort as text in date order, so the smaller string is the earlier day: 2035-06-01 is
  // cut to 2030-01-01, while 2026-03-05 stays as it is.
  QCOMPARE(calendar->property("selectedDay").toString(), std::min(day, QStringLiteral("2030-01-01")));

  for (const QString& step : answer) {
    if (step == "ok") click(window, findItem(window, QStringLiteral("okButton")));
    if (step == "cancel") click(window, findItem(window, QStringLiteral("cancelButton")));
    if (step == "escape") QTest::keyClick(window, Qt::Key_Escape);
    if (step == "enter") QTest::keyClick(window, Qt::Key_Return);
    if (step == "right") QTest::keyClick(window, Qt::Key_Right);
    if (step == "left") QTest::keyClick(window, Qt::Key_Left);
  }
  QTRY_VERIFY(!picker->property("visible").toBool());
  // An empty picked stands for no day at all, so it must become an empty list and not a list
  // holding one empty string.
  QCOMPARE(content->property("picked").toStringList(),
           picked.isEmpty() ? QStringList() : QStringList{picked});
  // Together with the line above: each closing gives a day or a dismissal, exactly one of the two,
  // once.
  QCOMPARE(counter(content, "dismissed"), picked.isEmpty() ? 1 : 0);
}

void TestComponentBehaviour::messageHostShowsTheQueue() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        anchors.fill: parent
        MessageHost {}
        function say(text) { Messages.durationMs = 300; Messages.show(text) }
    })",
                                     &content);
  QVERIFY(window);
  // The host shows nothing until a message arrives.
  QVERIFY(!findItem(window, QStringLiteral("messageText")));
  // The QML function has an untyped parameter, which the meta-object system exposes as QVariant;
  // passing a QString argument directly would not match it. say() shortens the display time to 300
  // ms before showing, so the test need not sit through the normal duration.
  QMetaObject::invokeMethod(content, "say",
                            Q_ARG(QVariant, QStringLiteral("Enregistrement impossible.")));
  QQuickItem* text = nullptr;
  QTRY_VERIFY((text = findItem(window, QStringLiteral("messageText"))));
  QCOMPARE(text->property("text").toString(), QStringLiteral("Enregistrement impossible."));
  // Near the bottom of the window, and it goes away by itself.
  QVERIFY(centreOf(text).y() > window->height() - 100);
  // The message stays for 300 ms; the 3 seconds leave ample room for it to fade on a slow machine.
  QTRY_VERIFY_WITH_TIMEOUT(!findItem(window, QStringLiteral("messageText")), 3000);
}

// Disabled, the field is dimmed and opens nothing.
void TestComponentBehaviour::disabledDateFieldStaysShut() {
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property alias field: field
        DateField { id: field; anchors.centerIn: parent; width: 300; enabled: false
                    label: "Début"; text: "03/03/2026 09:00"; day: "2026-03-03" }
    })",
                                     &content);
  QVERIFY(window);
  auto* field = qvariant_cast<QQuickItem*>(content->property("field"));
  QObject* picker = child(field, "picker");
  QCOMPARE(field->opacity(), 0.38);
  // Tries both ways in: the click, which a disabled item ignores, and open(), which doesn't pass
  // through the mouse handling and so must refuse by itself.
  click(window, field);
  QMetaObject::invokeMethod(field, "open");
  // Waits a fixed time because something that must not happen can't be waited for: a retrying
  // check would pass at once, before a late opening could show.
  QTest::qWait(100);
  QVERIFY(!picker->property("visible").toBool());
}

// All four ways must give the same single request. Delete is the key particular to a chip; Enter
// and Space treat it as a button.
void TestComponentBehaviour::inputChipRemoves_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("click") << "click";
  QTest::newRow("Enter") << "enter";
  QTest::newRow("Space") << "space";
  QTest::newRow("Delete") << "delete";
}

void TestComponentBehaviour::inputChipRemoves() {
  QFETCH(QString, how);
  QObject* content = nullptr;
  QQuickWindow* window = showContent(R"(
    Item {
        id: root
        anchors.fill: parent
        property int removed: 0
        property alias chip: chip
        InputChip { id: chip; anchors.centerIn: parent; text: "Collaborateur supprimé"
                    onRemoveRequested: root.removed++ }
    })",
                                     &content);
  QVERIFY(window);
  auto* chip = qvariant_cast<QQuickItem*>(content->property("chip"));
  if (how == "click") {
    click(window, chip);
  } else {
    chip->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, how == "enter"   ? Qt::Key_Return
                            : how == "space" ? Qt::Key_Space
                                             : Qt::Key_Delete);
  }
  // The chip only asks to be removed. What happens to it is up to whoever handles the signal, so
  // the test counts requests and doesn't expect the chip to vanish.
  QTRY_COMPARE(counter(content, "removed"), 1);
}

// Expands to main(). The functions defined below it still run, since they are declared as slots in
// the class. In main() the application is made first and destroyed last, so the fixture's engine
// and window never outlive it.
COMPONENTS_TEST_MAIN(TestComponentBehaviour)
// A chart's value axis takes a new scale (maximum and step) without ever
// holding the new maximum with the old step: on a large register that
// meant hundreds of thousands of ticks, each a text to lay out, for seconds.
void TestComponentBehaviour::valueAxisNeverShowsManyTicks_data() {
  QTest::addColumn<QVariantList>("scales");  // {max, step} maps, taken in turn
  const auto scale = [](double max, double step) {
    return QVariant(QVariantMap{{QStringLiteral("max"), max}, {QStringLiteral("step"), step}});
  };
  // Kept small, so that a mistake fails at once rather than lays out for
  // minutes: 100 ticks is ten times what a scale asks for.
  QTest::newRow("a larger register after none") << QVariantList{scale(2000, 500)};
  // Shrinking needs the maximum first: with the new step on the old maximum, 2000 / 2 would be
  // 1000 ticks.
  QTest::newRow("back to a small one") << QVariantList{scale(2000, 500), scale(10, 2)};
  // Contains both directions. From 40 by 10 to 9000 by 2000 the step must go first, since 9000 /
  // 10 would be 900 ticks, so no single fixed order passes both this row and the one above.
  QTest::newRow("up and down") << QVariantList{scale(500, 100), scale(40, 10), scale(9000, 2000)};
}

void TestComponentBehaviour::valueAxisNeverShowsManyTicks() {
  QFETCH(QVariantList, scales);
  QObject* content = nullptr;
  // note() runs at each change of the maximum or the interval, so mostTicks also records the state
  // between the two assignments, which reading the axis afterwards would miss.
  QVERIFY(showContent(R"(
    import QtCharts
    ChartView {
        id: chart
        width: 400; height: 300
        property alias axis: valueAxis
        property real mostTicks: 0
        function note() { mostTicks = Math.max(mostTicks, valueAxis.max / valueAxis.tickInterval); }
        LineSeries {
            axisY: ChartValueAxis { id: valueAxis }
            XYPoint { x: 0; y: 1 }
        }
        Connections {
            target: valueAxis
            function onMaxChanged() { chart.note(); }
            function onTickIntervalChanged() { chart.note(); }
        }
    })",
                      &content));
  QObject* axis = child(content, "axis");
  QVERIFY(axis);
  for (const QVariant& s : scales) {
    // Maximum and step are handed over as one value, which lets the axis choose the order in which
    // it applies them.
    axis->setProperty("scale", s);
    const QVariantMap m = s.toMap();
    // Staying under the tick limit isn't enough: after each scale the axis must really hold the
    // new maximum and step.
    QCOMPARE(axis->property("max").toDouble(), m.value(QStringLiteral("max")).toDouble());
    QCOMPARE(axis->property("tickInterval").toDouble(), m.value(QStringLiteral("step")).toDouble());
  }
  // The scales themselves give 4 to 5 ticks, as in 9000 / 2000 = 4.5, so a value above 100 comes
  // from mixing an old and a new setting. The highest value seen is printed on failure.
  QVERIFY2(content->property("mostTicks").toDouble() <= 100,
           qPrintable(QString::number(content->property("mostTicks").toDouble())));
}

#include "tst_component_behaviour.moc"
