#pragma once
// The modes for whoever looks after the workstation: backup, check of a
// backup, restore and CSV export, run without a window or a display, through
// the same services as the screens (BackupService, CsvExport). Messages are
// in French; the outcome is the exit code.

#include "app_options.h"

namespace command_line {

constexpr int kDone = 0;
// Refused or failed: a file that is not a valid backup, a write that failed,
// a restore without --yes, an unknown register.
constexpr int kRefused = 1;
// Another copy of the application holds the register.
constexpr int kHeldElsewhere = 2;
// The command line is not understood (the same code: either way nothing ran).
constexpr int kBadArguments = 2;

// Runs the mode the options name on the running QCoreApplication's event
// loop and returns its exit code.
int run(const AppOptions &options);

} // namespace command_line
