/*
 * Turns the register's interventions, breakdowns and machines into the series, axis ranges and
 * French texts of the trend charts and of their exported page. A new service, a new machine id or
 * a notification from the service asks for a deferred refresh(); that calls compute(), which feeds
 * a TrendsBuilder, and setFigures() stores the result and signals it. The chart getters cache
 * nothing: they derive their values from figures_ at each call, so between two refreshes they
 * agree with one another. reportContent() goes through the same getters, which keeps the page in
 * step with the screen.
 */
#include "trends_view.h"

#include <QLocale>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>

#include "clock.h"
#include "french_format.h"
#include "reliability.h"
#include "theme_palette.h"

namespace {

constexpr double kHourMs = 3600.0 * 1000.0;
const QChar kNoBreakSpace(0x00A0);

// Fixed to France whatever the system's locale, because the texts around the month names are
// French too. Built once, on first use.
const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}

// "mars 2026"
QString monthYear(const QDate& month) {
  // QString::number() writes the year without a group separator, which a locale's number format
  // could add.
  return french().standaloneMonthName(month.month(), QLocale::LongFormat) + QLatin1Char(' ') +
         QString::number(month.year());
}

QString wholePercent(double ratio) {
  return QString::number(qRound(ratio * 100.0)) + kNoBreakSpace + QLatin1Char('%');
}

QString hoursText(qint64 ms) { return reliability::durationText(double(ms)); }

// The map's keys are the ones the charts read, "max" and "step"; `highest` must already be in the
// unit the chart draws (hours, not milliseconds).
QVariantMap axis(double highest) {
  const trends::AxisScale scale = trends::axisScale(highest);
  return {{QStringLiteral("max"), scale.max}, {QStringLiteral("step"), scale.step}};
}

}  // namespace

// Starts from the result of an empty builder rather than from default Figures, so that getters
// such as periodText(), which reads the first and last month, work before a service is set.
TrendsView::TrendsView(QObject* parent) : QObject(parent) {
  figures_ = trends::TrendsBuilder(Clock::now(), trends::Scope::Register).result();
}

// Accepts null, which leads to empty figures at the next refresh. Until that refresh the getters
// still answer from the previous service's figures.
void TrendsView::setService(VessaService* service) {
  if (service == service_) return;
  // Without this the former service would go on asking for refreshes. On the first call the
  // connection is still empty and the disconnection does nothing.
  disconnect(serviceConnection_);
  service_ = service;
  if (service_)
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &TrendsView::scheduleRefresh);
  emit serviceChanged();
  scheduleRefresh();
}

// oneMachine() changes at once, the figures only when the scheduled refresh has run.
void TrendsView::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
  scheduleRefresh();
}

// The flag merges requests: three notifications before control returns to the event loop start one
// timer and cost one computation.
void TrendsView::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  // The flag is tested again when the timer fires, since a direct refresh() may have done the work
  // and cleared it meanwhile. With `this` as context, the call is dropped if the view is destroyed
  // first.
  QTimer::singleShot(0, this, [this] {
    if (refreshPending_) refresh();
  });
}

// Signals even when the figures are equal. It leaves a pending refresh in place, which will then
// replace the figures given here.
void TrendsView::setFigures(trends::Figures figures) {
  figures_ = std::move(figures);
  emit figuresChanged();
}

void TrendsView::refresh() {
  // Cleared before the work, so that a request made by a slot of figuresChanged is scheduled anew
  // instead of being taken for this one.
  refreshPending_ = false;
  const QDateTime now = Clock::now();
  // Also the case once the service has been destroyed, as the QPointer then reads null. The
  // builder still runs, with no data, so the months are there and follow the clock.
  if (!service_) {
    setFigures(trends::TrendsBuilder(now, oneMachine() ? trends::Scope::Equipement
                                                       : trends::Scope::Register)
                   .result());
    return;
  }
  setFigures(compute(*service_, equipementId_, now));
}

