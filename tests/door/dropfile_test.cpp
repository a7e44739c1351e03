#include "door/dropfile.h"

#include <gtest/gtest.h>

#include "door/sysop_log.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// A DORINFO1.DEF with the given port line, caller names and minutes.
std::string dorinfo(std::string_view port, std::string_view first, std::string_view last,
                    std::string_view minutes = "45", std::string_view eol = "\n") {
  std::string text;
  for (const std::string_view line : {std::string_view("THE CASTLE BBS"), std::string_view("MERLIN"),
                                      std::string_view("AMBROSIUS"), port, std::string_view("38400 BAUD,N,8,1"),
                                      std::string_view("0"), first, last, std::string_view("Camelot"),
                                      std::string_view("1"), std::string_view("100"), minutes}) {
    text += line;
    text += eol;
  }
  return text;
}

TEST(DropFileTest, DorinfoPortLineChoosesLocalOrRemotePlay) {
  struct Case {
    std::string_view port;
    bool remote;
    int portNumber;
  };
  const Case cases[] = {{"COM0", false, 0}, {"COM2", true, 2}, {" COM 1 ", true, 1}, {"COM7", true, 7}};
  for (const Case& c : cases) {
    DoorRig rig;
    readDorinfo(rig.rs, dorinfo(c.port, "JOHN", "SMITH"));
    EXPECT_EQ(rig.rs.remote, c.remote) << c.port;
    if (c.remote) {
      EXPECT_EQ(rig.rs.port, c.portNumber) << c.port;
    }
  }
}

TEST(DropFileTest, DorinfoReadsCallerTimeAndLog) {
  DoorRig rig;
  readDorinfo(rig.rs, dorinfo("COM1", "JOHN   ", "SMITH  ", "45", "\r\n"));
  EXPECT_EQ(rig.rs.callerName, "JOHN SMITH");
  EXPECT_FALSE(rig.rs.sysop);
  EXPECT_EQ(rig.rs.timeAllowed, 45 * 60);
  EXPECT_EQ(rig.rs.logFileName, "sysmsgs.bm2");
  EXPECT_EQ(rig.rs.lineLength, 80);
}

TEST(DropFileTest, SysopIsKnownByNameOrTheWordSysop) {
  DoorRig byWord;
  readDorinfo(byWord.rs, dorinfo("COM0", "SYSOP", "", "60"));
  EXPECT_TRUE(byWord.rs.sysop);
  EXPECT_EQ(byWord.rs.callerName, "MERLIN AMBROSIUS");

  DoorRig byName;
  readDorinfo(byName.rs, dorinfo("COM0", "MERLIN", "AMBROSIUS"));
  EXPECT_TRUE(byName.rs.sysop);

  // A sysop without a last name is still known: "MERLIN " is "MERLIN ".
  DoorRig oneName;
  readDorinfo(oneName.rs, "BBS\nMERLIN\n\nCOM0\n\n\nMERLIN\n\n");
  EXPECT_TRUE(oneName.rs.sysop);
  EXPECT_EQ(oneName.rs.callerName, "MERLIN ");
}

TEST(DropFileTest, BadDorinfoLinesGetDefinedValues) {
  DoorRig rig;
  readDorinfo(rig.rs, dorinfo("COM1", std::string(40, 'A'), "B", "lots"));
  EXPECT_EQ(rig.rs.callerName, std::string(31, 'A'));
  EXPECT_EQ(rig.rs.timeAllowed, 0);

  DoorRig endless;
  readDorinfo(endless.rs, dorinfo("COM1", "JOHN", "SMITH", "999999999"));
  EXPECT_GT(endless.rs.timeAllowed, 24 * 3600);

  DoorRig cut;
  readDorinfo(cut.rs, "BBS\nMERLIN\n");
  EXPECT_FALSE(cut.rs.remote);
  EXPECT_EQ(cut.rs.callerName, "");
  EXPECT_EQ(cut.rs.timeAllowed, 0);
}

// A CHAIN.TXT of 30 lines with the given values on the lines the door reads.
std::string chain(std::string_view line6, std::string_view logDir, std::string_view logFile) {
  std::vector<std::string> lines(30, "0");
  lines[1] = "Sir Bedivere";
  lines[5] = std::string(line6);
  lines[12] = "1";
  lines[13] = "1";
  lines[14] = "1";
  lines[15] = "1800.5";
  lines[16] = std::string(logDir);
  lines[18] = std::string(logFile);
  lines[20] = "2";
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DropFileTest, ChainTxtReadsItsLines) {
  DoorRig rig;
  readChain(rig.rs, chain("M", "\\BBS\\GFILES\\", "SYSOP.LOG"));
  EXPECT_EQ(rig.rs.callerName, "Sir Bedivere");
  EXPECT_TRUE(rig.rs.sysop);
  EXPECT_TRUE(rig.rs.ansi);
  EXPECT_TRUE(rig.rs.remote);
  EXPECT_EQ(rig.rs.timeAllowed, 1800);
  EXPECT_EQ(rig.rs.logFileName, "\\BBS\\GFILES\\SYSOP.LOG");
  EXPECT_EQ(rig.rs.port, 2);
}

