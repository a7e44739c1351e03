#include "door/sysop_log.h"

#include <fstream>

#include "text/fill.h"

namespace bm2 {
namespace {

void append(const std::filesystem::path& log, const std::string& line) {
  std::ofstream file(log, std::ios::app | std::ios::binary);
  if (file) file << line;
}

}  // namespace

std::optional<std::filesystem::path> sysopLogPath(const RunState& rs) {
  if (rs.logFileName == "NULL") return std::nullopt;
  // CHAIN.TXT names the BBS's own log, relative to where the BBS started the
  // door; every other kind's log is the kingdom's sysmsgs.bm2.
  const std::filesystem::path& base = rs.bbsKind == BbsKind::Wwiv ? rs.dropDir : rs.home;
  return base / rs.logFileName;
}

void logLine(const RunState& rs, std::string_view text) {
  const std::optional<std::filesystem::path> log = sysopLogPath(rs);
  if (!log) return;
  // Texts ending in their own newline ("Error opening port %d\n") get no second one.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  append(*log, rs.bbsKind == BbsKind::Rbbs ? fill("%s %s\n", {rs.callerName, text}) : fill("%s\n", {text}));
}

void logToTheKingdom(const std::filesystem::path& home, std::string_view text) {
  std::error_code error;
  if (!std::filesystem::is_directory(home / "bm2", error)) return;
  append(home / "sysmsgs.bm2", fill("%s\n", {text}));
}

}  // namespace bm2
