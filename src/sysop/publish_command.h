#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace bm2 {

// The exit code of a publish that found a caller playing for the whole of
// its wait, so that a scheduler can tell "try later" from a fault.
inline constexpr int kKingdomBusy = 3;

// How long a publish waits for a caller's run to let go of the kingdom,
// unless told (--wait): a departure lets go a moment after its save.
inline constexpr double kPublishWait = 10;

// brandmere-sysop publish DIR [--to WEBDIR] [--wait SECONDS] [--log FILE]:
// the bulletins in DIR and kingdom.json, index.html and news.txt in WEBDIR
// (DIR/web by default). With --log, a failure is also one line at the end
// of FILE (the door names its sysop log when it publishes after a visit).
// Returns 0 when published, 1 on a failure, 2 for words it does not
// understand, kKingdomBusy when a caller held the kingdom throughout.
int publishCommand(std::span<const std::string_view> words, std::ostream& out, std::ostream& err);

// brandmere-sysop news DIR [--ansi] [--width 40|80]: the day's news for a
// logon display on `out`. It reads the kingdom as it stands without
// holding it, so that a logon never waits on another node's caller; it
// changes nothing. Returns 0, 1 when there is no kingdom to read, 2 for
// words it does not understand.
int newsCommand(std::span<const std::string_view> words, std::ostream& out, std::ostream& err);

}  // namespace bm2
