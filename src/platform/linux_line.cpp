#include "platform/linux_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <linux/sockios.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "platform/linux_console.h"
#include "platform/linux_signals.h"
#include "platform/telnet_line.h"

namespace bm2 {
namespace {

struct SpeedName {
  speed_t speed;
  long baud;
};
constexpr SpeedName kSpeeds[] = {
    {B300, 300},       {B600, 600},       {B1200, 1200},     {B2400, 2400},     {B4800, 4800},
    {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},   {B115200, 115200},
    {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

long baudOf(const termios& settings) {
  const speed_t speed = ::cfgetospeed(&settings);
  for (const SpeedName& s : kSpeeds)
    if (s.speed == speed) return s.baud;
  return 0;
}

void setNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The longest the door waits at its exit for the kernel to hand on its last
// words, and what a pseudo-terminal, which cannot say, is given.
constexpr std::chrono::seconds kLastWordsLimit{2};
constexpr std::chrono::milliseconds kPtyLastWords{500};

bool lostForGood(int error) { return error != EAGAIN && error != EWOULDBLOCK && error != EINTR; }

}  // namespace

FdLine::FdLine(int inFd, int outFd, bool owned) : in_(inFd), out_(outFd), owned_(owned) {
  termios settings{};
  if (::isatty(in_) && ::tcgetattr(in_, &settings) == 0) {
    savedTermios_ = settings;
    baud_ = baudOf(settings);
    int modem = 0;
    kind_ = ::ioctl(in_, TIOCMGET, &modem) == 0 ? Kind::Serial : Kind::Terminal;
    ignoresCarrier_ = kind_ == Kind::Serial && (settings.c_cflag & CLOCAL);
    termios raw = settings;
    raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    raw.c_cflag |= CREAD;
    raw.c_cflag &= static_cast<tcflag_t>(~HUPCL);  // closing must not hang up on the caller
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(in_, TCSANOW, &raw);
  }
  struct stat info {};
  outIsSocket_ = ::fstat(out_, &info) == 0 && S_ISSOCK(info.st_mode);
  // Both before either changes: standard input and output are often one open
  // terminal, whose flags the host must get back as they were.
  savedInFlags_ = ::fcntl(in_, F_GETFL);
  if (out_ != in_) savedOutFlags_ = ::fcntl(out_, F_GETFL);
  setNonBlocking(in_);
  if (out_ != in_) setNonBlocking(out_);
}

FdLine::FdLine(int inFd, int outFd, bool owned, AsAModem) : FdLine(inFd, outFd, owned) { kind_ = Kind::Serial; }

FdLine::~FdLine() { close(); }

bool FdLine::carrierDetect() {
  int modem = 0;
  return ::ioctl(in_, TIOCMGET, &modem) == 0 && (modem & TIOCM_CD);
}

void FdLine::lose() {
  dead_ = true;
  refused_ = false;
  rings_.transmit.clear();
}

ssize_t FdLine::readFromCaller(std::uint8_t* into, std::size_t most) { return ::read(in_, into, most); }

int FdLine::lookAtCaller() {
  pollfd p{in_, POLLIN, 0};
  return ::poll(&p, 1, 0);
}

ssize_t FdLine::writeToCaller(const std::uint8_t* bytes, std::size_t length) {
  // A socket whose peer has gone reports it here, never by killing the door.
  return outIsSocket_ ? ::send(out_, bytes, length, MSG_NOSIGNAL) : ::write(out_, bytes, length);
}

// One look at the kernel, and a read only when it holds something: a key
// wait, a type-ahead check or a screen that stops at a key costs no system
// call at all while nothing can have come since the last look.
void FdLine::lookForInput() {
  if (dead_ || closed_) return;
  if (readableSinceWait_) {
    readableSinceWait_ = false;
    quietSinceWait_ = false;
    mayHaveInput_ = true;
    takeInput();
    return;
  }
  const int ready = lookAtCaller();
  if (ready < 0) return;  // interrupted: look again next time
  quietSinceWait_ = false;
  // A caller who is typing may send more at any moment: the line is taken
  // for quiet only once a look has found nothing.
  mayHaveInput_ = ready > 0;
  if (ready > 0) takeInput();
}

void FdLine::takeInput() {
  std::uint8_t bytes[256];
  for (;;) {
    const ssize_t n = readFromCaller(bytes, sizeof bytes);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) rings_.received(bytes[i]);
      // A short read took all there was: asking again would only hear EAGAIN.
      if (static_cast<std::size_t>(n) < sizeof bytes) return;
      continue;
    }
    if (n == 0 || lostForGood(errno)) lose();
    return;
  }
}

void FdLine::sendQueued() {
  for (;;) {
    const std::uint8_t* start = nullptr;
    const std::size_t length = rings_.transmit.contiguous(&start);
    if (length == 0) {
      refused_ = false;
      return;
    }
    const ssize_t n = writeToCaller(start, length);
    if (n > 0) {
      mayHaveInput_ = true;  // the caller may answer what he now has
      quietSinceWait_ = false;
      rings_.transmit.drop(static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < length) {
        refused_ = true;  // the kernel took only part: the rest must wait for room
        return;
      }
      continue;
    }
    if (n < 0 && lostForGood(errno)) {
      lose();
    } else {
      refused_ = true;
    }
    return;
  }
}

int FdLine::getByte() {
  if (rings_.receive.size() == 0 && !quietSinceWait_) lookForInput();
  return rings_.receive.pop();
}

int FdLine::peekByte() {
  if (rings_.receive.size() == 0 && !quietSinceWait_) lookForInput();
  return rings_.receive.peek();
}

bool FdLine::typedAhead() {
  if (rings_.receive.size() == 0 && mayHaveInput_) lookForInput();
  return rings_.receive.size() > 0;
}

bool FdLine::keyBeforeWait() {
  // Until a wait has been heard to ask the kernel, look as any read would.
  if (!sleepsOnTheKernel_) return peekByte() >= 0;
  // Bytes the last wait heard of are read now; otherwise the kernel is asked
  // by the wait itself, which returns at once for a key already there.
  if (rings_.receive.size() == 0 && readableSinceWait_) lookForInput();
  return rings_.receive.size() > 0;
}

int FdLine::putByte(std::uint8_t byte) {
  if (stopRequested() && !dead_) lose();
  if (dead_ || closed_) return 0;  // a dead line swallows what is sent to it
  if (rings_.transmit.full()) {
    sendQueued();
    if (rings_.transmit.full()) return -1;
  }
  rings_.transmit.push(byte);
  return 0;
}

std::size_t FdLine::putBytes(std::span<const std::uint8_t> bytes) {
  // A serial line's every queued byte is backlog: one at a time, so that the
  // writer paces each.
  if (kind_ == Kind::Serial) return !bytes.empty() && putByte(bytes.front()) == 0 ? 1 : 0;
  if (stopRequested() && !dead_) lose();
  if (dead_ || closed_) return bytes.size();
  std::size_t queued = 0;
  while (queued < bytes.size()) {
    if (rings_.transmit.full()) {
      sendQueued();
      if (rings_.transmit.full()) return queued;
    }
    rings_.transmit.push(bytes[queued++]);
    if (refused_) break;  // the kernel is full: the writer paces the rest
  }
  return queued;
}

int FdLine::driverQueue() {
  // The driver's queue counts too, but not once the modem has dropped the
  // carrier: it may never empty then.
  if (kind_ == Kind::Serial && (ignoresCarrier_ || carrierDetect())) {
    int queued = 0;
    if (::ioctl(out_, TIOCOUTQ, &queued) == 0 && queued > 0) return queued;
  }
  return 0;
}

int FdLine::transmitCount() {
  if (stopRequested() && !dead_) lose();
  if (dead_ || closed_) return 0;
  sendQueued();
  if (dead_) return 0;
  return static_cast<int>(rings_.transmit.size()) + driverQueue();
}

int FdLine::backlog() {
  // A modem's pace is the whole point of pacing; the kernel's is not.
  if (kind_ == Kind::Serial) return transmitCount();
  if (dead_ || closed_ || !refused_) return 0;
  return transmitCount();
}

void FdLine::emptyReceive() {
  // Every write throws away what the caller typed ahead of it, and a key
  // pressed since the last look (while the kingdom's files were being
  // saved, say) may be in the kernel even though nothing went out: one look
  // every time, and a read only when it found something.
  lookForInput();
  rings_.receive.clear();
}

bool FdLine::carrier() {
  // The caller's end closing shows when the line is next read or sent to;
  // looking at the carrier reads nothing, so it never takes a key that a wait
  // would then sleep on.
  if (stopRequested()) return false;
  if (dead_ || closed_) return false;
  if (kind_ != Kind::Serial || ignoresCarrier_) return true;
  return carrierDetect();
}

bool FdLine::hungUp() {
  if (stopRequested() && !dead_) lose();
  return dead_ || closed_;
}

int FdLine::kernelQueue() {
  int queued = 0;
  if (kind_ == Kind::Serial) return driverQueue();
  if (outIsSocket_) return ::ioctl(out_, SIOCOUTQ, &queued) == 0 ? queued : 0;
  if (kind_ == Kind::Terminal) return ::ioctl(out_, TIOCOUTQ, &queued) == 0 ? queued : 0;
  return 0;
}

void FdLine::handOnTheLastWords() {
  // A host may stop relaying the moment the door exits, cutting off what the
  // kernel still holds: the farewell is the caller's only once it has left
  // the kernel too. A hang-up or the host's word to stop ends the wait at once.
  using std::chrono::steady_clock;
  const steady_clock::time_point start = steady_clock::now();
  const steady_clock::time_point until = start + kLastWordsLimit;
  for (;;) {
    if (dead_ || stopRequested()) return;
    sendQueued();
    if (dead_) return;
    const steady_clock::time_point now = steady_clock::now();
    if (now >= until) return;
    // A pseudo-terminal's queue is never counted by Linux (TIOCOUTQ reads 0
    // there whatever the host has still to read): it is given a moment.
    const bool settled = rings_.transmit.size() == 0 && kernelQueue() == 0;
    if (settled && (kind_ != Kind::Terminal || now - start >= kPtyLastWords)) return;
    pollfd p[2] = {{out_, static_cast<short>(rings_.transmit.size() > 0 ? POLLOUT : 0), 0},
                   {stopWakeDescriptor(), POLLIN, 0}};
    const auto step = std::min<steady_clock::duration>(until - now, std::chrono::milliseconds(10));
    if (::poll(p, 2, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(step).count())) > 0 &&
        (p[0].revents & (POLLHUP | POLLERR)))
      return;  // the caller's end has gone: nothing more will be taken
  }
}

