/*
 * Picks the sysop's command from the first word, hands the rest to a handler and gives that
 * handler's exit code back unchanged. init and reset share one reader of words and, once the
 * kingdom is in place, end in the same check that the check command runs, so their code is then
 * the check's. That check deals with an interrupted save before it looks at the kingdom's files.
 * Words that match no command, or come in the wrong number, end in the usage text and code 2.
 */
#include "sysop/sysop_command.h"

#include <string>
#include <vector>

#include "platform/file_journal.h"
#include "door/kingdom_hold.h"
#include "sysop/data_check.h"
#include "sysop/docket_view.h"
#include "sysop/letters_view.h"
#include "sysop/noble_edit.h"
#include "sysop/reset_command.h"
#include "sysop/settings_command.h"
#include "sysop/installation.h"
#include "sysop/publish_command.h"
#include "sysop/roll_keeping.h"

namespace bm2 {
namespace {

// The exit codes given by the functions here; the code 3 named in the usage text comes through
// from publishCommand.
constexpr int kSound = 0;
constexpr int kProblems = 1;
constexpr int kBadWords = 2;

constexpr std::string_view kUsage =
    "usage: brandmere-sysop init DIR [--force] [--data SRC]\n"
    "         sets up a new kingdom in DIR/bm2 from the sources in SRC;\n"
    "         --force replaces a kingdom already there\n"
    "       brandmere-sysop check DIR\n"
    "         checks the kingdom in DIR/bm2 as the game will read it\n"
    "       brandmere-sysop list DIR\n"
    "         the roll of nobles, the monarch marked\n"
    "       brandmere-sysop show DIR NAME\n"
    "         one noble's record, fiefs and contracts\n"
    "       brandmere-sysop remove DIR NAME\n"
    "         takes a noble off the roll; his cities are left to nobody\n"
    "       brandmere-sysop reset DIR [--data SRC] [--yes]\n"
    "         a new game on the installed texts: a fresh map, the roll emptied;\n"
    "         asks first unless --yes, and keeps the old game in DIR/bm2-DATE\n"
    "       brandmere-sysop edit DIR NAME FIELD=VALUE ...\n"
    "         changes a noble's purse, vault, knights, potions or square, or his\n"
    "         narrow, ansi or expert flag (on or off)\n"
    "       brandmere-sysop letters DIR NAME\n"
    "         the letters waiting for a noble\n"
    "       brandmere-sysop docket DIR\n"
    "         the court's open cases and its verdicts\n"
    "       brandmere-sysop settings DIR\n"
    "         the kingdom's settings, from DIR/bm2/settings.txt\n"
    "       brandmere-sysop set DIR KEY=VALUE ...\n"
    "         changes them (JOUST_PURSES, IDLE_MINUTES) for the door's next start\n"
    "       brandmere-sysop publish DIR [--to WEBDIR] [--wait SECONDS] [--log FILE]\n"
    "         the bulletins in DIR, and kingdom.json, index.html and news.txt\n"
    "         in WEBDIR (DIR/web by default): only what every caller may see;\n"
    "         with --log a failure is also a line in FILE\n"
    "       brandmere-sysop news DIR [--ansi] [--width 40|80]\n"
    "         the day's news for a logon display: the monarch, the top five,\n"
    "         the latest public notices\n"
    "       NAME is a noble's BBS name, his name with or without his title, or\n"
    "       any whole words of his names. check, letters, docket, settings, set\n"
    "       and news may run while a caller is playing in DIR; publish waits up\n"
    "       to 10 seconds (--wait) for him to leave, then gives up with exit\n"
    "       code 3; the others refuse.\n";

// For words not understood. A plain request for help prints the same text on the other stream,
// with code 0.
int usage(std::ostream& err) {
  err << kUsage;
  return kBadWords;
}

// The code follows from the list alone: an empty list prints nothing and gives 0.
int report(const std::vector<SourceProblem>& problems, std::ostream& out) {
  for (const SourceProblem& problem : problems) out << describe(problem) << '\n';
  return problems.empty() ? kSound : kProblems;
}

// A save that a crash cut short is finished or dropped first, as the door
// would at its next start, so that the files checked are the ones it plays;
// but never under a caller's feet, whose own save may be under way.
std::vector<SourceProblem> finishInterruptedSave(const std::filesystem::path& dir, std::ostream& out) {
  const std::filesystem::path bm2 = dir / "bm2";
  PosixFileLayer files;
  // Without a journal there is nothing to finish, so the hold is not asked for and the check can
  // run beside a caller.
  if (!files.exists(bm2 / kJournalFile)) return {};
  // The hold comes before the recovery, which may change the files. When it is refused the check
  // goes on with the files as they stand, and no problem is added, so a caller at play does not by
  // himself turn the exit code to 1.
  if (!files.holdAlone(bm2 / kInUseFile)) {
    out << "A caller is playing now; the save under way in " << kJournalFile << " is left to the door.\n";
    return {};
  }
  const FileRecovery recovery = recoverFileChanges(files, bm2);
  for (const std::string& note : recovery.notes) out << "Recovered: " << note << '\n';
  // Only a stuck recovery counts as a problem; the other outcomes leave no more than their notes.
  if (recovery.kind != FileRecovery::Kind::kStuck) return {};
  return {{kJournalFile, 0, "an interrupted save can be neither finished nor dropped; the door will not start"}};
}

int check(const std::filesystem::path& dir, std::ostream& out) {
  // A stuck save does not end the check: its problem heads the list and those of checkKingdom
  // follow.
  std::vector<SourceProblem> problems = finishInterruptedSave(dir, out);
  for (SourceProblem& problem : checkKingdom(dir)) problems.push_back(std::move(problem));
  if (report(problems, out) == kSound) out << "Kingdom in " << dir.string() << " is sound.\n";
  return problems.empty() ? kSound : kProblems;
}

// The words of init and reset: the kingdom's folder, --data SRC, and the
// one switch the command takes (--force, --yes), in any order.
struct KingdomWords {
  // DIR as typed, without the bm2 folder beneath it.
  std::filesystem::path target;
  std::filesystem::path dataDir;
  bool switched = false;
};

// dataDir comes in holding the default and is overwritten by --data. The words "k --data src
// --force", read for init, give target k, dataDir src and switched true. Nothing comes back when
// there is no folder, when there is a second one, or when a switch belongs to the other command,
// such as --force given to reset.
std::optional<KingdomWords> readKingdomWords(std::span<const std::string_view> words, std::filesystem::path dataDir,
                                             std::string_view theSwitch) {
  std::optional<std::filesystem::path> target;
  bool switched = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == theSwitch) {
      switched = true;
    } else if (words[i] == "--data" && i + 1 < words.size()) {
      // Steps over the path as well, or the next turn would take it for the kingdom's folder. A
      // later --data replaces an earlier one.
      dataDir = words[++i];
    } else if (!words[i].starts_with("--") && !target) {
      target = words[i];
    } else {
      // A --data with no word after it ends here too, since it cannot pass for a folder.
      return std::nullopt;
    }
  }
  if (!target) return std::nullopt;
  return KingdomWords{*target, dataDir, switched};
}

