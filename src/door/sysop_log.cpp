#include "door/sysop_log.h"

#include <fstream>

#include "door/fill.h"

namespace bm2 {

void logLine(const RunState& rs, std::string_view text) {
  if (rs.logFileName == "NULL") return;
  // Texts ending in their own newline ("Error opening port %d\n") get no second one.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::ofstream log(rs.home / rs.logFileName, std::ios::app | std::ios::binary);
  if (!log) return;
  log << (rs.bbsKind == BbsKind::Rbbs ? fill("%s %s\n", {rs.callerName, text}) : fill("%s\n", {text}));
}

}  // namespace bm2
