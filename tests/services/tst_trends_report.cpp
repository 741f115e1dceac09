// The exported "Tendances" page: one A4 landscape page with the four charts'
// titles and figures, the period and the day, the machines' names as typed,
// and the empty charts saying so; built off the calling thread.

#include <QtTest>

#include "pdf_test_support.h"
#include "service_test_support.h"
#include "trends_report.h"

namespace {

// Builds a fixed page content, prints it to PDF and reads the text back. The monthly series add up
// to the figures quoted in the captions: 100 + 200 + ... + 1200 gives 7,800 preventive, eight
// months at 50 give 400 corrective, and the breakdowns give 18. One test goes through generate and
// awaits the bytes, another empties the series and calls render directly, and the last checks the
// file name.
trends_report::Content content() {
  trends_report::Content c;
  c.title = QStringLiteral("Tendances de maintenance");
  c.periodText = QStringLiteral("De janvier 2026 à décembre 2026");
  c.day = QDate(2026, 12, 15);
  for (int m = 1; m <= 12; ++m) {
    c.months.append(QStringLiteral("m%1").arg(m));
    c.preventiveCosts.append(100.0 * m);
    // Every third month is zero, so the series mixes empty and filled months.
    c.correctiveCosts.append(m % 3 ? 50.0 : 0.0);
    c.breakdowns.append(m % 4);
    // Months 4, 8 and 12 have no breakdown, hence no mean repair time; they carry -1 instead of a
    // duration.
    c.mttrHours.append(m % 4 ? 2.5 * m : -1.0);
  }
  c.costTitle = QStringLiteral("Coûts par mois");
  c.costFigure = QStringLiteral("Total sur 12 mois : 8 200 €");
  c.breakdownTitle = QStringLiteral("Pannes par mois et MTTR");
  c.breakdownFigure = QStringLiteral("18 panne(s) sur 12 mois");
  c.shareTitle = QStringLiteral("Part préventive : 95 %");
  c.shareFigure = QStringLiteral("Coût : 7 800 € sur 8 200 €");
  c.preventiveTotal = 7800.0;
  c.correctiveTotal = 400.0;
  c.downtimeTitle = QStringLiteral("Les 5 machines les plus arrêtées");
  c.downtimeFigure = QStringLiteral("Arrêt en heures sur 12 mois");
  // The first name contains markup on purpose, to show that it reaches the page unchanged.
  c.downtimeLabels = {QStringLiteral("Presse <b>hydraulique</b>"), QStringLiteral("Convoyeur #1")};
  c.downtimeHours = {36.5, 5.0};
  c.emptyText = QStringLiteral("Aucune donnée sur les 12 derniers mois.");
  c.colors = {0xFF1E88E5, 0xFFF57C00, 0xFFE53935, 0xFF6A1B9A, 0xFF00897B};
  return c;
}

}  // namespace

class TestTrendsReport : public QObject {
  Q_OBJECT

 private slots:
  void onePageLandscapeWithEveryChart() {
    const QByteArray bytes = test_support::await(trends_report::generate(content()));
    const pdf_test::PdfFile pdf(bytes, QStringLiteral("tendances.pdf"));
    QCOMPARE(pdf.pageCount(), 1);
    const QSizeF size = pdf.pageSize();
    // A4 landscape measures about 841.9 by 595.3 points, so one point of tolerance absorbs the
    // rounding.
    QVERIFY2(qAbs(size.width() - 842) <= 1 && qAbs(size.height() - 595) <= 1,
             qPrintable(pdf.info()));
    const QString text = pdf.text(1);
    for (const QString& expected :
         {QStringLiteral("Tendances de maintenance"), QStringLiteral("Édité le 15/12/2026"),
          QStringLiteral("De janvier 2026 à décembre 2026"), QStringLiteral("Coûts par mois"),
          QStringLiteral("Total sur 12 mois"), QStringLiteral("Pannes par mois et MTTR"),
          QStringLiteral("Part préventive : 95 %"), QStringLiteral("Les 5 machines les plus arrêtées"),
          // A name is printed as typed, never read as markup.
          QStringLiteral("Presse <b>hydraulique"), QStringLiteral("36,5"),
          QStringLiteral("Préventive"), QStringLiteral("MTTR (h)")})
      QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
    // With data in each chart, the sentence for empty charts must not appear at all.
    QVERIFY(!text.contains(QStringLiteral("Aucune donnée")));
    QVERIFY(pdf.fonts().contains(QStringLiteral("yes")));
  }

  void emptyChartsSaySo() {
    trends_report::Content c = content();
    // Zeros count as no data: the twelve months stay in place and only their values go.
    c.preventiveCosts.fill(0.0);
    c.correctiveCosts.fill(0.0);
    // mttrHours keeps its values, so a chart without breakdowns must count as empty whatever the
    // repair times say.
    c.breakdowns.fill(0.0);
    c.preventiveTotal = c.correctiveTotal = 0.0;
    c.downtimeLabels.clear();
    c.downtimeHours.clear();
    const pdf_test::PdfFile pdf(trends_report::render(c));
    QCOMPARE(pdf.pageCount(), 1);
    // Four times means once for each of the costs, breakdowns, share and downtime charts.
    QCOMPARE(pdf.text(1).count(QStringLiteral("Aucune donnée sur les 12 derniers mois.")), 4);
  }

  void nameOfTheDocument() {
    QCOMPARE(trends_report::documentName(QDate(2027, 1, 5)), QStringLiteral("tendances_2027-01-05.pdf"));
  }
};

QTEST_MAIN(TestTrendsReport)
#include "tst_trends_report.moc"
