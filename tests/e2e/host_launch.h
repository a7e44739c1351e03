#pragma once

// The real door started as a Linux BBS host starts it: on a new
// pseudo-terminal in cooked mode that is its controlling terminal, on an
// inherited TCP socket, or with that socket as its standard input and
// output. The socket comes over the loopback, as a host's own bridge does:
// bytes as they are, unless the door is told `--telnet on`.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/host_pty.h"
#include "e2e/launched_door.h"

namespace bm2::testing {

enum class HostIo {
  Pty,           // a new pty, cooked and echoing, 80 by 25, as stdio and controlling terminal
  InheritedTcp,  // a TCP socket on descriptor kInheritedFd, stdio on /dev/null
  StdioTcp,      // a TCP socket as standard input and output
};

inline constexpr int kInheritedFd = 5;

class HostLaunch : public LaunchedDoor {
 public:
  // `hostFiles`: files of the host's own left open in the door at the given
  // descriptors, as some hosts leave them.
  HostLaunch(HostIo io, const std::filesystem::path& workDir, std::vector<std::string> args,
             std::map<std::string, std::string> env = {},
             std::vector<std::pair<int, std::filesystem::path>> hostFiles = {})
      : LaunchedDoor({.readMs = 20, .idleMicroseconds = 20000}) {
    int doorEnd = -1;
    std::string slaveName;
    telnet_ = io != HostIo::Pty && saysTelnetOn(args);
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
      execDoor(workDir, args, env);
    }
    if (doorEnd >= 0) ::close(doorEnd);
  }

  // The terminal settings the pty has now (shared by both its ends).
  std::optional<termios> ptySettings() const {
    termios settings{};
    if (caller_ < 0 || ::tcgetattr(caller_, &settings) != 0) return std::nullopt;
    return settings;
  }

  std::string shown;  // the text of `received`, without colour sequences or telnet commands

 private:
  const std::string& screen() const override { return shown; }
  // Colour sequences (ESC [ ... final) and, on a socket, telnet commands
  // (IAC verb option, IAC IAC for 255) are taken out of what is shown.
  void arrived(char c) override {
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

  static bool saysTelnetOn(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i] == "--telnet=on" || (args[i] == "--telnet" && i + 1 < args.size() && args[i + 1] == "on")) return true;
    return false;
  }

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
};

}  // namespace bm2::testing
