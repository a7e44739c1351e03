#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bm2 {

// BBSDEV.DRP, the drop file today's hosts have agreed on: 19 lines or more
// of UTF-8 (no byte-order mark), ending in CR LF or LF, its first line the
// version 1.x. A host that writes it means every word, so it is read
// strictly: a file that breaks a rule is refused whole, never half taken.
struct BbsdevDrop {
  enum class Comms { Local, Stdio, Socket, Serial };
  Comms comms = Comms::Local;
  std::string line;                     // "fd:N" for a socket, "stdio", or the serial device
  std::string alias;                    // the name the board shows the caller by
  int columns = 80;                     // his screen
  int rows = 24;
  bool ansi = false;
  std::optional<std::int64_t> logoff;   // seconds since 1970 UTC; none: no limit
  std::string characterSet;             // the IANA name of the door's terminal data, as written
  bool sysop = false;                   // access level sysop or cosysop
  int node = 0;
};

// The file read, or the rule it breaks as one line for the sysop
// ("line 2: comms type fossil ..."). `content` is the whole file.
std::variant<BbsdevDrop, std::string> parseBbsdev(std::string_view content);

}  // namespace bm2
