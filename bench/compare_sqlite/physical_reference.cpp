/*
 * Writes a file of the given size with plain system calls, appends a hundred small blocks through
 * the same descriptor, then reads the start of the file back and unlinks it, timing each of the
 * three steps.
 */
#include "physical_reference.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "workload.h"

namespace bench {

PhysicalFigures measurePhysical(const std::string& dir, uint64_t bytes) {
  PhysicalFigures p;
  const std::string path = dir + "/physical.bin";
  std::vector<uint8_t> data(bytes, 0x5a);

  int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  {
    Stopwatch sw;
    size_t done = 0;
    while (done < data.size()) {
      // A call may take fewer bytes than asked, so the loop goes on from `done`.
      ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n <= 0) throw std::runtime_error("write failed");
      done += size_t(n);
    }
    ::fdatasync(fd);
    p.writeMs = sw.ms();
  }
  {
    const int rounds = 100;
    uint8_t small[100] = {};
    Stopwatch sw;
    for (int i = 0; i < rounds; ++i) {
      if (::write(fd, small, sizeof small) != ssize_t(sizeof small)) throw std::runtime_error("write failed");
      ::fdatasync(fd);
    }
    p.syncUs = sw.ns() / 1e3 / rounds;
  }
  ::close(fd);

  fd = ::open(path.c_str(), O_RDONLY);
  {
    // The appends made the file 100 * 100 = 10,000 bytes longer, yet only its first `bytes` are
    // read.
    std::vector<uint8_t> in(bytes);
    Stopwatch sw;
    size_t done = 0;
    while (done < in.size()) {
      ssize_t n = ::read(fd, in.data() + done, in.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    p.readMs = sw.ms();
  }
  ::close(fd);
  ::unlink(path.c_str());
  return p;
}

}  // namespace bench
