/*
 * Builds a new kingdom from the source files, or starts a new game in one that stands. Installer
 * does both: run() for an install, reset() for a new game, with problems_ collecting what goes
 * wrong on the way. Each prepares its new contents in memory first, then takes the kingdom's hold,
 * and only then removes or replaces game files. They differ in the writing: run() writes file by
 * file and can stop half done, while reset() copies the old game aside and makes a single joint
 * change.
 */
#include "sysop/installation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_journal.h"
#include "platform/file_layer.h"
#include "platform/files.h"
#include "door/kingdom_hold.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "sysop/map_source.h"
#include "crown/placeholder_monarch.h"
#include "sysop/riddle_source.h"

namespace bm2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Installed exactly as the sources hold them.
constexpr std::array<std::string_view, 8> kCopiedFiles = {
    "textmsg.bml",  "textmsg1.bml", "intro.bml",    "mainmenu.bml",
    "widemenu.bml", "jousters.bml", "instruct.bml", "questhlp.bml",
};

// The files that make a kingdom: either one present means one is installed.
constexpr std::array<std::string_view, 2> kKingdomFiles = {"users.bml", "counties.bml"};

// What the game keeps about a kingdom's past besides its players and
// counties; none of it belongs to a new kingdom.
constexpr std::array<std::string_view, 15> kOldKingdomFiles = {
    "users.bak",    "counties.bak", "messages.bml", "messages.new", "docket.bml",
    "newdock.bml",  "judgment.bml", "tempjudg.bml", "penaltys.bml", "penaltys.new",
    "bookings.bml", "fines.bml",    "monarchs.bml", "thugs.bml",    "newthugs.bml",
};

