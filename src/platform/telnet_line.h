#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux_line.h"
#include "platform/telnet.h"

namespace bm2 {

// The caller's line over a TCP socket, which speaks telnet: his commands are
// taken out of what he types and answered, and a byte 255 the game sends
// goes out doubled. Everything else is as on any descriptor.
class TelnetLine : public FdLine {
 public:
  TelnetLine(int inFd, int outFd, bool owned);
  ~TelnetLine() override;

 protected:
  ssize_t readFromCaller(std::uint8_t* into, std::size_t most) override;
  ssize_t writeToCaller(const std::uint8_t* bytes, std::size_t length) override;

 private:
  // Sends what must go out before the game's next bytes; false (errno set)
  // while some of it still waits.
  bool sendPending();

  TelnetFilter filter_;
  std::vector<std::uint8_t> raw_;      // what one read brought
  std::vector<std::uint8_t> keys_;     // the caller's keys in it
  std::vector<std::uint8_t> escaped_;  // the game's bytes as they go out
  std::vector<std::uint8_t> pending_;  // answers, and the second half of a doubled 255
};

// The caller's line over a socket that is not known to speak telnet (a
// host's bridge): bytes are bytes both ways, but for the telnet commands a
// front end on the same machine may pass on, which are taken out of the keys
// and never answered. Nothing is negotiated, and a 255 goes out single.
class BridgeLine : public FdLine {
 public:
  BridgeLine(int inFd, int outFd, bool owned);
  ~BridgeLine() override;

 protected:
  ssize_t readFromCaller(std::uint8_t* into, std::size_t most) override;

 private:
  StrayTelnetFilter filter_;
  std::vector<std::uint8_t> raw_;   // what one read brought
  std::vector<std::uint8_t> keys_;  // the caller's keys in it, not all yet taken
  std::size_t taken_ = 0;           // how many of keys_ have been
};

// True for an address of this machine's own loopback: 127.0.0.0/8, ::1, and
// 127.x.x.x written as an IPv6 address (::ffff:127.0.0.1).
bool isLoopbackAddress(const sockaddr_storage& address);

// True for a descriptor that is a TCP socket from another machine, whose
// caller speaks telnet. A TCP socket from this machine's loopback is a host's
// own bridge (Synchronet's passthru socket, for every call), which has taken
// the telnet out already; a socket pair, a Unix socket or a pipe speaks none.
bool speaksTelnet(int fd);

// Whether the caller's line speaks telnet: as the sysop says (--telnet),
// else as its socket's peer says.
bool speaksTelnet(int inFd, int outFd, std::optional<bool> sysopSays);

// How the door speaks to the caller on his line, and the log's word on why.
struct TelnetChoice {
  enum class Kind { Telnet, Bridge, Bytes };  // Bytes: no socket, nothing to take out
  Kind kind = Kind::Bytes;
  std::string note;  // empty where there was nothing to choose
};
TelnetChoice chooseTelnet(int inFd, int outFd, std::optional<bool> sysopSays);

}  // namespace bm2
