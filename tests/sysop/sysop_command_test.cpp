/*
 * Starts the built sysop tool as a process of its own and judges it by exit status and by output
 * in which both streams are merged. Most tests install a kingdom with "init" in a temporary
 * folder, damage or lock it, and run a further command on it. Exit status 0 means done, 1 a
 * refusal or a problem found, and 2 words that were not understood. The search for the data folder
 * is tested by calling defaultDataDir() directly.
 */
#include "sysop/sysop_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/file_journal.h"
#include "door/kingdom_hold.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::TempDir;

struct ToolRun {
  // Stays -1 when the process could not be started or did not exit normally, so it cannot be
  // mistaken for a status the tool returned.
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs the built sysop tool as the sysop would, without BM2_DATA, so the
// sources are found beside its build.
ToolRun sysop(const std::string& words) {
  // The line goes through the shell, which lets a test add a redirection to its words, as the
  // reset test does to supply the answer.
  const std::string command = "env -u BM2_DATA " + std::string(BM2_SYSOP_PATH) + " " + words + " 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  // The output has been read to its end by now; closing the pipe earlier could cut the tool off
  // while it still writes. pclose returns a wait status, from which the exit code has to be
  // extracted.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(SysopCommandTest, InitThenCheckThenRefuseThenForce) {
  TempDir dir;
  const std::string where = dir.path().string();

  const ToolRun init = sysop("init " + where);
  EXPECT_EQ(init.exitCode, 0) << init.output;
  EXPECT_NE(init.output.find("Kingdom in " + where + " is sound.\n"), std::string::npos) << init.output;

  const ToolRun check = sysop("check " + where);
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // A check on a sound kingdom says this one line and no more, whereas init may print other things
  // before it.
  EXPECT_EQ(check.output, "Kingdom in " + where + " is sound.\n");

  const ToolRun again = sysop("init " + where);
  EXPECT_EQ(again.exitCode, 1) << again.output;
  EXPECT_NE(again.output.find("already installed"), std::string::npos) << again.output;

  // --force overrides the refusal seen just above, and --data names the sources outright instead
  // of leaving the tool to look for them.
  const ToolRun forced = sysop("init --force " + where + " --data " + BM2_DATA_DIR);
  EXPECT_EQ(forced.exitCode, 0) << forced.output;
}

TEST(SysopCommandTest, CheckListsEachProblemAndFails) {
  TempDir dir;
  ASSERT_EQ(sysop("init " + dir.path().string()).exitCode, 0);
  // Two files are spoiled at once to show that check goes on after the first problem. One line
  // stands against the 50 expected, which is 2 for each of 25 tales.
  dir.write("bm2/joust.bml", "One tale.\n");
  std::filesystem::remove(dir.path() / "bm2/instruct.bml");
  const ToolRun check = sysop("check " + dir.path().string());
  EXPECT_EQ(check.exitCode, 1);
  // The whole output is compared, so no undamaged file may be reported and no "is sound" may
  // follow.
  EXPECT_EQ(check.output,
            "instruct.bml: missing or unreadable; the game stops\n"
            "joust.bml: has 1 lines; the tilting field reads exactly 50, two for each of 25 tales\n");
}

// A save that a crash cut short after it took effect: the new roll waits
// under its staged name and the journal names it.
TEST(SysopCommandTest, CheckFinishesASaveCutShortUnlessACallerIsPlaying) {
  for (const bool callerPlaying : {false, true}) {
    TempDir dir;
    ASSERT_EQ(sysop("init " + dir.path().string()).exitCode, 0);
    PosixFileLayer files;
    // The staged roll has the same bytes as the one in place, so the kingdom is sound whether or
    // not the save gets finished, and check succeeds in both rounds.
    const std::vector<std::uint8_t> roll = *files.read(dir.path() / "bm2/users.bml");
    files.write(dir.path() / "bm2/users.new", roll);
    // The entry gives the staged name, the final name, and the size and checksum of the staged
    // bytes. Both figures are taken from roll itself so that they fit the file just written.
    files.write(dir.path() / "bm2" / kJournalFile, encodeJournal({{{"users.new", "users.bml", roll.size(), crc32(roll)}}, {}}));
    // Declared outside the if so that the lock's holder still exists when check runs.
    PosixFileLayer caller;
    if (callerPlaying) {
      ASSERT_TRUE(caller.holdAlone(dir.path() / "bm2" / kInUseFile));
    }
    const ToolRun check = sysop("check " + dir.path().string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // With a caller playing, the journal and the staged file must stay, since the save may be his
    // and still under way. Otherwise finishing the save uses up both.
    EXPECT_EQ(files.exists(dir.path() / "bm2" / kJournalFile), callerPlaying);
    EXPECT_EQ(files.exists(dir.path() / "bm2/users.new"), callerPlaying);
    const std::string said = callerPlaying ? "A caller is playing now" : "Recovered: a save cut short was finished: users.bml\n";
    EXPECT_NE(check.output.find(said), std::string::npos) << check.output;
  }
}

TEST(SysopCommandTest, WordsItDoesNotKnowGetTheUsage) {
  // Covers a missing folder, one word too many, an option without its value, an unknown option and
  // an unknown command.
  for (const char* words : {"", "check", "check a b", "init", "init a b", "init a --data",
                            "init a --wipe", "inspect a"}) {
    const ToolRun run = sysop(words);
    EXPECT_EQ(run.exitCode, 2) << words;
    EXPECT_EQ(run.output.rfind("usage: brandmere-sysop init DIR", 0), 0u) << words << run.output;
  }
}

// The sysop answers the reset's question on standard input; a reset run
// with nothing to answer it (from a script, say) changes nothing.
TEST(SysopCommandTest, ResetAsksOnStandardInput) {
  TempDir dir;
  const std::string where = dir.path().string();
  ASSERT_EQ(sysop("init " + where).exitCode, 0);
  TempDir answers;
  answers.write("no", "n\n");
  answers.write("yes", "y\n");
  // /dev/null gives end of input at once, which has to count as a no just like the typed "n".
  for (const std::string& answer : {std::string("/dev/null"), (answers.path() / "no").string()}) {
    const ToolRun refused = sysop("reset " + where + " < " + answer);
    EXPECT_EQ(refused.exitCode, 1) << answer << refused.output;
    // The two sentences run on in one line because an answer read from a file is not echoed, and
    // so brings no line break.
    EXPECT_NE(refused.output.find("Begin a new game? (y/N) Nothing was changed.\n"), std::string::npos)
        << refused.output;
  }
  const ToolRun agreed = sysop("reset " + where + " < " + (answers.path() / "yes").string());
  EXPECT_EQ(agreed.exitCode, 0) << agreed.output;
  EXPECT_NE(agreed.output.find("A new game begins in " + where + "/bm2"), std::string::npos) << agreed.output;
}

TEST(SysopCommandTest, HelpGoesToStandardOutputAndSucceeds) {
  // Help that was asked for succeeds with 0, where the same usage text given for unknown words
  // ends with 2.
  for (const char* words : {"--help", "-h", "help"}) {
    const ToolRun help = sysop(std::string(words) + " 2>/dev/null");
    EXPECT_EQ(help.exitCode, 0) << words;
    EXPECT_EQ(help.output.rfind("usage: brandmere-sysop init DIR", 0), 0u) << words << help.output;
    EXPECT_NE(help.output.find("brandmere-sysop reset DIR"), std::string::npos) << help.output;
  }
}

// A mistyped folder holds no kingdom: every command that reads or changes
// one says so, naming the folder, and fails, rather than answer as for an empty kingdom, and
// leaves the folder as it found it.
TEST(SysopCommandTest, EveryCommandOnAFolderWithoutAKingdomSaysSoAndFails) {
  TempDir dir;
  std::filesystem::remove(dir.path() / "bm2");
  const std::string where = dir.path().string();
  for (const char* words : {"check", "list", "show Kay", "remove Kay", "edit Kay purse=5", "letters Kay", "docket",
                            "settings", "set IDLE_MINUTES=5", "reset --yes", "publish", "news"}) {
    const std::string command(words);
    // The folder has to come right after the command word, so the text is split at its first
    // blank: "show Kay" becomes "show", the folder, then "Kay", and "check" simply gets the folder
    // at its end. The empty input keeps a command that asks something from waiting.
    const std::size_t blank = command.find(' ');
    const std::string line = command.substr(0, blank) + " " + where +
                             (blank == std::string::npos ? "" : command.substr(blank)) + " < /dev/null";
    const ToolRun run = sysop(line);
    EXPECT_EQ(run.exitCode, 1) << words << ": " << run.output;
    EXPECT_NE(run.output.find(where), std::string::npos) << words << ": the folder unnamed in " << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2")) << words;
  }
}

TEST(SysopCommandTest, SourcesAreFoundBySettingThenBesideTheBuildThenInstalledThenHere) {
  TempDir dir;  // holds a data directory
  std::filesystem::create_directories(dir.path() / "data");
  const std::filesystem::path program = dir.path() / "build";
  EXPECT_EQ(defaultDataDir("/srv/bm2-data", program), "/srv/bm2-data");
  // An empty setting counts as none, so the search goes on to the data folder beside the build
  // folder.
  EXPECT_EQ(defaultDataDir("", program), dir.path() / "data");
  EXPECT_EQ(defaultDataDir(std::nullopt, program), dir.path() / "data");
  // Seen from data/bin there is neither a data folder beside it nor an installed share folder, so
  // the relative "data" is left as the last resort.
  EXPECT_EQ(defaultDataDir(std::nullopt, dir.path() / "data" / "bin"), "data");

  TempDir prefix;  // an installed copy
  std::filesystem::create_directories(prefix.path() / "share" / "brandmere");
  // With no data folder next to bin, the installed place under the same prefix is taken.
  EXPECT_EQ(defaultDataDir(std::nullopt, prefix.path() / "bin"), prefix.path() / "share" / "brandmere");
}

}  // namespace
}  // namespace bm2
