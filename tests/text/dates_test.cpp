/*
 * Holds rfc3339Seconds to a strict reading of timestamps, with a table that pairs each text with
 * its seconds since 1970 or with nothing.
 */
#include "text/dates.h"

#include <gtest/gtest.h>

namespace bm2 {
namespace {

TEST(Rfc3339Test, AMomentIsSecondsSince1970InUtcAndAnythingElseIsNone) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> seconds;
  };
  // Three texts share 1797975000 because they name one moment: 16:30 at five hours behind UTC is
  // 21:30, and the fraction of a second is dropped.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-12-22T21:30:00Z", 1797975000},
      {"2026-12-22T16:30:00-05:00", 1797975000},
      {"2026-12-22 21:30:00.123456z", 1797975000},
      {"2028-02-29T00:00:00Z", 1835395200},  // a leap day
      {"2026-02-29T00:00:00Z", std::nullopt},
      {"2026-12-22T24:00:00Z", std::nullopt},
      {"2026-12-22T21:30:00", std::nullopt},   // no zone
      {"2026-12-22T21:30Z", std::nullopt},     // no seconds
      {"2026-12-22T21:30:00Z ", std::nullopt},
      {"2026-12-22T21:30:00.Z", std::nullopt},
      {"26-12-22T21:30:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rfc3339Seconds(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace bm2
