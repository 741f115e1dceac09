#pragma once
// The demonstration register written into every box of the register that is
// found empty at start, so that each screen has something to show.

#include <qcoro/qcorotask.h>

class VessaService;

// Seeds register by register (the embedded store's at its first start; a
// team server's only when asked: a shared register starts empty). Seeds box by box (equipment, interventions, breakdowns, collaborators,
// articles, kanban tasks; reservations are left alone). Each box is tested
// when its turn comes, and each write is awaited before the next begins.
QCoro::Task<void> addDemoData(VessaService& service);
