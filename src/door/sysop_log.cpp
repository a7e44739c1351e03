#include "door/sysop_log.h"

#include <cstdio>
#include <fstream>

#include "text/fill.h"

namespace bm2 {
namespace {

void append(const std::filesystem::path& log, const std::string& line) {
  std::ofstream file(log, std::ios::app | std::ios::binary);
  if (file) file << line;
}

}  // namespace

std::string logStamp(const LocalTime& at) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", at.date.year, at.date.month, at.date.day,
                at.hour, at.minute, at.second);
  return stamp;
}

std::optional<std::filesystem::path> sysopLogPath(const RunState& rs) {
  if (rs.logFileName == "NULL") return std::nullopt;
  // CHAIN.TXT names the BBS's own log, relative to where the BBS started the
  // door; every other kind's log is the kingdom's sysmsgs.bm2.
  return (rs.bbsKind == BbsKind::Wwiv ? rs.dropDir : rs.home) / rs.logFileName;
}

void logLine(const RunState& rs, std::string_view text) {
  const std::optional<std::filesystem::path> log = sysopLogPath(rs);
  if (!log) return;
  // Texts ending in their own newline ("Error opening port %d\n") get no second one.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (rs.bbsKind == BbsKind::Wwiv) {
    append(*log, fill("%s\n", {text}));
    return;
  }
  append(*log, fill("%s %s %s\n", {logStamp(rs.clock.localTime()), rs.callerName, text}));
}

void logToTheKingdom(const std::filesystem::path& home, Clock& clock, std::string_view text) {
  std::error_code error;
  if (!std::filesystem::is_directory(home / "bm2", error)) return;
  append(home / "sysmsgs.bm2", fill("%s %s\n", {logStamp(clock.localTime()), text}));
}

}  // namespace bm2
