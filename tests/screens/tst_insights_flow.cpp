// The reliability card and the shop's "to order" filter in the real window:
// the card under the information card, its period chosen with the mouse and
// the keyboard, following a breakdown added meanwhile; the chip in the stock
// cells of the articles to order, and the filter that shows only them, its
// count following the box.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "article.h"
#include "panne.h"
#include "screen_flow_test.h"
#include "screens_test_support.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;
using screens_test::await;

class TestInsightsFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QQuickItem* list() { return itemNamed(screen(), QStringLiteral("equipementList")); }

  void openDetail(const QString& nom) {
    QVERIFY(click("area-equipements"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    waitIdle();
    QQuickItem* card =
        delegateItem(list(), rowWhere(list(), "nom", nom), QStringLiteral("equipementCard"));
    QVERIFY(card);
    clickItem(window(), card);
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    waitIdle();
  }

  // The value under a figure's caption ("pannesFigure", "mttrFigure", ...).
  QString figure(const char* name) {
    QQuickItem* item = itemNamed(itemNamed(screen(), QString::fromLatin1(name)),
                                 QStringLiteral("figureValue"));
    return item ? item->property("text").toString() : QStringLiteral("?");
  }

  QAbstractItemModel* tableModel() {
    QQuickItem* table = itemNamed(screen(), QStringLiteral("articleTable"));
    return table ? table->property("model").value<QAbstractItemModel*>() : nullptr;
  }
  QStringList codesShown() {
    QStringList codes;
    if (QAbstractItemModel* model = tableModel())
      for (int row = 0; row < model->rowCount(); ++row)
        codes << model->index(row, 1).data().toString();
    return codes;
  }
  // The codes of the rows whose stock cell shows the chip.
  QStringList codesWithChip() {
    QStringList codes;
    QAbstractItemModel* model = tableModel();
    for (QQuickItem* chip : itemsNamed(screen(), QStringLiteral("reorderChip"))) {
      QQuickItem* cell = chip->parentItem();
      if (!chip->isVisible() || !cell || !cell->isVisible() || !model) continue;
      codes << model->index(cell->property("row").toInt(), 1).data().toString();
    }
    codes.sort();
    return codes;
  }
  QString filterText() {
    QQuickItem* filter = itemNamed(screen(), QStringLiteral("reorderFilter"));
    return filter ? filter->property("text").toString() : QStringLiteral("?");
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void reliabilityCardOnTheDetail() {
    openDetail(QStringLiteral("Presse hydraulique"));
    QQuickItem* card = itemNamed(screen(), QStringLiteral("reliabilityCard"));
    QVERIFY(card);
    QTRY_VERIFY(card->isVisible());
    // Under the information card, above the first history's heading.
    QQuickItem* info = itemNamed(screen(), QStringLiteral("infoCard"));
    const qreal infoBottom = info->mapToScene(QPointF(0, info->height())).y();
    const qreal cardTop = card->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(cardTop > infoBottom, qPrintable(QStringLiteral("%1 %2").arg(cardTop).arg(infoBottom)));
    QQuickItem* heading = nullptr;
    for (QQuickItem* h : itemsNamed(screen(), QStringLiteral("historyHeading")))
      if (h->isVisible() && (!heading || h->mapToScene({0, 0}).y() < heading->mapToScene({0, 0}).y()))
        heading = h;
    QVERIFY(heading);
    QVERIFY(heading->mapToScene({0, 0}).y() > card->mapToScene(QPointF(0, card->height())).y());
    QVERIFY(!itemNamed(screen(), QStringLiteral("reliabilityDefinitions"))
                 ->property("text").toString().isEmpty());

    // The demo breakdown of 2024 is older than a year; the whole history
    // has it, repaired in a day.
    QCOMPARE(figure("pannesFigure"), QStringLiteral("0"));
    QCOMPARE(figure("mttrFigure"), QStringLiteral("—"));
    QVERIFY(click("period2"));
    QTRY_COMPARE(figure("pannesFigure"), QStringLiteral("1"));
    QCOMPARE(figure("mttrFigure"), QStringLiteral("24,0") + QChar(0x00A0) + QLatin1Char('h'));

    // Back to 90 days from the keyboard: Shift+Tab twice, then Space.
    QQuickItem* all = itemNamed(screen(), QStringLiteral("period2"));
    all->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(window(), Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("period0"))->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("reliabilityPeriod"))
                    ->property("text").toString().startsWith(QStringLiteral("Du ")));
    QTRY_COMPARE(figure("pannesFigure"), QStringLiteral("0"));

    // A breakdown reported meanwhile, still in progress, shows at once.
    const QString id = QStringLiteral("EQ001");
    await(service()->addOrUpdatePanne(std::make_shared<Panne>(
        QStringLiteral("PAN-X"), id, QDateTime::currentDateTime().addDays(-1), std::nullopt,
        QStringLiteral("Fuite"))));
    QTRY_COMPARE(figure("pannesFigure"), QStringLiteral("1"));
    QCOMPARE(figure("mttrFigure"), QStringLiteral("—"));
    QVERIFY(figure("mtbfFigure").endsWith(QLatin1Char('j')));
  }

  void reliabilityCardOfAnEquipmentWithoutBreakdown() {
    openDetail(QStringLiteral("Four industriel"));
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("reliabilityCard")));
    for (const char* period : {"period0", "period1", "period2"}) {
      QVERIFY(click(period));
      QTRY_COMPARE(figure("pannesFigure"), QStringLiteral("0"));
      QCOMPARE(figure("mttrFigure"), QStringLiteral("—"));
      QCOMPARE(figure("mtbfFigure"), QStringLiteral("—"));
    }
  }

  // The page's rows are reused as it scrolls: after a long history went by,
  // the card is back at the top with its figures.
  void reliabilityCardComesBackAfterScrolling() {
    const QDateTime day = QDateTime::currentDateTime().addDays(-40);
    for (int i = 0; i < 40; ++i)
      await(service()->addOrUpdatePanne(std::make_shared<Panne>(
          QStringLiteral("PAN-L%1").arg(i), QStringLiteral("EQ003"), day.addDays(i),
          day.addDays(i).addSecs(3600), QStringLiteral("Fuite"))));
    openDetail(QStringLiteral("Four industriel"));
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("reliabilityCard")));
    QTRY_COMPARE(figure("pannesFigure"), QStringLiteral("40"));
    QQuickItem* page = itemNamed(screen(), QStringLiteral("detailPage"));
    QVERIFY(page);
    QMetaObject::invokeMethod(page, "positionViewAtEnd");
    QTRY_VERIFY(!itemNamed(screen(), QStringLiteral("reliabilityCard")) ||
                !itemNamed(screen(), QStringLiteral("reliabilityCard"))->isVisible() ||
                itemNamed(screen(), QStringLiteral("reliabilityCard"))
                        ->mapToItem(page, QPointF(0, 0)).y() < 0);
    QMetaObject::invokeMethod(page, "positionViewAtBeginning");
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("reliabilityCard")) &&
                itemNamed(screen(), QStringLiteral("reliabilityCard"))->isVisible());
    QTRY_COMPARE(figure("pannesFigure"), QStringLiteral("40"));
    QCOMPARE(figure("mttrFigure"), QStringLiteral("1,0") + QChar(0x00A0) + QLatin1Char('h'));
  }

  // The machine's trends close the page, after both histories, with the
  // machine's own figures.
  void detailEndsWithTheMachinesTrends() {
    openDetail(QStringLiteral("Presse hydraulique"));
    QQuickItem* page = itemNamed(screen(), QStringLiteral("detailPage"));
    QVERIFY(page);
    QMetaObject::invokeMethod(page, "positionViewAtEnd");
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("trendsSection")));
    QQuickItem* section = itemNamed(screen(), QStringLiteral("trendsSection"));
    QTRY_VERIFY(section->isVisible() && section->height() > 100);
    QTRY_VERIFY(section->mapToItem(page, QPointF(0, 0)).y() < page->height());
    QCOMPARE(section->property("equipementId").toString(), QStringLiteral("EQ001"));
    QVERIFY(itemNamed(section, QStringLiteral("monthlyDowntimeChart")));
  }

  void reorderChipsAndFilterInTheShop() {
    // Two articles to order among the demo ones: one at its minimum, one
    // exactly at its reorder point.
    auto& box = service()->articleRegister();
    await(box.put(QStringLiteral("LOW001"),
                  std::make_shared<Article>(QStringLiteral("EPI"), QStringLiteral("LOW001"), 2, 2,
                                            20, 5, 1.0, QString())));
    await(box.put(QStringLiteral("LOW002"),
                  std::make_shared<Article>(QStringLiteral("EPI"), QStringLiteral("LOW002"), 5, 2,
                                            20, 5, 1.0, QString())));
    QVERIFY(click("area-shop"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("shopScreen"));
    waitIdle();
    QTRY_COMPARE(codesShown().size(), 5);
    QCOMPARE(filterText(), QStringLiteral("À commander (2)"));
    QTRY_COMPARE(codesWithChip(), (QStringList{QStringLiteral("LOW001"), QStringLiteral("LOW002")}));

    QVERIFY(click("reorderFilter"));
    QTRY_COMPARE(codesShown(), (QStringList{QStringLiteral("LOW001"), QStringLiteral("LOW002")}));
    QCOMPARE(itemNamed(screen(), QStringLiteral("pageRange"))->property("text").toString(),
             QStringLiteral("1–2 sur 2"));

    // Restocked: it leaves the rows shown and the count.
    auto restocked = box.get(QStringLiteral("LOW002"));
    restocked->stockInitial = 30;
    await(box.put(QStringLiteral("LOW002"), restocked));
    QTRY_COMPARE(codesShown(), QStringList{QStringLiteral("LOW001")});
    QCOMPARE(filterText(), QStringLiteral("À commander (1)"));

    // Nothing left to order: the screen says so, the filter can still be
    // turned off.
    auto last = box.get(QStringLiteral("LOW001"));
    last->stockInitial = 30;
    await(box.put(QStringLiteral("LOW001"), last));
    QTRY_VERIFY(shown("noneToOrder"));
    QVERIFY(!shown("emptyState"));
    QVERIFY(click("reorderFilter"));
    QTRY_COMPARE(codesShown().size(), 5);
    QVERIFY(!shown("noneToOrder"));
    QCOMPARE(filterText(), QStringLiteral("À commander (0)"));
    QVERIFY(!itemNamed(screen(), QStringLiteral("reorderFilter"))->isEnabled());
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestInsightsFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_insights_flow.moc"
