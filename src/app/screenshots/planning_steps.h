#pragma once
// Steps of the --screenshots run for the planning and its reservation form.

#include <QList>
#include <QTime>

#include <cstdint>
#include <functional>

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace planning_steps {

// A realistic week of reservations around today (not the demo data).
QCoro::Task<void> addSampleWeek(ScreenshotContext& context);

// The same week, and two appointments the week view does not draw (this
// Tuesday evening and this Saturday), counted by its "+N" markers.
QCoro::Task<void> addSampleWeekWithHiddenAppointments(ScreenshotContext& context);

// Switches the planning to view `view` (0 day, 1 week, 2 month, 3 list).
std::function<QCoro::Task<void>(ScreenshotContext&)> showView(int view);

// A reservation under a fixed key, for the form's editing pictures, assigned
// to these collaborators' keys (a key no collaborator has: one deleted since).
std::function<QCoro::Task<void>(ScreenshotContext&)> storeReservation(
    int64_t key, QTime start, QTime end, QList<int64_t> resources = {2, 0});

// Opens the form's time picker on 09:30.
QCoro::Task<void> openTimePicker(ScreenshotContext& context);

// A subject typed and nobody assigned, then "Enregistrer".
QCoro::Task<void> saveWithoutCollaborator(ScreenshotContext& context);

}  // namespace planning_steps