int init(std::span<const std::string_view> words, const std::filesystem::path& defaultData, std::ostream& out,
         std::ostream& err) {
  const std::optional<KingdomWords> read = readKingdomWords(words, defaultData, "--force");
  if (!read) return usage(err);
  const std::filesystem::path& dataDir = read->dataDir;
  const std::filesystem::path& target = read->target;

  const Installation installation = installKingdom(dataDir, target, read->switched);
  if (!installation.installed) {
    report(installation.problems, err);
    // The two failures are told apart because they leave the sysop in different places: after a
    // partial one there is half a kingdom in the folder, which has to be replaced with --force.
    if (installation.partial) {
      err << "The kingdom in " << (target / "bm2").string()
          << " is incomplete: mend the cause and install again with --force.\n";
    } else {
      err << "Nothing was installed.\n";
    }
    return kProblems;
  }
  out << "Kingdom installed in " << (target / "bm2").string() << " from " << dataDir.string()
      << ".\n";
  // Reads back what was just installed, so an installation that went through can still end with
  // code 1.
  return check(target, out);
}

int reset(std::span<const std::string_view> words, const std::filesystem::path& defaultData, std::istream& in,
          std::ostream& out, std::ostream& err) {
  const std::optional<KingdomWords> read = readKingdomWords(words, defaultData, "--yes");
  if (!read) return usage(err);
  // Any code but 0 ends the command here and is passed on, so the check runs only after a reset
  // that went through.
  if (const int code = resetGame(read->target, read->dataDir, read->switched, in, out, err); code != kSound)
    return code;
  return check(read->target, out);
}

}  // namespace

