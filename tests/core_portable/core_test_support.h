#pragma once
// Helpers of the portable core tests: a temporary folder that goes away, raw
// file access beside the engine's own, and a second copy of this program.

#include <cstdint>
#include <string>
#include <vector>

namespace coretest {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Its name carries a non-ASCII letter, so every
// path that reaches the engine has a character outside ASCII.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // UTF-8, with the platform's separator.
  const std::string& path() const { return path_; }
  // path() + separator + name.
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

char separator();

// Whole-file access that does not go through the engine.
bool fileExists(const std::string& path);
std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The files of a folder, by name, sorted.
std::vector<std::string> listFolder(const std::string& path);

// Runs this test program again with the given arguments and returns its exit
// code (-1 when it could not be started).
int runSelf(const std::vector<std::string>& arguments);

// Set by main from the command line.
void setSelfPath(const std::string& path);

}  // namespace coretest
