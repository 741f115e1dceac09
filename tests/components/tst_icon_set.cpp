// The icon set: names of the font's codepoint map give the character the
// embedded font draws; an unknown name gives nothing and one warning.

#include "icon_set.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtTest>

class TestIconSet : public QObject {
  Q_OBJECT

 private slots:
  void knownNames_data();
  void knownNames();
  void unknownNameWarnsOnce_data();
  void unknownNameWarnsOnce();
  void emptyNameIsSilent();
  void fontIsRegistered();
  void everyIconOfTheSetIsInTheFont();
};

// Each row is named after its icon, so a failure tells which name lost its character.
void TestIconSet::knownNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<uint>("codepoint");
  const std::pair<const char*, uint> rows[] = {
      {"precision_manufacturing", 0xf049}, {"warning_amber", 0xf083}, {"error_outline", 0xe001},
      {"arrow_forward_ios", 0xe5e1},       {"flash_on", 0xe3e7},      {"build", 0xe869},
      {"rocket_launch", 0xeb9b},           {"category", 0xe574},      {"calendar_today", 0xe935},
      {"delete_forever", 0xe92b},          {"edit", 0xe3c9},          {"add", 0xe145},
      {"save", 0xe161},                    {"arrow_back", 0xe5c4},    {"dark_mode", 0xe51c},
      {"light_mode", 0xe518},              {"info", 0xe88e},          {"print", 0xe8ad},
      {"search", 0xe8b6},                  {"check", 0xe5ca},         {"close", 0xe5cd},
      {"flag", 0xe153},                    {"chevron_left", 0xe5cb},  {"chevron_right", 0xe5cc},
      {"arrow_drop_down", 0xe5c5},         {"arrow_drop_up", 0xe5c7},
      // first and last lines of the map, names starting with a digit
      {"10k", 0xe951},                     {"zoom_out_map", 0xe56b},
  };
  for (const auto& [name, codepoint] : rows) QTest::newRow(name) << QString::fromLatin1(name) << codepoint;
}

// The character and the number are obtained separately, through an object and through the static
// lookup, and must agree.
void TestIconSet::knownNames() {
  QFETCH(QString, name);
  QFETCH(uint, codepoint);
  IconSet icons;
  const QString glyph = icons.glyph(name);
  // toUcs4 gives whole code points, so the comparison also proves that the text holds exactly one
  // character.
  QCOMPARE(glyph.toUcs4(), QList<uint>{codepoint});
  QCOMPARE(uint(IconSet::codepoint(name)), codepoint);
}

// Near misses of real names: lookup is exact, without trimming, case folding or removal of quotes.
void TestIconSet::unknownNameWarnsOnce_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("misspelt") << QStringLiteral("precision_manufactoring");
  QTest::newRow("old hand-drawn name") << QStringLiteral("darkMode");
  QTest::newRow("case matters") << QStringLiteral("Edit");
  QTest::newRow("blank around") << QStringLiteral(" edit");
  QTest::newRow("map syntax") << QStringLiteral("\"edit\"");
}

void TestIconSet::unknownNameWarnsOnce() {
  QFETCH(QString, name);
  IconSet icons;
  // The expected message must be announced before the call that causes it; the test fails if it
  // never comes.
  QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("IconSet: no icon named \"%1\"").arg(name)));
  QCOMPARE(icons.glyph(name), QString());
  // Bindings ask again on every change: no second warning.
  QCOMPARE(icons.glyph(name), QString());
  // From here on any warning fails the test, so neither the third request nor the static lookup
  // may warn.
  QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
  QCOMPARE(icons.glyph(name), QString());
  // 0 stands for no icon, so callers can test for it.
  QCOMPARE(uint(IconSet::codepoint(name)), 0u);
}

// An empty name means that no icon is wanted, which is not a mistake: unlike an unknown name it
// gives no warning.
void TestIconSet::emptyNameIsSilent() {
  IconSet icons;
  QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
  QCOMPARE(icons.glyph(QString()), QString());
}

void TestIconSet::fontIsRegistered() {
  IconSet icons;
  QCOMPARE(icons.fontFamily(), QStringLiteral("Material Icons"));
  // The family must be known to the font database as well; otherwise Qt would quietly draw the
  // names with another font.
  QVERIFY(QFontDatabase::families().contains(icons.fontFamily()));
}

// The set keeps only the names of the map that the font draws.
void TestIconSet::everyIconOfTheSetIsInTheFont() {
  // Only the static functions are used, so the font has to be available without an IconSet object.
  QFont font(IconSet::family());
  font.setPixelSize(24);
  const QFontMetricsF metrics(font);
  const QStringList names = IconSet::names();
  // Guards against an empty list, which would let the loop below pass without checking anything.
  QVERIFY(names.contains(QStringLiteral("precision_manufacturing")));
  QStringList missing;
  for (const QString& name : names) {
    const char32_t codepoint = IconSet::codepoint(name);
    // Missing names are collected rather than failing at once, so one run reports them all.
    if (!metrics.inFontUcs4(codepoint)) missing.append(name);
  }
  QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

// Fonts need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestIconSet)
#include "tst_icon_set.moc"
