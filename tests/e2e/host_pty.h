#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace bm2::testing {

// A pseudo-terminal as a Linux BBS host makes one for a native door: the host
// keeps the master side and talks to the caller through it; the door gets
// the slave side as its controlling terminal, left as the kernel makes it
// (cooked, with echo), on its standard input, output and error.
struct HostPty {
  int master = -1;
  std::string slavePath;

  static std::optional<HostPty> open() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return std::nullopt;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || !::ptsname(master)) {
      ::close(master);
      return std::nullopt;
    }
    return HostPty{master, ::ptsname(master)};
  }
};

// In the door's child process before exec: a session of its own whose
// controlling terminal is the slave, in cooked mode with echo, on fds 0, 1
// and 2 (and on `alsoAt` when it is 3 or more, for a host that names the
// descriptor). Ends the child with 97 when the terminal cannot be taken.
inline void takeSlaveAsControllingTerminal(const std::string& slavePath, int alsoAt = -1) {
  ::setsid();
  const int slave = ::open(slavePath.c_str(), O_RDWR);
  if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(97);
  termios cooked{};
  if (::tcgetattr(slave, &cooked) == 0) {
    cooked.c_iflag |= ICRNL;
    cooked.c_oflag |= OPOST | ONLCR;
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    ::tcsetattr(slave, TCSANOW, &cooked);
  }
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(slave, fd);
  if (alsoAt > STDERR_FILENO) ::dup2(slave, alsoAt);
  if (slave > STDERR_FILENO && slave != alsoAt) ::close(slave);
}

}  // namespace bm2::testing
