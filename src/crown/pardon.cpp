/*
 * Tries the court files one after another, logging a failed removal and going on to the next.
 */
#include "crown/pardon.h"

#include "text/fill.h"
#include "door/sysop_log.h"

namespace bm2 {

bool pardon(RunState& rs) {
  bool all = true;
  for (const std::string_view file : kPardonedFiles) {
    if (rs.files->remove(rs.dataPath(file))) continue;
    logLine(rs, fill("Failed to delete bm2/%s at the pardon", {file}));
    all = false;
  }
  return all;
}

}  // namespace bm2
