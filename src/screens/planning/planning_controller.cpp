/*
 * Feeds the planning calendar from the registers and prints the reservations. Setting a service
 * connects to its reservation register, loads the collaborators as resources, then builds the
 * entries; later changes of the reservations rebuild the entries only. Changes pass through
 * scheduleReload(), which merges those arriving together by means of reloadPending_. Entry ids
 * carry the register keys as text, and reservationKeyFor() turns them back into keys when an entry
 * is opened.
 */
#include "planning_controller.h"

#include <QHash>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>

#include "calendar_geometry.h"
#include "clock.h"
#include "pdf_generator.h"

namespace {

// No service gives an empty list, so printPlanning() covers both cases with a single test and may
// use service_ after it.
std::vector<std::shared_ptr<Reservation>> reservationsOf(const VessaService* service) {
  return service ? service->reservationRegister().all()
                 : std::vector<std::shared_ptr<Reservation>>{};
}

// The integer key a register holds a record under (the planning's records
// are keyed by their register), or nothing.
template <class E>
std::optional<qint64> numberOf(const RecordRegister<E>& reg, const E& record) {
  const auto key = reg.keyOf(record);
  if (key && key->isNumber()) return key->number();
  return std::nullopt;
}

}  // namespace

// The calendar data belongs to the controller as its child and exists from the start, so data_
// needs no null check.
PlanningController::PlanningController(QObject* parent)
    : QObject(parent), data_(new CalendarData(this)) {}

PlanningController::~PlanningController() = default;

void PlanningController::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  watchRegisters();
  emit serviceChanged();
  // The screen starts: resources once, then the entries.
  loadResources();
  // Called directly, not scheduled: the entries are in place when the setter returns.
  reload();
}

void PlanningController::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

// The colours repeat after six: position 6 gives 6 % 6 = 0, the first colour again.
QColor PlanningController::resourceColor(int position) {
  static constexpr std::array<QRgb, 6> palette{0xFF2196F3, 0xFF4CAF50, 0xFFF44336,
                                               0xFFFF9800, 0xFF9C27B0, 0xFF009688};
  return QColor::fromRgba(palette[size_t(position) % palette.size()]);
}

// The colour position advances only for a resource really added, so a null record leaves no gap in
// the palette. A record without an integer key gets the id -1.
QList<CalendarResource> PlanningController::resourcesFrom(
    const RecordRegister<Collaborateur>& collaborateurs) {
  QList<CalendarResource> resources;
  int position = 0;
  for (const auto& c : collaborateurs.all()) {
    if (!c) continue;
    CalendarResource r;
    r.id = numberOf(collaborateurs, *c).value_or(-1);
    r.name = c->nomComplet();
    r.color = resourceColor(position++);
    resources << r;
  }
  return resources;
}

// First names are gathered by key beforehand, so each reservation finds its people without
// searching the register again.
QList<CalendarEntry> PlanningController::entriesFrom(
    const RecordRegister<Reservation>& reservations,
    const RecordRegister<Collaborateur>& collaborateurs) {
  QHash<qint64, QString> firstNames;
  firstNames.reserve(collaborateurs.count());
  for (const auto& c : collaborateurs.all())
    if (const auto key = c ? numberOf(collaborateurs, *c) : std::nullopt)
      firstNames.insert(*key, c->prenom);

  QList<CalendarEntry> entries;
  entries.reserve(qsizetype(reservations.count()));
  size_t position = 0;
  for (const auto& r : reservations.all()) {
    // Counted before the null check, so it is the place in the register. If the first record is
    // null and the second has no integer key, the second becomes "#2".
    ++position;
    if (!r) continue;
    CalendarEntry e;
    const auto key = numberOf(reservations, *r);
    e.id = key ? QString::number(*key) : QStringLiteral("#") + QString::number(position);
    e.start = r->startTime;
    e.end = r->endTime;
    e.subject = r->subject;
    e.color = r->color();
    e.resourceIds.reserve(r->resourceIds.size());
    QStringList names;
    // An id with no known collaborator stays among the resource ids but adds no name to the
    // detail.
    for (int64_t id : r->resourceIds) {
      e.resourceIds << qint64(id);
      const auto it = firstNames.constFind(qint64(id));
      if (it != firstNames.constEnd()) names << *it;
    }
    e.detail = names.join(QStringLiteral(", "));
    entries << std::move(e);
  }
  return entries;
}

