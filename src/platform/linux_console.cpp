#include "platform/linux_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/linux_signals.h"
#include "platform/ansi_colour.h"

namespace bm2 {
namespace {

bool sameDevice(int a, int b) {
  struct stat sa {}, sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when `fd` is this process's controlling terminal. /dev/tty cannot tell
// by its device number, which is its own (5,0), never the terminal's.
bool isControllingTerminal(int fd) { return fd >= 0 && ::isatty(fd) && ::tcgetsid(fd) >= 0; }

}  // namespace

LinuxConsole::LinuxConsole() { adopt(STDIN_FILENO, STDOUT_FILENO, false); }

LinuxConsole::~LinuxConsole() { release(); }

void LinuxConsole::adopt(int inFd, int outFd, bool owned) {
  in_ = inFd;
  out_ = outFd;
  owned_ = owned;
  ended_ = false;
  // A terminal that speaks UTF-8 gets the PC art of the screens translated.
  utf8_ = out_ >= 0 && ::isatty(out_) &&
          localeSpeaksUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  if (in_ >= 0 && ::isatty(in_) && ::tcgetattr(in_, &saved_) == 0) {
    termios raw = saved_;
    raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawSet_ = ::tcsetattr(in_, TCSAFLUSH, &raw) == 0;
  }
}

void LinuxConsole::restore() {
  if (rawSet_) ::tcsetattr(in_, TCSAFLUSH, &saved_);
  rawSet_ = false;
}

void LinuxConsole::release() {
  restore();
  if (owned_) ::close(in_);
  in_ = out_ = -1;
  owned_ = false;
}

void LinuxConsole::moveApartFrom(int lineIn, int lineOut) {
  release();
  keys_.clear();
  // A host that runs the door on a pseudo-terminal of its own makes it the
  // door's controlling terminal: that is the caller's screen, not the sysop's.
  if (isControllingTerminal(lineIn) || isControllingTerminal(lineOut)) return;
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  if (sameDevice(tty, lineIn) || sameDevice(tty, lineOut)) {
    ::close(tty);
    return;
  }
  adopt(tty, tty, true);
}

void LinuxConsole::show(std::string_view text) {
  std::string translated;
  if (utf8_) {
    translated = pcArtAsUtf8(text);
    text = translated;
  }
  while (out_ >= 0 && !text.empty()) {
    const ssize_t n = ::write(out_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{out_, POLLOUT, 0};
      ::poll(&p, 1, 1000);
      continue;
    }
    if (n <= 0) {
      out_ = -1;  // the sysop's screen has gone: the game goes on without it
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void LinuxConsole::setColour(int colour) { show(colourSequence(colour)); }

void LinuxConsole::clear() { show("\x1b[H\x1b[2J"); }

void LinuxConsole::beep() { show("\a"); }

void LinuxConsole::fillKeys() {
  if (in_ < 0 || ended_) return;
  pollfd p{in_, POLLIN, 0};
  while (::poll(&p, 1, 0) > 0) {
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
    unsigned char bytes[64];
    const ssize_t n = ::read(in_, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      ended_ = true;
      return;
    }
    for (ssize_t i = 0; i < n; ++i) keys_.push_back(bytes[i]);
  }
}

int LinuxConsole::readKey() {
  fillKeys();
  if (keys_.empty()) return -1;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void LinuxConsole::flushKeys() {
  fillKeys();
  keys_.clear();
}

bool LinuxConsole::closed() { return stopRequested() || (ended_ && keys_.empty()); }

int LinuxConsole::descriptor(bool forOutput) const {
  if (forOutput || ended_) return -1;
  return in_;
}

}  // namespace bm2
