// The about dialog's link: the build's settings, and the failure signal that
// makes the dialog say "Impossible d'ouvrir le lien".

#include <QtTest>

#include <QSignalSpy>

#include "maker_link.h"

// Checks MakerLink without starting a browser: a lambda given to the static setOpener takes the
// system's place, notes the URL it is handed and returns the outcome the row asks for. The opener
// outlives each MakerLink, so cleanup takes it out after every row.
class TestMakerLink : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { MakerLink::setOpener(nullptr); }

  void showsTheBuildSettings() {
    const MakerLink link;
    QCOMPARE(link.makerName(), QStringLiteral(ORNAVEL_MAKER_NAME));
    QCOMPARE(link.linkText(), QStringLiteral(ORNAVEL_MAKER_LINK_TEXT));
    QCOMPARE(link.address(), QStringLiteral(ORNAVEL_MAKER_URL));
  }

  void opensTheAddress_data() {
    QTest::addColumn<bool>("systemOpens");
    QTest::addColumn<int>("failures");
    QTest::newRow("a browser takes it") << true << 0;
    QTest::newRow("nothing handles web addresses") << false << 1;
  }

  void opensTheAddress() {
    QFETCH(bool, systemOpens);
    QFETCH(int, failures);
    QList<QUrl> asked;
    // Captures locals by reference, so it must not be called once this function has returned.
    MakerLink::setOpener([&](const QUrl& url) {
      asked.append(url);
      return systemOpens;
    });
    MakerLink link;
    QSignalSpy failed(&link, &MakerLink::openFailed);
    QCOMPARE(link.open(), systemOpens);
    QCOMPARE(asked, QList<QUrl>{QUrl(QStringLiteral(ORNAVEL_MAKER_URL))});
    // A refused address gives both false from open() and one signal.
    QCOMPARE(failed.count(), failures);
  }
};

QTEST_GUILESS_MAIN(TestMakerLink)
#include "tst_maker_link.moc"
