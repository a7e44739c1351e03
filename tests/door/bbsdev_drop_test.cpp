/*
 * Takes one sound sample of BBSDEV.DRP, changes a line or two of it and checks either the refusal
 * or the run state that reading it leaves. Refusals are mostly checked on parseBbsdev, which needs
 * no rig and gives back the drop or a sentence saying what is wrong. The other tests hand the text
 * to readBbsdev with a fresh rig, where an empty string means success and the caller, line, time
 * and screen can be looked up in the run state. Where the time allowed is checked, the rig's wall
 * clock must be set before the file is read.
 */
#include "door/bbsdev_drop.h"

#include <gtest/gtest.h>

#include <variant>

#include "door/dropfile.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// Half an hour before the logoff time in the sample, which is where the 1800 seconds below come
// from.
constexpr std::uint32_t kNine = 1797973200;  // 2026-12-22 21:00:00 UTC

// BBSDEV.DRP as a host writes it for its sysop Arthur on a socket.
std::vector<std::string> bbsdevLines() {
  return {"1.0",  "socket", "5",      "Arthur",     "a1b2c3", "80",     "25",
          "Y",    "N",      "",       "2026-12-22T21:30:00Z", "UTF-8", "en-GB",
          "Some BBS 0.1", "Brandmere Test BBS", "Merlin", "sysop", "3", "N"};
}

std::string joined(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
  std::string text;
  // The last line gets its end too, which the test that strips it relies on.
  for (const std::string& line : lines) text += line + std::string(eol);
  return text;
}

// Numbers run from 1 as in the messages, so with(4, ...) writes lines[3]. A number outside 1 to 19
// would write outside the vector.
std::string with(std::size_t lineNumber, const std::string& text) {
  std::vector<std::string> lines = bbsdevLines();
  lines[lineNumber - 1] = text;
  return joined(lines);
}

std::string problemOf(std::string_view content) {
  // The variant holds either the parsed drop or the refusal, and an accepted file comes out of
  // this helper as an empty string.
  const std::variant<BbsdevDrop, std::string> read = parseBbsdev(content);
  const std::string* problem = std::get_if<std::string>(&read);
  return problem ? *problem : "";
}

TEST(BbsdevTest, AFileThatBreaksARuleIsRefusedSayingWhich) {
  std::vector<std::string> eighteen = bbsdevLines();
  eighteen.pop_back();
  struct Case {
    std::string_view name;
    std::string content;
    std::string problem;
  };
  const Case cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" + joined(bbsdevLines()), "it begins with a byte-order mark (UTF-8 has none)"},
      {"Latin-1 for UTF-8", with(4, "Ren\xE9"), "line 4: not UTF-8 text"},
      {"a NUL in a name", with(4, std::string("Art\0hur", 7)), "line 4: a NUL, which no line of text holds"},
      {"a CR alone", with(15, "Brandmere\rTest"), "line 15: a CR that ends no line (lines end in CR LF or LF)"},
      {"eighteen lines", joined(eighteen), "it has 18 lines, fewer than 19"},
      {"version 2", with(1, "2.0"), "line 1: version \"2.0\" is no 1.x"},
      {"no version", with(1, ""), "line 1: version \"\" is no 1.x"},
      {"a FOSSIL port", with(2, "fossil"), "line 2: comms type fossil is a DOS or Windows port, of no use here"},
      {"a Windows port", with(2, "WinSerial"), "line 2: comms type winserial is a DOS or Windows port, of no use here"},
      {"a comms type nobody knows", with(2, "pigeon"), "line 2: comms type \"pigeon\" is none of local, stdio, socket or serial"},
      {"a socket with no descriptor", with(3, "five"), "line 3: the socket \"five\" is no descriptor"},
      {"serial with no device", with(2, "serial"), "line 3: serial names no device (such as /dev/ttyS0)"},
      {"no width", with(6, "wide"), "line 6: the screen width \"wide\" is no number of columns"},
      {"no height", with(7, "0"), "line 7: the screen height \"0\" is no number of rows"},
      {"no alias", with(4, "  "), "line 4: the caller's alias \"  \" has no letter the game can keep"},
      {"an alias of no plain letter", with(4, "\u674E\u660E"),
       "line 4: the caller's alias \"\u674E\u660E\" has no letter the game can keep"},
      {"ANSI neither", with(8, "maybe"), "line 8: ANSI \"maybe\" is neither Y nor N"},
      {"a logoff time of no calendar", with(11, "12/22/26 21:30"), "line 11: the logoff time \"12/22/26 21:30\" is no RFC 3339 time"},
      {"a logoff on the 30th of February", with(11, "2026-02-30T21:30:00Z"),
       "line 11: the logoff time \"2026-02-30T21:30:00Z\" is no RFC 3339 time"},
      {"an access level of words", with(17, "king"), "line 17: the access level \"king\" is neither a number nor sysop or cosysop"},
      {"no node", with(18, "one"), "line 18: the node \"one\" is no number"},
  };
  // A failed expectation does not stop the loop, so one run reports every case that is off.
  for (const Case& c : cases) EXPECT_EQ(problemOf(c.content), c.problem) << c.name;
}

