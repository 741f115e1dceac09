// French locale and Qt's own French texts for the standard controls.

#include "localisation.h"

#include <QApplication>
#include <QLocale>
#include <QtTest>

// Applies the French setup once to the running test application; the later checks read the global
// state it leaves, the default QLocale and the translations QCoreApplication looks up. Qt Test
// runs initTestCase before the other slots, so they set nothing up themselves. The table of
// standard texts is checked by context and source text, the same two keys Qt's translation files
// use.
class TestLocalisation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frenchIsTheDefault();
    void supportedLocales();
    void standardTextsAreFrench_data();
    void standardTextsAreFrench();
};

void TestLocalisation::initTestCase()
{
    const QStringList loaded = localisation::applyFrench(*qApp);
    QVERIFY2(loaded.contains(QStringLiteral("qtbase_fr")), qPrintable(loaded.join(u',')));
}

void TestLocalisation::frenchIsTheDefault()
{
    QCOMPARE(QLocale().name(), QStringLiteral("fr_FR"));
    // Thin no-break space between groups, comma before decimals, no-break
    // space before the euro sign.
    QCOMPARE(QLocale().toCurrencyString(1234.5, QStringLiteral("€"), 2),
             QStringLiteral("1\u202F234,50\u00A0€"));
    QCOMPARE(QLocale().toString(QDate(2026, 3, 5), QStringLiteral("dddd d MMMM yyyy")),
             QStringLiteral("jeudi 5 mars 2026"));
}

void TestLocalisation::supportedLocales()
{
    const QList<QLocale> locales = localisation::supportedLocales();
    QCOMPARE(locales.size(), 2);
    // The order is part of the check: French has to stay at index 0.
    QCOMPARE(locales.at(0).name(), QStringLiteral("fr_FR"));
    QCOMPARE(locales.at(1).name(), QStringLiteral("en_US"));
}

void TestLocalisation::standardTextsAreFrench_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("french");
    QTest::newRow("dialog button") << "QPlatformTheme" << "Cancel" << "Annuler";
    QTest::newRow("dialog ok") << "QPlatformTheme" << "OK" << "OK";
    QTest::newRow("dialog close") << "QPlatformTheme" << "Close" << "Fermer";
    // The ampersand marks the shortcut letter and belongs to both texts. A lookup of plain Copy
    // would be a different key, and the French shortcut falls on the i.
    QTest::newRow("text menu") << "QLineEdit" << "&Copy" << "Cop&ier";
}

void TestLocalisation::standardTextsAreFrench()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, french);
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), french);
}

QTEST_MAIN(TestLocalisation)
#include "tst_localisation.moc"