// Works from its arguments alone and changes neither the view nor the service. `now` is passed in
// so that the whole result rests on a single instant.
trends::Figures TrendsView::compute(const VessaService& service, const QString& equipementId,
                                    const QDateTime& now) {
  // A register not open yet (start-up) or closed (a restore) reads as empty.
  if (!equipementId.isEmpty()) {
    // One machine needs no addEquipement(): names serve the ranking, which is shown for the whole
    // register.
    trends::TrendsBuilder builder(now, trends::Scope::Equipement);
    for (const auto& i : service.getInterventionsForEquipement(equipementId))
      builder.addIntervention(i->dateDebut, i->cout, i->type);
    for (const auto& p : service.getPannesForEquipement(equipementId))
      builder.addBreakdown(p->equipementId, p->datePanne, p->dateReparation);
    return builder.result();
  }
  // The whole register is walked in place, and null entries are skipped. Machines are added with
  // id and name, which is what a ranking entry carries besides its downtime.
  trends::TrendsBuilder builder(now, trends::Scope::Register);
  service.equipementRegister().forEach([&](const Equipement* e) {
    if (e) builder.addEquipement(e->id, e->nom);
    return true;
  });
  service.interventionRegister().forEach([&](const Intervention* i) {
    if (i) builder.addIntervention(i->dateDebut, i->cout, i->type);
    return true;
  });
  service.panneRegister().forEach([&](const Panne* p) {
    if (p) builder.addBreakdown(p->equipementId, p->datePanne, p->dateReparation);
    return true;
  });
  return builder.result();
}

// Needs at least one month in figures_, since front() and back() of an empty list are undefined;
// the same holds for figures handed to setFigures().
QString TrendsView::periodText() const {
  return QStringLiteral("De %1 à %2")
      .arg(monthYear(figures_.months.front().month), monthYear(figures_.months.back().month));
}

QStringList TrendsView::monthLabels() const {
  QStringList labels;
  // Short names only, so that twelve fit under the bars; the period above the
  // charts and the tooltips give the years.
  for (const auto& month : figures_.months)
    labels.append(french().standaloneMonthName(month.month.month(), QLocale::ShortFormat));
  return labels;
}

QList<qreal> TrendsView::preventiveCosts() const {
  QList<qreal> values;
  for (const auto& month : figures_.months) values.append(month.preventiveCost);
  return values;
}

QList<qreal> TrendsView::correctiveCosts() const {
  QList<qreal> values;
  for (const auto& month : figures_.months) values.append(month.correctiveCost);
  return values;
}

// The highest month is the sum of both costs, not the larger one: with 300 preventive and 200
// corrective the axis must reach 500.
QVariantMap TrendsView::costAxis() const {
  double highest = 0.0;
  for (const auto& month : figures_.months)
    highest = std::max(highest, month.preventiveCost + month.correctiveCost);
  return axis(highest);
}

QStringList TrendsView::costTips() const {
  QStringList tips;
  for (const auto& month : figures_.months) {
    // arg() fills the lowest placeholder left, so the calls must keep the order %1 to %6. The
    // first one takes two texts and fills %1 and %2 together.
    tips.append(QStringLiteral("%1\nPréventive : %2 (%3)\nCorrective : %4 (%5)\nTotal : %6")
                    .arg(monthYear(month.month), french_format::euros(month.preventiveCost))
                    .arg(month.preventiveCount)
                    .arg(french_format::euros(month.correctiveCost))
                    .arg(month.correctiveCount)
                    .arg(french_format::euros(month.preventiveCost + month.correctiveCost)));
  }
  return tips;
}

QString TrendsView::costTotalText() const {
  return QStringLiteral("Total sur 12 mois : %1").arg(french_format::wholeEuros(figures_.totalCost));
}

QList<qreal> TrendsView::breakdownCounts() const {
  QList<qreal> values;
  for (const auto& month : figures_.months) values.append(month.breakdowns);
  return values;
}

// Milliseconds become hours, so 5 400 000 gives 1.5. A month without a mean gets -1, which keeps
// the list aligned with monthLabels() and distinct from a real zero.
QList<qreal> TrendsView::mttrHours() const {
  QList<qreal> values;
  for (const auto& month : figures_.months) values.append(month.mttrMs ? *month.mttrMs / kHourMs : -1.0);
  return values;
}

QVariantMap TrendsView::breakdownAxis() const {
  int highest = 0;
  for (const auto& month : figures_.months) highest = std::max(highest, month.breakdowns);
  return axis(highest);
}

// Months without a mean are passed over here; if none has one, the scale is asked for 0.
QVariantMap TrendsView::mttrAxis() const {
  double highest = 0.0;
  for (const auto& month : figures_.months)
    if (month.mttrMs) highest = std::max(highest, *month.mttrMs / kHourMs);
  return axis(highest);
}

