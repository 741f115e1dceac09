#pragma once
// The box file inspector's command: prints a box file's live entries as JSON
// lines or a summary, and compacts a box on request. Only --compact writes;
// it refuses a box whose lock another process holds.

#include <QStringList>

#include <ostream>

namespace inspector {

enum ExitCode {
  kOk = 0,
  kUsage = 1,          // bad arguments, or a file that cannot be read
  kDamagedTail = 2,    // the file ends in a damaged tail (reported, not changed)
  kUndecodable = 3,    // a frame cannot be decoded: the application cannot open the box
  kBoxInUse = 4,       // --compact refused: the box is open in another process
  kCompactFailed = 5,
};

// args are the command-line arguments without the program name. Needs a
// QCoreApplication for --compact.
int runInspector(const QStringList& args, std::ostream& out, std::ostream& err);

}  // namespace inspector
