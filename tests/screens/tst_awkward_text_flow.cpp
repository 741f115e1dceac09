// Texts typed by users are drawn exactly as stored: a table of awkward texts
// (markup, entities, a leading "=", 300 characters, an emoji, right-to-left
// script) is stored in every record kind, then every list, the detail, the
// dialogs, the kanban board and the calendar are visited in the real window;
// each text item that carries one must draw it as plain text, never read it
// as markup. With ORNAVEL_SCREENS_DIR set, each screen of the first rows is
// also saved, light and dark.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "article.h"
#include "clock.h"
#include "collaborateur.h"
#include "equipement.h"
#include "intervention.h"
#include "kanban_task.h"
#include "panne.h"
#include "reservation.h"
#include "route_table.h"
#include "screen_flow_test.h"
#include "screens_test_support.h"
#include "theme_controller.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;
using screens_test::await;

namespace {

// Text.PlainText, and TextEdit.PlainText.
constexpr int kPlainText = 0;

// Every text item of the window (popups included: the overlay is a child
// of the content item).
void collectTexts(QQuickItem* item, QList<QQuickItem*>* found) {
  if (!item) return;
  if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) found->append(item);
  for (QQuickItem* child : item->childItems()) collectTexts(child, found);
}

}  // namespace

class TestAwkwardTextFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QString awkward_;
  QString rowName_;
  QStringList failures_;
  qint64 reservationKey_ = -1;

  // Stores one record of each kind carrying the text.
  void seed() {
    const QDateTime now = Clock::now();
    await(service()->addOrUpdateEquipement(std::make_shared<Equipement>(
        QStringLiteral("AWK-EQ"), awkward_, awkward_, now.addYears(-1))));
    await(service()->addOrUpdatePanne(std::make_shared<Panne>(
        QStringLiteral("AWK-PAN"), QStringLiteral("AWK-EQ"), now.addDays(-2), std::nullopt, awkward_)));
    await(service()->addOrUpdateIntervention(std::make_shared<Intervention>(
        QStringLiteral("AWK-INT"), QStringLiteral("AWK-EQ"), now.addDays(-1), now,
        QStringLiteral("Préventive"), 12.5, 2, false)));
    auto person = std::make_shared<Collaborateur>();
    person->prenom = awkward_;
    person->nom = awkward_;
    await(service()->addOrUpdateCollaborateur(person));
    auto reservation = std::make_shared<Reservation>();
    reservation->subject = awkward_;
    const QDate day = now.date();
    reservation->startTime = QDateTime(day, QTime(9, 0));
    reservation->endTime = QDateTime(day, QTime(10, 0));
    reservation->colorValue = 0xFF4CAF50;
    // The first row too, so that the day view shows it without scrolling.
    reservation->resourceIds = {0, service()->collaborateurRegister().keyOf(*person)->number()};
    await(service()->addOrUpdateReservation(reservation));
    reservationKey_ = service()->reservationRegister().keyOf(*reservation)->number();
    await(service()->addOrUpdateKanbanTask(std::make_shared<KanbanTask>(
        QStringLiteral("0-awkward"), awkward_, awkward_, now.addDays(3), KanbanStatus::todo,
        0xFF69F0AE)));
    await(service()->articleRegister().add(std::make_shared<Article>(
        QStringLiteral("EPI"), awkward_, 3, 1, 9, 2, 4.5, awkward_)));
    screens_test::drainEvents();
  }

  QQuickItem* show(const char* route, const QVariantMap& properties = {}) {
    QVariant screen;
    QMetaObject::invokeMethod(window(), "showOnly", Q_RETURN_ARG(QVariant, screen),
                              Q_ARG(QVariant, RouteTable().url(QString::fromLatin1(route))),
                              Q_ARG(QVariant, properties));
    waitIdle();
    QTest::qWait(100);  // delegates and the calendar's layout
    return currentScreen(root());
  }

  // Every text item that carries the awkward text draws it as plain text;
  // `where` must show it at least once.
  void expectDrawn(const QString& where) {
    QList<QQuickItem*> texts;
    collectTexts(window()->contentItem(), &texts);
    int shown = 0;
    for (QQuickItem* text : texts) {
      if (!text->isVisible() || !text->property("text").toString().contains(awkward_)) continue;
      ++shown;
      if (text->property("textFormat").toInt() != kPlainText)
        failures_ << QStringLiteral("%1: %2 (%3) is not plain text")
                         .arg(where, text->objectName(),
                              QString::fromLatin1(text->metaObject()->className()));
    }
    if (shown == 0) failures_ << where + QStringLiteral(": the text is not shown");
    snapshot(where);
  }

  // Light and dark pictures of the first rows, when asked for.
  void snapshot(const QString& where) {
    if (qEnvironmentVariable("ORNAVEL_SCREENS_DIR").isEmpty()) return;
    if (rowName_ != QLatin1String("markup") && rowName_ != QLatin1String("right-to-left")) return;
    const QString base = QStringLiteral("awkward-%1-%2").arg(rowName_, where);
    for (const auto mode : {ThemeController::Mode::Light, ThemeController::Mode::Dark}) {
      root().themeController()->showMode(mode);
      QTest::qWait(350);  // the colours' animation
      picture(qPrintable(base + (mode == ThemeController::Mode::Dark ? QStringLiteral("-dark")
                                                                     : QStringLiteral("-light"))));
    }
    root().themeController()->showMode(ThemeController::Mode::Light);
  }

  // Calls a screen's function (typed `string` argument when given).
  void openIn(QQuickItem* screen, const char* function, const QString& argument = {}) {
    QVERIFY2(screen, function);
    if (!argument.isEmpty())
      QVERIFY2(QMetaObject::invokeMethod(screen, function, Q_ARG(QString, argument)), function);
    else
      QVERIFY2(QMetaObject::invokeMethod(screen, function), function);
    QTest::qWait(400);  // the dialog's opening transition
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void awkwardTextsDrawnAsStored_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("Ligne <A>");
    QTest::newRow("bold") << QStringLiteral("Presse <b>gras</b> & co");
    QTest::newRow("entity") << QStringLiteral("Four &amp; fils");
    QTest::newRow("escaped tag") << QStringLiteral("Four &lt;x&gt;");
    QTest::newRow("open italic") << QStringLiteral("Chauffage <i>");
    QTest::newRow("leading equals") << QStringLiteral("=SOMME(A1:A9)");
    QTest::newRow("300 characters") << QStringLiteral("Compresseur ").repeated(25);
    QTest::newRow("emoji") << QStringLiteral("Pompe 🔧 n°2");
    QTest::newRow("right-to-left") << QStringLiteral("مضخة المياه 3");
  }

  void awkwardTextsDrawnAsStored() {
    QFETCH(QString, text);
    awkward_ = text;
    rowName_ = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    failures_.clear();
    seed();

    show("equipements");
    expectDrawn(QStringLiteral("equipements"));
    QQuickItem* detail = show("equipementDetail", {{QStringLiteral("equipementId"), QStringLiteral("AWK-EQ")}});
    expectDrawn(QStringLiteral("detail"));
    openIn(detail, "_confirmDelete");
    expectDrawn(QStringLiteral("detail-delete"));
    QQuickItem* pannes = show("pannes");
    expectDrawn(QStringLiteral("pannes"));
    // The equipment chip: its popup offers the machine, its text names it
    // once chosen.
    QQuickItem* chip = itemNamed(pannes, QStringLiteral("equipementChip"));
    QVERIFY(chip);
    auto* popup = chip->property("popup").value<QObject*>();
    QVERIFY(popup);
    QMetaObject::invokeMethod(popup, "open");
    QTest::qWait(400);  // the popup's opening transition
    expectDrawn(QStringLiteral("pannes-equipment-chip"));
    QMetaObject::invokeMethod(popup, "close");
    auto* list = chip->property("list").value<QObject*>();
    auto* query = list ? list->property("query").value<QObject*>() : nullptr;
    QVERIFY(query);
    QMetaObject::invokeMethod(query, "setFilter", Q_ARG(QString, QStringLiteral("equipement")),
                              Q_ARG(QVariant, QStringLiteral("AWK-EQ")));
    QTRY_VERIFY(chip->property("text").toString().contains(awkward_));
    // A long name ends in an ellipsis rather than past the window's edge.
    QTest::qWait(100);  // the chip's new layout
    QVERIFY2(chip->mapToScene(QPointF(chip->width(), 0)).x() <= window()->width(),
             qPrintable(QString::number(chip->width())));
    expectDrawn(QStringLiteral("pannes-equipment-chosen"));
    show("panneForm", {{QStringLiteral("panneId"), QStringLiteral("AWK-PAN")}});
    expectDrawn(QStringLiteral("panne-form"));
    show("interventions");
    expectDrawn(QStringLiteral("interventions"));
    QQuickItem* people = show("collaborateurs");
    // The new collaborator comes last, in key order.
    QMetaObject::invokeMethod(itemNamed(people, QStringLiteral("collaborateurList")),
                              "positionViewAtEnd");
    QTest::qWait(100);
    expectDrawn(QStringLiteral("collaborateurs"));
    show("reservationForm", {{QStringLiteral("reservationKey"), reservationKey_}});
    expectDrawn(QStringLiteral("reservation-form"));

    QQuickItem* kanban = show("kanban");
    expectDrawn(QStringLiteral("kanban"));
    openIn(kanban, "_showTaskDialog", QStringLiteral("0-awkward"));
    openIn(kanban, "_confirmDelete");
    expectDrawn(QStringLiteral("kanban-delete"));

    QQuickItem* planning = show("planning");
    for (const auto& [view, name] : {std::pair{0, "planning-day"}, std::pair{2, "planning-month"},
                                     std::pair{3, "planning-list"}}) {
      auto* calendar = planning->findChild<QObject*>(QStringLiteral("calendarController"));
      QVERIFY(calendar);
      calendar->setProperty("view", view);
      QTest::qWait(300);
      expectDrawn(QString::fromLatin1(name));
    }

    QQuickItem* shop = show("shop");
    QTRY_VERIFY(itemNamed(shop, QStringLiteral("articleTable")));
    QTest::qWait(300);
    expectDrawn(QStringLiteral("shop"));

    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestAwkwardTextFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_awkward_text_flow.moc"