QStringList TrendsView::breakdownTips() const {
  QStringList tips;
  for (const auto& month : figures_.months) {
    tips.append(QStringLiteral("%1\nPannes : %2\nMTTR : %3")
                    .arg(monthYear(month.month))
                    .arg(month.breakdowns)
                    .arg(reliability::durationText(month.mttrMs)));
  }
  return tips;
}

QString TrendsView::breakdownTotalText() const {
  return QStringLiteral("%1 panne(s) sur 12 mois").arg(figures_.breakdownCount);
}

// Summed again from the months, so it equals the total of the bars from preventiveCosts().
qreal TrendsView::preventiveTotal() const {
  double sum = 0.0;
  for (const auto& month : figures_.months) sum += month.preventiveCost;
  return sum;
}

qreal TrendsView::correctiveTotal() const {
  double sum = 0.0;
  for (const auto& month : figures_.months) sum += month.correctiveCost;
  return sum;
}

// The share is absent rather than 0 when it could not be computed, and a dash then stands for it.
QString TrendsView::shareText() const {
  if (!figures_.preventiveCostShare) return QStringLiteral("Part préventive : —");
  return QStringLiteral("Part préventive : %1").arg(wholePercent(*figures_.preventiveCostShare));
}

QString TrendsView::shareDetailText() const {
  QString text = QStringLiteral("Coût : %1 sur %2")
                     .arg(french_format::wholeEuros(preventiveTotal()),
                          french_format::wholeEuros(figures_.totalCost));
  // The share by number is a separate optional, so the text may end after the costs.
  if (figures_.preventiveCountShare)
    text += QStringLiteral(" · Nombre : %1 (%2 sur %3)")
                .arg(wholePercent(*figures_.preventiveCountShare))
                .arg(figures_.preventiveCount)
                .arg(figures_.interventionCount);
  return text;
}

// The corrective number is what remains once the preventive ones are taken away: 150 interventions
// with 87 preventive leave 63.
QStringList TrendsView::shareTips() const {
  const int corrective = figures_.interventionCount - figures_.preventiveCount;
  const double share = figures_.preventiveCostShare.value_or(0.0);
  return {QStringLiteral("Préventive : %1 (%2), %3 intervention(s)")
              .arg(french_format::euros(preventiveTotal()), wholePercent(share))
              .arg(figures_.preventiveCount),
          QStringLiteral("Corrective : %1 (%2), %3 intervention(s)")
              .arg(french_format::euros(correctiveTotal()), wholePercent(1.0 - share))
              .arg(corrective)};
}

// The two scopes look at different data: a machine's own total, or whether the register's ranking
// has an entry.
bool TrendsView::hasDowntime() const {
  return oneMachine() ? figures_.downtimeMs > 0 : !figures_.ranking.empty();
}

QVariantList TrendsView::ranking() const {
  QVariantList entries;
  for (const auto& entry : figures_.ranking) {
    entries.append(QVariantMap{
        {QStringLiteral("equipementId"), entry.equipementId},
        {QStringLiteral("name"), entry.name},
        {QStringLiteral("hours"), double(entry.downtimeMs) / kHourMs},
        {QStringLiteral("downtime"), hoursText(entry.downtimeMs)}});
  }
  return entries;
}

// Walks the ranking backwards because the bars are drawn from the bottom up. rankingBarHours()
// must use the same order, or names and bars no longer match.
QStringList TrendsView::rankingAxisLabels() const {
  QStringList labels;
  for (auto it = figures_.ranking.rbegin(); it != figures_.ranking.rend(); ++it)
    labels.append(it->name.toHtmlEscaped());
  return labels;
}

QList<qreal> TrendsView::rankingBarHours() const {
  QList<qreal> hours;
  for (auto it = figures_.ranking.rbegin(); it != figures_.ranking.rend(); ++it)
    hours.append(double(it->downtimeMs) / kHourMs);
  return hours;
}

// Follows the ranking's own order, as rankingIds() does, so a bar's index has to be turned round:
// of five bars, bar 0 is entry 4 here.
QStringList TrendsView::rankingTips() const {
  QStringList tips;
  for (const auto& entry : figures_.ranking)
    tips.append(entry.name + QStringLiteral(" : ") + hoursText(entry.downtimeMs) +
                QStringLiteral(" d'arrêt"));
  return tips;
}

