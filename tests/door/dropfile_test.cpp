/*
 * Builds drop files of the older kinds as text, reads them into a fresh run state and checks the
 * caller, sysop, line, time, screen and log that result. Small builders give a sound file of each
 * kind, and the cases change single lines of it, so a wrong result points to one line. Other tests
 * go the whole way a call takes: a kind and path are chosen from the arguments, the file is found
 * on disk and read, and a line is logged, where the kind of file decides the log's place and form.
 * A last test feeds every text reader plain rubbish and checks the limits that must hold even
 * then.
 */
#include "door/dropfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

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
  // The digit decides: COM0 is local play and any other port here is a remote caller. Blanks
  // around or inside the port do not matter, so " COM 1 " is port 1.
  const Case cases[] = {{"COM0", false, 0}, {"COM2", true, 2}, {" COM 1 ", true, 1}, {"COM7", true, 7}};
  for (const Case& c : cases) {
    DoorRig rig;
    readDorinfo(rig.rs, dorinfo(c.port, "JOHN", "SMITH"));
    EXPECT_EQ(rig.rs.remote, c.remote) << c.port;
    // For local play the port number has no bearing, so the test makes no claim about it.
    if (c.remote) {
      EXPECT_EQ(rig.rs.port, c.portNumber) << c.port;
    }
  }
}

TEST(DropFileTest, DorinfoReadsCallerTimeAndLog) {
  DoorRig rig;
  // Names padded with blanks and lines ended by CR LF: both must be gone before the two names are
  // joined by a single blank.
  readDorinfo(rig.rs, dorinfo("COM1", "JOHN   ", "SMITH  ", "45", "\r\n"));
  EXPECT_EQ(rig.rs.callerName, "JOHN SMITH");
  EXPECT_FALSE(rig.rs.sysop);
  // The file gives minutes and the run keeps seconds.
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

  // A sysop without a last name is still known, and by his one name.
  DoorRig oneName;
  // Both last names are empty here. The joined names must carry no blank at the end, or "MERLIN"
  // would match neither the sysop nor the expected caller.
  readDorinfo(oneName.rs, "BBS\nMERLIN\n\nCOM0\n\n\nMERLIN\n\n");
  EXPECT_TRUE(oneName.rs.sysop);
  EXPECT_EQ(oneName.rs.callerName, "MERLIN");
}

TEST(DropFileTest, TheSysopsNameIsTakenWithoutTheBlanksABbsPadsItWith) {
  struct Case {
    std::string_view name, first, last;
  };
  // In the third case the CR is inside the name and the LF is added below, so those two lines end
  // in CR LF while the rest end in LF.
  const Case cases[] = {
      {"blanks after", "MERLIN   ", "AMBROSIUS  "},
      {"blanks before", "  MERLIN", " AMBROSIUS"},
      {"blanks on both sides, CR LF", " MERLIN \r", " AMBROSIUS \r"},
  };
  for (const Case& c : cases) {
    const std::string lines = "BBS\n" + std::string(c.first) + "\n" + std::string(c.last) + "\nCOM1\n\n\n";
    DoorRig byName;
    readDorinfo(byName.rs, lines + "MERLIN\nAMBROSIUS\n\n\n\n30\n");
    EXPECT_TRUE(byName.rs.sysop) << c.name;
    EXPECT_EQ(byName.rs.callerName, "MERLIN AMBROSIUS") << c.name;

    DoorRig byWord;
    readDorinfo(byWord.rs, lines + "SYSOP\n\n\n\n\n30\n");
    EXPECT_TRUE(byWord.rs.sysop) << c.name;
    EXPECT_EQ(byWord.rs.callerName, "MERLIN AMBROSIUS") << c.name;
  }
}