void FdLine::close() {
  if (closed_) return;
  handOnTheLastWords();
  closed_ = true;
  if (savedTermios_) {
    termios back = *savedTermios_;
    if (owned_) back.c_cflag &= static_cast<tcflag_t>(~HUPCL);
    // At once, not after the output drains: a caller who stopped reading
    // would otherwise keep the door here for ever.
    ::tcsetattr(in_, TCSANOW, &back);
  }
  if (savedInFlags_ >= 0) ::fcntl(in_, F_SETFL, savedInFlags_);
  if (savedOutFlags_ >= 0) ::fcntl(out_, F_SETFL, savedOutFlags_);
  if (owned_) {
    ::close(in_);
    if (out_ != in_) ::close(out_);
  }
}

int FdLine::descriptor(bool forOutput) const {
  if (dead_ || closed_) return -1;
  // A terminal reports room for output long before its driver's queue has
  // drained: with the ring empty there is nothing to wake for, and a wait
  // for the modem to catch up sleeps its full step instead of spinning.
  if (forOutput) return rings_.transmit.size() > 0 ? out_ : -1;
  return in_;
}

void FdLine::waitEnded(bool forOutput, Readiness readiness) {
  // A wait that watched for the caller's keys and ended without them proves
  // the kernel held none; one that ended with them ready lets the next look
  // read at once; any other wait leaves the question open.
  if (readiness != Readiness::kUnknown) sleepsOnTheKernel_ = true;
  quietSinceWait_ = !forOutput && readiness == Readiness::kQuiet;
  readableSinceWait_ = !forOutput && readiness == Readiness::kReady;
  mayHaveInput_ = !quietSinceWait_;
}

