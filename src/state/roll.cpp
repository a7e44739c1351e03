/*
 * Copies title words into the run state; a later change of crown or name needs another call.
 */
#include "state/roll.h"

#include <string>

namespace bm2 {

void setTitles(RunState& rs) {
  rs.titleWord = std::string(titleWord(rs.player));
  const Player& monarch = monarchRecord(rs);
  rs.monarchTitleWord = (monarch.flags & kMaleFlag) ? "King" : "Queen";
  rs.monarchTitledName = rs.monarchTitleWord + " " + monarch.name;
}

}  // namespace bm2
