/*
 * Starts the real door as a child process in a fresh folder and checks how it meets its caller
 * before any play: which line it takes, what the caller is sent, and what exit code and log text
 * remain. DoorProcess launches the door from its constructor, so each test writes its drop file
 * first. No kingdom is installed, so a run that gets its line open stops at the missing
 * COUNTIES.BML, and that log entry shows the line was accepted. Exit code 1 marks a line that
 * could not be opened; the other endings here give 0.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "e2e/door_process.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::TempDir;

std::string dorinfo(std::string_view port) {
  std::string text;
  // A braced list in a range-for needs one element type, hence the wrapping of each literal to
  // match `port`, which becomes the fourth line.
  for (const std::string_view line : {std::string_view("THE CASTLE BBS"), std::string_view("MERLIN"),
                                      std::string_view("AMBROSIUS"), port, std::string_view("38400 BAUD,N,8,1"),
                                      std::string_view("0"), std::string_view("JOHN"), std::string_view("SMITH"),
                                      std::string_view("Camelot"), std::string_view("1"), std::string_view("100"),
                                      std::string_view("30")}) {
    text += line;
    text += "\r\n";
  }
  return text;
}

TEST(DoorStartTest, WithoutADropFileTheCallerIsToldSorryAndReturned) {
  TempDir dir;
  DoorProcess door(dir.path(), {"DI"}, {});
  // The constructor reads nothing from the line, so exitCode() must come before the look at
  // `received`.
  EXPECT_EQ(door.exitCode(), 0);
  EXPECT_NE(door.received.find("Sorry, the program is not operational at this time.  Please try later\r\n"),
            std::string::npos);
}

TEST(DoorStartTest, APortThatCannotBeOpenedIsLoggedAndEndsWithCodeOne) {
  struct Case {
    std::string_view port;
    std::map<std::string, std::string> env;
    std::string_view logged;
  };
  // BM2_LINE decides what is opened, yet the number in the message comes from the drop file: COM2
  // with fd:77 is logged as port 2.
  const Case cases[] = {
      {"COM1", {{"BM2_LINE", "/nonexistent/ttyS9"}}, "JOHN SMITH Error opening port 1\n"},
      {"COM2", {{"BM2_LINE", "fd:77"}}, "JOHN SMITH Error opening port 2\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("DORINFO1.DEF", dorinfo(c.port));
    DoorProcess door(dir.path(), {"di"}, c.env);
    EXPECT_EQ(door.exitCode(), 1) << c.port;
    EXPECT_EQ(testing::undated(dir.read("sysmsgs.bm2")), c.logged);
    // The socket is still the door's standard output, so an apology written there would be caught
    // here.
    EXPECT_EQ(door.received.find("Sorry"), std::string::npos);
  }
}

// A remote CHAIN.TXT whose log is door.log beside it, on port `port`.
std::string remoteChain(std::string_view port) {
  // Indexes count from zero: lines[18], the log's name, is the nineteenth line of the file, and
  // lines[20], the port, the twenty-first.
  std::vector<std::string> lines(30, "0");
  lines[1] = "Sir Bedivere";
  lines[14] = "1";
  lines[15] = "3600";
  lines[16] = "";
  lines[18] = "door.log";
  lines[20] = std::string(port);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(DoorStartTest, ALineTheSysopNamesIsTheCallersWhateverPortTheDropFileGives) {
  struct Case {
    std::string_view file, content;
    std::vector<std::string> args;
    std::string_view log, logged;
  };
  // Case keeps only views of these texts, so they need names that outlive the table; a temporary
  // would be gone before the loop reads it.
  const std::string chain0 = remoteChain("0");
  const std::string chain5 = remoteChain("5");
  const std::string dorinfo7 = dorinfo("COM7");
  const Case cases[] = {
      {"CHAIN.TXT", chain0, {"--line", "stdio"}, "door.log", "Failed to open COUNTIES.BML\n"},
      {"CHAIN.TXT", chain5, {"--line", "stdio"}, "door.log", "Failed to open COUNTIES.BML\n"},
      {"DORINFO1.DEF", dorinfo7, {"--line=stdio", "DI"}, "sysmsgs.bm2", "JOHN SMITH Failed to open COUNTIES.BML\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write(std::string(c.file), c.content);
    DoorProcess door(dir.path(), c.args, {});
    EXPECT_EQ(door.exitCode(), 0) << c.file << " " << c.content;
    // The greeting reaches the socket only if `stdio` was used in place of the drop file's port.
    EXPECT_NE(door.received.find("Prithee be patient"), std::string::npos) << c.file;
    EXPECT_EQ(testing::undated(dir.read(std::string(c.log))), c.logged) << c.file;
  }
}

TEST(DoorStartTest, ALineTheSysopNamesMeansARemoteCallerWhenTheDropFileSaysLocal) {
  // DOOR32.SYS as a host running the door on its own standard input writes
  // it: comm type 0 (local) and handle -1.
  const std::string door32 = "0\n-1\n38400\nX\n2\nA A\nA\n50\n60\n1\n1\n";
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
  };
  // The device does not exist, so the error proves the door tried to open it instead of settling
  // for local play. The option and the variable must act alike.
  const Case cases[] = {
      {{"--line", "/dev/no-such-line", "DOOR32.SYS"}, {}},
      {{"DOOR32.SYS"}, {{"BM2_LINE", "/dev/no-such-line"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("DOOR32.SYS", door32);
    DoorProcess door(dir.path(), c.args, c.env);
    EXPECT_EQ(door.exitCode(), 1) << c.args[0];
    EXPECT_EQ(testing::undated(dir.read("sysmsgs.bm2")), "A Error opening port 1\n") << c.args[0];
  }
}

TEST(DoorStartTest, APortNobodyNamedIsTheCallersPtyWhenStandardInputIsOne) {
  struct Case {
    std::string_view name;
    std::map<std::string, std::string> env;
    std::string logged;
  };
  // With no line named, the log first says why COM1 was passed over. Naming the pty, whose path
  // DoorProcess puts in for kPtyPath, leaves only the COUNTIES.BML entry.
  const Case cases[] = {
      {"no line named", {},
       "JOHN SMITH Port 1 of the drop file is not opened: standard input is a pseudo-terminal, and the caller is on it\n"
       "JOHN SMITH Failed to open COUNTIES.BML\n"},
      {"the pty named", {{"BM2_LINE", testing::kPtyPath}}, "JOHN SMITH Failed to open COUNTIES.BML\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("DORINFO1.DEF", dorinfo("COM1"));
    DoorProcess door(dir.path(), {"DI"}, c.env, testing::CallerEnd::Pty);
    EXPECT_EQ(door.exitCode(), 0) << c.name;
    EXPECT_NE(door.received.find("Prithee be patient"), std::string::npos) << c.name;
    EXPECT_EQ(testing::undated(dir.read("sysmsgs.bm2")), c.logged) << c.name;
  }
}

TEST(DoorStartTest, WithoutTheCountiesFileTheCallerHearsPritheeThenSorry) {
  TempDir dir;
  // The mixed-case name must still be found; otherwise the log could not name JOHN SMITH.
  dir.write("Dorinfo1.Def", dorinfo("COM1"));
  DoorProcess door(dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  EXPECT_EQ(door.exitCode(), 0);
  const std::size_t prithee = door.received.find("Prithee be patient as thy arrival is announced.");
  const std::size_t sorry = door.received.find("Sorry, the program is not operational");
  // find() gives npos, the largest value, for a missing text, so the order check alone would pass
  // with no Sorry at all.
  EXPECT_NE(prithee, std::string::npos);
  EXPECT_NE(sorry, std::string::npos);
  EXPECT_LT(prithee, sorry);
  const std::string log = dir.read("sysmsgs.bm2");
  EXPECT_EQ(testing::undated(log), "JOHN SMITH Failed to open COUNTIES.BML\n");
  // Dated by the machine's own calendar and clock.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d ", &local);
  // The date and its space take 11 characters; the single entry's whole stamp takes 20, leaving 9
  // for the time and what parts it from the text.
  EXPECT_EQ(log.substr(0, 11), today) << log;
  EXPECT_EQ(log.size(), testing::undated(log).size() + 20) << log;
}

}  // namespace
}  // namespace bm2