QStringList TrendsView::rankingIds() const {
  QStringList ids;
  for (const auto& entry : figures_.ranking) ids.append(entry.equipementId);
  return ids;
}

QList<qreal> TrendsView::downtimeHours() const {
  QList<qreal> values;
  for (const auto& month : figures_.months) values.append(double(month.downtimeMs) / kHourMs);
  return values;
}

// For the register the first entry is enough, the ranking being sorted by most downtime first.
// Values are compared in milliseconds and turned into hours once, at the end.
QVariantMap TrendsView::downtimeAxis() const {
  double highest = 0.0;
  if (oneMachine()) {
    for (const auto& month : figures_.months) highest = std::max(highest, double(month.downtimeMs));
  } else if (!figures_.ranking.empty()) {
    highest = double(figures_.ranking.front().downtimeMs);
  }
  return axis(highest / kHourMs);
}

QStringList TrendsView::downtimeTips() const {
  QStringList tips;
  for (const auto& month : figures_.months)
    tips.append(monthYear(month.month) + QStringLiteral("\nArrêt : ") + hoursText(month.downtimeMs));
  return tips;
}

QString TrendsView::downtimeTotalText() const {
  return QStringLiteral("Arrêt sur 12 mois : %1").arg(hoursText(figures_.downtimeMs));
}

// Each export has its own job. The former one is released with deleteLater(), so it is not
// destroyed while one of its own signals may still be running.
void TrendsView::exportPdf() {
  if (printJob_) printJob_->deleteLater();
  printJob_ = new PrintJob(this);
  // Read once, so that the document's name and the stamp on the page give the same day.
  const QDate day = Clock::now().date();
  printJob_->setDocumentName(trends_report::documentName(day));
  printJob_->run(trends_report::generate(reportContent(day)));
  emit printJobChanged();
}

trends_report::Content TrendsView::reportContent(const QDate& day) const {
  using Extra = ThemePalette::Extra;
  // `false` is passed whatever theme the screen uses, so the page's colours do not depend on it.
  const auto light = [](Extra which) { return ThemePalette::accentFor(which, false).rgba(); };
  trends_report::Content c;
  QString machine;
  // Without a service, or when the id is not found, `machine` stays empty and the general title is
  // used.
  if (oneMachine() && service_)
    if (const auto equipement = service_->getEquipementById(equipementId_)) machine = equipement->nom;
  c.title = machine.isEmpty() ? QStringLiteral("Tendances de maintenance")
                              : QStringLiteral("Tendances de maintenance : ") + machine;
  c.periodText = periodText();
  c.day = day;
  c.months = monthLabels();
  c.costTitle = QStringLiteral("Coûts par mois");
  c.costFigure = costTotalText();
  c.preventiveCosts = preventiveCosts();
  c.correctiveCosts = correctiveCosts();
  c.breakdownTitle = QStringLiteral("Pannes par mois et MTTR");
  c.breakdownFigure = breakdownTotalText();
  c.breakdowns = breakdownCounts();
  c.mttrHours = mttrHours();
  c.shareTitle = shareText();
  c.shareFigure = shareDetailText();
  c.preventiveTotal = preventiveTotal();
  c.correctiveTotal = correctiveTotal();
  if (oneMachine()) {
    c.downtimeTitle = QStringLiteral("Arrêts par mois");
    c.downtimeFigure = downtimeTotalText();
    c.downtimeLabels = monthLabels();
    c.downtimeHours = downtimeHours();
    c.downtimeByMonth = true;
  } else {
    c.downtimeTitle = QStringLiteral("Les 5 machines les plus arrêtées");
    c.downtimeFigure = QStringLiteral("Arrêt en heures sur 12 mois");
    // Kept in ranking order with the plain names, unlike rankingAxisLabels(), which reverses and
    // escapes them for the chart on screen.
    for (const auto& entry : figures_.ranking) {
      c.downtimeLabels.append(entry.name);
      c.downtimeHours.append(double(entry.downtimeMs) / kHourMs);
    }
  }
  c.emptyText = QStringLiteral("Aucune donnée sur les 12 derniers mois.");
  // Matched by position: preventive, corrective, breakdowns, repair time, downtime.
  c.colors = {light(Extra::ChartPreventive), light(Extra::ChartCorrective),
              light(Extra::ChartBreakdowns), light(Extra::ChartRepairTime),
              light(Extra::ChartDowntime)};
  return c;
}
