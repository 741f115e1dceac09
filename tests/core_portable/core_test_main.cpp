// The portable core tests. Run with "--open-box <folder> <name>", the
// program is the second process of the lock tests instead: it tries to open
// the box and says how that went through its exit code.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "box_files.h"
#include "core_test_support.h"
#include "file_system.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// Exit codes of the second process.
constexpr int kOpened = 0;
constexpr int kRefusedByLock = 3;
constexpr int kOtherFailure = 4;

int openBoxAndLeave(const std::string& folder, const std::string& name) {
  try {
    auto fs = vessa::defaultFileSystem();
    vessa::BoxFiles files(fs, vessa::BoxPaths::of(folder, name, fs->separator()), {});
    files.open();
    files.close();
    return kOpened;
  } catch (const vessa::LockHeldError&) {
    return kRefusedByLock;
  } catch (const std::exception& e) {
    std::cerr << "second process: " << e.what() << "\n";
    return kOtherFailure;
  }
}

// The arguments as UTF-8: on Windows main's own are in the ANSI code page,
// which cannot hold every letter of a path.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<std::string> out;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 0; wide && i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
    out.push_back(arg);
  }
  if (wide) ::LocalFree(wide);
  return out;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = utf8Arguments(argc, argv);
  if (arguments.size() == 4 && arguments[1] == "--open-box") return openBoxAndLeave(arguments[2], arguments[3]);
  coretest::setSelfPath(argv[0]);
  doctest::Context context(argc, argv);
  return context.run();
}
