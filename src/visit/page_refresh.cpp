/*
 * Builds the publisher's argument list from the run's home folder and target and starts it
 * detached; an empty answer from the start means success, and other text is logged as the reason.
 */
#include "visit/page_refresh.h"

#include <string>
#include <vector>

#include "door/sysop_log.h"
#include "text/fill.h"

namespace bm2 {

void refreshThePages(RunState& rs) {
  if (!rs.host.publishTo) return;
  std::vector<std::string> args = {"publish", rs.home.string(), "--to", rs.host.publishTo->string()};
  if (const std::optional<std::filesystem::path> log = sysopLogPath(rs)) {
    args.push_back("--log");
    args.push_back(log->string());
  }
  const std::string why = rs.programs->startDetached(rs.host.publisher, args);
  if (!why.empty()) logLine(rs, fill("Could not publish the kingdom to %s: %s", {rs.host.publishTo->string(), why}));
}

}  // namespace bm2
