/*
 * Works out the reliability figures of one piece of equipment over a chosen period. A setter that
 * changes something signals its own property, then calls refresh(), which also runs when the
 * service reports a change. refresh() gathers the inputs afresh and stores start_ and figures_,
 * from which the texts are made on request.
 */
#include "reliability_figures.h"

#include "clock.h"
#include "french_format.h"

ReliabilityFigures::ReliabilityFigures(QObject* parent) : QObject(parent) {}

void ReliabilityFigures::setService(VessaService* service) {
  if (service == service_) return;
  // Without this, the previous service would go on triggering refreshes. On the first call the
  // connection is empty and nothing happens.
  disconnect(serviceConnection_);
  service_ = service;
  if (service_)
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &ReliabilityFigures::refresh);
  emit serviceChanged();
  refresh();
}

void ReliabilityFigures::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
  refresh();
}

void ReliabilityFigures::setPeriod(int period) {
  // Tested before the cast, so a number outside the enum, such as -1, never reaches period_.
  if (period < 0 || period > int(reliability::Period::Everything) || period == int(period_))
    return;
  period_ = reliability::Period(period);
  emit periodChanged();
  refresh();
}

QStringList ReliabilityFigures::periodChoices() {
  return {QStringLiteral("90 jours"), QStringLiteral("365 jours"), QStringLiteral("Tout")};
}

QString ReliabilityFigures::periodText() const {
  if (!start_.isValid()) return {};
  // Derived from the stored figures rather than from the clock, so the text describes the period
  // they cover even when it is read later.
  const QDateTime end = start_.addMSecs(figures_.periodMs);
  return QStringLiteral("Du %1 au %2")
      .arg(french_format::shortDate(start_), french_format::shortDate(end));
}

QString ReliabilityFigures::definitionsText() {
  return QStringLiteral(
      "Pannes : déclarées dans la période. Arrêt : de la panne à sa réparation (ou à maintenant "
      "si elle est en cours), chevauchements comptés une fois. MTTR : durée moyenne des "
      "réparations terminées. MTBF : (période − arrêts) / pannes. Disponibilité : (période − "
      "arrêts) / période. La période ne commence pas avant la mise en service.");
}

void ReliabilityFigures::refresh() {
  // Emptied first, so that with no service, no id or an unknown record nothing of the previous
  // equipment enters the figures.
  breakdowns_.clear();
  commissioning_ = {};
  // A closed register (a restore) reads as empty.
  if (service_ && !equipementId_.isEmpty()) {
    if (const auto equipement = service_->equipementRegister().get(equipementId_)) {
      commissioning_ = equipement->dateMiseEnService;
      const auto pannes = service_->getPannesForEquipement(equipementId_);
      breakdowns_.reserve(pannes.size());
      for (const auto& p : pannes) breakdowns_.push_back({p->datePanne, p->dateReparation});
    }
  }
  // One reading of the clock serves both calls, so the start and the figures refer to the same
  // moment.
  const QDateTime now = Clock::now();
  start_ = reliability::periodStart(period_, now, commissioning_, breakdowns_);
  figures_ = reliability::compute(breakdowns_, start_, now);
  emit figuresChanged();
}
