#include <gtest/gtest.h>

#include <string>

#include "camelot/camelot_rig.h"
#include "door/textlib.h"

namespace bm2 {
namespace {

using testing::ServicesRig;

// Some of the installation's sections are printed straight into the middle
// of a sentence whose other half is a run of short lines of the game's own.
// Wide lines in them break the passage into ragged halves on every screen,
// and the sentence they leave hanging must end close to where the game's
// half begins.
TEST(SplicedSectionsTest, SectionsSetBetweenShortLinesKeepToANarrowScreen) {
  struct Case {
    Library library;
    const char* key;
  };
  const Case cases[] = {
      {Library::Second, "DENOFTHIEVES"},  // informer: "... his / little brother for a modest fee."
      {Library::Second, "NOBLEBIRTH"},    // informer: "\"My mother IS / of noble birth!\""
      {Library::Second, "PIGEONS"},       // spared leaders: "... promiseth thee / 50 GP's in taxes"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ServicesRig rig;
    showSection(rig.rs, c.library, c.key, false);
    const std::string shown = rig.shownSinceLastLook();
    std::size_t lines = 0;
    for (std::size_t at = 0; at < shown.size();) {
      std::size_t end = shown.find('\n', at);
      if (end == std::string::npos) end = shown.size();
      std::string line = shown.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) ++lines;
      EXPECT_LE(line.size(), 40u) << line;
      at = end + 1;
    }
    EXPECT_GE(lines, 2u);
  }
}

}  // namespace
}  // namespace bm2
