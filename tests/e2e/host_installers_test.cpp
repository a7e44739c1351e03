// The hosts' installers and schedulers shipped in share/brandmere/hosts/,
// and the README's cron line: each entry as the host reads it, and each
// command run as the host would run it, against a kingdom of the test's.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/shell_run.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::shell;
using testing::ShellRun;
using testing::TempDir;

// Entries are read from the source tree rather than an installed copy, so an edit under hosts/ or
// to README.md is tested without installing first.
const std::filesystem::path kSource = BM2_SOURCE_DIR;

// A file that cannot be opened reads as empty text and raises nothing here; it shows up when the
// caller's own lookups fail.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped paths of the package, as the built programs here.
std::string built(std::string command) {
  // The tool's path goes first, as the longer of two that begin alike. The door's pass then meets
  // the tool's shipped path only where BM2_SYSOP_PATH itself contains it.
  for (const auto& [shipped, here] : {std::pair<std::string, std::string>{"/usr/bin/brandmere-sysop", BM2_SYSOP_PATH},
                                      {"/usr/bin/brandmere", BM2_DOOR_PATH}}) {
    for (std::size_t at = command.find(shipped); at != std::string::npos; at = command.find(shipped, at + here.size())) {
      // 24 is the length of the tool's shipped path. Without this check such a path would turn
      // into the door's path followed by "-sysop".
      if (shipped == "/usr/bin/brandmere" && command.compare(at, 24, "/usr/bin/brandmere-sysop") == 0) continue;
      command.replace(at, shipped.size(), here);
    }
  }
  return command;
}

// Edits `text` in place and resumes after what was put in, so a `to` that contains `from` is not
// replaced again. `from` must not be empty, because an empty string is found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// An INI file as Synchronet's installer reads it: root keys, then sections.
using Ini = std::map<std::string, std::map<std::string, std::string>>;
// Keys that come before the first section are kept under the empty name. A key repeated within a
// section keeps its last value, and a section without keys leaves no entry.
Ini readIni(const std::string& text) {
  Ini ini;
  std::string section;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // For "[prog:BRANDMER]" the bracket is found at 14, so 13 characters from position 1 give
      // "prog:BRANDMER".
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    // The first " = ", spaces included, parts key from value, so "cmd = a = b" gives "cmd" and "a
    // = b". A line written as "cmd=a" fails the test.
    const std::size_t equals = line.find(" = ");
    EXPECT_NE(equals, std::string::npos) << line;
    if (equals != std::string::npos) ini[section][line.substr(0, equals)] = line.substr(equals + 3);
  }
  return ini;
}

// Words are parted by white space alone: "XTRN_NATIVE | XTRN_IO_INTS" gives two names, while the
// same without spaces stays one word that no known name matches.
std::set<std::string> settingNames(const std::string& settings) {
  std::set<std::string> names;
  std::istringstream words(settings);
  for (std::string word; words >> word;)
    if (word != "|") names.insert(word);
  return names;
}

// A board laid out as Synchronet's: ctrl/, whose folder commands start from,
// and the kingdom in xtrn/brandmere.
struct SynchronetBoard {
  // node1 is made but gets no drop file, which the door's run later depends on. The check is an
  // EXPECT because a constructor cannot hold an ASSERT, which returns from its function.
  SynchronetBoard() {
    std::filesystem::create_directories(dir.path() / "sbbs/ctrl");
    std::filesystem::create_directories(dir.path() / "sbbs/node1");
    EXPECT_EQ(shell(std::string(BM2_SYSOP_PATH) + " init " + kingdom().string() + " --data " + BM2_DATA_DIR).exitCode, 0);
  }
  std::filesystem::path kingdom() const { return dir.path() / "sbbs/xtrn/brandmere"; }
  // `startup_dir` is taken from ctrl/, so "../xtrn/brandmere" would lead to kingdom(). %n becomes
  // the node's folder with its closing slash, ready for a file name to follow. An entry that lacks
  // either key throws, which fails the test.
  ShellRun run(const std::map<std::string, std::string>& entry) const {
    std::string command = built(entry.at("cmd"));
    replaceAll(command, "%n", (dir.path() / "sbbs/node1").string() + "/");
    return shell("cd " + (dir.path() / "sbbs/ctrl" / entry.at("startup_dir")).string() + " && " + command);
  }
  TempDir dir;
};

