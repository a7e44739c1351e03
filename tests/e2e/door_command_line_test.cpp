#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "e2e/door_process.h"
#include "e2e/host_launch.h"
#include "e2e/visit_dialogue.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::HostIo;
using testing::HostLaunch;
using testing::TempDir;

struct Finished {
  // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so neither can
  // pass for a real exit code.
  int exitCode = -1;
  std::string out;  // standard output
  std::string all;  // standard output and error
};

// The door run by a shell in `dir`, its standard error kept apart.
Finished door(const TempDir& dir, const std::string& words) {
  // The shell splits `words` at its spaces, so "DI --version" arrives as two arguments. Because cd
  // runs first, err.txt lands in `dir`, and if cd fails the door is not run at all.
  const std::string command = "cd " + dir.path().string() + " && " + BM2_DOOR_PATH + " " + words + " 2>err.txt";
  Finished run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  // The loop ends when fread gives 0, so the pipe is drained before pclose waits for the shell.
  // Appending by count keeps any zero bytes in the output.
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, got);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The error text follows the whole of the standard output; the two are not interleaved in the
  // order they were written.
  run.all = run.out + dir.read("err.txt");
  std::filesystem::remove(dir.path() / "err.txt");
  return run;
}

// Every file of the kingdom in `dir`, with its size and when it was written.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> kingdomFiles(const TempDir& dir) {
  std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "bm2"))
    files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return files;
}

TEST(DoorCommandLineTest, HelpAndVersionPrintAndEnd) {
  TempDir dir;
  const Finished help = door(dir, "--help");
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 can match only at the very start, so this is a prefix test: the usage
  // line must come first, and what follows it is free.
  EXPECT_EQ(help.out.rfind("usage: brandmere [options] [DROPFILE | DI]\n", 0), 0u) << help.out;
  // The option stands after DI here, so it must be honoured wherever it comes among the words.
  const Finished version = door(dir, "DI --version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Brandmere! II 3.3.1b\n");
}

TEST(DoorCommandLineTest, WhatItDoesNotUnderstandIsOneLineAndExitCodeTwoWithNothingTouched) {
  struct Case {
    std::string words;
    std::string said;
  };
  const Case cases[] = {
      {"--frobnicate DI", "brandmere: unknown option --frobnicate (brandmere --help says more)\n"},
      {"--kingdom", "brandmere: --kingdom needs a value (brandmere --help says more)\n"},
      {"--kingdom nowhere DI", "brandmere: no kingdom folder nowhere (brandmere --help says more)\n"},
      {"notes.txt", "brandmere: notes.txt is no drop file (DOOR32.SYS, DOOR.SYS, DORINFOn.DEF, CHAIN.TXT or BBSDEV.DRP) "
                    "(brandmere --help says more)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("DORINFO1.DEF", "BBS\nMERLIN\nAMBROSIUS\nCOM0\n\n\nJOHN\nSMITH\n\n\n\n30\n");
    dir.write("notes.txt", "x");
    const Finished run = door(dir, c.words);
    EXPECT_EQ(run.exitCode, 2) << c.words;
    EXPECT_EQ(run.all, c.said);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sysmsgs.bm2")) << c.words;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2" / "inuse.lck")) << c.words;
  }
}

TEST(DoorCommandLineTest, ANamedDropFileIsFoundInAnyCaseAndOneThatIsNotThereIsSaidAndTouchesNothing) {
  TempDir dir;
  testing::installKingdom(dir);
  std::filesystem::create_directories(dir.path() / "temp1");
  dir.write("temp1/DORINFO1.DEF", "BBS\nMERLIN\nAMBROSIUS\nCOM0\n\n\nJOHN\nSMITH\n\n\n\n30\n");
  const auto before = kingdomFiles(dir);
  const std::string kingdom = "--kingdom " + dir.path().string() + " ";

  // The node's number dropped from the folder, or a file the host never wrote.
  for (const std::string named : {"temp/DORINFO1.DEF", "temp1/door32.sys"}) {
    const Finished run = door(dir, kingdom + named);
    const std::string path = (dir.path() / named).string();
    EXPECT_EQ(run.exitCode, 2) << named;
    EXPECT_EQ(run.all, "brandmere: No drop file at " + path + "\n");
    EXPECT_EQ(testing::undated(dir.read("sysmsgs.bm2")), "No drop file at " + path + "\n");
    EXPECT_EQ(run.out, "");  // no screen, no "Sorry"
    EXPECT_EQ(kingdomFiles(dir), before) << named;
    std::filesystem::remove(dir.path() / "sysmsgs.bm2");
  }
  // Outside a kingdom there is no log to write it in, and none is made.
  TempDir nowhere;
  std::filesystem::remove(nowhere.path() / "bm2");
  EXPECT_EQ(door(nowhere, "DOOR.SYS").exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(nowhere.path() / "sysmsgs.bm2"));

  // Named in lower case, written in upper: the caller plays (local play, at
  // the console, which is standard output here).
  HostLaunch found(HostIo::Pty, dir.path(), {"temp1/dorinfo1.def"});
  EXPECT_TRUE(found.answer("characters in a line?  (Y/N) ", "y")) << found.received;
  EXPECT_TRUE(found.answer("Press a Key <<*>>", " ")) << found.received;
  found.hangUp();
  found.exitCode(5);
  EXPECT_NE(dir.read("sysmsgs.bm2").find("JOHN SMITH JOHN SMITH played Brandmere! II"), std::string::npos)
      << dir.read("sysmsgs.bm2");
}

