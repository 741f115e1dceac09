// The real window from start to dashboard and around it: the splash screen
// gives way to the dashboard with the demo register and cannot be gone back
// to; navigation cards open their area; the dashboard recounts after a write;
// the theme switch toggles; the about dialog reports a link it cannot open,
// only while it is shown, and closes with "Fermer" or a tap outside.

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QJSValue>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <memory>

#include "main_application_widget.h"
#include "route_table.h"
#include "maker_link.h"
#include "screens_test_support.h"
#include "theme_controller.h"
#include "window_test_support.h"

using screens_test::await;

namespace {

using namespace window_test;

QStringList statValues(QQuickItem* dashboard) {
  QStringList values;
  for (QQuickItem* item : itemsNamed(dashboard, QStringLiteral("statValue")))
    values << item->property("text").toString();
  return values;
}

}  // namespace

class TestDashboardFlow : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  // In team mode, the window's database (dropped after the window).
  std::unique_ptr<window_test::TeamWindowDatabase> team_;
  std::unique_ptr<MainApplicationWidget> root_;
  QQuickItem* dashboard_ = nullptr;

  // Waits for the end of any page transition, so that items sit where they
  // are drawn.
  void waitIdle() {
    QTRY_VERIFY(!stackOf(*root_)->property("busy").toBool());
  }

  QQuickItem* headerButton(const char* name) {
    auto* header = currentScreen(*root_)->property("header").value<QQuickItem*>();
    return itemNamed(header, QString::fromLatin1(name));
  }

  // Opens the about dialog with its button; returns the dialog's link text.
  QQuickItem* openAboutDialog() {
    waitIdle();
    QQuickItem* button = headerButton("aboutButton");
    if (!button) return nullptr;
    clickItem(root_->window(), button);
    QQuickItem* link = nullptr;
    (void)QTest::qWaitFor([&] {
      link = findInWindow(*root_, QStringLiteral("makerLinkText"));
      return link && link->isVisible() && link->window();
    });
    QTest::qWait(300);  // the opening transition
    return link;
  }

  bool aboutDialogShown() {
    QQuickItem* link = findInWindow(*root_, QStringLiteral("makerLinkText"));
    return link && link->isVisible();
  }

  bool snackbarShows(const QString& text) { return shownMessage(*root_) == text; }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    AppOptions options;
    window_test::chooseStorage(options, dir_.path(), team_);
    options.settingsFile = dir_.filePath(QStringLiteral("settings.ini"));
    if (!options.dataDir.isEmpty()) QDir().mkpath(options.dataDir);
    root_ = std::make_unique<MainApplicationWidget>(options);
  }

  void cleanupTestCase() {
    MakerLink::setOpener(nullptr);
    if (root_) {
      root_->dispose();
      QVERIFY(root_->waitUntilClosed(10000));
    }
    root_.reset();
  }

  void splashGivesWayToTheDashboard() {
    QElapsedTimer clock;
    clock.start();
    root_->start();
    root_->build();
    QVERIFY(root_->window());
    QVERIFY(QTest::qWaitForWindowExposed(root_->window()));
    QTRY_COMPARE(currentName(*root_), QStringLiteral("splashScreen"));
    QTRY_COMPARE_WITH_TIMEOUT(currentName(*root_), QStringLiteral("dashboardScreen"), 15000);
    QVERIFY2(clock.elapsed() >= 2900, "the splash screen stays about three seconds");
    QCOMPARE(depth(*root_), 1);  // replaced: there is no way back to it
    dashboard_ = currentScreen(*root_);
    QTRY_COMPARE(statValues(dashboard_),
                 (QStringList{"3", "2", "2",
                              QStringLiteral("1") + QChar(0x202F) + QStringLiteral("500") +
                                  QChar(0x00A0) + QStringLiteral("€")}));
  }

  void navigationOpensAnAreaAndComesBack() {
    QVERIFY(dashboard_);
    // An area whose screen is not built yet opens the placeholder page.
    QString unbuilt;
    for (const QVariant& entry : root_->routes()->managementAreas()) {
      const QString name = entry.toMap().value(QStringLiteral("name")).toString();
      if (!root_->routes()->isBuilt(name)) {
        unbuilt = name;
        break;
      }
    }
    if (unbuilt.isEmpty()) QSKIP("every area of the dashboard has its screen");
    QMetaObject::invokeMethod(dashboard_, "openArea", Q_ARG(QVariant, QVariant(unbuilt)));
    QTRY_COMPARE(depth(*root_), 2);
    QQuickItem* area = currentScreen(*root_);
    QCOMPARE(area->property("title").toString(), root_->routes()->title(unbuilt));

    // A write while the area is shown; back on the dashboard it is counted.
    VessaService* service = root_->dataService();
    QVERIFY(service);
    await(service->addOrUpdateEquipement(std::make_shared<Equipement>(
        "EQ-NEW", "Pompe", "Hydraulique", QDateTime::currentDateTime().addYears(-1).addDays(90))));
    // Back, the way the area's top bar goes back.
    auto* topBar = area->property("header").value<QQuickItem*>();
    QVERIFY(topBar);
    QVERIFY(QMetaObject::invokeMethod(topBar, "backClicked"));
    QTRY_COMPARE(depth(*root_), 1);
    QTRY_COMPARE(statValues(dashboard_).value(0), QStringLiteral("4"));
    QCOMPARE(plain(itemNamed(dashboard_, QStringLiteral("chartCard"))->property("shares"))
                 .toList()
                 .size(),
             4);
  }

  void themeSwitchToggles() {
    ThemeController* theme = root_->themeController();
    const auto before = theme->mode();
    waitIdle();
    QQuickItem* button = headerButton("themeButton");
    QVERIFY(button);
    clickItem(root_->window(), button);
    const auto expected = before == ThemeController::Mode::Light ? ThemeController::Mode::Dark
                                                                  : ThemeController::Mode::Light;
    QTRY_COMPARE(theme->mode(), expected);
    QCOMPARE(button->property("lightChosen").toBool(), expected == ThemeController::Mode::Light);
  }

  void linkThatCannotOpenIsReported() {
    int asked = 0;
    MakerLink::setOpener([&asked](const QUrl&) {
      ++asked;
      return false;
    });
    QQuickItem* link = openAboutDialog();
    QVERIFY(link);
    clickItem(root_->window(), link);
    QCOMPARE(asked, 1);
    const QString message = QStringLiteral("Impossible d'ouvrir le lien");
    QTRY_VERIFY(snackbarShows(message));
    QVERIFY(aboutDialogShown());  // the dialog stays open

    QQuickItem* close = findInWindow(*root_, QStringLiteral("closeButton"));
    QVERIFY(close);
    clickItem(root_->window(), close);
    QTRY_VERIFY(!aboutDialogShown());
    // The message outlives the dialog, then goes after its 4 seconds.
    QVERIFY(snackbarShows(message));
    QTRY_VERIFY_WITH_TIMEOUT(!snackbarShows(message), 6000);
  }

  void noMessageOnceTheDialogIsClosed() {
    QQuickItem* link = openAboutDialog();
    QVERIFY(link);
    // The opener answers "cannot" only after the dialog was closed.
    MakerLink::setOpener([this](const QUrl&) {
      QQuickItem* close = findInWindow(*root_, QStringLiteral("closeButton"));
      if (close) QMetaObject::invokeMethod(close, "clicked");
      return false;
    });
    clickItem(root_->window(), link);
    QTRY_VERIFY(!aboutDialogShown());
    QTest::qWait(100);
    QVERIFY(!snackbarShows(QStringLiteral("Impossible d'ouvrir le lien")));
  }

  void tapOutsideClosesTheDialog() {
    MakerLink::setOpener(nullptr);
    QVERIFY(openAboutDialog());
    QTest::mouseClick(root_->window(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 400));
    QTRY_VERIFY(!aboutDialogShown());
  }

  void reopenedDialogIsTheSame() {
    QQuickItem* first = openAboutDialog();
    QVERIFY(first);
    const QString name = findInWindow(*root_, QStringLiteral("makerName"))->property("text").toString();
    QCOMPARE(name, QStringLiteral(ORNAVEL_MAKER_NAME));
    QTest::mouseClick(root_->window(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 400));
    QTRY_VERIFY(!aboutDialogShown());
    QVERIFY(openAboutDialog());
    QCOMPARE(findInWindow(*root_, QStringLiteral("makerName"))->property("text").toString(), name);
    QCOMPARE(findInWindow(*root_, QStringLiteral("makerLinkText"))->property("text").toString(),
             QStringLiteral(ORNAVEL_MAKER_LINK_TEXT));
  }
};

int main(int argc, char* argv[]) {
  // No GL needed: Qt Quick draws with its software renderer here.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestDashboardFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_dashboard_flow.moc"