TEST(DropFileTest, BadDorinfoLinesGetDefinedValues) {
  DoorRig rig;
  // Forty letters and a last name exceed the room of 31, so the name is cut and the B is lost.
  // Minutes that are no number count as 0.
  readDorinfo(rig.rs, dorinfo("COM1", std::string(40, 'A'), "B", "lots"));
  EXPECT_EQ(rig.rs.callerName, std::string(31, 'A'));
  EXPECT_EQ(rig.rs.timeAllowed, 0);

  DoorRig endless;
  // 999999999 minutes are about 60 thousand million seconds, far more than 32 bits hold. The value
  // must be held down and not wrap to something small or negative.
  readDorinfo(endless.rs, dorinfo("COM1", "JOHN", "SMITH", "999999999"));
  EXPECT_GT(endless.rs.timeAllowed, 24 * 3600);

  DoorRig cut;
  // Lines that are not there read as empty, which gives local play, no name and no time.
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
  // The file says 1800.5, and the fraction is dropped.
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

TEST(DropFileTest, ChainTxtsLogIsLine17AndLine19WithOneSeparatorBetween) {
  struct Case {
    std::string folder, file, log;
  };
  // With its slash this folder has 71 characters, and the log path must come through uncut.
  const std::string deep = "/" + std::string(70, 'd');
  // A separator is put in when the folder lacks one, and it is a backslash where the folder is
  // written with backslashes. An empty folder gets none, or "sysop.log" would turn into a path
  // from the root.
  const Case cases[] = {
      {"/bbs/gfiles/", "sysop.log", "/bbs/gfiles/sysop.log"},
      {"gfiles", "inst-001.log", "gfiles/inst-001.log"},  // WWIV writes its folder without the slash
      {"/home/wwiv/gfiles", "inst-001.log", "/home/wwiv/gfiles/inst-001.log"},
      {"C:\\BBS\\GFILES", "SYSOP.LOG", "C:\\BBS\\GFILES\\SYSOP.LOG"},
      {"", "sysop.log", "sysop.log"},
      {deep + "/", "door.log", deep + "/door.log"},  // longer than a DOS path, and kept whole
      {deep, "door.log", deep + "/door.log"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    readChain(rig.rs, chain("M", c.folder, c.file));
    EXPECT_EQ(rig.rs.logFileName, c.log) << c.folder;
  }
}

TEST(DropFileTest, AChainTxtLogInAFolderWithoutItsSlashIsWrittenThere) {
  DoorRig rig;
  std::filesystem::create_directories(rig.dir.path() / "gfiles");
  // The log's folder is relative, and a log named by CHAIN.TXT is looked for under dropDir.
  rig.rs.dropDir = rig.dir.path();
  rig.dir.write("chain.txt", chain("M", "gfiles", "inst-001.log"));
  ASSERT_TRUE(readDropFile(rig.rs, {DropKind::Chain, rig.dir.path() / "chain.txt"}));
  logLine(rig.rs, "New player in Brandmere! II");
  EXPECT_EQ(rig.dir.read("gfiles/inst-001.log"), "New player in Brandmere! II\n");
  // This is the name that folder and file would make if they were joined without a slash.
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "gfilesinst-001.log"));
}

TEST(DropFileTest, AChainTxtLogThatIsAFolderGivesWayToSysmsgsAndSaysWhy) {
  struct Case {
    std::string folder, file;
    std::optional<std::string> named;  // the folder the note names; none when the log stands
  };
  // A folder with no file after it is no log, whether it exists or not. The fourth case can be
  // told only from the disk, because the name looks like a file and a folder has it.
  const Case cases[] = {
      {"gfiles", "", "gfiles/"},
      {"/bbs/gfiles/", "", "/bbs/gfiles/"},  // not there, and still no file
      {"", "", ""},
      {"", "gfiles", "gfiles"},  // a folder by the name of a file
      {"gfiles", "inst-001.log", std::nullopt},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    std::filesystem::create_directories(rig.dir.path() / "gfiles");
    rig.dir.write("chain.txt", chain("M", c.folder, c.file));
    ASSERT_TRUE(readDropFile(rig.rs, {DropKind::Chain, rig.dir.path() / "chain.txt"}));
    logLine(rig.rs, "New player in Brandmere! II");
    // A usable log is written in the WWIV way, the text alone, and sysmsgs.bm2 must not appear
    // beside it.
    if (!c.named) {
      EXPECT_EQ(rig.dir.read("gfiles/inst-001.log"), "New player in Brandmere! II\n");
      EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "sysmsgs.bm2"));
      continue;
    }
    // In sysmsgs.bm2 the caller's name comes first on both lines, and the note about the folder
    // stands before the message. undated takes the date and time off so that the text can be
    // compared.
    EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")),
              "Sir Bedivere CHAIN.TXT names the folder \"" + *c.named +
                  "\" as the log, its line 19 no file: the log is sysmsgs.bm2\n"
                  "Sir Bedivere New player in Brandmere! II\n")
        << c.folder << "|" << c.file;
  }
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
  // 12 is the length of "Sir Bedivere", so the long name takes its place and the line count stays
  // the same.
  chainText.replace(chainText.find("Sir Bedivere"), 12, longName);
  DoorRig wwiv;
  readChain(wwiv.rs, chainText);
  EXPECT_EQ(wwiv.rs.callerName, std::string(31, 'A'));
  EXPECT_TRUE(wwiv.rs.sysop);
  EXPECT_EQ(wwiv.rs.timeAllowed, 1800);
  // The name is cut to its room, but the log's path is kept whole, as a shortened path would be
  // another file.
  EXPECT_EQ(wwiv.rs.logFileName, "/" + std::string(100, 'd') + "/door.log");
  EXPECT_EQ(wwiv.rs.port, 2);
}

