#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bm2 {

// The telnet protocol as a caller's TCP connection speaks it, for a door
// that was handed the socket after the BBS has set the session up. Commands
// from the caller (IAC sequences) are taken out of what he types, IAC IAC
// being one byte 255; the telnet line end (CR LF, or CR NUL) is one Enter.
// Option requests are answered only as far as keeping the session working:
// the door echoes and suppresses go-ahead, both sides may send binary, and
// everything else is declined. Every option is answered a few times at most,
// so a confused client can never draw the door into a loop.
class TelnetFilter {
 public:
  // Takes bytes as they came from the caller, in any pieces: his keys go to
  // the end of `keys`, the answers to send him to the end of `answers`.
  void fromCaller(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys,
                  std::vector<std::uint8_t>& answers);

 private:
  enum class State { Data, Command, Option, Sub, SubCommand };
  void negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers);
  void answer(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers);

  State state_ = State::Data;
  std::uint8_t verb_ = 0;
  bool afterCr_ = false;
  std::array<bool, 256> doorDoes_{};    // options the door has agreed to perform
  std::array<bool, 256> callerDoes_{};  // options the door has let the caller perform
  std::array<std::uint8_t, 256> answered_{};
};

// The caller's keys on a line that does not speak telnet, where a front end
// on the same machine (a TLS tunnel, a gateway that runs telnet to the host,
// a sysop's own telnet client) may still pass on the caller's telnet
// commands: a keep-alive, a window-size report. A well-formed command (IAC,
// then a command byte 240 to 254: one of the two-byte commands, DO, DONT,
// WILL or WONT with its option, or SB ... IAC SE) is taken out and answered
// by nothing. A 255 followed by anything else is the caller's key, as a
// bridge that took the telnet out passes a typed 255 on. A command split
// between reads is held until the rest comes.
class StrayTelnetFilter {
 public:
  // Takes bytes as they came, in any pieces; the keys go to the end of `keys`.
  void fromCaller(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys);
  // Told when the line holds nothing more for now: a 255 that came last is
  // the caller's key, not the first half of a command, and goes to `keys`.
  // (A command byte after an IAC is surely a command, and is held on.)
  void nothingMoreYet(std::vector<std::uint8_t>& keys);

  // The longest subnegotiation taken for one: past it, what was held is keys.
  static constexpr std::size_t kLongestSub = 256;

 private:
  void take(std::uint8_t byte, std::vector<std::uint8_t>& keys);
  void release(std::vector<std::uint8_t>& keys);

  std::vector<std::uint8_t> held_;  // what may be the start of a command
  bool subIac_ = false;             // inside SB, the last byte was an IAC
};

// The door's bytes as they go to a telnet caller: each byte 255 doubled,
// into `out` (emptied first), or as a new vector.
void telnetEscape(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> telnetEscaped(std::span<const std::uint8_t> bytes);

namespace telnet {
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
}  // namespace telnet

}  // namespace bm2
