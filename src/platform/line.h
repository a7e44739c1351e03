#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "platform/wait_source.h"

namespace bm2 {

// The caller's line: bytes to and from the caller through a receive ring of
// 128 bytes and a transmit ring of 1024, the count of bytes not yet sent, and
// the carrier. Closing gives the line back to the BBS with the call kept.
class RemoteLine : public WaitSource {
 public:
  // The next received byte, or -1 when none is waiting.
  virtual int getByte() = 0;
  // The next received byte without taking it, or -1.
  virtual int peekByte() = 0;
  // True when a byte the caller typed waits unread. Unlike peekByte, a line
  // may answer from what it last saw, with no system call, while nothing can
  // have come since it last looked: for the type-ahead checks between writes.
  virtual bool typedAhead() { return peekByte() >= 0; }
  // True when a byte the caller typed is in hand, asked by a key wait just
  // before it sleeps on the line. A line whose sleep wakes at once for a key
  // already in the kernel need not look first: the sleep is the look.
  virtual bool keyBeforeWait() { return peekByte() >= 0; }
  // Queues a byte for sending: 0, or -1 when the transmit ring is full. The
  // queue is handed on as a whole when it is counted (as the door does before
  // it waits) and when the ring fills, so a screen goes out in one send.
  virtual int putByte(std::uint8_t byte) = 0;
  // Queues bytes from the front of `bytes` as putByte would, one after
  // another, and stops after the first that leaves the line with a backlog
  // (or where putByte would refuse one): the number queued.
  virtual std::size_t putBytes(std::span<const std::uint8_t> bytes) {
    std::size_t queued = 0;
    for (const std::uint8_t byte : bytes) {
      if (putByte(byte) != 0) break;
      ++queued;
      if (backlog() > 0) break;
    }
    return queued;
  }
  // Hands on what is queued, then counts the bytes not yet sent. On a socket
  // or a pseudo-terminal a byte counts as sent once the kernel has it; on a
  // serial line once it has left for the modem.
  virtual int transmitCount() = 0;
  // The bytes the line has been unable to pass on so far, without handing
  // anything on: what a paced send waits for. A line that passes bytes to the
  // kernel counts nothing until the kernel has refused some; a serial line
  // counts as transmitCount does.
  virtual int backlog() = 0;
  // Throws away everything the caller typed that nobody has read.
  virtual void emptyReceive() = 0;
  // True while the caller is still connected. Reads nothing from the caller.
  virtual bool carrier() = 0;
  // True once the line has ended for good: the caller's end closed it, a
  // send failed, or the host told the door to stop. A modem's carrier that
  // has only dropped is not that: it may come back.
  virtual bool hungUp() = 0;
  // Hands the line back to the BBS without hanging up.
  virtual void close() = 0;
  // The speed the BBS left on the line, 0 when unknown.
  virtual long baud() const = 0;
  // How often a key wait must look at the carrier, in seconds: a line whose
  // end wakes the wait by itself never needs to.
  virtual double carrierLookEvery() const { return std::numeric_limits<double>::infinity(); }
};

// Opens the caller's line for port 1 to 4 of the drop file (or the line the
// host named); returns nullptr when it cannot be opened.
class LineOpener {
 public:
  virtual ~LineOpener() = default;
  virtual std::unique_ptr<RemoteLine> open(int port) = 0;
  // The drop file names the line the host handed the caller on ("fd:N",
  // "stdio" or a serial device's path),
  // to be opened in place of the port unless the sysop chose a line. Returns
  // a note for the log when the host's word cannot be taken as it stands.
  virtual std::string handOver(const std::string& line) {
    static_cast<void>(line);
    return {};
  }
  // True when the sysop named the caller's line himself: then the caller is
  // remote on it, whatever the drop file says of local play or ports.
  virtual bool lineNamed() const { return false; }
  // A note for the log on the line last opened: when the drop file's word
  // for it was not taken as it stands, and how the door speaks to the
  // caller on a socket (telnet or not) and why; empty otherwise.
  virtual std::string lineNote() const { return {}; }
};

}  // namespace bm2