// The first answer found wins. A setting is taken as it is, without a look at whether the folder
// exists. With programDir /opt/game/build the candidates are /opt/game/data and then
// /opt/game/share/brandmere, and the relative "data" is the last resort.
std::filesystem::path defaultDataDir(std::optional<std::string_view> dataSetting,
                                     const std::filesystem::path& programDir) {
  if (dataSetting && !dataSetting->empty()) return std::filesystem::path(*dataSetting);
  if (programDir.empty()) return "data";
  // Built: the checkout's data/ beside build/. Installed: the prefix's
  // share/brandmere beside bin/, wherever the prefix has been copied.
  for (const std::filesystem::path& candidate :
       {programDir.parent_path() / "data", programDir.parent_path() / "share" / "brandmere"}) {
    // The form with an error code does not throw, so a candidate that cannot be examined is passed
    // over like one that is absent.
    std::error_code ignored;
    if (std::filesystem::is_directory(candidate, ignored)) return candidate;
  }
  return "data";
}

int runSysopCommand(std::span<const std::string_view> words, const std::filesystem::path& dataDir,
                    std::istream& in, std::ostream& out, std::ostream& err) {
  if (words.empty()) return usage(err);
  // Help is given only when it is the sole word; "help init" goes on to the usage refusal.
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
    out << kUsage;
    return kSound;
  }
  // No count of words is needed here, because readKingdomWords refuses when DIR is missing.
  // Commands with a fixed shape are matched on their count as well, so "check" with a word too
  // many falls through to the last line.
  if (words[0] == "init") return init(words.subspan(1), dataDir, out, err);
  if (words[0] == "check" && words.size() == 2) return check(words[1], out);
  if (words[0] == "list" && words.size() == 2) return listRoll(words[1], out, err);
  if (words[0] == "show" && words.size() == 3) return showNoble(words[1], words[2], out, err);
  if (words[0] == "remove" && words.size() == 3) return removeNoble(words[1], words[2], out, err);
  // The first three words are the command, DIR and NAME; what is left are the FIELD=VALUE words.
  if (words[0] == "edit" && words.size() >= 3) return editNoble(words[1], words[2], words.subspan(3), out, err);
  if (words[0] == "letters" && words.size() == 3) return showLetters(words[1], words[2], out, err);
  if (words[0] == "docket" && words.size() == 2) return showDocket(words[1], out, err);
  if (words[0] == "settings" && words.size() == 2) return showSettings(words[1], out, err);
  if (words[0] == "set" && words.size() >= 3) return setSettings(words[1], words.subspan(2), out, err);
  if (words[0] == "reset" && words.size() >= 2) return reset(words.subspan(1), dataDir, in, out, err);
  if (words[0] == "publish") return publishCommand(words.subspan(1), out, err);
  if (words[0] == "news") return newsCommand(words.subspan(1), out, err);
  return usage(err);
}

}  // namespace bm2
