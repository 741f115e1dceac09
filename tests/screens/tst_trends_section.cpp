// The "Tendances" section in a window of its own, over a real register: drawn
// in the series' colours in both looks over the demo register with recent
// work, its empty states on an empty register, a bar of the top five (tapped
// or chosen from the keyboard) asking for its machine, one machine's own
// trends, and "Exporter en PDF" giving one page. Pictures go to the folder
// named by ORNAVEL_SCREENS_DIR when it is set.

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtCharts/QAbstractSeries>

#include "../components/components_test_support.h"
#include "french_format.h"
#include "intervention.h"
#include "panne.h"
#include "print_job.h"
#include "trends_view.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

using components_test::Fixture;
using components_test::WarningWatch;

namespace {

// The cards that the tests walk through when checking that the empty texts are all shown or all
// hidden.
const QStringList kCards{QStringLiteral("costTrendCard"), QStringLiteral("breakdownTrendCard"),
                         QStringLiteral("shareTrendCard"), QStringLiteral("downtimeTrendCard")};

// Finds hidden items as well, so callers test isVisible() themselves. A null root gives null,
// which lets a search be nested inside another that found nothing.
QQuickItem* named(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = named(child, name)) return found;
  return nullptr;
}

}  // namespace

class TestTrendsSection : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<vessa::VessaImpl> engine_;
  std::unique_ptr<VessaService> service_;
  QQuickItem* section_ = nullptr;

  // The demo register plus work of the last days on two of its machines:
  // 62 % of the cost preventive, the conveyor stopped 5 h, the press 2 h.
  void openRegister(bool recentWork) {
    engine_ = std::make_unique<vessa::VessaImpl>();
    service_ = std::make_unique<VessaService>(*engine_, dir_.filePath(
                                                            QString::fromLatin1(QTest::currentTestFunction())));
    ornavel::waitForTask(service_->init());
    if (!recentWork) return;
    // Three days and eight hours back: even the longest record, five hours, ends in the past, and
    // all of them fall inside the twelve months shown.
    const QDateTime before = QDateTime::currentDateTime().addDays(-3).addSecs(-8 * 3600);
    ornavel::waitForTask(service_->addOrUpdateIntervention(std::make_shared<Intervention>(
        QStringLiteral("T1"), QStringLiteral("EQ001"), before, before.addSecs(3600),
        QStringLiteral("Préventive"), 620.0, 1, false)));
    // 620 preventive and 380 corrective make 1000 in all, hence the 62 % and the total checked
    // below; 380 is also the whole cost of EQ002 alone.
    ornavel::waitForTask(service_->addOrUpdateIntervention(std::make_shared<Intervention>(
        QStringLiteral("T2"), QStringLiteral("EQ002"), before, before.addSecs(7200),
        QStringLiteral("Corrective"), 380.0, 2, true)));
    // Five hours here against two for EQ001 put EQ002 at the head of the downtime ranking.
    ornavel::waitForTask(service_->addOrUpdatePanne(std::make_shared<Panne>(
        QStringLiteral("P1"), QStringLiteral("EQ002"), before, before.addSecs(5 * 3600),
        QStringLiteral("Courroie"))));
    ornavel::waitForTask(service_->addOrUpdatePanne(std::make_shared<Panne>(
        QStringLiteral("P2"), QStringLiteral("EQ001"), before, before.addSecs(2 * 3600),
        QStringLiteral("Capteur"))));
  }

  // The section over the register (none: an empty one), for one machine or all.
  bool showSection(VessaService* service, const QString& equipementId = {}) {
    QObject* content = nullptr;
    QQuickWindow* window = Fixture::instance().show(
        "import Ornavel.Trends\nFlickable { anchors.fill: parent; contentHeight: section.implicitHeight + 32;"
        " TrendsSection { id: section; objectName: \"trendsSection\"; x: 16; y: 16;"
        " width: parent.width - 32 } }",
        &content);
    if (!window) return false;
    // A fixed size gives the charts the same room in each test, which the pixel counts and the
    // click depend on.
    window->resize(1280, 860);
    section_ = named(window->contentItem(), QStringLiteral("trendsSection"));
    if (!section_) return false;
    // Set before the service, so the section already knows its machine when it receives the data.
    section_->setProperty("equipementId", equipementId);
    // Wrapped as a QObject pointer even when null, so that the property receives a null object and
    // not an undefined value.
    section_->setProperty("dataService", QVariant::fromValue<QObject*>(service));
    QTest::qWait(200);
    return true;
  }

  QQuickItem* card(const QString& name) { return named(section_, name); }
  // False when the text is hidden and also when the card or its text is not found.
  bool showsEmpty(const QString& name) {
    QQuickItem* text = named(card(name), QStringLiteral("chartEmptyText"));
    return text && text->isVisible();
  }
  QString figureOf(const QString& name) {
    QQuickItem* figure = named(card(name), QStringLiteral("chartFigure"));
    // "?" matches no expected figure, so a missing item gives a readable failure instead of a null
    // access.
    return figure ? figure->property("text").toString() : QStringLiteral("?");
  }

  // How many pixels of a chart have exactly that colour: the chart was drawn.
  int pixelsOf(const char* chartName, const QColor& color) {
    QQuickItem* chart = named(section_, QString::fromLatin1(chartName));
    if (!chart || !chart->isVisible()) return -1;
    const QImage image = Fixture::instance().window()->grabWindow();
    // The chart's rectangle is rounded outwards and cut to the picture, as the section may run
    // below the window; a chart wholly outside counts 0. Scene coordinates serve directly as pixel
    // positions, which holds for a display scale of 1.
    const QRect box = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()))
                          .toAlignedRect()
                          .intersected(image.rect());
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (image.pixelColor(x, y).rgb() == color.rgb()) ++count;
    return count;
  }

  // Does nothing unless the folder is set. A failed QVERIFY here leaves only this helper: the test
  // is marked as failed but its caller runs on.
  void picture(const QString& name) {
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(300);
    QVERIFY(Fixture::instance().window()->grabWindow().save(folder + QLatin1Char('/') + name +
                                                            QStringLiteral(".png")));
  }

 private slots:
  // The look belongs to the shared fixture, so a test that ends in the dark one would pass it on
  // to the next.
  void init() { Fixture::instance().setDark(false); }
  // The scene is emptied before the service it displays is closed and destroyed, and the engine
  // under that service goes last.
  void cleanup() {
    Fixture::instance().show("Item {}");
    section_ = nullptr;
    if (service_) ornavel::waitForTask(service_->close());
    service_.reset();
    engine_.reset();
  }

  void drawnInBothLooks() {
    openRegister(false);
    WarningWatch warnings;
    QVERIFY(showSection(service_.get()));
    QVERIFY(named(section_, QStringLiteral("trendsPeriod"))
                ->property("text").toString().startsWith(QStringLiteral("De ")));
    // The demo register's work is older than twelve months.
    for (const QString& name : kCards) QVERIFY2(showsEmpty(name), qPrintable(name));

    openRegister(true);
    QVERIFY(showSection(service_.get()));
    for (const QString& name : kCards) QVERIFY2(!showsEmpty(name), qPrintable(name));
    // The expected amount goes through the shared formatter, so the test does not depend on which
    // kind of space separates the digits.
    QCOMPARE(figureOf(QStringLiteral("costTrendCard")),
             QStringLiteral("Total sur 12 mois : ") + french_format::wholeEuros(1000.0));
    // The space before the percent sign is a no-break one; an ordinary space would not compare
    // equal.
    QCOMPARE(card(QStringLiteral("shareTrendCard"))->property("title").toString(),
             QStringLiteral("Part préventive : 62") + QChar(0x00A0) + QLatin1Char('%'));
    const QStringList ranking = card(QStringLiteral("downtimeTrendCard"))->property("tips").toStringList();
    // Only the two machines with a recent breakdown are ranked.
    QCOMPARE(ranking.size(), 2);
    QVERIFY2(ranking[0].startsWith(QStringLiteral("Convoyeur #1 : 5,0")), qPrintable(ranking[0]));

    for (const bool dark : {false, true}) {
      Fixture::instance().setDark(dark);
      QTest::qWait(150);
      // Read after setDark(), because the expected colours are those of the look now on screen.
      const ThemePalette& palette = Fixture::instance().palette();
      // More than 20 pixels of the exact colour tells a drawn series from a few stray matches.
      QVERIFY(pixelsOf("costChart", palette.chartPreventive()) > 20);
      QVERIFY(pixelsOf("costChart", palette.chartCorrective()) > 20);
      QVERIFY(pixelsOf("breakdownChart", palette.chartBreakdowns()) > 20);
      QVERIFY(pixelsOf("shareChart", palette.chartPreventive()) > 20);
      QVERIFY(pixelsOf("rankingChart", palette.chartDowntime()) > 20);
      picture(dark ? QStringLiteral("trends-dark") : QStringLiteral("trends-light"));
    }
    // Checked last, so that warnings raised while switching looks and drawing are counted too.
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.text()));
  }

  void emptyRegisterShowsEmptyStates() {
    WarningWatch warnings;
    // No service at all stands for the empty register, so openRegister() is not needed.
    QVERIFY(showSection(nullptr));
    for (const QString& name : kCards) QVERIFY2(showsEmpty(name), qPrintable(name));
    // With no cost there is nothing to divide by, so the share is a dash and not 0 %.
    QCOMPARE(card(QStringLiteral("shareTrendCard"))->property("title").toString(),
             QStringLiteral("Part préventive : —"));
    for (const char* chart : {"costChart", "breakdownChart", "shareChart", "rankingChart"})
      QVERIFY(!named(section_, QString::fromLatin1(chart))->isVisible());
    picture(QStringLiteral("trends-empty"));
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.text()));
  }

  void aBarAsksForItsMachine() {
    openRegister(true);
    QVERIFY(showSection(service_.get()));
    // The signal is declared in QML and has no C++ member to point to, hence the connection by its
    // text signature.
    QSignalSpy requested(section_, SIGNAL(equipementRequested(QString)));
    QQuickItem* chart = named(section_, QStringLiteral("rankingChart"));
    QVERIFY(chart && chart->isVisible());
    QAbstractSeries* series = nullptr;
    // The chart is known here only as a QQuickItem, so its methods are called by name;
    // invokeMethod returns false if no signature matches.
    QVERIFY(QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QAbstractSeries*, series),
                                      Q_ARG(int, 0)));
    QVERIFY(series);
    // The top bar is the conveyor's (5 h), drawn last from the bottom up.
    QPointF point;
    // Bars run horizontally: x is in hours and y is the row. 2.5 is the middle of the five-hour
    // bar and 1 the upper of two rows counted from 0, so the click falls well inside the bar.
    QVERIFY(QMetaObject::invokeMethod(chart, "mapToPosition", Q_RETURN_ARG(QPointF, point),
                                      Q_ARG(QPointF, QPointF(2.5, 1)),
                                      Q_ARG(QAbstractSeries*, series)));
    // The mapped point is relative to the chart, while the mouse event needs window coordinates.
    QTest::mouseClick(Fixture::instance().window(), Qt::LeftButton, Qt::NoModifier,
                      chart->mapToScene(point).toPoint());
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("EQ002"));

    // From the keyboard: the card takes the focus on the last machine; Up
    // goes to the first, Enter asks for it.
    QQuickItem* downtime = card(QStringLiteral("downtimeTrendCard"));
    // The focus reason is the one a real Tab press would give. The index then expected, 1, is the
    // last of two machines.
    downtime->forceActiveFocus(Qt::TabFocusReason);
    QTRY_COMPARE(downtime->property("current").toInt(), 1);
    QTest::keyClick(Fixture::instance().window(), Qt::Key_Up);
    QCOMPARE(downtime->property("current").toInt(), 0);
    QTest::keyClick(Fixture::instance().window(), Qt::Key_Return);
    // The spy still holds the request made by the click, so the keyboard's is the second.
    QTRY_COMPARE(requested.size(), 2);
    QCOMPARE(requested.at(1).at(0).toString(), QStringLiteral("EQ002"));
  }

  void oneMachineHasItsOwnTrends() {
    openRegister(true);
    WarningWatch warnings;
    QVERIFY(showSection(service_.get(), QStringLiteral("EQ002")));
    // Only the 380 of EQ002 count; the 620 spent on EQ001 must be left out.
    QCOMPARE(figureOf(QStringLiteral("costTrendCard")),
             QStringLiteral("Total sur 12 mois : ") + french_format::wholeEuros(380.0));
    QVERIFY(named(section_, QStringLiteral("monthlyDowntimeChart"))->isVisible());
    // Ranking makes no sense for a single machine, so the monthly chart takes its place in the
    // downtime card.
    QVERIFY(!named(section_, QStringLiteral("rankingChart"))->isVisible());
    QVERIFY(figureOf(QStringLiteral("downtimeTrendCard")).startsWith(QStringLiteral("Arrêt sur 12 mois : 5,0")));
    QVERIFY(pixelsOf("monthlyDowntimeChart", Fixture::instance().palette().chartDowntime()) > 20);
    picture(QStringLiteral("trends-machine"));
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.text()));
  }

  void exportGivesOnePage() {
    openRegister(true);
    QVERIFY(showSection(service_.get()));
    auto* view = section_->findChild<TrendsView*>(QStringLiteral("trendsView"));
    QVERIFY(view);
    QVERIFY(QMetaObject::invokeMethod(section_, "exportPdf"));
    // The job must exist as soon as the call returns, while its pages may come later; the wait
    // below is for those.
    QVERIFY(view->printJob());
    QTRY_VERIFY_WITH_TIMEOUT(view->printJob()->ready(), 20000);
    QCOMPARE(view->printJob()->pageCount(), 1);
    QVERIFY(view->printJob()->documentName().startsWith(QStringLiteral("tendances_")));
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    if (!folder.isEmpty()) {
      QFile file(folder + QStringLiteral("/trends-export.pdf"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(view->printJob()->bytes());
    }
    // Gives the export dialog time to settle before its picture is taken.
    QTest::qWait(500);
    picture(QStringLiteral("trends-export-dialog"));
  }
};

int main(int argc, char* argv[]) {
  components_test::prepareApplication();
  QApplication app(argc, argv);  // Qt Charts draws through the widgets' scene
  // Needs the application to exist, and is declared before the test so that it is destroyed after
  // it.
  Fixture fixture;
  TestTrendsSection test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_trends_section.moc"