TEST(DoorCommandLineTest, ABbsdevDrpThatBreaksARuleIsSaidAndTouchesNothing) {
  TempDir dir;
  testing::installKingdom(dir);
  const auto before = kingdomFiles(dir);
  // A host's file for a DOS port.
  dir.write("bbsdev.drp", "1.0\nfossil\n0\nArthur\nk\n80\n25\nY\nN\n\n\nUTF-8\nen\nBBS\nBoard\nMerlin\nsysop\n1\nN\n");
  const std::string path = (dir.path() / "bbsdev.drp").string();
  const std::string said = "Refused the drop file " + path +
                           ": line 2: comms type fossil is a DOS or Windows port, of no use here";
  const Finished named = door(dir, "BBSDEV.DRP");
  EXPECT_EQ(named.exitCode, 2);
  EXPECT_EQ(named.all, "brandmere: " + said + "\n");
  EXPECT_EQ(named.out, "");  // no screen, no "Sorry"
  EXPECT_EQ(testing::undated(dir.read("sysmsgs.bm2")), said + "\n");
  EXPECT_EQ(kingdomFiles(dir), before);
  std::filesystem::remove(dir.path() / "sysmsgs.bm2");

  // With no drop file named, the host names it in the environment.
  const std::string command = "cd " + dir.path().string() + " && BBSDEV_DRP=" + path + " " + BM2_DOOR_PATH +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(testing::undated(dir.read("sysmsgs.bm2")), said + "\n");
}

TEST(DoorCommandLineTest, OnAPtyABadOptionLeavesTheTerminalCooked) {
  TempDir dir;
  HostLaunch run(HostIo::Pty, dir.path(), {"--bogus"});
  EXPECT_EQ(run.exitCode(5), 2);
  const std::optional<termios> settings = run.ptySettings();
  ASSERT_TRUE(settings);
  // ICANON is the driver's line-at-a-time input; finding it set after the exit shows the terminal
  // was not left in raw mode.
  EXPECT_TRUE(settings->c_lflag & ICANON);
}

// The sysop's own note, drawn in the PC character set as BBS art is.
constexpr const char* kFramedNote = "\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xB2\xBA\r\n\xC8\xCD\xCD\xBC\r\n";

// A kingdom installed by the sysop's tool, with his note beside it, and a
// DOOR32.SYS of the given comm type for an ANSI caller (art is sent whole
// only to a caller who takes ANSI).
void installWithNote(const TempDir& dir, const std::string& commType) {
  const std::string command = std::string(BM2_SYSOP_PATH) + " init " + dir.path().string() + " --data " +
                              BM2_DATA_DIR + " >/dev/null 2>&1";
  // A fatal assertion in a helper returns from the helper only, so the calling test would run on
  // without the note and the drop file.
  ASSERT_EQ(std::system(command.c_str()), 0);
  dir.write("bm2/bm2note.bml", kFramedNote);
  // The first line is the comm type, "0" for local play and "2" for a telnet socket; the second is
  // the handle, here standard input.
  dir.write("DOOR32.SYS", commType + "\n0\n38400\nBBS\n1\nJohn Smith\nSir John\n100\n30\n1\n1\n");
}

TEST(SysopScreenTest, ThePcArtOfTheSysopsNoteShowsOnAUtf8TerminalAsArt) {
  struct Case {
    std::string lang;
    std::string want;
  };
  const Case cases[] = {
      {"en_GB.UTF-8", "\u2554\u2550\u2550\u2557\r\n\u2551\u2591\u2593\u2551\r\n\u255A\u2550\u2550\u255D"},
      {"C", "\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xB2\xBA\r\n\xC8\xCD\xCD\xBC"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    installWithNote(dir, "0");
    // Local play: the sysop's own terminal is the only screen.
    HostLaunch local(HostIo::Pty, dir.path(), {"DOOR32.SYS"}, {{"LANG", c.lang}, {"LC_ALL", ""}, {"LC_CTYPE", ""}});
    ASSERT_TRUE(local.answer("characters in a line?  (Y/N) ", "y")) << local.received;
    ASSERT_TRUE(local.answer("Press a Key <<*>>", " ")) << local.received;
    EXPECT_TRUE(local.waitFor(c.want)) << c.lang << ": " << local.received;
  }
}

TEST(SysopScreenTest, TheCallerGetsThePcBytesWhateverTheSysopsTerminalSpeaks) {
  TempDir dir;
  installWithNote(dir, "2");
  DoorProcess remote(dir.path(), {"DOOR32.SYS"}, {{"BM2_LINE", "stdio"}, {"LANG", "en_GB.UTF-8"}});
  ASSERT_TRUE(remote.answer("characters in a line?  (Y/N) ", "y"));
  ASSERT_TRUE(remote.answer("Press a Key <<*>>", " "));
  EXPECT_TRUE(remote.waitFor(std::string(kFramedNote).substr(0, 14)));
}

}  // namespace
}  // namespace bm2
