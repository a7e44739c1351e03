// CHAIN.TXT as any BBS may write it: the caller's name and the log come out
// as texts that fit their room on one line.

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

BM2_FUZZ_HARNESS(chain) {
  fuzz::ShowRig show;
  readChain(show.rig.rs, fuzz::asText(input));
  for (const auto& [text, room, what] : {std::tuple<const std::string&, std::size_t, const char*>{
                                             show.rig.rs.callerName, kCallerNameRoom, "the caller's name"},
                                         {show.rig.rs.logFileName, kLogNameRoom, "the log's name"}}) {
    fuzz::require(text.size() <= room, std::string(what) + " is longer than its room");
    fuzz::require(text.find_first_of(std::string_view("\n\0", 2)) == std::string::npos,
                  std::string(what) + " holds a line feed or a NUL");
  }
}