TEST(HostInstallersTest, SynchronetsInstallerHoldsTheDoorTheNewsAndTheMorningPublish) {
  const Ini ini = readIni(readFile(kSource / "hosts/synchronet/install-xtrn.ini"));
  for (const char* key : {"Name", "Desc", "By", "Cats"}) EXPECT_TRUE(ini.at("").count(key)) << key;
  const std::set<std::string> known = {"XTRN_NATIVE", "XTRN_IO_INTS", "XTRN_EVENTONLY", "XTRN_BIN",
                                       "XTRN_UTF8",   "XTRN_LWRCASE", "XTRN_TEMP_DIR",  "XTRN_STARTUPDIR"};
  for (const auto& [section, keys] : ini) {
    if (section.empty()) continue;
    // Lengths are those of the shipped text, before built() and the %n replacement change them.
    EXPECT_LE(keys.at("cmd").size(), 63u) << section;
    if (keys.count("name")) {
      EXPECT_LE(keys.at("name").size(), 40u) << section;
    }
    // An entry without settings counts as having none and passes.
    for (const std::string& name : settingNames(keys.count("settings") ? keys.at("settings") : ""))
      EXPECT_TRUE(known.count(name)) << section << ": " << name;
  }
  const auto& door = ini.at("prog:BRANDMER");
  // The whole set is compared, so an added setting fails here just as a missing one does.
  EXPECT_EQ(settingNames(door.at("settings")), (std::set<std::string>{"XTRN_NATIVE"})) << "socket, one user at a time";
  EXPECT_EQ(door.at("type"), "XTRN_DOOR32");
  const auto& news = ini.at("prog:BRANDNWS");
  EXPECT_EQ(news.at("event"), "EVENT_LOGON");
  EXPECT_EQ(settingNames(news.at("settings")), (std::set<std::string>{"XTRN_NATIVE", "XTRN_IO_INTS", "XTRN_EVENTONLY"}));
  EXPECT_EQ(ini.at("event:BRANDPUB").at("time"), "04:00");

  SynchronetBoard board;
  // With no drop file in node1 the door must stop with 2. The path it names proves that %n was
  // expanded and reached the door as an argument.
  const ShellRun started = board.run(door);
  EXPECT_EQ(started.exitCode, 2) << started.output;
  EXPECT_NE(started.output.find("No drop file at " + (board.dir.path() / "sbbs/node1/DOOR32.SYS").string()),
            std::string::npos)
      << started.output;
  const ShellRun shown = board.run(news);
  EXPECT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_NE(shown.output.find("NEWS OF THE REALM"), std::string::npos) << shown.output;
  const ShellRun published = board.run(ini.at("event:BRANDPUB"));
  EXPECT_EQ(published.exitCode, 0) << published.output;
  EXPECT_TRUE(std::filesystem::exists(board.kingdom() / "web/index.html"));
  EXPECT_TRUE(std::filesystem::exists(board.kingdom() / "bm2stats.ans"));
}

// The quoted words of an HJSON entry's `args: [ ... ]` after `after`.
std::vector<std::string> hjsonArgs(const std::string& text, const std::string& after) {
  // Takes the first list after the entry's name, up to the first closing bracket, so an argument
  // may not contain one. If the entry or its list is missing, `from` is npos and substr throws,
  // failing the test.
  const std::size_t from = text.find("args: [", text.find(after));
  const std::size_t to = text.find(']', from);
  std::vector<std::string> args;
  const std::string list = text.substr(from, to - from);
  static const std::regex kQuoted("\"([^\"]*)\"");
  for (std::sregex_iterator it(list.begin(), list.end(), kQuoted), end; it != end; ++it) args.push_back((*it)[1]);
  return args;
}

TEST(HostInstallersTest, EnigmasNewsMenuAndMorningEventRunAsWritten) {
  TempDir dir;
  const std::filesystem::path kingdom = dir.path() / "doors/brandmere";
  ASSERT_EQ(shell(std::string(BM2_SYSOP_PATH) + " init " + kingdom.string() + " --data " + BM2_DATA_DIR).exitCode, 0);
  // Each argument is copied, since replaceAll edits in place, and put in single quotes so that the
  // shell passes it on as one word, as it stands in the list.
  const auto command = [&](const std::string& program, const std::vector<std::string>& args) {
    std::string line = built(program);
    for (std::string arg : args) {
      replaceAll(arg, "/home/enigma/doors/brandmere", kingdom.string());
      replaceAll(arg, "/home/enigma/enigma-bbs", (dir.path() / "enigma-bbs").string());
      line += " '" + arg + "'";
    }
    return shell(line);
  };
  const std::string menus = readFile(kSource / "hosts/enigma/brandmere-menu.hjson");
  // The line's end belongs to the match: without it the tool's own line would satisfy the search
  // for the door.
  EXPECT_NE(menus.find("cmd: /usr/bin/brandmere\n"), std::string::npos);
  EXPECT_NE(menus.find("cmd: /usr/bin/brandmere-sysop\n"), std::string::npos);
  const ShellRun news = command("/usr/bin/brandmere-sysop", hjsonArgs(menus, "brandmereNews"));
  EXPECT_EQ(news.exitCode, 0) << news.output;
  EXPECT_NE(news.output.find("\033[0;1;31;40m"), std::string::npos) << "in colour";

  const std::string events = readFile(kSource / "hosts/enigma/brandmere-events.hjson");
  EXPECT_NE(events.find("schedule: at 4:00 am"), std::string::npos);
  EXPECT_NE(events.find("action: @execute:/usr/bin/brandmere-sysop\n"), std::string::npos);
  const ShellRun published = command("/usr/bin/brandmere-sysop", hjsonArgs(events, "brandmerePublish"));
  EXPECT_EQ(published.exitCode, 0) << published.output;
  // The test never makes the enigma-bbs folder, so the publish has to create the whole path.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "enigma-bbs/www/brandmere/kingdom.json"));
}

TEST(HostInstallersTest, TheReadmesCronLinePublishes) {
  const std::string readme = readFile(kSource / "README.md");
  std::smatch line;
  // The line must be indented by at least one space and carry exactly this schedule; the group
  // captures the command up to the line's end.
  const std::regex kCron("\\n +0 4 \\* \\* \\* +(/usr/bin/brandmere-sysop [^\\n]+)\\n");
  // `line` points into `readme`, which must therefore be a named string that outlives it.
  ASSERT_TRUE(std::regex_search(readme, line, kCron));
  TempDir dir;
  const std::filesystem::path kingdom = dir.path() / "srv/bbs/doors/brandmere";
  ASSERT_EQ(shell(std::string(BM2_SYSOP_PATH) + " init " + kingdom.string() + " --data " + BM2_DATA_DIR).exitCode, 0);
  std::string command = built(line[1]);
  // Both folders are moved under the temporary one, so the command writes there and not to the
  // machine's real paths.
  replaceAll(command, "/srv/bbs/doors/brandmere", kingdom.string());
  replaceAll(command, "/var/www/html/brandmere", (dir.path() / "www").string());
  const ShellRun run = shell(command);
  EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "www/news.txt"));
}

}  // namespace
}  // namespace bm2