TEST(BbsdevTest, ASoundFileIsReadWhateverItsLineEnds) {
  for (const std::string_view eol : {"\r\n", "\n"}) {
    DoorRig rig;
    // The time allowed is the logoff time less this clock: 21:30 less 21:00 is 1800 seconds.
    rig.clock.wall = kNine;
    ASSERT_EQ(readBbsdev(rig.rs, joined(bbsdevLines(), eol)), "");
    EXPECT_EQ(rig.rs.callerName, "Arthur");
    EXPECT_TRUE(rig.rs.sysop);
    EXPECT_TRUE(rig.rs.remote);
    EXPECT_EQ(rig.rs.port, 1);
    EXPECT_EQ(rig.rs.handedOverLine, "fd:5");
    EXPECT_TRUE(rig.rs.ansi);
    EXPECT_EQ(rig.rs.node, 3);
    EXPECT_EQ(rig.rs.timeAllowed, 1800);
    EXPECT_EQ(rig.rs.characterSet, CharacterSet::Utf8);
    EXPECT_EQ(rig.rs.hostScreen.width, 80);
    EXPECT_EQ(rig.rs.hostScreen.height, 25);
    EXPECT_EQ(rig.rs.logFileName, "sysmsgs.bm2");
  }
  // The last line may lack its end, and later lines are the host's own.
  std::string content = joined(bbsdevLines()) + "extra\r\nN";
  EXPECT_EQ(problemOf(content), "");
  content = joined(bbsdevLines());
  content.resize(content.size() - 2);
  EXPECT_EQ(problemOf(content), "");
}

TEST(BbsdevTest, TheCallersNameIsKeptInPlainLetters) {
  const std::pair<std::string, std::string> cases[] = {
      {"Ren\u00E9 d'Anjou", "Rene d'Anjou"},
      {"  Sir \u00C9mile  ", "Sir Emile"},
      {"\u2606Star\u2606", "Star"},  // no plain letter for a star
  };
  for (const auto& [alias, name] : cases) {
    DoorRig rig;
    // An accented letter keeps its plain one, a sign without one is dropped, and blanks at the
    // ends go.
    ASSERT_EQ(readBbsdev(rig.rs, with(4, alias)), "") << alias;
    EXPECT_EQ(rig.rs.callerName, name);
  }
}