double FdLine::carrierLookEvery() const {
  // A modem's carrier raises no wake-up of its own: a wait looks at it once a
  // second. A socket's or terminal's end wakes the wait when it comes.
  if (kind_ == Kind::Serial && !ignoresCarrier_) return 1.0;
  return std::numeric_limits<double>::infinity();
}

std::string LinuxLineOpener::handOver(const std::string& line) {
  if (lineNamed()) return {};  // the sysop's choice comes first
  // A host that names its stdio or a serial device by name means it.
  if (line == "stdio" || line.starts_with('/')) {
    handedOver_ = line;
    return {};
  }
  const long fd = line.starts_with("fd:") ? std::strtol(line.c_str() + 3, nullptr, 10) : -1;
  // Descriptors 0 to 2 are standard input and output: a host that names
  // one means its stdio.
  if (fd >= 0 && fd <= 2) {
    handedOver_ = "stdio";
    return {};
  }
  // The caller's line is a socket or a serial device; anything else open
  // there (a log, a pipe of the host's) is no line of his.
  struct stat info {};
  const bool open = fd > 2 && fd <= 65535 && ::fstat(static_cast<int>(fd), &info) == 0;
  if (open && (S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode))) {
    handedOver_ = line;
    return {};
  }
  // Some hosts name a descriptor they never passed on (-1, or one of their
  // own) while the caller is on the door's standard input and output.
  handedOver_ = "stdio";
  return "Handle " + line.substr(3) + (open ? " of the drop file is no socket or serial line" : " of the drop file is not open") +
         ": the caller is on standard input and output";
}

