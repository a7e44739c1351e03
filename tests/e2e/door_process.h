#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/host_pty.h"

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
class DoorProcess {
 public:
  DoorProcess(const std::filesystem::path& workDir, std::vector<std::string> args,
              std::map<std::string, std::string> env, CallerEnd end = CallerEnd::Socket) {
    int fds[2] = {-1, -1};
    std::optional<HostPty> pty;
    if (end == CallerEnd::Pty) {
      pty = HostPty::open();
      if (!pty) return;
      caller_ = pty->master;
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
      if (::chdir(workDir.c_str()) != 0) ::_exit(99);
      ::unsetenv("BM2_LINE");
      ::unsetenv("BM2_SEED");
      for (const auto& [name, value] : env)
        ::setenv(name.c_str(), pty && value == kPtyPath ? pty->slavePath.c_str() : value.c_str(), 1);
      std::vector<char*> argv;
      static std::string door = BM2_DOOR_PATH;
      argv.push_back(door.data());
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(door.c_str(), argv.data());
      ::_exit(98);
    }
    if (fds[1] >= 0) ::close(fds[1]);
  }
  ~DoorProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (caller_ >= 0) ::close(caller_);
  }
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // Reads what the door sends until `text` has come (at or after `from`) or
  // `seconds` have passed.
  bool waitFor(const std::string& text, double seconds = 10, std::size_t from = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (received.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count())))
        return received.find(text, from) != std::string::npos;
    }
    return true;
  }

  // Which of `texts` comes first after everything answered so far, waiting
  // up to `seconds`; nullopt when none has come.
  std::optional<std::size_t> waitForFirst(const std::vector<std::string>& texts, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      std::optional<std::size_t> first;
      std::size_t at = std::string::npos;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t found = received.find(texts[i], answered_);
        if (found < at) {
          at = found;
          first = i;
        }
      }
      if (first) return first;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return std::nullopt;
    }
  }

  // Answers a prompt once its last words have come, after everything seen so far.
  bool answer(const std::string& prompt, const std::string& keys) {
    if (!waitFor(prompt, 20, answered_)) return false;
    answered_ = received.find(prompt, answered_) + prompt.size();
    ::usleep(20000);
    type(keys);
    return true;
  }
  void type(const std::string& keys) { [[maybe_unused]] auto n = ::write(caller_, keys.data(), keys.size()); }
  void hangUp() {
    ::close(caller_);
    caller_ = -1;
  }
  void signal(int number) { ::kill(pid_, number); }
  // The host's end of the caller's line, and the door's process, for a
  // benchmark that times the answers itself.
  int callerFd() const { return caller_; }
  pid_t pid() const { return pid_; }

  // The exit code, once the door has ended within `seconds`; reads all it sent.
  std::optional<int> exitCode(double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (caller_ >= 0) readSome(2);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (caller_ >= 0 && readSome(50)) {
        }
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
      }
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      if (caller_ < 0) ::usleep(1000);
    }
  }

  std::string received;

 private:
  bool readSome(int ms) {
    pollfd p{caller_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(caller_, buffer, sizeof buffer);
    if (n <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::size_t answered_ = 0;
  int caller_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
};

}  // namespace bm2::testing