// Never searches from before now. At 14:20 on 10 June, a calendar showing 12 June starts the
// search at 00:00 on the 12th, while one showing 3 June starts it at 14:20 on the 10th.
QString PlanningController::proposedStart(const QDateTime& shown) {
  const QDateTime now = Clock::now();
  const QDateTime from =
      shown.isValid() ? std::max(now, shown.toLocalTime().date().startOfDay()) : now;
  return isoText(calendar::nextWorkingHour(from));
}

QString PlanningController::isoText(const QDateTime& dateTime) {
  // QML hands a JS date over as a date-time that may not be local.
  return dateTime.isValid() ? dateTime.toLocalTime().toString(Qt::ISODate) : QString();
}

void PlanningController::loadResources() {
  if (!service_) {
    data_->setResources({});
    return;
  }
  data_->setResources(resourcesFrom(service_->collaborateurRegister()));
}

void PlanningController::reload() {
  // Cleared first, so a reload already queued finds nothing pending and does not run a second
  // time.
  reloadPending_ = false;
  if (service_)
    data_->setEntries(
        entriesFrom(service_->reservationRegister(), service_->collaborateurRegister()));
  else
    data_->setEntries({});
  ++reloadCount_;
  emit reloaded();
}

// The old connections are dropped even when the new service is null; otherwise the previous
// service's register would go on causing reloads.
void PlanningController::watchRegisters() {
  for (const auto& connection : registerConnections_) QObject::disconnect(connection);
  registerConnections_.clear();
  if (!service_) return;
  RegisterSignals* reservations = &service_->reservationRegister();
  registerConnections_ << connect(reservations, &RegisterSignals::changed, this,
                                  &PlanningController::scheduleReload)
                       << connect(reservations, &RegisterSignals::reset, this,
                                  &PlanningController::scheduleReload);
}

// The first call queues the reload for after the current event and the next ones return at once,
// so 50 changes in a row cost one rebuild. With this as the timer's context, nothing runs once the
// controller is destroyed.
void PlanningController::scheduleReload() {
  if (reloadPending_) return;
  reloadPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (reloadPending_) reload();
  });
}

void PlanningController::visibleDatesChanged(bool scheduleList) {
  if (!scheduleList) scheduleReload();
}

qint64 PlanningController::reservationKeyFor(const QString& entryId) const {
  // The entry's id is its reservation's key: twins with the same start and
  // subject each open themselves.
  if (!data_->entry(entryId) || !service_) return -1;
  bool ok = false;
  const qulonglong key = entryId.toULongLong(&ok);
  // An id such as "#2" is not a number and ends here, as does any key above 4294967295.
  if (!ok || key > std::numeric_limits<uint32_t>::max()) return -1;
  // Still stored under that key (the entry may be older than the register).
  return service_->reservationRegister().get(qint64(key)) ? qint64(key) : -1;
}

bool PlanningController::printPlanning() {
  auto reservations = reservationsOf(service_);
  if (reservations.empty()) {
    if (messages_) messages_->show(QStringLiteral("Aucune réservation à imprimer."));
    return false;
  }
  if (messages_) messages_->show(QStringLiteral("Génération du PDF..."));
  // One job at a time: a new print replaces the previous document.
  if (printJob_) printJob_->deleteLater();
  printJob_ = new PrintJob(this);
  printJob_->setDocumentName(PdfGenerator::reservationsDocumentName(Clock::now().date()));
  // The job must exist before generation starts, because the generator is given its progress
  // reporter and cancel flag. The collaborator register is passed by address, not copied.
  printJob_->run(PdfGenerator::generateReservationsPdf(
      std::move(reservations), &service_->collaborateurRegister(), printJob_->progressReporter(),
      printJob_->cancelFlag()));
  emit printJobChanged();
  return true;
}
