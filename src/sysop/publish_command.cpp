/*
 * Runs the publish and news commands: each reads its words, does its work through the file layer
 * and the clock, and returns an exit code. Both take a single DIR, with options before or after
 * it, and answer words they cannot place with the usage text. publishCommand writes pages to a web
 * directory and can log a failure, while newsCommand prints the news to `out` alone.
 */
#include "sysop/publish_command.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "door/sysop_log.h"
#include "platform/linux_clock.h"
#include "sysop/kingdom_news.h"
#include "sysop/publishing.h"
#include "text/dates.h"

namespace bm2 {
namespace {

// Exit codes a calling script can tell apart; publishCommand also returns kKingdomBusy when a
// caller is playing.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadWords = 2;

int usage(std::ostream& err, std::string_view command) {
  err << "usage: brandmere-sysop " << command
      << (command == "publish" ? " DIR [--to WEBDIR] [--wait SECONDS] [--log FILE]\n"
                               : " DIR [--ansi] [--width 40|80]\n")
      << "       (brandmere-sysop with no words says more)\n";
  return kBadWords;
}

std::optional<double> seconds(std::string_view text) {
  double value = 0;
  // Stops at the first character that is no part of the number, so "2.5" is read while "30s" is
  // refused for its leftover letter.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 3600) return std::nullopt;
  return value;
}

// Dated as the kingdom's log dates a line; the publisher speaks for no caller.
void appendToLog(const std::filesystem::path& log, Clock& clock, std::string_view line) {
  std::ofstream file(log, std::ios::app | std::ios::binary);
  // A log that cannot be opened is passed over in silence: the exit code still tells how the
  // publishing went.
  if (file) file << logStamp(clock.localTime()) << ' ' << line << '\n';
}

}  // namespace

int publishCommand(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
  std::optional<std::filesystem::path> dir, webDir, log;
  double wait = kPublishWait;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // False on the last word, so an option left without its value matches none of the first three
    // branches and ends in the usage text.
    const bool valued = i + 1 < words.size();
    if (words[i] == "--to" && valued) {
      webDir = words[++i];
    } else if (words[i] == "--log" && valued) {
      log = words[++i];
    } else if (words[i] == "--wait" && valued) {
      const std::optional<double> given = seconds(words[++i]);
      if (!given) return usage(err, "publish");
      wait = *given;
    } else if (!words[i].starts_with("--") && !dir) {
      dir = words[i];
    } else {
      return usage(err, "publish");
    }
  }
  if (!dir) return usage(err, "publish");
  // Settled after the loop, because --to may stand before or after DIR.
  if (!webDir) webDir = *dir / "web";

  PosixFileLayer files;
  LinuxClock clock;
  const Publication done = publishKingdom(files, clock, *dir, *webDir, wait);
  switch (done.outcome) {
    case Publication::Outcome::kPublished:
      out << "Published the kingdom in " << (*dir / "bm2").string() << " to " << webDir->string()
          << " (kingdom.json, index.html, news.txt), and its bulletins beside it.\n";
      return kDone;
    case Publication::Outcome::kBusy:
      err << "A caller is playing in " << (*dir / "bm2").string()
          << ": the kingdom is busy, and nothing was published. Try again when the door is free.\n";
      // Logged only when --log was given, as a run from a timer may have nobody reading `err`.
      if (log) appendToLog(*log, clock, "The kingdom was busy; its pages in " + webDir->string() + " were not refreshed");
      return kKingdomBusy;
    case Publication::Outcome::kFailed:
      break;
  }
  for (const std::string& problem : done.problems) err << problem << '\n';
  // The log gets only the first problem, to stay at one line, while `err` has them all. This
  // relies on a failed publication naming at least one.
  if (log) appendToLog(*log, clock, "Could not publish the kingdom to " + webDir->string() + ": " + done.problems.front());
  return kFailed;
}

int newsCommand(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
  std::optional<std::filesystem::path> dir;
  NewsStyle style;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--ansi") {
      style.ansi = true;
    } else if (words[i] == "--width" && i + 1 < words.size() && (words[i + 1] == "40" || words[i + 1] == "80")) {
      style.width = words[++i] == "40" ? 40 : 80;
    } else if (!words[i].starts_with("--") && !dir) {
      dir = words[i];
    } else {
      return usage(err, "news");
    }
  }
  if (!dir) return usage(err, "news");
  PosixFileLayer files;
  LinuxClock clock;
  std::string why;
  // `why` is filled by the reader and printed when no kingdom comes back.
  const std::optional<KingdomOutside> outside = readKingdomOutside(files, *dir, dateText(clock.today()), why);
  if (!outside) {
    err << why << '\n';
    return kFailed;
  }
  out << kingdomNews(outside->face, style);
  // Tests the stream after writing, so output that has already failed, on a closed pipe for
  // instance, is not reported as done.
  return out ? kDone : kFailed;
}

}  // namespace bm2
