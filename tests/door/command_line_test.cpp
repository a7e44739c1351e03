/*
 * Hands lists of words to parseDoorOptions and checks what it makes of them: an action, the values
 * of the options, the words left over and, when it refuses, one line of error. Relative paths are
 * resolved against the folder passed in, here a temporary one, so each test first creates what has
 * to exist there. The later tests turn to drop files that are absent or break a rule, and to the
 * one the host names through the third argument when the words name none.
 */
#include "door/command_line.h"

#include <gtest/gtest.h>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::TempDir;
using Action = DoorOptions::Action;

TEST(CommandLineTest, OptionsAndTheDropFileAreRead) {
  TempDir dir;
  // The kingdom folder and a drop file named on the command line are looked up on disk while
  // parsing, so they must exist for these cases to come out as Play.
  std::filesystem::create_directories(dir.path() / "kingdom");
  std::filesystem::create_directories(dir.path() / "node1");
  dir.write("node1/door32.sys", "2\n5\n");
  struct Case {
    std::vector<std::string> words;
    Action action;
    std::optional<std::string> kingdom, line, sysop;
    std::vector<std::string> arguments;
  };
  // A value may follow its option as the next word or after "=". After "--" a word is an argument
  // even if it begins with a dash. Help and version end the matter where they stand, so the
  // "--bogus" after "--version" is no error.
  const Case cases[] = {
      {{}, Action::Play, {}, {}, {}, {}},
      {{"DI"}, Action::Play, {}, {}, {}, {"DI"}},
      {{"--kingdom", "kingdom", "node1/door32.sys"}, Action::Play, "kingdom", {}, {}, {"node1/door32.sys"}},
      {{"--kingdom=kingdom", "--line=fd:5", "--sysop", "Sam Sysop", "di"},
       Action::Play, "kingdom", "fd:5", "Sam Sysop", {"di"}},
      {{"--line", "stdio", "--", "-odd"}, Action::Play, {}, "stdio", {}, {"-odd"}},
      {{"--line", "/dev/ttyUSB0"}, Action::Play, {}, "/dev/ttyUSB0", {}, {}},
      {{"DI", "--help"}, Action::Help, {}, {}, {}, {}},
      {{"-h"}, Action::Help, {}, {}, {}, {}},
      {{"--version", "--bogus"}, Action::Version, {}, {}, {}, {}},
      {{"node1/DOOR32.SYS"}, Action::Play, {}, {}, {}, {"node1/DOOR32.SYS"}},  // as the host spelt it or not
  };
  for (const Case& c : cases) {
    const DoorOptions options = parseDoorOptions(c.words, dir.path());
    const std::string label = c.words.empty() ? "(nothing)" : c.words[0];
    EXPECT_EQ(options.action, c.action) << label << " " << options.error;
    // The option holds the folder joined to the one passed in, not the word as typed.
    EXPECT_EQ(options.kingdom, c.kingdom ? std::optional(dir.path() / *c.kingdom) : std::nullopt) << label;
    EXPECT_EQ(options.line, c.line) << label;
    EXPECT_EQ(options.sysop, c.sysop) << label;
    EXPECT_EQ(options.arguments, c.arguments) << label;
  }
}

TEST(CommandLineTest, WhatItDoesNotUnderstandIsAOneLineUsageError) {
  TempDir dir;
  dir.write("notes.txt", "x");
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // An empty value after "=" counts as no value. The file notes.txt does exist, so it is refused
  // for its name and not for being absent.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "DI"}, "unknown option -x"},
      {{"--kingdom"}, "--kingdom needs a value"},
      {{"--sysop="}, "--sysop needs a value"},
      {{"--kingdom", "nowhere"}, "no kingdom folder nowhere"},
      {{"--line", "fd:five"}, "--line fd:five is no descriptor"},
      {{"notes.txt"}, "notes.txt is no drop file (DOOR32.SYS, DOOR.SYS, DORINFOn.DEF, CHAIN.TXT or BBSDEV.DRP)"},
      {{"--telnet", "yes"}, "--telnet takes on or off, not yes"},
      {{"--charset", "PETSCII"}, "--charset takes cp437, utf8 or ascii, not PETSCII"},
      {{"--charset="}, "--charset needs a value"},
  };
  for (const Case& c : cases) {
    const DoorOptions options = parseDoorOptions(c.words, dir.path());
    EXPECT_EQ(options.action, Action::Usage) << c.words[0];
    EXPECT_EQ(options.error, c.error);
  }
}

