/*
 * Turns the held figures into texts and maps for QML: the four cards, the chart's shares and a
 * one-time notice of late maintenance. The property getters build their values from figures_ on
 * each call, and setFigures() swaps that whole set before it signals, so no reader sees a mix of
 * old and new.
 */
#include "dashboard_stats.h"

#include <QVariantMap>

#include "french_format.h"
#include "vessa_service.h"

namespace {

QVariantMap statEntry(const QString& title, const QString& value, const QString& icon,
                      QRgb accent) {
  // fromRgba() keeps the alpha byte, so the 0xFF in front of each accent makes it opaque.
  return QVariantMap{{QStringLiteral("title"), title},
                     {QStringLiteral("value"), value},
                     {QStringLiteral("icon"), icon},
                     {QStringLiteral("accent"), QColor::fromRgba(accent)}};
}

}  // namespace

DashboardStats::DashboardStats(QObject* parent) : QObject(parent) {}

QString DashboardStats::totalCostText() const {
  return french_format::wholeEuros(figures_.totalCost);
}

QVariantList DashboardStats::statEntries() const {
  return {
      statEntry(tr("Équipements"), QString::number(figures_.equipementCount),
                QStringLiteral("precision_manufacturing"), 0xFF2196F3),
      statEntry(tr("Interventions"), QString::number(figures_.interventionCount),
                QStringLiteral("build"), 0xFF4CAF50),
      statEntry(tr("Pannes"), QString::number(figures_.panneCount), QStringLiteral("error"),
                0xFFFF9800),
      statEntry(tr("Coût Total"), totalCostText(), QStringLiteral("euro"), 0xFFF44336),
  };
}

QVariantList DashboardStats::typeShares() const {
  QVariantList shares;
  shares.reserve(figures_.typeShares.size());
  for (const TypeShare& share : figures_.typeShares) {
    shares.append(QVariantMap{{QStringLiteral("type"), share.type},
                              {QStringLiteral("count"), share.count},
                              {QStringLiteral("color"), QColor::fromRgba(share.color)}});
  }
  return shares;
}

QString DashboardStats::lateText(int lateCount) {
  return lateCount > 0 ? QStringLiteral("%1 maintenance(s) en retard").arg(lateCount) : QString();
}

QString DashboardStats::takeLateNotice() {
  // Kept on the service, which lives as long as one start of the register.
  static const char* const kTold = "ornavelLateNoticeTold";
  if (!service_ || !service_->isReady() || service_->property(kTold).toBool()) return {};
  // Marked before the count is known, so a start with no late maintenance uses up the notice too;
  // the mark is shared by all DashboardStats objects on this service.
  service_->setProperty(kTold, true);
  // Counted afresh from the service, since figures_ may hold values given through setFigures().
  return lateText(computeFigures(*service_).lateCount);
}

void DashboardStats::setFigures(DashboardFigures figures) {
  figures_ = std::move(figures);
  emit figuresChanged();
}