TEST(BbsdevTest, TheCommsTypeNamesTheCallersLine) {
  struct Case {
    std::string type, parameter;
    bool remote;
    std::optional<std::string> line;
  };
  // The parameter counts for socket and serial alone: stdio with "0" gives the same line as stdio
  // with nothing, and local play has no line at all.
  const Case cases[] = {
      {"local", "", false, std::nullopt},
      {"stdio", "", true, "stdio"},
      {"STDIO", "0", true, "stdio"},
      {"socket", "7", true, "fd:7"},
      {"serial", "/dev/ttyUSB0", true, "/dev/ttyUSB0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = bbsdevLines();
    lines[1] = c.type;
    lines[2] = c.parameter;
    DoorRig rig;
    ASSERT_EQ(readBbsdev(rig.rs, joined(lines)), "") << c.type;
    EXPECT_EQ(rig.rs.remote, c.remote) << c.type;
    EXPECT_EQ(rig.rs.handedOverLine, c.line) << c.type;
  }
}

TEST(BbsdevTest, TheLogoffTimeIsTheTimeAllowed) {
  struct Case {
    std::string_view name, logoff;
    std::int32_t seconds;
  };
  // 22:30 at +01:00 is 21:30 UTC, so it gives 1800 as well. The fraction case leaves 600.75
  // seconds and loses the fraction. The last value is the largest 32-bit number of seconds that
  // makes whole minutes, 35791394 * 60.
  const Case cases[] = {
      {"half an hour on", "2026-12-22T21:30:00Z", 1800},
      {"the same moment an hour east", "2026-12-22T22:30:00+01:00", 1800},
      {"with a fraction, in lower case", "2026-12-22t21:10:00.75z", 600},
      {"already past: no time at all", "2026-12-22T20:59:00Z", 0},
      {"none: the most a host may give", "", 2147483640},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.clock.wall = kNine;
    ASSERT_EQ(readBbsdev(rig.rs, with(11, std::string(c.logoff))), "") << c.name;
    EXPECT_EQ(rig.rs.timeAllowed, c.seconds) << c.name;
  }
}

TEST(BbsdevTest, LineTwelveNamesTheCallersSetAndAnUnknownNameIsThePcSetSaidInTheLog) {
  struct Case {
    std::string name;
    std::optional<CharacterSet> set;
    bool logged;
  };
  // An unknown name does not refuse the file: the caller gets the PC set and the log says so. An
  // empty line leaves the set open and logs nothing.
  const Case cases[] = {
      {"IBM437", CharacterSet::Cp437, false}, {"CP437", CharacterSet::Cp437, false},
      {"UTF-8", CharacterSet::Utf8, false},   {"utf-8", CharacterSet::Utf8, false},
      {"US-ASCII", CharacterSet::Ascii, false}, {"ISO-8859-1", CharacterSet::Cp437, true},
      {"", std::nullopt, false},  // no word: as with any other drop file
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.rs.bbsKind = BbsKind::Rbbs;  // as every kind but CHAIN.TXT logs
    ASSERT_EQ(readBbsdev(rig.rs, with(12, c.name)), "") << c.name;
    EXPECT_EQ(rig.rs.characterSet, c.set) << c.name;
    const std::string log = testing::undated(rig.dir.read("sysmsgs.bm2"));
    EXPECT_EQ(log, c.logged ? "Arthur BBSDEV.DRP names the character set " + c.name +
                                  ", which the door does not know: it sends the PC set\n"
                            : "")
        << c.name;
  }
}

TEST(BbsdevTest, TheSysopIsTheSysopOrCosysopOrTheOneTheSysopNames) {
  struct Case {
    std::string level;
    std::optional<std::string> named;
    bool sysop;
  };
  // A level given as a number makes no sysop, however high. Once the host names a sysop the name
  // alone decides, in any case of letters: "arthur" lifts level 10, and "Merlin" takes the rank
  // from Arthur although his level says sysop.
  const Case cases[] = {
      {"sysop", std::nullopt, true}, {"CoSysop", std::nullopt, true}, {"255", std::nullopt, false},
      {"10", "arthur", true},        {"sysop", "Merlin", false},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.rs.host.sysopName = c.named;
    ASSERT_EQ(readBbsdev(rig.rs, with(17, c.level)), "") << c.level;
    EXPECT_EQ(rig.rs.sysop, c.sysop) << c.level;
  }
}

TEST(BbsdevTest, ARefusedFileLeavesTheRunAsItWas) {
  DoorRig rig;
  // The rest of the file is sound, so a reader that filled the run while it went along could leave
  // a half-read caller behind. The checks below expect the values of a run that has read no file,
  // with NULL for no log.
  EXPECT_NE(readBbsdev(rig.rs, with(2, "fossil")), "");
  EXPECT_EQ(rig.rs.callerName, "");
  EXPECT_FALSE(rig.rs.remote);
  EXPECT_EQ(rig.rs.logFileName, "NULL");
  EXPECT_FALSE(rig.rs.characterSet);
  EXPECT_FALSE(rig.rs.hostScreen.width);
}

TEST(BbsdevTest, BbsdevDrpIsFoundByItsNameInAnyCase) {
  for (const std::string_view name : {"BBSDEV.DRP", "bbsdev.drp", "BbsDev.Drp"})
    EXPECT_EQ(dropKindOfName(name), DropKind::Bbsdev) << name;
  // The whole name has to match, not just its beginning.
  EXPECT_FALSE(dropKindOfName("BBSDEV.DR"));
  DoorRig rig;
  rig.dir.write("bbsdev.drp", joined(bbsdevLines()));
  // Asked for in capitals while the disk holds small letters, so the choice must find the other
  // spelling and not call it missing.
  const std::optional<DropChoice> choice = chooseDropFile({"BBSDEV.DRP"}, rig.dir.path());
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->kind, DropKind::Bbsdev);
  EXPECT_FALSE(choice->missing);
  ASSERT_TRUE(readDropFile(rig.rs, *choice));
  EXPECT_EQ(rig.rs.callerName, "Arthur");
  EXPECT_EQ(rig.rs.bbsKind, BbsKind::Rbbs);
}

}  // namespace
}  // namespace bm2
