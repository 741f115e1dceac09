/*
 * Fills the planning with reservations and sets up the pictures of its views and form. Data steps
 * store reservations through the data service, and the sample week is placed by the application's
 * Clock, so it follows the current date. Form steps act on the screen by property or function
 * name, then wait for transitions.
 */
#include "planning_steps.h"

#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "clock.h"
#include "planning_sample_week.h"
#include "reservation.h"
#include "main_application_widget.h"
#include "screenshot_screens.h"
#include "vessa_service.h"
#include "screen_steps.h"

using namespace std::chrono_literals;

namespace planning_steps {

QCoro::Task<void> addSampleWeek(ScreenshotContext& context) {
  // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday moves back 2 days and a
  // Sunday 6, both to the Monday of the same week.
  const QDate today = Clock::now().date();
  co_await planning_sample_week::addSampleWeek(*context.root->dataService(), today.addDays(1 - today.dayOfWeek()));
}

QCoro::Task<void> addSampleWeekWithHiddenAppointments(ScreenshotContext& context) {
  co_await addSampleWeek(context);
  VessaService& service = *context.root->dataService();
  const QDate monday = Clock::now().date().addDays(1 - Clock::now().date().dayOfWeek());
  const auto staff = service.collaborateurRegister().keys();
  // The reservations name their collaborator by number, so without a numeric first key the step
  // ends with just the sample week stored.
  if (staff.empty() || !staff.front().isNumber()) co_return;
  const int64_t first = staff.front().number();
  // Under fixed keys: each look's picture stores them again.
  const struct {
    qint64 key;
    // Days after Monday: 1 is Tuesday, 5 is Saturday.
    int day;
    // Whole hours handed to QTime, so they must stay within 0 to 23; 24 would give an invalid
    // time.
    int from;
    int to;
    const char* subject;
  } hidden[] = {{9101, 1, 19, 21, "Vidange compresseur (hors heures)"},
                {9102, 5, 9, 12, "Astreinte du samedi"}};
  for (const auto& h : hidden) {
    auto r = std::make_shared<Reservation>();
    r->subject = QString::fromUtf8(h.subject);
    r->startTime = QDateTime(monday.addDays(h.day), QTime(h.from, 0));
    r->endTime = QDateTime(monday.addDays(h.day), QTime(h.to, 0));
    r->colorValue = 0xFF795548;
    r->resourceIds = {first};
    co_await service.reservationRegister().put(h.key, r);
  }
}

std::function<QCoro::Task<void>(ScreenshotContext&)> showView(int view) {
  return [view](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);
    planning_sample_week::showView(context.screen, view);
    co_await QCoro::sleepFor(300ms);
  };
}

// The day is fixed at 3 March 2026 and the caller chooses the times alone, so a reservation cannot
// run past midnight. The keys in `resources` are stored without checking that a collaborator has
// them.
std::function<QCoro::Task<void>(ScreenshotContext&)> storeReservation(int64_t key, QTime start, QTime end,
                                                                      QList<int64_t> resources) {
  return [key, start, end, resources](ScreenshotContext& context) -> QCoro::Task<void> {
    auto r = std::make_shared<Reservation>();
    r->subject = QStringLiteral("Graissage de la presse hydraulique");
    r->startTime = QDateTime(QDate(2026, 3, 3), start);
    r->endTime = QDateTime(QDate(2026, 3, 3), end);
    r->colorValue = 0xFF4CAF50;
    r->resourceIds = resources;
    co_await context.root->dataService()->reservationRegister().put(qint64(key), r);
  };
}

QCoro::Task<void> openTimePicker(ScreenshotContext& context) {
  co_await QCoro::sleepFor(100ms);
  auto* picker = context.screen->findChild<QObject*>(QStringLiteral("timePicker"));
  // The null test comes first, so a missing picker is never called. invokeMethod returns false if
  // no `openAt` accepts the two ints, which ends in the same failure.
  if (!picker || !QMetaObject::invokeMethod(picker, "openAt", Q_ARG(int, 9), Q_ARG(int, 30)))
    context.fail(QStringLiteral("no time picker with openAt(hour, minute)"));
  co_await QCoro::sleepFor(400ms);
}

// Sets the subject and no collaborator, then submits through the screen's own function, so the
// form's response to the missing assignment is what remains on screen.
QCoro::Task<void> saveWithoutCollaborator(ScreenshotContext& context) {
  co_await QCoro::sleepFor(100ms);
  if (auto* form = qvariant_cast<QObject*>(context.screen->property("form")))
    form->setProperty("subject", QStringLiteral("Contrôle des extincteurs"));
  screen_steps::invoke(context, context.screen, "_submitForm");
  co_await QCoro::sleepFor(400ms);
}

}  // namespace planning_steps
