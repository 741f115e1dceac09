// The perceptual colour model and the seed-to-scheme derivation, checked
// against the figures published with the reference algorithm.

#include "app_theme.h"
#include "cam16.h"
#include "color_scheme.h"
#include "hct.h"
#include "tonal_palette.h"

#include <QtTest>

using namespace ornavel::color;

// Lets Brightness travel through a QVariant, which the test table needs for its column and QFETCH.
// The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(ornavel::color::Brightness)

namespace {

QString hex(Argb argb)
{
    // Eight digits padded with zeros keep the alpha byte visible: 0x000000ff becomes "000000ff".
    // Comparing these strings makes a failure print colours in hex instead of decimal numbers.
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

ColorRole roleByName(const QString &name)
{
    // Walks the roles by number, which relies on ColorRole values running from 0 to
    // kColorRoleCount - 1 without gaps. The length is passed along with the data, so the name need
    // not end in a null character.
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        if (QLatin1String(roleName(ColorRole(i)).data(), qsizetype(roleName(ColorRole(i)).size())) == name)
            return ColorRole(i);
    // A misspelled role in the tables aborts the run here; qFatal does not return, so no value is
    // needed after it.
    qFatal("unknown role %s", qPrintable(name));
}

struct Expected
{
    const char *role;
    Argb color;
};

} // namespace

class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void cam16Measures_data();
    void cam16Measures();
    void hctStaysInGamut_data();
    void hctStaysInGamut();
    void tonalPaletteOfBlue_data();
    void tonalPaletteOfBlue();
    void schemeFromSeed_data();
    void schemeFromSeed();
    void surfaceTones_data();
    void surfaceTones();
    void applicationThemes();
};

void TestColorScheme::cam16Measures_data()
{
    QTest::addColumn<uint>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("j");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("q");
    // The u suffix matters: a value streamed into a row must have exactly the type of its column,
    // here uint.
    QTest::newRow("red") << 0xffff0000u << 27.408 << 113.357 << 46.445 << 89.494 << 91.889 << 105.988;
    QTest::newRow("green") << 0xff00ff00u << 142.139 << 108.410 << 79.331 << 85.587 << 78.604 << 138.520;
    QTest::newRow("blue") << 0xff0000ffu << 282.788 << 87.230 << 25.465 << 68.867 << 93.674 << 78.481;
    // White keeps a small chroma of 2.869 and therefore a definite hue, whereas black is zero in
    // every measure.
    QTest::newRow("white") << 0xffffffffu << 209.492 << 2.869 << 100.0 << 2.265 << 12.068 << 155.521;
    QTest::newRow("black") << 0xff000000u << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestColorScheme::cam16Measures()
{
    QFETCH(uint, argb);
    const Cam16 cam = Cam16::fromArgb(argb);
    // The figures have three decimals, so rounding accounts for at most 0.0005 of the difference.
    const double tolerance = 0.001;
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, j);
    QFETCH(double, m);
    QFETCH(double, s);
    QFETCH(double, q);
    // Hue is compared as a plain number, without wrapping at 360, so black has to come out as 0
    // and not just below 360.
    QVERIFY2(std::abs(cam.hue - hue) < tolerance, qPrintable(QString::number(cam.hue)));
    QVERIFY2(std::abs(cam.chroma - chroma) < tolerance, qPrintable(QString::number(cam.chroma)));
    QVERIFY2(std::abs(cam.j - j) < tolerance, qPrintable(QString::number(cam.j)));
    QVERIFY2(std::abs(cam.m - m) < tolerance, qPrintable(QString::number(cam.m)));
    QVERIFY2(std::abs(cam.s - s) < tolerance, qPrintable(QString::number(cam.s)));
    QVERIFY2(std::abs(cam.q - q) < tolerance, qPrintable(QString::number(cam.q)));
}

void TestColorScheme::hctStaysInGamut_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    // 12 hues, 11 chromas and 7 tones make 924 rows. Many of the strong chromas lie outside sRGB
    // at the darkest and lightest tones, which brings the gamut limit into play. The casts match
    // the double columns.
    for (int hue = 15; hue < 360; hue += 30)
        for (int chroma = 0; chroma <= 100; chroma += 10)
            for (int tone = 20; tone <= 80; tone += 10)
                QTest::addRow("h%d c%d t%d", hue, chroma, tone) << double(hue) << double(chroma) << double(tone);
}