TEST(CommandLineTest, TheSysopSaysWhetherTheCallerSpeaksTelnet) {
  TempDir dir;
  // Three answers are kept apart: on, off and not said. An unset value must stay unset, so that it
  // is not taken for off.
  const std::pair<std::vector<std::string>, std::optional<bool>> cases[] = {
      {{}, std::nullopt}, {{"--telnet", "on"}, true}, {{"--telnet=off", "DI"}, false}};
  for (const auto& [words, telnet] : cases) {
    const DoorOptions options = parseDoorOptions(words, dir.path());
    EXPECT_EQ(options.action, Action::Play) << options.error;
    EXPECT_EQ(options.telnet, telnet);
  }
}

TEST(CommandLineTest, TheSysopNamesTheWebFolderEachSaveRefreshes) {
  TempDir dir;
  // Unlike the kingdom, this folder need not exist yet. A relative one goes under the folder
  // passed in, and an absolute one stays as it is.
  const std::pair<std::vector<std::string>, std::optional<std::filesystem::path>> cases[] = {
      {{}, std::nullopt},
      {{"--publish", "www/brandmere", "DI"}, dir.path() / "www/brandmere"},  // made by the publisher later
      {{"--publish=/srv/www"}, std::filesystem::path("/srv/www")},
  };
  for (const auto& [words, publish] : cases) {
    const DoorOptions options = parseDoorOptions(words, dir.path());
    EXPECT_EQ(options.action, Action::Play) << options.error;
    EXPECT_EQ(options.publish, publish);
  }
  EXPECT_EQ(parseDoorOptions({"--publish"}, dir.path()).error, "--publish needs a value");
}

TEST(CommandLineTest, TheSysopNamesTheLettersTheCallerReads) {
  TempDir dir;
  // The short names and the longer ones that hosts use lead to the same sets. An unknown name is a
  // usage error here, whereas in a BBSDEV.DRP it falls back to the PC set.
  const std::pair<std::vector<std::string>, std::optional<CharacterSet>> cases[] = {
      {{}, std::nullopt},
      {{"--charset", "utf8"}, CharacterSet::Utf8},
      {{"--charset=ascii", "DI"}, CharacterSet::Ascii},
      {{"--charset", "cp437"}, CharacterSet::Cp437},
      {{"--charset", "UTF-8"}, CharacterSet::Utf8},  // as Synchronet's %> names it
      {{"--charset", "US-ASCII"}, CharacterSet::Ascii},
  };
  for (const auto& [words, set] : cases) {
    const DoorOptions options = parseDoorOptions(words, dir.path());
    EXPECT_EQ(options.action, Action::Play) << options.error;
    EXPECT_EQ(options.charset, set) << (words.empty() ? "" : words[0]);
  }
}

TEST(CommandLineTest, ANamedDropFileThatIsNotThereIsSaidWithItsPath) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "kingdom");
  std::filesystem::create_directories(dir.path() / "temp1");
  // The file is in temp1 while the first case asks for temp, so the path in the message is what
  // shows the sysop the slip.
  dir.write("temp1/DORINFO1.DEF", "x");
  const std::pair<std::string, std::filesystem::path> cases[] = {
      {"temp/DORINFO1.DEF", dir.path() / "temp/DORINFO1.DEF"},  // the node's number dropped
      {(dir.path() / "temp1/door32.sys").string(), dir.path() / "temp1/door32.sys"},
      {"CHAIN.TXT", dir.path() / "CHAIN.TXT"},
  };
  for (const auto& [named, path] : cases) {
    const DoorOptions options = parseDoorOptions({"--kingdom", "kingdom", named}, dir.path());
    // An absent drop file has its own action, apart from Usage, since the words themselves were
    // understood.
    EXPECT_EQ(options.action, Action::NoDropFile) << named;
    EXPECT_EQ(options.error, "No drop file at " + path.string());
    EXPECT_EQ(options.kingdom, dir.path() / "kingdom") << named;  // its log is there
  }
}