TEST(DropFileTest, ANameEndsAtANulAsTheBbsKeepsIt) {
  using namespace std::string_literals;
  DoorRig rbbs;
  // The s suffix keeps the NUL and what follows inside the strings. The name must stop at the NUL,
  // so neither the X nor the escape sequence after SMITH reaches the caller's name.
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
  // The wanted text is the whole content of door.log, so an empty string means that nothing was
  // written there. The last case names a folder that does not exist, and logging must pass over it
  // without an error.
  const Case cases[] = {
      {"RBBS dates the line and puts the caller first", BbsKind::Rbbs, "door.log",
       "2026-12-22 12:01:05 John Smith Refused citizenship.\n"},
      {"WWIV writes the text alone", BbsKind::Wwiv, "door.log", "Refused citizenship.\n"},
      {"NULL is no log", BbsKind::Rbbs, "NULL", ""},
      {"a log that will not open is skipped", BbsKind::Wwiv, "no/such/dir/door.log", ""},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.rs.bbsKind = c.kind;
    rig.rs.callerName = "John Smith";
    rig.rs.logFileName = c.logName;
    // Noon and 65.5 seconds make 12:01:05 in the line above; the half second is dropped.
    rig.clock.time = 65.5;  // a minute and more into the call, begun at noon
    logLine(rig.rs, "Refused citizenship.");
    EXPECT_EQ(rig.dir.read("door.log"), c.want) << c.name;
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "NULL")) << c.name;
  }
}