// A requested colour keeps its hue and tone; its chroma is never above the
// request and drops only where the colour meets the edge of sRGB.
void TestColorScheme::hctStaysInGamut()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct color = Hct::from(hue, chroma, tone);
    // A grey has no meaningful hue, so rows asking for chroma 0 skip this check.
    if (chroma > 0) {
        // The remainder takes the short way round the circle: 359 against 1 gives -2, not 358.
        const double hueError = std::abs(std::remainder(color.hue() - hue, 360.0));
        QVERIFY2(hueError < 4.0, qPrintable(QString::number(color.hue())));
    }
    // The 2.5 leaves room for the result being rounded to 8-bit channels, which can push the
    // chroma slightly over the request.
    QVERIFY2(color.chroma() < chroma + 2.5, qPrintable(QString::number(color.chroma())));
    // A larger loss than the tolerance is accepted only at the gamut limit, where at least one
    // channel must be at 0 or 255. With chroma 0 requested the condition cannot hold, as chroma is
    // not negative.
    if (color.chroma() < chroma - 2.5) {
        const Argb argb = color.toArgb();
        const auto atEdge = [](int c) { return c == 0 || c == 255; };
        QVERIFY(atEdge(redOf(argb)) || atEdge(greenOf(argb)) || atEdge(blueOf(argb)));
    }
    QVERIFY2(std::abs(color.tone() - tone) < 0.5, qPrintable(QString::number(color.tone())));
}

void TestColorScheme::tonalPaletteOfBlue_data()
{
    QTest::addColumn<int>("tone");
    QTest::addColumn<uint>("expected");
    // Tones 100 and 0 are pure white and black whatever the hue. Tones 40 and 80 reappear below as
    // the light and dark primary of the same blue seed.
    const std::pair<int, Argb> tones[] = {
        {100, 0xffffffff}, {95, 0xfff1efff}, {90, 0xffe0e0ff}, {80, 0xffbec2ff},
        {70, 0xff9da3ff}, {60, 0xff7c84ff}, {50, 0xff5a64ff}, {40, 0xff343dff},
        {30, 0xff0000ef}, {20, 0xff0001ac}, {10, 0xff00006e}, {0, 0xff000000},
    };
    for (auto [tone, argb] : tones)
        QTest::addRow("T%d", tone) << tone << argb;
}

void TestColorScheme::tonalPaletteOfBlue()
{
    QFETCH(int, tone);
    QFETCH(uint, expected);
    const TonalPalette palette = TonalPalette::fromArgb(0xff0000ff);
    // The seed itself need not appear in its palette: pure blue 0xff0000ff lies between the
    // entries for tones 30 and 40.
    QCOMPARE(hex(palette.tone(tone)), hex(expected));
}

void TestColorScheme::schemeFromSeed_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QString>("role");
    QTest::addColumn<uint>("expected");

    // Makes one row per role, named for instance "blue light primary", so a wrong role is reported
    // by itself and does not hide the ones after it.
    const auto add = [](const char *name, Argb seed, Brightness brightness,
                        std::initializer_list<Expected> expected) {
        for (const Expected &e : expected)
            QTest::addRow("%s %s", name, e.role) << seed << brightness << QString::fromLatin1(e.role) << e.color;
    };
    add("blue light", 0xff0000ff, Brightness::Light, {{"primary", 0xff343dff}});
    add("blue dark", 0xff0000ff, Brightness::Dark, {{"primary", 0xffbec2ff}});
    // The seed comes back unchanged as the light primary, but not as the dark one, which takes a
    // lighter tone of the same hue.
    add("baseline light", 0xff6750a4, Brightness::Light,
        {{"primary", 0xff6750a4}, {"secondary", 0xff625b71}, {"tertiary", 0xff7e5260},
         {"surface", 0xfffffbff}, {"onSurface", 0xff1c1b1e}});
    add("baseline dark", 0xff6750a4, Brightness::Dark,
        {{"primary", 0xffcfbcff}, {"secondary", 0xffcbc2db}, {"tertiary", 0xffefb8c8},
         {"surface", 0xff1c1b1e}, {"onSurface", 0xffe6e1e6}});
    // Background and surface share one colour here, as they do in the dark set. The inverse
    // primary, 0xffffabee, is the primary of the dark scheme from the same seed.
    add("high chroma light", 0xfffa2bec, Brightness::Light,
        {{"primary", 0xffab00a2}, {"onPrimary", 0xffffffff}, {"primaryContainer", 0xffffd7f3},
         {"onPrimaryContainer", 0xff390035}, {"secondary", 0xff6e5868}, {"onSecondary", 0xffffffff},
         {"secondaryContainer", 0xfff8daee}, {"onSecondaryContainer", 0xff271624},
         {"tertiary", 0xff815343}, {"onTertiary", 0xffffffff}, {"tertiaryContainer", 0xffffdbd0},
         {"onTertiaryContainer", 0xff321207}, {"error", 0xffba1a1a}, {"onError", 0xffffffff},
         {"errorContainer", 0xffffdad6}, {"onErrorContainer", 0xff410002},
         {"background", 0xfffffbff}, {"onBackground", 0xff1f1a1d}, {"surface", 0xfffffbff},
         {"onSurface", 0xff1f1a1d}, {"surfaceVariant", 0xffeedee7}, {"onSurfaceVariant", 0xff4e444b},
         {"outline", 0xff80747b}, {"outlineVariant", 0xffd2c2cb}, {"shadow", 0xff000000},
         {"scrim", 0xff000000}, {"inverseSurface", 0xff342f32}, {"inverseOnSurface", 0xfff8eef2},
         {"inversePrimary", 0xffffabee}});
    // Mirrors the light set in places: inversePrimary is the light primary 0xffab00a2, and each
    // container swaps its tone from light to dark. Shadow and scrim stay black in both.
    add("high chroma dark", 0xfffa2bec, Brightness::Dark,
        {{"primary", 0xffffabee}, {"onPrimary", 0xff5c0057}, {"primaryContainer", 0xff83007b},
         {"onPrimaryContainer", 0xffffd7f3}, {"secondary", 0xffdbbed1}, {"onSecondary", 0xff3e2a39},
         {"secondaryContainer", 0xff554050}, {"onSecondaryContainer", 0xfff8daee},
         {"tertiary", 0xfff5b9a5}, {"onTertiary", 0xff4c2619}, {"tertiaryContainer", 0xff663c2d},
         {"onTertiaryContainer", 0xffffdbd0}, {"error", 0xffffb4ab}, {"onError", 0xff690005},
         {"errorContainer", 0xff93000a}, {"onErrorContainer", 0xffffb4ab},
         {"background", 0xff1f1a1d}, {"onBackground", 0xffeae0e4}, {"surface", 0xff1f1a1d},
         {"onSurface", 0xffeae0e4}, {"surfaceVariant", 0xff4e444b}, {"onSurfaceVariant", 0xffd2c2cb},
         {"outline", 0xff9a8d95}, {"outlineVariant", 0xff4e444b}, {"shadow", 0xff000000},
         {"scrim", 0xff000000}, {"inverseSurface", 0xffeae0e4}, {"inverseOnSurface", 0xff342f32},
         {"inversePrimary", 0xffab00a2}});
}