// A BBSDEV.DRP of 19 lines with its comms type on line 2.
std::string bbsdev(std::string_view comms) {
  std::string text = "1.0\n" + std::string(comms) + "\n5\nArthur\nkey\n80\n25\nY\nN\n\n\nUTF-8\n";
  for (int line = 13; line <= 16; ++line) text += "x\n";
  return text + "10\n1\nN\n";
}

TEST(CommandLineTest, TheHostsBbsdevDrpIsTheDropFileWhenNoneIsNamed) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "node1");
  dir.write("node1/BBSDEV.DRP", bbsdev("socket"));
  // The disk holds the name in capitals. The host's spelling is still found, and is passed on in
  // the arguments unchanged.
  const std::string path = (dir.path() / "node1/bbsdev.drp").string();  // spelt otherwise
  struct Case {
    std::vector<std::string> words;
    std::optional<std::string> fromHost;
    Action action;
    std::vector<std::string> arguments;
  };
  // An empty value from the host counts as none. A path to an absent BBSDEV.DRP gives NoDropFile,
  // but another kind of drop file gives Usage: the name is judged before the disk is asked, as
  // node1/door32.sys is not there either.
  const Case cases[] = {
      {{}, path, Action::Play, {path}},
      {{}, std::string(), Action::Play, {}},
      {{"DI"}, path, Action::Play, {"DI"}},  // a drop file named comes first
      {{}, (dir.path() / "node1/gone/BBSDEV.DRP").string(), Action::NoDropFile, {}},
      {{}, (dir.path() / "node1/door32.sys").string(), Action::Usage, {}},
  };
  for (const Case& c : cases) {
    const DoorOptions options = parseDoorOptions(c.words, dir.path(), c.fromHost);
    EXPECT_EQ(options.action, c.action) << c.fromHost.value_or("") << " " << options.error;
    EXPECT_EQ(options.arguments, c.arguments) << c.fromHost.value_or("");
  }
  EXPECT_EQ(parseDoorOptions({}, dir.path(), (dir.path() / "x.drp").string()).error,
            "BBSDEV_DRP names " + (dir.path() / "x.drp").string() + ", which is no BBSDEV.DRP");
}

TEST(CommandLineTest, ABbsdevDrpThatBreaksARuleIsRefusedBeforeAnythingIsTouched) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "kingdom");
  dir.write("BBSDEV.DRP", bbsdev("fossil"));
  // The same bad file arrives once as a word and once from the host, and both ways must end in the
  // same refusal.
  for (const std::optional<std::string>& fromHost : {std::optional<std::string>(), std::optional((dir.path() / "BBSDEV.DRP").string())}) {
    const std::vector<std::string> words =
        fromHost ? std::vector<std::string>{"--kingdom", "kingdom"} : std::vector<std::string>{"--kingdom", "kingdom", "bbsdev.drp"};
    // The file's content is checked during parsing, so the refusal comes before a run state
    // exists. The message is the path followed by the parser's own sentence.
    const DoorOptions options = parseDoorOptions(words, dir.path(), fromHost);
    EXPECT_EQ(options.action, Action::BadDropFile);
    // Named as the host spelt it.
    EXPECT_EQ(options.error, "Refused the drop file " + (dir.path() / "BBSDEV.DRP").string() +
                                 ": line 2: comms type fossil is a DOS or Windows port, of no use here");
    EXPECT_EQ(options.kingdom, dir.path() / "kingdom");  // its log is there
  }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
  const std::string help = doorHelp();
  // The words are looked for anywhere in the text, so the help can be laid out anew as long as it
  // keeps these spellings.
  for (const std::string_view word :
       {"usage: brandmere [options] [DROPFILE | DI]", "--kingdom DIR", "--line LINE", "--sysop NAME", "--telnet on|off",
        "--charset SET", "--publish WEBDIR", "No drop file at PATH", "BBSDEV.DRP", "BBSDEV_DRP",
        "Refused the drop file PATH", "--version", "--help", "DOOR32.SYS", "BM2_LINE"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace bm2