TEST(DropFileTest, ChainTxtLongLineSixCountsAsTwoLines) {
  DoorRig rig;
  // Everything after line 6 moves down one: line 13 now holds line 12's "0".
  readChain(rig.rs, chain("FEMALE", "/bbs/logs/", "door.log"));
  EXPECT_FALSE(rig.rs.sysop);
}

TEST(DropFileTest, LongLogPathIsCutToFit) {
  DoorRig rig;
  readChain(rig.rs, chain("M", "/" + std::string(70, 'd') + "/", "door.log"));
  EXPECT_EQ(rig.rs.logFileName.size(), kLogNameRoom);
}

TEST(DropFileTest, LinesTooLongToReadInOneGoAreCutNotSpilledIntoTheNext) {
  const std::string longName(100, 'A');
  std::string text = dorinfo("COM2", longName, "SMITH", "45");
  const std::size_t speed = text.find("38400 BAUD,N,8,1");
  text.insert(speed + 16, std::string(90, ' '));
  DoorRig rbbs;
  readDorinfo(rbbs.rs, text);
  EXPECT_EQ(rbbs.rs.callerName, std::string(31, 'A'));
  EXPECT_EQ(rbbs.rs.timeAllowed, 45 * 60);
  EXPECT_TRUE(rbbs.rs.remote);

  std::string chainText = chain("M", "/" + std::string(100, 'd') + "/", "door.log");
  chainText.replace(chainText.find("Sir Bedivere"), 12, longName);
  DoorRig wwiv;
  readChain(wwiv.rs, chainText);
  EXPECT_EQ(wwiv.rs.callerName, std::string(31, 'A'));
  EXPECT_TRUE(wwiv.rs.sysop);
  EXPECT_EQ(wwiv.rs.timeAllowed, 1800);
  EXPECT_EQ(wwiv.rs.logFileName, "/" + std::string(kLogNameRoom - 1, 'd'));
  EXPECT_EQ(wwiv.rs.port, 2);
}

TEST(DropFileTest, ANameEndsAtANulAsTheBbsKeepsIt) {
  using namespace std::string_literals;
  DoorRig rbbs;
  readDorinfo(rbbs.rs, dorinfo("COM1", "JOHN\0X"s, "SMITH\0\x1b[2J"s));
  EXPECT_EQ(rbbs.rs.callerName, "JOHN SMITH");
  EXPECT_EQ(rbbs.rs.timeAllowed, 45 * 60);

  std::string chainText = chain("M", "/bbs/\0logs/"s, "door.log");
  chainText.replace(chainText.find("Sir Bedivere"), 12, "Sir\0Bedivere"s);
  DoorRig wwiv;
  readChain(wwiv.rs, chainText);
  EXPECT_EQ(wwiv.rs.callerName, "Sir");
  EXPECT_EQ(wwiv.rs.logFileName, "/bbs/door.log");
  EXPECT_EQ(wwiv.rs.timeAllowed, 1800);
}

TEST(SysopLogTest, EachKindWritesItsOwnLineAndANullOrUnopenableLogNothing) {
  struct Case {
    std::string_view name;
    BbsKind kind;
    std::string logName;
    std::string want;  // in door.log afterwards
  };
  const Case cases[] = {
      {"RBBS puts the caller first", BbsKind::Rbbs, "door.log", "John Smith Refused citizenship.\n"},
      {"WWIV writes the text alone", BbsKind::Wwiv, "door.log", "Refused citizenship.\n"},
      {"NULL is no log", BbsKind::Rbbs, "NULL", ""},
      {"a log that will not open is skipped", BbsKind::Wwiv, "no/such/dir/door.log", ""},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.rs.bbsKind = c.kind;
    rig.rs.callerName = "John Smith";
    rig.rs.logFileName = c.logName;
    logLine(rig.rs, "Refused citizenship.");
    EXPECT_EQ(rig.dir.read("door.log"), c.want) << c.name;
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "NULL")) << c.name;
  }
}

TEST(DropFileTest, DropFileIsFoundWhateverItsCase) {
  for (const std::string_view name : {"dorinfo1.def", "DORINFO1.DEF", "Dorinfo1.Def"}) {
    DoorRig rig;
    rig.dir.write(std::string(name), dorinfo("COM0", "JOHN", "SMITH"));
    rig.rs.bbsKind = BbsKind::Rbbs;
    ASSERT_TRUE(readDropFile(rig.rs)) << name;
    EXPECT_EQ(rig.rs.callerName, "JOHN SMITH");
  }
  DoorRig none;
  EXPECT_FALSE(readDropFile(none.rs));
}

}  // namespace
}  // namespace bm2
