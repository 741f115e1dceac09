/*
 * Gives the core tests their scratch folders, raw file access and a way to start this same program
 * a second time. Paths travel as UTF-8 strings and become fs::path only at the moment of a file
 * system call, through the two converters below. Failures of the read and write helpers surface as
 * exceptions, so a test stops at the broken step. Starting the second process is written twice,
 * once for Windows and once for POSIX systems; both wait for the child to end and hand back its
 * exit code.
 */
#include "core_test_support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace coretest {
namespace {

// Read only by the POSIX runSelf, and there only when the /proc link cannot be resolved.
std::string selfPath;

// Going through char8_t makes the path class take the bytes as UTF-8. A plain char string would be
// read in the platform's narrow encoding, which on Windows need not be UTF-8.
fs::path fromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string toUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

char separator() { return static_cast<char>(fs::path::preferred_separator); }

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  // The random number keeps separate runs apart, the counter keeps folders within one run apart.
  const std::string name = "ornavel-core-\xc3\xa9t\xc3\xa9-" + std::to_string(random()) + "-" +
                           std::to_string(counter++);
  const fs::path dir = fs::temp_directory_path() / fromUtf8(name);
  fs::create_directories(dir);
  // Trailing separators are stripped so that file() puts exactly one between folder and name; the
  // size check leaves a bare root intact.
  path_ = toUtf8(dir.lexically_normal().make_preferred());
  while (path_.size() > 1 && path_.back() == separator()) path_.pop_back();
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from reporting file system errors by exception, which
  // must not leave a destructor.
  std::error_code ignored;
  fs::remove_all(fromUtf8(path_), ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + separator() + name; }

bool fileExists(const std::string& path) { return fs::exists(fromUtf8(path)); }

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(fromUtf8(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(fromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream failed too, so it is reported here as well.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> listFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fromUtf8(path))) names.push_back(toUtf8(entry.path().filename()));
  // The directory iterator gives entries in no specified order; sorting lets tests compare against
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void setSelfPath(const std::string& path) { selfPath = path; }

#ifdef _WIN32

namespace {
std::wstring widen(const std::string& text) {
  // The first call only measures, the second fills the buffer. The explicit byte count means no
  // terminating null is counted or written.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// Quotes one argument for the C runtime's command-line parser.
std::wstring quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them. One backslash before a quote becomes 1
    // * 2 + 1 = 3: two for the backslash itself and one that escapes the quote.
    if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
    else out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}
}  // namespace

int runSelf(const std::vector<std::string>& arguments) {
  wchar_t module[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH * 4);
  if (length == 0) return -1;
  std::wstring command = quoted(std::wstring(module, length));
  for (const auto& arg : arguments) command += L" " + quoted(widen(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer.
  if (!::CreateProcessW(module, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return -1;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

#else

int runSelf(const std::vector<std::string>& arguments) {
  std::error_code ec;
  // The link names the running executable whatever the working directory is.
  std::string program = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec) program = selfPath;
  std::vector<char*> argv;
  argv.push_back(program.data());
  // argv needs writable strings. The copies are complete before their addresses are taken, so no
  // pointer is left dangling by a growing vector.
  std::vector<std::string> copies(arguments);
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal can interrupt waitpid, in which case the wait is repeated.
  while (::waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal has no exit code and gives -1, the same as one that did not start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace coretest
