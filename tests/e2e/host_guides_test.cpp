// Each host's launch as its guide in docs/hosts/ sets it up: the drop file as
// that host writes it, the door started as that host starts it, a caller who
// enrols and leaves, and a second call that the host hangs up.

#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/visit_dialogue.h"
#include "e2e/host_launch.h"
#include "fakes/door_rig.h"
#include "state/users_file.h"

namespace bm2 {
namespace {

using namespace std::string_literals;

using testing::HostIo;
using testing::HostLaunch;
using testing::TempDir;

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF as well: {"2", "-1"} becomes "2\r\n-1\r\n".
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A board's folders: the kingdom the sysop installed, and the host's own.
struct Board {
  Board() {
    const std::string command = std::string(BM2_SYSOP_PATH) + " init " + kingdom().string() + " --data " +
                                BM2_DATA_DIR + " >/dev/null 2>&1";
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. A failed install is recorded and the test goes on.
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::filesystem::path kingdom() const { return dir.path() / "doors" / "brandmere"; }
  // Makes the folder and its parents if need be and may be called again for the same one, whereas
  // kingdom() only names a path.
  std::filesystem::path folder(const std::string& relative) const {
    std::filesystem::create_directories(dir.path() / relative);
    return dir.path() / relative;
  }
  std::string read(const std::string& inKingdom) const { return dir.read("doors/brandmere/" + inKingdom); }
  // The noble kept under `bbsName`, by his kingdom name; "" when none.
  std::string nobleOf(const std::string& bbsName) const {
    // The file is read afresh on every call, so the answer is the roll as last saved; call this
    // after the door has exited.
    const std::string users = read("bm2/users.bml");
    const UsersFileLoad load = decodeUsersFile(std::vector<std::uint8_t>(users.begin(), users.end()), bbsName);
    return load.roll.current ? load.roll.current->name : "";
  }
  TempDir dir;
};

// The words of a door's command as a guide in docs/hosts/ shows it, after the
// program's own path: the table row `| FIELD | `COMMAND` |`, or the
// quoted words of the hjson `args: [ ... ]`. Each of `places` stands for a
// path of the test's own: the guide's folder for it, and what takes its place.
std::vector<std::string> guideCommand(const std::string& guide, const std::string& field,
                                      const std::vector<std::pair<std::string, std::string>>& places) {
  std::ifstream file(std::filesystem::path(BM2_SOURCE_DIR) / "docs" / "hosts" / guide, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  if (field == "args") {
    const std::size_t from = text.find("args: [");
    const std::size_t to = text.find(']', from);
    for (std::size_t at = text.find('"', from); at < to; at = text.find('"', text.find('"', at + 1) + 1))
      words.push_back(text.substr(at + 1, text.find('"', at + 1) - at - 1));
  } else {
    const std::size_t row = text.find("| " + field + " | `");
    if (row == std::string::npos) return {};
    const std::size_t start = row + field.size() + 6;
    std::string command = text.substr(start, text.find('`', start) - start);
    for (std::size_t at = 0; at < command.size();) {
      const std::size_t blank = std::min(command.find(' ', at), command.size());
      words.push_back(command.substr(at, blank - at));
      at = blank + 1;
    }
    words.erase(words.begin());  // the program
  }
  for (std::string& word : words)
    for (const auto& [shown, ours] : places)
      if (const std::size_t at = word.find(shown); at != std::string::npos) word.replace(at, shown.size(), ours);
  return words;
}

// The first call enrols Gawain and leaves with X; the second is hung up at
// Camelot's menu by `hangUp`, and must still be saved.
template <class Launch, class HangUp>
void enrolLeaveThenHangUp(const Launch& launch, HangUp hangUp, const Board& board) {
  {
    // Each launch() starts a new process. The inner scope destroys the first door before the
    // second call begins.
    std::unique_ptr<HostLaunch> door = launch();
    testing::enrolAsGawain(*door);
    // A fatal failure inside enrolAsGawain leaves only that function, so it has to be asked for
    // here or the dialogue would go on with a door that is out of step.
    if (::testing::Test::HasFatalFailure()) FAIL() << door->shown;
    ASSERT_TRUE(testing::reachTheMenu(*door)) << door->shown;
    door->type("x");
    EXPECT_EQ(door->exitCode(), 0);
    EXPECT_NE(door->received.find("Now returning you to the BBS..."), std::string::npos);
  }
  // users.bak is the roll before the latest save, so it runs one call behind: one record now, two
  // after the next call. Had the hang-up not been saved, the last check would still find one.
  EXPECT_EQ(board.read("bm2/users.bak").size(), kPlayerRecordSize);  // the first King alone, before him
  std::unique_ptr<HostLaunch> door = launch();
  ASSERT_TRUE(testing::reachTheMenu(*door)) << door->shown;
  hangUp(*door);
  EXPECT_EQ(door->exitCode(5), 0);
  EXPECT_EQ(board.read("bm2/users.bak").size(), 2 * kPlayerRecordSize);  // the hung-up call saved too
}

// DOOR32.SYS as Synchronet writes it for I/O method Socket: the socket on
// the descriptor of line 2.
std::string synchronetDoor32() {
  return crlf({"2", std::to_string(testing::kInheritedFd), "38400", "Synchronet BBS for Linux Version 3.19", "7",
               "John Smith", "Sir John", "60", "45", "1", "1"});
}

// The Command Line of the Synchronet guide, for node folder `node`.
std::vector<std::string> synchronetCommand(const Board& board, const std::filesystem::path& node) {
  return guideCommand("synchronet.md", "Command Line",
                      {{"/sbbs/xtrn/brandmere", board.kingdom().string()}, {"%n", node.string() + "/"}});
}

TEST(HostGuideTest, SynchronetHandsItsOwnLoopbackSocketInDoor32) {
  Board board;
  const std::filesystem::path node = board.folder("sbbs/node1");
  board.dir.write("sbbs/node1/DOOR32.SYS", synchronetDoor32());
  // Start-up directory: the kingdom; command line: the guide's.
  const std::vector<std::string> command = synchronetCommand(board, node);
  ASSERT_EQ(command.back(), (node / "DOOR32.SYS").string());
  auto launch = [&] { return std::make_unique<HostLaunch>(HostIo::InheritedTcp, board.kingdom(), command); };
  {
    // Synchronet has taken the telnet out of the caller's bytes already: a
    // 255 he types is a key like any other, and the door asks nothing of
    // the line in telnet.
    auto door = launch();
    ASSERT_TRUE(door->answer("characters in a line?  (Y/N) ", "y"));  // a newcomer, and no width in DOOR32.SYS
    ASSERT_TRUE(door->answer("Press a Key <<*>>", "\xff"));
    ASSERT_TRUE(door->waitFor("Welcome to Brandmere! II")) << door->shown;
    door->signal(SIGTERM);
    EXPECT_EQ(door->exitCode(5), 0);
    EXPECT_EQ(door->received.find('\xff'), std::string::npos);
  }
  // At a hang-up Synchronet sends no signal: it closes the passthru socket.
  auto closeTheSocket = [](HostLaunch& door) { door.hangUp(); };
  enrolLeaveThenHangUp(launch, closeTheSocket, board);
  EXPECT_EQ(board.nobleOf("Sir John"), "Gawain");
  EXPECT_NE(board.read("sysmsgs.bm2").find("Sir John New player in Brandmere! II\n"), std::string::npos);
  EXPECT_NE(board.read("sysmsgs.bm2").find("Sir John Hung up\n"), std::string::npos);
}

TEST(HostGuideTest, SynchronetsStandardIoWithLineStdioIsARemoteCallOnThePty) {
  Board board;
  const std::filesystem::path node = board.folder("sbbs/node1");
  // No socket: the words of local play.
  board.dir.write("sbbs/node1/DOOR32.SYS", crlf({"0", "-1", "38400", "Synchronet BBS for Linux Version 3.19", "7",
                                                  "John Smith", "Sir John", "60", "45", "1", "1"}));
  std::vector<std::string> command = synchronetCommand(board, node);
  command.insert(command.end() - 1, {"--line", "stdio"});  // before the drop file, as the guide says
  auto launch = [&] { return std::make_unique<HostLaunch>(HostIo::Pty, board.kingdom(), command); };
  // At a hang-up SIGHUP, then SIGTERM five seconds later: the first is enough.
  auto sighup = [](HostLaunch& door) { door.signal(SIGHUP); };
  enrolLeaveThenHangUp(launch, sighup, board);
  EXPECT_EQ(board.nobleOf("Sir John"), "Gawain");
  // Only a remote caller hangs up: at the console the door would have
  // nothing to say of it.
  const std::string log = testing::undated(board.read("sysmsgs.bm2"));
  EXPECT_NE(log.find("Sir John Hung up\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Handle"), std::string::npos) << log;
}

TEST(HostGuideTest, TheCommandsTheGuidesShowFitWhatTheirHostsKeep) {
  // Synchronet keeps 100 characters of a command line, WWIV 78 of a chain's
  // Filename, and neither says a word of what it cut.
  const auto shown = [](const std::string& guide, const std::string& field) {
    std::ifstream file(std::filesystem::path(BM2_SOURCE_DIR) / "docs" / "hosts" / guide, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find("| " + field + " | `") + field.size() + 6;
    return text.substr(start, text.find('`', start) - start);
  };
  const std::string synchronet = shown("synchronet.md", "Command Line");
  EXPECT_TRUE(synchronet.starts_with("/usr/bin/brandmere ")) << synchronet;
  EXPECT_LE(synchronet.size() + std::string(" --line stdio").size(), 100u) << synchronet;
  const std::string wwiv = shown("wwiv.md", "Filename");
  EXPECT_TRUE(wwiv.starts_with("/usr/bin/brandmere ")) << wwiv;
  EXPECT_LE(wwiv.size() - std::string("/usr/bin/brandmere").size() + std::string("/opt/brandmere/bin/brandmere").size(),
            78u)
      << wwiv;
}

TEST(HostGuideTest, ACallersOwnTelnetSocketInDoor32IsSpokenToInTelnet) {
  Board board;
  const std::filesystem::path node = board.folder("sbbs/node1");
  board.dir.write("sbbs/node1/DOOR32.SYS", synchronetDoor32());
  std::string firstScreen;
  auto launch = [&] {
    // Over the loopback the sysop must say that the caller speaks telnet;
    // a socket from another machine would say it by itself.
    auto door = std::make_unique<HostLaunch>(HostIo::InheritedTcp, board.kingdom(),
                                             std::vector<std::string>{"--kingdom", board.kingdom().string(),
                                                                      "--telnet", "on", (node / "DOOR32.SYS").string()});
    // The caller's client asks for the door's echo and offers its window size.
    door->type("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x1f\xff\xfa\x1f"s + std::string("\0\x50\0\x19", 4) + "\xff\xf0");
    return door;
  };
  auto sighup = [&](HostLaunch& door) {
    firstScreen = door.received;
    door.signal(SIGHUP);
  };
  enrolLeaveThenHangUp(launch, sighup, board);
  EXPECT_NE(firstScreen.find("\xff\xfb\x01\xff\xfb\x03\xff\xfe\x1f"), std::string::npos);
  EXPECT_EQ(board.nobleOf("Sir John"), "Gawain");
}

TEST(HostGuideTest, AHandleThatIsNoLineOfTheCallersMeansHeIsOnStdio) {
  struct Case {
    std::string handle;
    std::string logged;  // the log's first line
  };
  const Case cases[] = {
      {"-1", "Sir John Handle -1 of the drop file is not open: the caller is on standard input and output\n"},
      {"7", "Sir John Handle 7 of the drop file is no socket or serial line: the caller is on standard input and "
            "output\n"},
      // Standard input: nothing to say of the handle, only of the line.
      {"0", "Sir John The caller's line is a host's bridge, stray telnet commands taken out of the keys: its peer "
            "127.0.0.1 is this machine\n"},
  };
  for (const Case& c : cases) {
    Board board;
    const std::filesystem::path node = board.folder("node1");
    board.dir.write("node1/DOOR32.SYS", crlf({"2", c.handle, "38400", "BBS", "7", "John Smith", "Sir John", "60",
                                              "45", "1", "1"}));
    HostLaunch door(HostIo::StdioTcp, node, {"--kingdom", board.kingdom().string(), "DOOR32.SYS"}, {},
                    {{7, board.dir.path() / "host.log"}});
    ASSERT_TRUE(door.answer("characters in a line?  (Y/N) ", "y")) << c.handle << ": " << door.shown;
    ASSERT_TRUE(door.waitFor("Press a Key <<*>>")) << c.handle << ": " << door.shown;
    door.hangUp();
    EXPECT_EQ(door.exitCode(5), 0);
    const std::string log = testing::undated(board.read("sysmsgs.bm2"));
    EXPECT_EQ(log.substr(0, log.find('\n') + 1), c.logged)
        << c.handle << ": " << log;
  }
}

TEST(HostGuideTest, MysticRunsTheDoorOnTheNodesPtyWithDoor32OrDorinfo) {
  struct Case {
    std::string command;  // D3 or DD
    std::string dropFile;
    std::string written;
    std::vector<std::string> options;  // before the drop file's path
    std::string bbsName;
    std::string logged;
  };
  const Case cases[] = {
      // door32.sys, in lower case; line 2 is 0 on Linux: the node's stdio.
      {"D3", "door32.sys",
       crlf({"2", "0", "38400", "Mystic BBS v1.12 A48 Linux/64", "1", "Arthur Pendragon", "Arthur", "100", "60", "1",
             "1"}),
       {}, "Arthur", "Arthur New player in Brandmere! II\n"},
      // DORINFO1.DEF, in upper case: a one-word handle leaves the last name empty.
      {"DD", "DORINFO1.DEF",
       crlf({"Camelot Mystic BBS", "Sam", "Sysop", "COM1", "38400 BAUD,N,8,1", "0", "PERCIVAL", "", "Caerleon", "1",
             "20", "60"}),
       {"--line", "stdio"}, "PERCIVAL", "PERCIVAL New player in Brandmere! II\n"},
  };
  for (const Case& c : cases) {
    Board board;
    const std::filesystem::path temp = board.folder("mystic/temp1");  // %P for node 1
    board.dir.write("mystic/temp1/" + c.dropFile, c.written);
    auto launch = [&] {
      std::vector<std::string> args = {"--kingdom", board.kingdom().string()};
      args.insert(args.end(), c.options.begin(), c.options.end());
      args.push_back((temp / c.dropFile).string());
      return std::make_unique<HostLaunch>(HostIo::Pty, board.folder("mystic"), args);
    };
    auto closePty = [](HostLaunch& door) { door.hangUp(); };
    enrolLeaveThenHangUp(launch, closePty, board);
    EXPECT_EQ(board.nobleOf(c.bbsName), "Gawain") << c.command;
    EXPECT_NE(board.read("sysmsgs.bm2").find(c.logged), std::string::npos) << c.command;
  }
}

TEST(HostGuideTest, EnigmaRunsTheDoorOnANewPtyWithDoor32) {
  Board board;
  const std::filesystem::path node = board.folder("enigma/drop/node1");
  // With no cwd in the menu entry the door runs in the folder of cmd.
  const std::filesystem::path cmdFolder = board.folder("opt/brandmere/bin");
  std::optional<termios> after;
  int calls = 0;
  const std::vector<std::string> args =
      guideCommand("enigma.md", "args", {{"/home/enigma/doors/brandmere", board.kingdom().string()},
                                         {"{dropFilePath}", (node / "door32.sys").string()}});
  ASSERT_EQ(args, (std::vector<std::string>{"--kingdom", board.kingdom().string(), (node / "door32.sys").string()}));
  auto launch = [&] {
    // Written for each call, and deleted after it.
    board.dir.write("enigma/drop/node1/door32.sys", crlf({"2", "-1", "115200", "Brandmere Test BBS", "1",
                                                           "Arthur Pendragon", "Arthur", "100", "546", "1", "1"}));
    ++calls;
    return std::make_unique<HostLaunch>(HostIo::Pty, cmdFolder, args);
  };
  auto sighup = [&](HostLaunch& door) {
    door.signal(SIGHUP);
    std::filesystem::remove(node / "door32.sys");  // read long ago
  };
  {
    // The pty is given back as it came: cooked, echoing.
    auto door = launch();
    ASSERT_TRUE(door->answer("characters in a line?  (Y/N) ", "y"));
    ASSERT_TRUE(door->answer("Press a Key <<*>>", " "));
    ASSERT_TRUE(door->waitFor("Welcome to Brandmere! II")) << door->shown;
    ASSERT_TRUE(door->waitFor("Press a Key <<*>>", 10, door->shown.find("Welcome"))) << door->shown;
    EXPECT_NE(door->shown.find(" Arthur "), std::string::npos) << door->shown;
    EXPECT_EQ(door->received.find("Arthur Arthur"), std::string::npos);
    door->signal(SIGTERM);
    EXPECT_EQ(door->exitCode(5), 0);
    after = door->ptySettings();
  }
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->c_lflag & ECHO);
  EXPECT_TRUE(after->c_lflag & ICANON);
  enrolLeaveThenHangUp(launch, sighup, board);
  EXPECT_EQ(board.nobleOf("Arthur"), "Gawain");
  // Said once for every call, and nothing left in the folder of cmd.
  const std::string log = testing::undated(board.read("sysmsgs.bm2"));
  std::size_t said = 0;
  for (std::size_t at = log.find("Arthur Handle -1 of the drop file is not open"); at != std::string::npos;
       at = log.find("Arthur Handle -1", at + 1))
    ++said;
  EXPECT_EQ(said, static_cast<std::size_t>(calls)) << log;
  EXPECT_TRUE(std::filesystem::is_empty(cmdFolder));
}

TEST(HostGuideTest, WwivRunsTheDoorOnAPtyWithChainTxtFromTheBbsRoot) {
  Board board;
  const std::filesystem::path root = board.folder("wwiv");
  const std::filesystem::path temp = board.folder("wwiv/e/1/temp");
  board.folder("wwiv/gfiles");
  // Line 17, the gfiles folder, comes without its trailing slash.
  std::vector<std::string> chain = {"3", "Percival", "Percy Wales", "", "30", "M", "0", "12/21/26", "80", "25", "20",
                                    "0", "0", "1", "1", "2700", (root / "gfiles").string(), (root / "data").string(),
                                    "inst-001.log", "38400", "1", "Camelot WWIV", "The Sysop", "0", "0", "0", "0", "0",
                                    "8N1", "0", "0"};
  board.dir.write("wwiv/e/1/temp/chain.txt", crlf(chain));
  // WWIV writes every kind at once, in lower case; the guide picks chain.txt.
  // Its door32.sys says local play, with seconds where the minutes belong.
  board.dir.write("wwiv/e/1/temp/door32.sys", crlf({"0", "0", "38400", "WWIV", "3", "Percy Wales", "Percival", "20",
                                                      "2700", "1", "1"}));
  board.dir.write("wwiv/e/1/temp/dorinfo1.def", crlf({"Camelot WWIV", "The", "Sysop", "COM1", "38400 BAUD,N,8,1", "0",
                                                        "Percival", "", "", "1", "20", "45"}));
  const std::vector<std::string> filename = guideCommand(
      "wwiv.md", "Filename", {{"/wwiv/doors/brandmere", board.kingdom().string()}, {"%C", (temp / "chain.txt").string()}});
  ASSERT_EQ(filename, (std::vector<std::string>{"--kingdom", board.kingdom().string(), "--line", "stdio",
                                                (temp / "chain.txt").string()}));
  auto launch = [&] { return std::make_unique<HostLaunch>(HostIo::Pty, root, filename); };
  auto closePty = [](HostLaunch& door) { door.hangUp(); };
  enrolLeaveThenHangUp(launch, closePty, board);
  EXPECT_EQ(board.nobleOf("Percival"), "Gawain");
  EXPECT_NE(board.dir.read("wwiv/gfiles/inst-001.log").find("New player in Brandmere! II\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root / "gfilesinst-001.log"));
}

}  // namespace
}  // namespace bm2
