#pragma once

#include <cstdint>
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

  int in_;
  int out_;
  TelnetFilter filter_;
  std::vector<std::uint8_t> raw_;      // what one read brought
  std::vector<std::uint8_t> keys_;     // the caller's keys in it
  std::vector<std::uint8_t> escaped_;  // the game's bytes as they go out
  std::vector<std::uint8_t> pending_;  // answers, and the second half of a doubled 255
};

// True for a descriptor that is a TCP socket, whose caller speaks telnet; a
// socket pair, a Unix socket or a pipe speaks none.
bool speaksTelnet(int fd);

}  // namespace bm2