// The view borrows the bytes, which must outlive it and whatever still points into it.
std::string_view asText(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Serves one install or one reset: problems_ and touched_ are never cleared, so a second run on
// the same object would fail on the first one's problems.
class Installer {
 public:
  Installer(const std::filesystem::path& dataDir, const std::filesystem::path& targetDir)
      : dataDir_(dataDir), bm2_(targetDir / "bm2") {}

  Installation run(bool force) {
    if (!force && kingdomPresent()) return result();
    // The whole kingdom is gathered here before the disk is touched. A source that fails adds a
    // problem and the loop goes on, so one run reports all the faulty sources; the test of
    // problems_ below then stops the install with the old files untouched.
    std::vector<std::pair<std::string_view, Bytes>> files;
    for (const std::string_view name : kCopiedFiles) {
      if (std::optional<Bytes> bytes = source(name)) files.emplace_back(name, std::move(*bytes));
    }
    if (std::optional<Bytes> joust = source("joust.txt")) files.emplace_back("joust.bml", std::move(*joust));
    if (std::optional<Bytes> riddles = compileRiddles()) files.emplace_back("question.bml", std::move(*riddles));
    if (std::optional<Bytes> counties = compileMap()) files.emplace_back("counties.bml", std::move(*counties));
    if (!problems_.empty()) return result();
    files.emplace_back("users.bml", firstRoll());

    std::error_code error;
    // Must precede the hold, whose file lies inside this folder. A folder that is there already is
    // no error.
    std::filesystem::create_directories(bm2_, error);
    if (error) {
      problem(bm2_.string(), "cannot be made: " + error.message());
      return result();
    }
    // Never write a kingdom under a caller's feet: his departure would undo it.
    PosixFileLayer hold;
    if (!hold.holdAlone(bm2_ / kInUseFile)) {
      problem(kInUseFile, "a caller is playing in " + bm2_.string() + " now; install when the door is free");
      return result();
    }
    // Set before the first removal: from here on any problem means the old kingdom may be damaged,
    // and result() reports it as partial.
    touched_ = true;
    for (const std::string_view name : kOldKingdomFiles) {
      // Removing a file that is not there sets no error, so a first install passes through
      // quietly. After a real failure the loop carries on, and the new files are still written.
      std::filesystem::remove(bm2_ / name, error);
      if (error) problem(std::string(name), "cannot be removed: " + error.message());
    }
    for (const auto& [name, bytes] : files) {
      if (!hold.write(bm2_ / name, bytes)) problem(std::string(name), "cannot be written in " + bm2_.string());
    }
    Installation done = result();
    // Installed only if no removal and no write failed; result() itself always says false.
    done.installed = done.problems.empty();
    return done;
  }

  // A new game in an installed kingdom: a fresh realm from the map and the
  // first monarch alone on the roll; the texts, screens, tales and riddles
  // stay as the sysop has them.
  Installation reset(const std::filesystem::path& keepIn) {
    std::error_code error;
    // Either file is enough, so a kingdom that has lost one of the two can still be reset.
    if (!std::filesystem::exists(bm2_ / "users.bml", error) && !std::filesystem::exists(bm2_ / "counties.bml", error)) {
      problem("users.bml", "no kingdom is installed in " + bm2_.string() + "; init sets one up");
      return result();
    }
    // Compiled before the hold and the copying, so a faulty map ends the reset with nothing
    // changed and no folder made.
    const std::optional<Bytes> counties = compileMap();
    if (!counties) return result();
    PosixFileLayer hold;
    if (!hold.holdAlone(bm2_ / kInUseFile)) {
      problem(kInUseFile, "a caller is playing in " + bm2_.string() + " now; reset when the door is free");
      return result();
    }
    // A change cut short by a crash is settled before the copy is taken; otherwise `keepIn` could
    // receive a mixture of old and new files.
    recoverFileChanges(hold, bm2_);
    if (!keepTheOldGame(keepIn)) return result();
    // One change: after a crash the old game stands whole, or the new one.
    std::vector<FileChange> changes = {
        FileChange::replace("counties.bml", *counties),
        FileChange::replace("users.bml", firstRoll()),
    };
    for (const std::string_view name : kOldKingdomFiles) changes.push_back(FileChange::removal(std::string(name)));
    // The joint change leaves the old game standing when it fails, so touched_ stays false in a
    // reset and the result is never partial.
    if (changeFilesTogether(hold, bm2_, changes) == FileChangeOutcome::kUnchanged)
      problem("users.bml", "and counties.bml cannot be written in " + bm2_.string());
    Installation done = result();
    done.installed = done.problems.empty();
    return done;
  }

 private:
  // The monarch goes into the table and `current` stays absent, so the file holds exactly one
  // record. Being the last as well as the first, it is the one decodeUsersFileAsLeft takes for the
  // current player.
  static Bytes firstRoll() {
    Roll roll;
    roll.table.push_back(placeholderMonarch());
    roll.monarch = MonarchRef::tableEntry(0);
    return encodeUsersFile(roll);
  }

  // Copies every file of bm2/ but the hold into `keepIn`, made for them;
  // on a failure the folder goes again and the problem is noted.
  bool keepTheOldGame(const std::filesystem::path& keepIn) {
    std::error_code error;
    // create_directory returns false without an error when the folder exists. That is refused too,
    // so an earlier copy is never mixed with this one or removed by the clean-up below.
    if (!std::filesystem::create_directory(keepIn, error)) {
      problem(keepIn.string(), "cannot be made to keep the old game: " +
                                   (error ? error.message() : std::string("it is there already")));
      return false;
    }
    // If bm2 cannot be opened the iterator is at its end at once and `error` is set; the loop is
    // skipped and the test after it catches the failure.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(bm2_, error)) {
      if (!entry.is_regular_file() || entry.path().filename() == kInUseFile) continue;
      if (!std::filesystem::copy_file(entry.path(), keepIn / entry.path().filename(), error)) break;
    }
    // A successful copy clears `error`, so a value left here belongs to the open or to the copy
    // that broke the loop.
    if (!error) return true;
    // Noted before the clean-up, because remove_all overwrites `error` and the reason would be
    // lost.
    problem(keepIn.string(), "cannot keep the old game: " + error.message());
    std::filesystem::remove_all(keepIn, error);
    return false;
  }

  // Also notes the problem when it finds a kingdom, so run() can return result() straight away.
  bool kingdomPresent() {
    for (const std::string_view name : kKingdomFiles) {
      std::error_code ignored;
      if (std::filesystem::exists(bm2_ / name, ignored)) {
        problem(std::string(name), "a kingdom is already installed in " + bm2_.string() +
                                       "; force the install to replace it");
        return true;
      }
    }
    return false;
  }

  // Nothing means the problem is already noted; the callers just pass the failure on.
  std::optional<Bytes> source(std::string_view name) {
    std::optional<Bytes> bytes = readWholeFile(dataDir_ / name);
    if (!bytes) problem(std::string(name), "missing from " + dataDir_.string());
    return bytes;
  }

  std::optional<Bytes> compileRiddles() {
    const std::optional<Bytes> text = source("riddles.txt");
    if (!text) return std::nullopt;
    RiddleSource riddles = parseRiddles(asText(*text));
    if (!riddles.problems.empty()) {
      take(std::move(riddles.problems));
      return std::nullopt;
    }
    return encodeQuestionFile(riddles.riddles);
  }

  std::optional<Bytes> compileMap() {
    const std::optional<Bytes> text = source("kingdom.map");
    if (!text) return std::nullopt;
    MapSource map = parseKingdomMap(asText(*text));
    if (!map.problems.empty()) {
      take(std::move(map.problems));
      return std::nullopt;
    }
    // A reference into map.kingdom, so the owner set below is part of what gets encoded.
    County& camelot = map.kingdom.counties[kCamelotIndex];
    if (!camelot.city) {
      problem("kingdom.map", "M5 must be the city of Camelot, where the crown keeps its treasury");
      return std::nullopt;
    }
    // Camelot is always held in the monarch's name.
    camelot.city->owner = titledName(placeholderMonarch());
    return encodeCountiesFile(map.kingdom);
  }

  void take(std::vector<SourceProblem> more) {
    for (SourceProblem& each : more) problems_.push_back(std::move(each));
  }
  void problem(std::string file, std::string message) {
    problems_.push_back({std::move(file), 0, std::move(message)});
  }
  // Copies the problems so far. A missing source gives installed false and partial false; a write
  // that fails after touched_ is set gives partial true.
  Installation result() { return {false, touched_ && !problems_.empty(), problems_}; }

  std::filesystem::path dataDir_;
  std::filesystem::path bm2_;
  std::vector<SourceProblem> problems_;
  bool touched_ = false;
};

}  // namespace

Installation resetKingdom(const std::filesystem::path& dataDir, const std::filesystem::path& targetDir,
                          const std::filesystem::path& keepIn) {
  return Installer(dataDir, targetDir).reset(keepIn);
}

Installation installKingdom(const std::filesystem::path& dataDir,
                            const std::filesystem::path& targetDir, bool force) {
  return Installer(dataDir, targetDir).run(force);
}

}  // namespace bm2