void TestColorScheme::schemeFromSeed()
{
    QFETCH(uint, seed);
    QFETCH(Brightness, brightness);
    QFETCH(QString, role);
    QFETCH(uint, expected);
    // The scheme is derived again for every row, so the rows do not depend on one another or on
    // their order.
    const ColorScheme scheme = ColorScheme::fromSeed(seed, brightness);
    QCOMPARE(hex(scheme[roleByName(role)]), hex(expected));
}

void TestColorScheme::surfaceTones_data()
{
    QTest::addColumn<uint>("seed");
    QTest::newRow("blue") << 0xff0000ffu;
    // The cast gives the constant the exact type of the column, as the table requires.
    QTest::newRow("application light seed") << uint(AppTheme::kMaterialBlue);
    QTest::newRow("application dark seed") << uint(AppTheme::kMaterialIndigo);
}

// Surfaces sit at tone 99 in light and 10 in dark, whatever the seed.
void TestColorScheme::surfaceTones()
{
    QFETCH(uint, seed);
    // The tone is measured back from the finished 8-bit colour, which can miss 99 or 10 by a
    // fraction; half a tone allows for that.
    QVERIFY(std::abs(lstarFromArgb(ColorScheme::fromSeed(seed, Brightness::Light).surface()) - 99.0) < 0.5);
    QVERIFY(std::abs(lstarFromArgb(ColorScheme::fromSeed(seed, Brightness::Dark).surface()) - 10.0) < 0.5);
}

// The application's schemes are the derivation of their own seeds: the
// light one from blue, the dark one from indigo, each with its own tones.
void TestColorScheme::applicationThemes()
{
    const ThemeData &light = AppTheme::lightTheme();
    const ThemeData &dark = AppTheme::darkTheme();
    QCOMPARE(&light, &AppTheme::lightTheme()); // built once, shared
    QCOMPARE(light.colorScheme.brightness(), Brightness::Light);
    QCOMPARE(dark.colorScheme.brightness(), Brightness::Dark);
    // The seeds are written out instead of being taken from AppTheme, so changing a seed there
    // shows up here as a different primary.
    QCOMPARE(hex(light.colorScheme.primary()), hex(ColorScheme::fromSeed(0xFF2196F3, Brightness::Light).primary()));
    QCOMPARE(hex(dark.colorScheme.primary()), hex(ColorScheme::fromSeed(0xFF3F51B5, Brightness::Dark).primary()));
    // Hue of the seed is kept by the primary role.
    const double seedHue = Cam16::fromArgb(0xFF2196F3).hue;
    // Only the hue is compared, since the primary has its own tone and chroma. Two degrees allow
    // for 8-bit rounding, and the remainder handles hues on either side of 0.
    QVERIFY(std::abs(std::remainder(Hct::fromArgb(light.colorScheme.primary()).hue() - seedHue, 360.0)) < 2.0);
    // The light theme's cards resolve to the surface role, while the dark theme's are a fixed
    // grey, 0x30 in each channel, that does not come from the seed.
    QCOMPARE(light.resolvedCardColor(), light.role(ColorRole::surface));
    QCOMPARE(dark.resolvedCardColor(), QColor::fromRgba(0xFF303030));
}

// No GUI application is created: the tests only compute colours, and QColor works without one.
QTEST_GUILESS_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