CallersLine chooseCallersLine(const std::optional<std::string>& named, const std::optional<std::string>& handedOver,
                              int port, bool stdinIsPty) {
  // A line the sysop names, or the host hands over, is the caller's whatever
  // port number goes with it; only a port of the drop file's own must be one
  // of the four.
  if (named && !named->empty()) return {*named, {}};
  if (handedOver) return {*handedOver, {}};
  if (port < 1 || port > 4) return {};
  // A host that runs its doors on a pseudo-terminal of their own (and writes
  // COM1 in every drop file) has its caller there: a serial port nobody named
  // may be a real modem or the machine's own console, and is left alone.
  if (stdinIsPty)
    return {"stdio", "Port " + std::to_string(port) +
                         " of the drop file is not opened: standard input is a pseudo-terminal, and the caller is on it"};
  return {"/dev/ttyS" + std::to_string(port - 1), {}};
}

bool isPseudoTerminal(int fd) {
  // The slaves of Linux's pseudo-terminals: the Unix98 ones (/dev/pts/N) and
  // the old BSD ones (/dev/ttyp0 ...).
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const unsigned kind = major(info.st_rdev);
  return (kind >= 136 && kind <= 143) || kind == 3;
}

std::unique_ptr<RemoteLine> LinuxLineOpener::open(int port) {
  const CallersLine chosen = chooseCallersLine(spec_, handedOver_, port, isPseudoTerminal(STDIN_FILENO));
  if (chosen.spec.empty()) return nullptr;
  note_ = chosen.note;
  spec_ = chosen.spec;
  int in = -1;
  int out = -1;
  bool owned = false;
  if (*spec_ != "stdio" && !spec_->starts_with("fd:")) {
    in = out = ::open(spec_->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return nullptr;
    owned = true;
  } else if (*spec_ == "stdio") {
    in = STDIN_FILENO;
    out = STDOUT_FILENO;
  } else {
    char* end = nullptr;
    const long fd = std::strtol(spec_->c_str() + 3, &end, 10);
    if (end == spec_->c_str() + 3 || *end != '\0' || fd < 0 || fd > 65535 ||
        ::fcntl(static_cast<int>(fd), F_GETFD) < 0)
      return nullptr;
    in = out = static_cast<int>(fd);
  }
  // The console gives the terminal back before the line takes it over.
  console_.moveApartFrom(in, out);
  // A caller on a TCP socket from another machine speaks telnet; a host's
  // bridge on the loopback has taken the telnet out, but for what a front
  // end on this machine lets through; anything else carries bytes as they
  // are. The sysop's word goes first.
  const TelnetChoice choice = chooseTelnet(in, out, telnet_);
  if (!choice.note.empty()) note_ = note_.empty() ? choice.note : note_ + "; " + choice.note;
  switch (choice.kind) {
    case TelnetChoice::Kind::Telnet:
      return std::make_unique<TelnetLine>(in, out, owned);
    case TelnetChoice::Kind::Bridge:
      return std::make_unique<BridgeLine>(in, out, owned);
    case TelnetChoice::Kind::Bytes:
      break;
  }
  return std::make_unique<FdLine>(in, out, owned);
}

}  // namespace bm2