TEST(SysopLogTest, ChainTxtsLogIsTheBbssOwnAndSysmsgsStaysWithTheKingdom) {
  struct Case {
    BbsKind kind;
    std::string logName;
    std::string where;  // under the test's folder
  };
  // Both names are relative, and the kind of BBS decides what they are relative to: dropDir for
  // WWIV, home for the others tested here.
  const Case cases[] = {
      {BbsKind::Wwiv, "gfiles/sysop.log", "node1/gfiles/sysop.log"},
      {BbsKind::Rbbs, "sysmsgs.bm2", "kingdom/sysmsgs.bm2"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    std::filesystem::create_directories(rig.dir.path() / "node1/gfiles");
    std::filesystem::create_directories(rig.dir.path() / "kingdom");
    // The two folders are kept different, since with a single one the test could not tell which
    // was used.
    rig.rs.home = rig.dir.path() / "kingdom";
    rig.rs.dropDir = rig.dir.path() / "node1";
    rig.rs.bbsKind = c.kind;
    rig.rs.callerName = "John Smith";
    rig.rs.logFileName = c.logName;
    logLine(rig.rs, "Refused citizenship.");
    EXPECT_NE(rig.dir.read(c.where).find("Refused citizenship.\n"), std::string::npos) << c.where;
  }
}

TEST(DropFileTest, DropFileIsFoundWhateverItsCase) {
  for (const std::string_view name : {"dorinfo1.def", "DORINFO1.DEF", "Dorinfo1.Def"}) {
    DoorRig rig;
    rig.dir.write(std::string(name), dorinfo("COM0", "JOHN", "SMITH"));
    // The path asked for is in small letters each time, and the file on disk has the case's
    // spelling.
    ASSERT_TRUE(readDropFile(rig.rs, {DropKind::Dorinfo, rig.dir.path() / "dorinfo1.def"})) << name;
    EXPECT_EQ(rig.rs.callerName, "JOHN SMITH");
    EXPECT_EQ(rig.rs.bbsKind, BbsKind::Rbbs);
  }
  DoorRig none;
  // With no file in any spelling the read reports false, and the test expects no exception.
  EXPECT_FALSE(readDropFile(none.rs, {DropKind::Dorinfo, none.dir.path() / "dorinfo1.def"}));
}

TEST(DropFileTest, OfSeveralSpellingsTheNewestIsRead) {
  // A stale dorinfo1.def from local play beside the file the host has just written.
  for (const bool upperIsNewer : {true, false}) {
    DoorRig rig;
    // Two names that differ in case alone are two files on a case-sensitive file system, which
    // this test needs.
    rig.dir.write("dorinfo1.def", dorinfo("COM0", "OLD", "CALLER"));
    rig.dir.write("DORINFO1.DEF", dorinfo("COM0", "NEW", "CALLER"));
    const auto now = std::filesystem::file_time_type::clock::now();
    // The time is set by hand because two files written one after the other may get the same time.
    // One is moved two hours back, and then the other, so neither spelling nor order of writing
    // can decide.
    std::filesystem::last_write_time(rig.dir.path() / (upperIsNewer ? "dorinfo1.def" : "DORINFO1.DEF"),
                                     now - std::chrono::hours(2));
    ASSERT_TRUE(readDropFile(rig.rs, {DropKind::Dorinfo, rig.dir.path() / "dorinfo1.def"}));
    EXPECT_EQ(rig.rs.callerName, upperIsNewer ? "NEW CALLER" : "OLD CALLER");
  }
}

TEST(DropFileTest, TheKindOfADropFileIsKnownFromItsName) {
  struct Case {
    std::string_view name;
    std::optional<DropKind> kind;
  };
  // The place after DORINFO takes exactly one character, a digit or a letter: DORINFOA.DEF counts,
  // while none or two do not. The end of the name must match too, so a .bak copy is no drop file.
  const Case cases[] = {
      {"DOOR32.SYS", DropKind::Door32}, {"door32.sys", DropKind::Door32}, {"DOOR.SYS", DropKind::DoorSys},
      {"Door.Sys", DropKind::DoorSys},  {"DORINFO1.DEF", DropKind::Dorinfo}, {"dorinfo2.def", DropKind::Dorinfo},
      {"DORINFOA.DEF", DropKind::Dorinfo}, {"CHAIN.TXT", DropKind::Chain}, {"DORINFO.DEF", std::nullopt},
      {"DORINFO10.DEF", std::nullopt},  {"door32.sys.bak", std::nullopt}, {"notes.txt", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dropKindOfName(c.name), c.kind) << c.name;
}

TEST(DropFileChoiceTest, EveryKindIsNamedOnceAndKnownByItsName) {
  EXPECT_EQ(dropFileNames(), "DOOR32.SYS, DOOR.SYS, DORINFOn.DEF, CHAIN.TXT or BBSDEV.DRP");
  // With true the list also says how many lines a DOOR.SYS may have, and the order stays the same.
  EXPECT_EQ(dropFileNames(true), "DOOR32.SYS, DOOR.SYS (31 or 52 lines), DORINFOn.DEF, CHAIN.TXT or BBSDEV.DRP");
  for (const DropKind kind :
       {DropKind::Door32, DropKind::DoorSys, DropKind::Dorinfo, DropKind::Chain, DropKind::Bbsdev}) {
    const DropKindEntry& entry = dropKindEntry(kind);
    EXPECT_EQ(entry.kind, kind) << entry.shownName;
    std::string name(entry.fileName);
    // A '?' in the table's name marks the place of one character. Filling it with 7 gives a real
    // file name, and names without it are left as they are.
    std::replace(name.begin(), name.end(), '?', '7');
    EXPECT_EQ(dropKindOfName(name), kind) << name;
  }
}

TEST(DropFileTest, TheArgumentNamesADropFileWhereverItStands) {
  DoorRig rig;
  std::filesystem::create_directories(rig.dir.path() / "node2");
  rig.dir.write("node2/DORINFO2.DEF", "x");
  rig.dir.write("door32.sys", "x");
  rig.dir.write("notes.txt", "x");
  // A file with the name of the word "di", to show that the word keeps its meaning.
  rig.dir.write("di", "x");
  struct Case {
    std::vector<std::string> args;
    std::optional<DropKind> kind;
    std::filesystem::path path;
    bool missing = false;
  };
  const std::filesystem::path& here = rig.dir.path();
  // No argument, or a word that is neither a path nor a file, means chain.txt, and DI in any case
  // means dorinfo1.def. A drop file's name gives its kind and the path as typed even when nothing
  // is there, with missing set. A path or existing file of no known kind gives no choice at all.
  const Case cases[] = {
      {{}, DropKind::Chain, here / "chain.txt"},
      {{"di"}, DropKind::Dorinfo, here / "dorinfo1.def"},
      {{"node2/DORINFO2.DEF"}, DropKind::Dorinfo, here / "node2/DORINFO2.DEF"},
      {{(here / "door32.sys").string()}, DropKind::Door32, here / "door32.sys"},
      {{"node2/dorinfo2.def"}, DropKind::Dorinfo, here / "node2/dorinfo2.def"},  // written in upper case
      {{"DOOR.SYS"}, DropKind::DoorSys, here / "DOOR.SYS", true},                  // not there
      {{"node/DORINFO2.DEF"}, DropKind::Dorinfo, here / "node/DORINFO2.DEF", true},  // no such folder
      {{"DI"}, DropKind::Dorinfo, here / "dorinfo1.def"},  // even beside a file called di
      {{"WWIV"}, DropKind::Chain, here / "chain.txt"},     // any other word: the old rule
      {{"notes.txt"}, std::nullopt, {}},
      {{"node2/notes.txt"}, std::nullopt, {}},  // a path to no drop file, there or not
  };
  for (const Case& c : cases) {
    const std::optional<DropChoice> choice = chooseDropFile(c.args, here);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    // Has to stop the test on a mismatch, since the lines below read the choice and the kind
    // without asking again.
    ASSERT_EQ(choice.has_value(), c.kind.has_value()) << label;
    if (!choice) continue;
    EXPECT_EQ(choice->kind, *c.kind) << label;
    EXPECT_EQ(choice->path, c.path) << label;
    EXPECT_EQ(choice->missing, c.missing) << label;
  }
}

std::string joined(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(eol);
  return text;
}

// DOOR32.SYS as a host that runs doors on a pty writes it for user 1.
std::vector<std::string> door32Lines() {
  return {"2", "-1", "115200", "Brandmere Test BBS", "1", "Arthur Pendragon", "Arthur", "100", "546", "1", "1"};
}

// DOOR.SYS of 52 lines as the same host writes it.
std::vector<std::string> doorSysLines() {
  std::vector<std::string> lines = {"COM1:", "57600", "8", "1", "57600", "Y", "Y", "Y", "Y", "Arthur Pendragon",
                                    "Caerleon", "555-0100", "555-0101", "NOPE", "100", "3", "12/22/26", "15360",
                                    "256", "GR", "25", "N"};
  // Fills up to the 52 lines of the long form. This must come before the lines below, which write
  // past the 22 listed above.
  lines.resize(52, "0");
  lines[25] = "1";    // user record number
  lines[34] = "N/A";  // the sysop's name, until the host restarts
  lines[35] = "Arthur";
  return lines;
}

// What a reader should leave in the run state. For local play the port is not compared, so its
// value there does not matter.
struct Reading {
  std::string caller;
  bool sysop;
  std::int32_t seconds;
  bool ansi;
  bool remote;
  int port;
  int node;
  std::optional<std::string> handedOver;
};

void expectReading(const RunState& rs, const Reading& want, std::string_view label) {
  EXPECT_EQ(rs.callerName, want.caller) << label;
  EXPECT_EQ(rs.sysop, want.sysop) << label;
  EXPECT_EQ(rs.timeAllowed, want.seconds) << label;
  EXPECT_EQ(rs.ansi, want.ansi) << label;
  EXPECT_EQ(rs.remote, want.remote) << label;
  if (want.remote) {
    EXPECT_EQ(rs.port, want.port) << label;
  }
  EXPECT_EQ(rs.node, want.node) << label;
  EXPECT_EQ(rs.handedOverLine, want.handedOver) << label;
  // Not part of Reading because both kinds that use this check log to the same file.
  EXPECT_EQ(rs.logFileName, "sysmsgs.bm2") << label;
}

TEST(DropFileTest, Door32ReadsTheCallerTheLineAndTheTime) {
  // Dividing and multiplying again rounds down to whole minutes: 2147483647 becomes 35791394 * 60
  // = 2147483640.
  constexpr std::int32_t kMostSeconds = std::numeric_limits<std::int32_t>::max() / 60 * 60;
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::size_t, std::string>> changes;  // line number, text
    std::string_view eol;
    Reading want;
  };
  const Case cases[] = {
      {"as the host writes it", {}, "\r\n", {"Arthur", true, 546 * 60, true, true, 1, 1, "fd:-1"}},
      {"a socket handed over, LF ends", {{2, "5"}, {5, "7"}, {11, "3"}}, "\n",
       {"Arthur", false, 546 * 60, true, true, 1, 3, "fd:5"}},
      {"a serial descriptor", {{1, "1"}, {2, "4"}}, "\n", {"Arthur", true, 546 * 60, true, true, 1, 1, "fd:4"}},
      {"local play, no alias, plain text", {{1, "0"}, {2, "0"}, {7, "  "}, {10, "0"}}, "\r\n",
       {"Arthur Pendragon", true, 546 * 60, false, false, 0, 1, std::nullopt}},
      {"a cut name and bad numbers", {{7, std::string(40, 'A')}, {9, "lots"}, {11, "x"}}, "\n",
       {std::string(31, 'A'), true, 0, true, true, 1, 0, "fd:-1"}},
      {"an endless allowance", {{9, "999999999"}}, "\n", {"Arthur", true, kMostSeconds, true, true, 1, 1, "fd:-1"}},
      {"a negative allowance does not wrap", {{9, "-999999999"}}, "\n",
       {"Arthur", true, 0, true, true, 1, 1, "fd:-1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = door32Lines();
    // The cases count lines from 1 and the vector from 0.
    for (const auto& [number, text] : c.changes) lines[number - 1] = text;
    DoorRig rig;
    readDoor32(rig.rs, joined(lines, c.eol));
    expectReading(rig.rs, c.want, c.name);
  }
  DoorRig cut;
  // Just the comms type and the descriptor. The user's number is missing, so nobody becomes sysop
  // by default.
  readDoor32(cut.rs, "2\n7\n");
  EXPECT_EQ(cut.rs.callerName, "");
  EXPECT_FALSE(cut.rs.sysop);
  EXPECT_EQ(cut.rs.timeAllowed, 0);
}

// CHAIN.TXT gives the caller's columns and lines (lines 9 and 10), DOOR.SYS
// his page length (line 21); a 0 or a word there says nothing.
TEST(DropFileTest, TheCallersScreenIsTakenWhereTheFileGivesIt) {
  const auto chainWith = [](std::string columns, std::string rows) {
    std::string text = chain("M", "/bbs/", "door.log");
    std::vector<std::string> lines;
    // Splits the text back into lines. Each line must end in a newline, as chain writes them:
    // otherwise find gives npos, at wraps to 0 and the loop never ends.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    lines[8] = columns;
    lines[9] = rows;
    return joined(lines);
  };
  const auto doorSysWith = [](std::string pageLength) {
    std::vector<std::string> lines = doorSysLines();
    lines[20] = pageLength;
    return joined(lines);
  };
  // The readers share one signature, so a case can carry the reader as a function pointer and a
  // single loop serves them all.
  struct Case {
    std::string_view name;
    void (*read)(RunState&, std::string_view);
    std::string content;
    std::optional<int> width, height;
  };
  const Case cases[] = {
      {"CHAIN.TXT, 40 by 25", readChain, chainWith("40", "25"), 40, 25},
      {"CHAIN.TXT, 80 by 24", readChain, chainWith("80", "24"), 80, 24},
      {"CHAIN.TXT, nothing known", readChain, chainWith("0", "x"), std::nullopt, std::nullopt},
      {"DOOR.SYS, a page of 25", readDoorSys, doorSysWith("25"), std::nullopt, 25},
      {"DOOR.SYS, no page length", readDoorSys, doorSysWith(""), std::nullopt, std::nullopt},
      {"DORINFO1.DEF says nothing", readDorinfo, "BBS\nA\nB\nCOM1\n2400\n0\nJOHN\nSMITH\nX\n1\n1\n30\n", std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    c.read(rig.rs, c.content);
    EXPECT_EQ(rig.rs.hostScreen.width, c.width) << c.name;
    EXPECT_EQ(rig.rs.hostScreen.height, c.height) << c.name;
    EXPECT_EQ(rig.rs.lineLength, 80) << c.name << ": the line length waits for the caller's record";
  }
  DoorRig chainRig;
  readChain(chainRig.rs, chainWith("40", "25"));
  EXPECT_EQ(chainRig.rs.callerName, "Sir Bedivere");
  EXPECT_TRUE(chainRig.rs.sysop) << "the lines after them are read as before";
}

TEST(DropFileTest, DoorSysReadsItsThirtyOneOrFiftyTwoLines) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::size_t, std::string>> changes;
    std::size_t length;
    Reading want;
  };
  const Case cases[] = {
      {"52 lines as the host writes them", {}, 52, {"Arthur", true, 15360, true, true, 1, 1, std::nullopt}},
      {"31 lines: the full name", {}, 31, {"Arthur Pendragon", true, 15360, true, true, 1, 1, std::nullopt}},
      {"an empty alias", {{36, ""}}, 52, {"Arthur Pendragon", true, 15360, true, true, 1, 1, std::nullopt}},
      {"minutes when there are no seconds", {{18, ""}, {19, "45"}}, 31,
       {"Arthur Pendragon", true, 45 * 60, true, true, 1, 1, std::nullopt}},
      {"local play, no graphics, another user", {{1, "COM0:"}, {4, "2"}, {20, "NG"}, {26, "12"}}, 52,
       {"Arthur", false, 15360, false, false, 0, 2, std::nullopt}},
      {"RIP graphics on port 2", {{1, "COM2:"}, {20, "RIP"}}, 52, {"Arthur", true, 15360, true, true, 2, 1, std::nullopt}},
      {"a negative allowance does not wrap", {{18, "-5"}}, 31,
       {"Arthur Pendragon", true, 0, true, true, 1, 1, std::nullopt}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = doorSysLines();
    for (const auto& [number, text] : c.changes) lines[number - 1] = text;
    // Done after the changes, which may touch lines up to 36 and need the full 52 to write to.
    lines.resize(c.length);
    DoorRig rig;
    readDoorSys(rig.rs, joined(lines));
    expectReading(rig.rs, c.want, c.name);
  }
  DoorRig cut;
  // The port is enough to make the call remote, while name, sysop and time stay at nothing.
  readDoorSys(cut.rs, "COM1:\n57600\n");
  EXPECT_TRUE(cut.rs.remote);
  EXPECT_EQ(cut.rs.callerName, "");
  EXPECT_FALSE(cut.rs.sysop);
  EXPECT_EQ(cut.rs.timeAllowed, 0);
}

TEST(DropFileTest, DorinfoOfAHostThatKnowsOneNameAndNoSysop) {
  // Both name lines "Arthur", the sysop "N/A" until the host is restarted.
  const std::string written = joined({"Brandmere Test BBS", "N/A", "N/A", "COM1", "57600", "0", "Arthur", "Arthur",
                                      "Caerleon", "2", "100", "546", "-1"});
  DoorRig plain;
  readDorinfo(plain.rs, written);
  // Two equal name lines are one name and not "Arthur Arthur".
  EXPECT_EQ(plain.rs.callerName, "Arthur");
  EXPECT_FALSE(plain.rs.sysop);
  EXPECT_EQ(plain.rs.timeAllowed, 546 * 60);

  DoorRig named;
  // The name given to the door is matched whatever its case, and the caller keeps the spelling of
  // the file.
  named.rs.host.sysopName = "ARTHUR";
  readDorinfo(named.rs, written);
  EXPECT_TRUE(named.rs.sysop);
  EXPECT_EQ(named.rs.callerName, "Arthur");

  // The word SYSOP makes the caller the sysop by the name he gave the door.
  DoorRig byWord;
  // The file's own sysop is MERLIN AMBROSIUS, so the plain "Merlin" expected below can come only
  // from here.
  byWord.rs.host.sysopName = "Merlin";
  readDorinfo(byWord.rs, dorinfo("COM0", "SYSOP", ""));
  EXPECT_TRUE(byWord.rs.sysop);
  EXPECT_EQ(byWord.rs.callerName, "Merlin");

  DoorRig endless;
  // Multiplied by 60 without a check this would pass the lower limit of 32 bits and might come out
  // positive. It must end as no time at all.
  readDorinfo(endless.rs, dorinfo("COM1", "JOHN", "SMITH", "-999999999"));
  EXPECT_EQ(endless.rs.timeAllowed, 0);
}

TEST(DropFileTest, ACallersNameHasNoBlankAtEitherEndWhateverTheFile) {
  std::vector<std::string> door32 = door32Lines();
  door32[6] = "  Arthur  ";
  std::vector<std::string> doorSys = doorSysLines();
  doorSys[35] = "   Arthur ";
  std::string chainText = chain("M", "/bbs/", "door.log");
  chainText.replace(chainText.find("Sir Bedivere"), 12, "  Arthur ");
  // Thirty letters, a blank and one more: the room of 31 ends on the blank.
  std::string cutOnABlank = chain("M", "/bbs/", "door.log");
  // 30 letters and a blank fill the room of 31, so the B is cut off and the blank is left at the
  // end. Trimming has to happen after the cut as well, or the name would keep it.
  cutOnABlank.replace(cutOnABlank.find("Sir Bedivere"), 12, std::string(30, 'A') + " B");
  struct Case {
    std::string_view name;
    void (*read)(RunState&, std::string_view);
    std::string text;
    std::string caller;
  };
  // An empty first or last name must not leave the joining blank behind, which is why each is
  // tried alone.
  const Case cases[] = {
      {"DORINFO, a one-word handle", readDorinfo, dorinfo("COM1", "Arthur", ""), "Arthur"},
      {"DORINFO, blanks about both", readDorinfo, dorinfo("COM1", "  Arthur", " Pendragon  "), "Arthur Pendragon"},
      {"DORINFO, no first name", readDorinfo, dorinfo("COM1", "", "Pendragon"), "Pendragon"},
      {"CHAIN.TXT", readChain, chainText, "Arthur"},
      {"CHAIN.TXT, cut short", readChain, cutOnABlank, std::string(30, 'A')},
      {"DOOR32.SYS", readDoor32, joined(door32), "Arthur"},
      {"DOOR.SYS", readDoorSys, joined(doorSys), "Arthur"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    c.read(rig.rs, c.text);
    EXPECT_EQ(rig.rs.callerName, c.caller) << c.name;
  }

  // The sysop who names himself to the door is known by his one-word handle.
  DoorRig named;
  named.rs.host.sysopName = "Arthur";
  readDorinfo(named.rs, dorinfo("COM1", "Arthur", ""));
  EXPECT_TRUE(named.rs.sysop);
}

TEST(DropFileTest, ASysopWhoNamesHimselfIsTheSysopInPlaceOfTheFirstUser) {
  struct Case {
    std::string_view name;
    std::string record;
    std::string alias;
    std::optional<std::string> sysopName;
    bool sysop;
  };
  // With no sysop named, user 1 is the sysop. A name given to the door replaces that rule
  // altogether: user 1 loses the rank if he is another, and user 9 gains it by his name.
  const Case cases[] = {
      {"the first user", "1", "Arthur", std::nullopt, true},
      {"another user", "2", "Arthur", std::nullopt, false},
      {"the first user, another named", "1", "Arthur", "Merlin", false},
      {"the named one, in any case", "9", "Merlin", "MERLIN", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> door32 = door32Lines();
    door32[4] = c.record;
    door32[6] = c.alias;
    DoorRig viaDoor32;
    viaDoor32.rs.host.sysopName = c.sysopName;
    readDoor32(viaDoor32.rs, joined(door32));
    EXPECT_EQ(viaDoor32.rs.sysop, c.sysop) << "DOOR32.SYS, " << c.name;

    std::vector<std::string> doorSys = doorSysLines();
    doorSys[25] = c.record;
    doorSys[35] = c.alias;
    DoorRig viaDoorSys;
    viaDoorSys.rs.host.sysopName = c.sysopName;
    readDoorSys(viaDoorSys.rs, joined(doorSys));
    EXPECT_EQ(viaDoorSys.rs.sysop, c.sysop) << "DOOR.SYS, " << c.name;
  }
}

TEST(DropFileTest, EveryKindButChainLogsToSysmsgsWithTheCallerFirst) {
  struct Case {
    std::string_view file;
    std::string content;
  };
  const Case cases[] = {
      {"DOOR32.SYS", joined(door32Lines())},
      {"door.sys", joined(doorSysLines())},
      {"DORINFO2.DEF", dorinfo("COM1", "Arthur", "Arthur")},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.dir.write(std::string(c.file), c.content);
    // Choosing, reading and logging in the order of a real call. The kind is found from the name,
    // and reading then sets the log and its form.
    const std::optional<DropChoice> choice = chooseDropFile({std::string(c.file)}, rig.dir.path());
    ASSERT_TRUE(choice) << c.file;
    ASSERT_TRUE(readDropFile(rig.rs, *choice)) << c.file;
    logLine(rig.rs, "New player in Brandmere! II");
    EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "Arthur New player in Brandmere! II\n") << c.file;
  }
}

TEST(DropFileTest, NoDropFileHoweverMangledBreaksAReader) {
  using Reader = void (*)(RunState&, std::string_view);
  const std::pair<const char*, Reader> readers[] = {
      {"DORINFO", readDorinfo}, {"CHAIN", readChain}, {"DOOR32", readDoor32}, {"DOOR.SYS", readDoorSys}};
  std::string binary;
  // 37 is odd, so 256 steps in a row give every byte value once, and 4096 bytes hold each of them
  // 16 times. The text is the same on every run.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) & 0xff);
  // Nothing at all, bare line ends of either kind, NULs, one endless line, every byte value, and
  // twenty lines of a number too large even for 64 bits, so that each numeric field meets an
  // overflow.
  const std::string mangled[] = {
      "",
      std::string(5000, '\r'),
      std::string(5000, '\n'),
      std::string(100, '\0'),
      std::string(100000, 'A'),
      binary,
      "-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n"
      "-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n"
      "-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n"
      "-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n"
      "-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n-99999999999999999999\n",
  };
  for (const auto& [kind, read] : readers) {
    for (std::size_t i = 0; i < std::size(mangled); ++i) {
      // A fresh rig for each text, so nothing left from one reading can hide what the next one
      // does.
      DoorRig rig;
      read(rig.rs, mangled[i]);
      EXPECT_LE(rig.rs.callerName.size(), kCallerNameRoom) << kind << " #" << i;
      // The length of 3 is needed for the search to include the NUL, which would otherwise end the
      // list. A line end or NUL in the log's name would mean that a line had been split in the
      // wrong place.
      EXPECT_EQ(rig.rs.logFileName.find_first_of(std::string_view("\r\n\0", 3)), std::string::npos)
          << kind << " #" << i;
      EXPECT_GE(rig.rs.timeAllowed, 0) << kind << " #" << i;
    }
  }
}

}  // namespace
}  // namespace bm2
