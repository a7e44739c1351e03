// DORINFO1.DEF as any BBS may write it: the caller's name comes out as a
// text that fits its room on one line, and remote play has a port.

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

namespace {
void requireOneLine(std::string_view text, std::size_t room, const char* what) {
  fuzz::require(text.size() <= room, std::string(what) + " is longer than its room");
  fuzz::require(text.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos,
                std::string(what) + " holds a line feed or a NUL");
}
}  // namespace

BM2_FUZZ_HARNESS(dorinfo) {
  fuzz::ShowRig show;
  readDorinfo(show.rig.rs, fuzz::asText(input));
  requireOneLine(show.rig.rs.callerName, kCallerNameRoom, "the caller's name");
  fuzz::require(show.rig.rs.remote == (show.rig.rs.port != 0), "remote play without a port, or the reverse");
}
