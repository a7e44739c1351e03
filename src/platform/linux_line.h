#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>

#include <memory>
#include <optional>
#include <string>

#include "platform/line.h"
#include "platform/line_rings.h"

namespace bm2 {

class LinuxConsole;

// The caller's line over a descriptor: a serial device, a pseudo-terminal, a
// socket or a pair of pipes. A terminal is put in raw mode (a serial line
// keeps the speed and framing the BBS left) and given its settings back at
// close, without hanging up. A socket or pipe has lost its carrier once the
// peer has closed it or it fails; a serial line's carrier is the modem's DCD.
class FdLine : public RemoteLine {
 public:
  // `owned`: the door opened the descriptor itself and closes it.
  FdLine(int inFd, int outFd, bool owned);
  // A modem's line whatever the descriptor is: for a test of a modem's
  // pace and carrier over a socket, whose carrier is carrierDetect's.
  struct AsAModem {};
  FdLine(int inFd, int outFd, bool owned, AsAModem);
  ~FdLine() override;
  FdLine(const FdLine&) = delete;
  FdLine& operator=(const FdLine&) = delete;

  int getByte() override;
  int peekByte() override;
  bool typedAhead() override;
  int putByte(std::uint8_t byte) override;
  std::size_t putBytes(std::span<const std::uint8_t> bytes) override;
  int transmitCount() override;
  int backlog() override;
  void emptyReceive() override;
  bool carrier() override;
  bool hungUp() override;
  void close() override;
  long baud() const override { return baud_; }
  int descriptor(bool forOutput) const override;
  void waitEnded(bool forOutput, Readiness readiness) override;
  bool keyBeforeWait() override;
  double carrierLookEvery() const override;

  int inputFd() const { return in_; }
  int outputFd() const { return out_; }

 protected:
  // The one place bytes come in from the caller and the one place they go
  // out, as read(2) and write(2) answer: a layer that speaks a protocol over
  // the descriptor (telnet) overrides these two, and calls close() from its
  // own destructor.
  virtual ssize_t readFromCaller(std::uint8_t* into, std::size_t most);
  virtual ssize_t writeToCaller(const std::uint8_t* bytes, std::size_t length);
  // The one look at the kernel, without waiting: > 0 when the caller's side
  // is readable, 0 when it holds nothing, < 0 when the look was interrupted.
  virtual int lookAtCaller();
  // A modem's carrier detect (DCD), as the serial driver reports it.
  virtual bool carrierDetect();

 private:
  enum class Kind { Stream, Terminal, Serial };
  void lookForInput();
  void takeInput();
  void sendQueued();
  void lose();
  int driverQueue();
  // What the kernel still holds of the door's bytes: a serial driver's or
  // a pseudo-terminal's output queue, a socket's send queue.
  int kernelQueue();
  // At the exit: waits, bounded, until the last words have left the kernel.
  void handOnTheLastWords();

  int in_;
  int out_;
  bool owned_;
  Kind kind_ = Kind::Stream;
  bool ignoresCarrier_ = false;  // a serial line the BBS set to ignore DCD
  bool outIsSocket_ = false;
  bool dead_ = false;
  bool closed_ = false;
  bool refused_ = false;  // the kernel would not take all that was queued
  // The caller's bytes may be waiting in the kernel, as far as a check for
  // type-ahead between the lines of one screen cares: true until a look finds
  // the descriptor empty, and again once the door has handed bytes on (the
  // caller may answer them), has waited without hearing that nothing came, or
  // has found the caller typing. A write never trusts it: keys reach the
  // kernel whenever the caller presses them.
  bool mayHaveInput_ = true;
  // The last wait watched the caller's keys and ended without any, and the
  // door has done nothing since: a look now would find the kernel empty.
  bool quietSinceWait_ = false;
  // The last wait heard from the kernel that the caller's side is readable
  // (keys, or his end gone), and nobody has read since: read without asking.
  bool readableSinceWait_ = false;
  // A wait has said what the kernel holds: the door's waits sleep on the
  // kernel, so a key wait's sleep returns at once for a key already there.
  bool sleepsOnTheKernel_ = false;
  long baud_ = 0;
  std::optional<termios> savedTermios_;
  int savedInFlags_ = -1;
  int savedOutFlags_ = -1;
  LineRings rings_;
};

// The line the caller is on: a device's path, "stdio" or "fd:N" (empty when
// there is none to open), and a note for the log when the drop file's word
// was not taken as it stands.
struct CallersLine {
  std::string spec;
  std::string note;
};

// Chooses the caller's line: the sysop's `named` line, else the line the
// host `handedOver`, else port 1 to 4 of the drop file: standard input and
// output when `stdinIsPty`, else /dev/ttyS(port-1).
CallersLine chooseCallersLine(const std::optional<std::string>& named, const std::optional<std::string>& handedOver,
                              int port, bool stdinIsPty);

// True when `fd` is the slave side of a pseudo-terminal.
bool isPseudoTerminal(int fd);

// Opens the line the host hands the caller on: the sysop's --line or
// BM2_LINE (stdio, fd:N or a device path), else the descriptor the drop file
// names, else port n of the drop file: standard input and output when they
// are a pseudo-terminal, else /dev/ttyS(n-1). Moves the
// sysop's console off the line's terminal. `telnet` is the sysop's word on
// whether the caller speaks telnet; unsaid, a TCP socket's peer decides.
class LinuxLineOpener : public LineOpener {
 public:
  LinuxLineOpener(std::optional<std::string> lineSpec, LinuxConsole& console, std::optional<bool> telnet = {})
      : spec_(std::move(lineSpec)), named_(spec_ && !spec_->empty()), telnet_(telnet), console_(console) {}
  std::unique_ptr<RemoteLine> open(int port) override;
  std::string handOver(const std::string& line) override;
  bool lineNamed() const override { return named_; }
  std::string lineNote() const override { return note_; }

 private:

  std::optional<std::string> spec_;
  bool named_;  // the sysop named the line
  std::optional<std::string> handedOver_;
  std::string note_;
  std::optional<bool> telnet_;
  LinuxConsole& console_;
};

}  // namespace bm2
