#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/host_pty.h"
#include "e2e/launched_door.h"

namespace bm2::testing {

// How the host hands the caller to the door.
enum class CallerEnd {
  Socket,  // a socket on standard input and output, no controlling terminal
  Pty,     // a new pseudo-terminal that is the door's controlling terminal
};

// In the environment given to a door on a pty, this value stands for the
// slave's path (BM2_LINE naming the device); the slave is also on fd 3.
inline constexpr const char* kPtyPath = "{pty}";

// The real door, started the way a Linux BBS starts it: in its own session,
// in a working directory of the test's, with the caller on a socket or a
// pseudo-terminal (see CallerEnd).
class DoorProcess : public LaunchedDoor {
 public:
  DoorProcess(const std::filesystem::path& workDir, std::vector<std::string> args,
              std::map<std::string, std::string> env, CallerEnd end = CallerEnd::Socket)
      : LaunchedDoor({.readMs = 2, .idleMicroseconds = 1000}) {
    int fds[2] = {-1, -1};
    std::optional<HostPty> pty;
    if (end == CallerEnd::Pty) {
      pty = HostPty::open();
      if (!pty) return;
      caller_ = pty->master;
      for (auto& [name, value] : env)
        if (value == kPtyPath) value = pty->slavePath;
    } else {
      if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
      caller_ = fds[0];
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      if (pty) {
        takeSlaveAsControllingTerminal(pty->slavePath, 3);
      } else {
        ::setsid();  // no controlling terminal: the sysop's console is nowhere
        ::dup2(fds[1], STDIN_FILENO);
        ::dup2(fds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
      }
      execDoor(workDir, args, env);
    }
    if (fds[1] >= 0) ::close(fds[1]);
  }
  // The host's end of the caller's line, and the door's process, for a
  // benchmark that times the answers itself.
  int callerFd() const { return caller_; }
  pid_t pid() const { return pid_; }
};

}  // namespace bm2::testing
