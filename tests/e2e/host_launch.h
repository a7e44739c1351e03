#pragma once

// The real door started as a Linux BBS host starts it: on a new
// pseudo-terminal in cooked mode that is its controlling terminal, on an
// inherited TCP socket whose caller speaks telnet, or with that socket as
// its standard input and output.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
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

enum class HostIo {
  Pty,           // a new pty, cooked and echoing, 80 by 25, as stdio and controlling terminal
  InheritedTcp,  // a TCP socket on descriptor kInheritedFd, stdio on /dev/null
  StdioTcp,      // a TCP socket as standard input and output
};

inline constexpr int kInheritedFd = 5;

class HostLaunch {
 public:
  // `hostFiles`: files of the host's own left open in the door at the given
  // descriptors, as some hosts leave them.
  HostLaunch(HostIo io, const std::filesystem::path& workDir, std::vector<std::string> args,
             std::map<std::string, std::string> env = {},
             std::vector<std::pair<int, std::filesystem::path>> hostFiles = {}) {
    int doorEnd = -1;
    std::string slaveName;
    telnet_ = io != HostIo::Pty;
    if (io == HostIo::Pty) {
      const std::optional<HostPty> pty = HostPty::open();
      if (!pty) return;
      caller_ = pty->master;
      slaveName = pty->slavePath;
    } else if (!tcpPair(&caller_, &doorEnd)) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      if (io == HostIo::Pty) {
        takeSlaveAsControllingTerminal(slaveName);
        winsize size{25, 80, 0, 0};
        ::ioctl(STDIN_FILENO, TIOCSWINSZ, &size);
      } else if (io == HostIo::StdioTcp) {
        ::dup2(doorEnd, STDIN_FILENO);
        ::dup2(doorEnd, STDOUT_FILENO);
      } else if (doorEnd == kInheritedFd) {
        ::fcntl(doorEnd, F_SETFD, 0);  // already in place: only let it live past exec
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
      } else {
        ::dup2(doorEnd, kInheritedFd);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
      }
      if (io != HostIo::Pty) {
        ::setsid();  // no controlling terminal: the sysop's console is nowhere
        ::dup2(null, STDERR_FILENO);
      }
      for (const auto& [fd, path] : hostFiles) ::dup2(::open(path.c_str(), O_RDWR | O_CREAT, 0644), fd);
      if (::chdir(workDir.c_str()) != 0) ::_exit(99);
      ::unsetenv("BM2_LINE");
      ::unsetenv("BM2_SEED");
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      static std::string door = BM2_DOOR_PATH;
      argv.push_back(door.data());
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(door.c_str(), argv.data());
      ::_exit(98);
    }
    if (doorEnd >= 0) ::close(doorEnd);
  }
  ~HostLaunch() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (caller_ >= 0) ::close(caller_);
  }
  HostLaunch(const HostLaunch&) = delete;
  HostLaunch& operator=(const HostLaunch&) = delete;

  // Reads what the door sends until `text` has come (at or after `from` in
  // what the caller's screen shows) or `seconds` have passed.
  bool waitFor(const std::string& text, double seconds = 10, std::size_t from = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (shown.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count())))
        return shown.find(text, from) != std::string::npos;
    }
    return true;
  }

  // Which of `texts` comes first after everything answered so far.
  std::optional<std::size_t> waitForFirst(const std::vector<std::string>& texts, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      std::optional<std::size_t> first;
      std::size_t at = std::string::npos;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t found = shown.find(texts[i], answered_);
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
    answered_ = shown.find(prompt, answered_) + prompt.size();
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

  // The terminal settings the pty has now (shared by both its ends).
  std::optional<termios> ptySettings() const {
    termios settings{};
    if (caller_ < 0 || ::tcgetattr(caller_, &settings) != 0) return std::nullopt;
    return settings;
  }

  // The exit code, once the door has ended within `seconds`; reads all it sent.
  std::optional<int> exitCode(double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (caller_ >= 0) readSome(20);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (caller_ >= 0 && readSome(50)) {
        }
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
      }
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      if (caller_ < 0) ::usleep(20000);
    }
  }

  std::string received;  // every byte the door sent
  std::string shown;     // the text of it, without colour sequences or telnet commands

 private:
  // Colour sequences (ESC [ ... final) and, on a socket, telnet commands
  // (IAC verb option, IAC IAC for 255) are taken out of what is shown.
  void show(char c) {
    const auto byte = static_cast<unsigned char>(c);
    switch (skipping_) {
      case Skip::None:
        if (byte == 0x1b) {
          skipping_ = Skip::Escape;
        } else if (byte == 0xff && telnet_) {
          skipping_ = Skip::Iac;
        } else {
          shown += c;
        }
        return;
      case Skip::Escape:
        skipping_ = byte == '[' ? Skip::Csi : Skip::None;
        return;
      case Skip::Csi:
        if (byte >= 0x40 && byte <= 0x7e) skipping_ = Skip::None;
        return;
      case Skip::Iac:
        if (byte == 0xff) shown += c;
        skipping_ = byte >= 251 && byte <= 254 ? Skip::Option : Skip::None;
        return;
      case Skip::Option:
        skipping_ = Skip::None;
        return;
    }
  }
  enum class Skip { None, Escape, Csi, Iac, Option };
  Skip skipping_ = Skip::None;
  bool telnet_ = false;

  static bool tcpPair(int* caller, int* door) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return false;
    *caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(*caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    *door = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    return *door >= 0;
  }

  bool readSome(int ms) {
    pollfd p{caller_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(caller_, buffer, sizeof buffer);
    if (n <= 0) return false;  // a pty whose door has gone reads EIO
    received.append(buffer, static_cast<std::size_t>(n));
    for (ssize_t i = 0; i < n; ++i) show(buffer[i]);
    return true;
  }

  std::size_t answered_ = 0;
  int caller_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
};

}  // namespace bm2::testing
