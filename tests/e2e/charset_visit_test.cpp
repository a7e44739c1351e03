#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"
#include "platform/cp437.h"

namespace bm2 {
namespace {

using testing::CallerEnd;
using testing::DoorProcess;
using testing::TempDir;

// The sysop's own note, drawn in the PC character set as BBS art is.
constexpr const char* kFramedNote = "\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xB2\xBA\r\n\xC8\xCD\xCD\xBC\r\n";
// The same as a UTF-8 terminal shows it.
const std::string kFrameTop = "\u2554\u2550\u2550\u2557";
const std::string kFrameMiddle = "\u2551\u2591\u2593\u2551";
const std::string kFrameBottom = "\u255A\u2550\u2550\u255D";

// A kingdom with the sysop's note, and the drop files two hosts write for
// Sir John, an ANSI caller on the door's standard input and output.
struct KingdomWithNote {
  KingdomWithNote() {
    testing::installKingdom(dir);
    dir.write("bm2/bm2note.bml", kFramedNote);
    dir.write("DOOR32.SYS", "2\n0\n38400\nBBS\n2\nJohn Smith\nSir John\n100\n30\n1\n1\n");
    dir.write("BBSDEV.DRP",
              "1.0\r\nstdio\r\n\r\nSir John\r\nk2\r\n80\r\n25\r\nY\r\nN\r\n\r\n\r\nUTF-8\r\nen-GB\r\n"
              "Some BBS 0.1\r\nBrandmere Test BBS\r\nMerlin\r\n10\r\n1\r\nN\r\n");
  }
  TempDir dir;
};

struct Visit {
  std::string note;  // everything up to the note's pause
  std::string all;
};

// A newcomer's visit to a kingdom of his own on a pseudo-terminal, with the
// same dice: his width, the intro, the note, the welcome, and citizenship
// declined.
Visit visit(std::vector<std::string> args, bool bbsdevFromHost = false) {
  const KingdomWithNote kingdom;
  std::map<std::string, std::string> env;
  if (bbsdevFromHost) env["BBSDEV_DRP"] = (kingdom.dir.path() / "BBSDEV.DRP").string();
  env["BM2_LINE"] = "stdio";
  env["BM2_SEED"] = "4242";
  DoorProcess door(kingdom.dir.path(), std::move(args), std::move(env), CallerEnd::Pty);
  Visit seen;
  // A host that gives no width has the newcomer asked for his first.
  if (door.waitForFirst({"(Y/N) ", "Press a Key <<*>>"}) == 0u) {
    EXPECT_TRUE(door.answer("(Y/N) ", "y"));
  }
  EXPECT_TRUE(door.answer("Press a Key <<*>>", " "));  // the intro
  EXPECT_TRUE(door.answer("Press a Key <<*>>", " "));  // the note
  seen.note = door.received;
  EXPECT_TRUE(door.answer("Press a Key <<*>>", " "));  // the welcome
  EXPECT_TRUE(door.answer("(Y/N)", "n"));
  EXPECT_EQ(door.exitCode(), 0);
  seen.all = door.received;
  return seen;
}

// What a UTF-8 terminal of 80 by 25 shows after `bytes`, line by line, read
// by Debian's terminal emulator for Python (undecodable bytes become U+FFFD).
std::string onAUtf8Terminal(const TempDir& dir, const std::string& bytes) {
  dir.write("screen.bin", bytes);
  const std::string command = "/usr/bin/python3 -c 'import pyte, sys\n"
                              "screen = pyte.Screen(80, 25)\n"
                              "pyte.ByteStream(screen).feed(open(sys.argv[1], \"rb\").read())\n"
                              "sys.stdout.buffer.write(\"\\n\".join(screen.display).encode(\"utf-8\"))' " +
                              (dir.path() / "screen.bin").string();
  std::string shown;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return shown;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) shown.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << "no python3-pyte? scripts/need-packages installs it";
  return shown;
}

void expectTheFrameDrawn(const std::string& shown, const std::string& how) {
  EXPECT_NE(shown.find(kFrameTop), std::string::npos) << how << ":\n" << shown;
  EXPECT_NE(shown.find(kFrameMiddle), std::string::npos) << how;
  EXPECT_NE(shown.find(kFrameBottom), std::string::npos) << how;
  EXPECT_EQ(shown.find("\uFFFD"), std::string::npos) << how << ": a replacement character";
}

TEST(CharsetVisitTest, TheHostsWordOnUtf8DrawsTheSysopsBoxOnAUtf8Terminal) {
  const Visit asToday = visit({"DOOR32.SYS"});
  const Visit sysopSays = visit({"--charset", "utf8", "DOOR32.SYS"});
  const Visit bbsdevSays = visit({}, true);
  const TempDir screens;

  // With no word from the host the PC bytes go out as drawn, as they always
  // have: a UTF-8 terminal shows nonsense, and a translating host art.
  EXPECT_NE(asToday.note.find(kFramedNote), std::string::npos);
  EXPECT_NE(onAUtf8Terminal(screens, asToday.note).find("\uFFFD"), std::string::npos);

  expectTheFrameDrawn(onAUtf8Terminal(screens, sysopSays.note), "--charset utf8");
  expectTheFrameDrawn(onAUtf8Terminal(screens, bbsdevSays.note), "BBSDEV.DRP line 12");
  // Nothing else of the visit changes: the game's own texts are ASCII.
  EXPECT_EQ(sysopSays.all, pcArtAsUtf8(asToday.all));
}

}  // namespace
}  // namespace bm2
