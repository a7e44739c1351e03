/*
 * Turns the words of the command line, with the host's BBSDEV_DRP as a fallback, into one
 * DoorOptions whose action says whether to play, to print something or to refuse. Words are read
 * left to right, and an option with a value is looked up in a table whose entries check the value
 * and store it. Then the drop file is chosen by its name, and a BBSDEV.DRP is also opened and
 * checked against its rules. The first problem met ends the reading; it travels back as text in
 * `error`, as nothing is printed or logged here.
 */
#include "door/command_line.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string_view>
#include <variant>

#include "door/bbsdev_drop.h"
#include "door/dropfile.h"
#include "platform/files.h"

namespace bm2 {
namespace {

// Starts from fresh options, so whatever was read before the deciding word is dropped: after
// "--sysop Ann --help" the result holds no sysop.
DoorOptions only(DoorOptions::Action action) {
  DoorOptions options;
  options.action = action;
  return options;
}

// Even a --kingdom already accepted is not carried along here, unlike in refusal().
DoorOptions usage(std::string error) {
  DoorOptions options = only(DoorOptions::Action::Usage);
  options.error = std::move(error);
  return options;
}

// A drop file the door cannot play with: said in the kingdom's log, which
// the sysop's --kingdom names.
DoorOptions refusal(DoorOptions::Action action, const DoorOptions& options, std::string error) {
  // Of the options read so far just the kingdom is copied; the line, sysop, arguments and the rest
  // go back to their defaults.
  DoorOptions refused = only(action);
  refused.kingdom = options.kingdom;
  refused.error = std::move(error);
  return refused;
}

// What is wrong with the BBSDEV.DRP chosen, read whole before anything is
// touched, naming the file as the host spelt it; nothing when it can be played.
std::optional<std::string> bbsdevProblem(const DropChoice& choice) {
  // The choice keeps the path as it was typed, so the directory is searched again: "bbsdev.drp"
  // finds BBSDEV.DRP, and of several spellings the newest wins. readDropFile searches the same
  // way, so the file checked here is the one it will read unless the folder changes in between.
  const std::filesystem::path path =
      findIgnoringCase(choice.path.parent_path(), choice.path.filename().string()).value_or(choice.path);
  const std::string refused = "Refused the drop file " + path.string() + ": ";
  const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(path);
  if (!bytes) return refused + "it cannot be read";
  const std::string content(bytes->begin(), bytes->end());
  const std::variant<BbsdevDrop, std::string> read = parseBbsdev(content);
  if (const std::string* problem = std::get_if<std::string>(&read)) return refused + *problem;
  return std::nullopt;
}

// True for "fd:" followed by one to five digits: "fd:7" and "fd:12345" pass, while "fd:" (size 3),
// "fd:123456" (size 9) and "fd:-1" do not. The limit on length keeps the number small; whether
// such a descriptor is open is not asked.
bool isDescriptorLine(std::string_view line) {
  if (!line.starts_with("fd:") || line.size() == 3 || line.size() > 8) return false;
  // The cast matters because isdigit is undefined for a negative char, which a byte above 127 can
  // be.
  for (const char c : line.substr(3))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// One option that takes a value ("--name VALUE" or "--name=VALUE"): it puts
// the value into the options, or says in one line why the value will not do.
struct ValueOption {
  std::string_view name;
  // A plain function pointer is enough because the table's lambdas capture nothing; all they need
  // comes in as parameters. An empty result means the value was taken.
  std::optional<std::string> (*take)(DoorOptions& options, const std::string& value,
                                     const std::filesystem::path& workingDir);
};

// parseDoorOptions finds its value options by searching this table, so an entry here is enough for
// both spellings to work; the text in doorHelp is written separately and must be kept in step. A
// repeated option overwrites the earlier value, so the last one counts.
constexpr ValueOption kValueOptions[] = {
    {"--kingdom",
     [](DoorOptions& options, const std::string& value, const std::filesystem::path& workingDir)
         -> std::optional<std::string> {
       std::error_code error;
       // Joining with "/" leaves an absolute value as it is: from /bbs/node1, "../game" becomes
       // /bbs/node1/../game, but "/srv/game" stays /srv/game.
       const std::filesystem::path dir = workingDir / value;
       // With the error_code a folder that cannot be examined counts as missing instead of
       // throwing.
       if (!std::filesystem::is_directory(dir, error)) return "no kingdom folder " + value;
       options.kingdom = dir;
       return std::nullopt;
     }},
    {"--line",
     [](DoorOptions& options, const std::string& value, const std::filesystem::path&) -> std::optional<std::string> {
       // Words that start with "fd:" are checked for form; "stdio" or a device path is stored as
       // given.
       if (value.starts_with("fd:") && !isDescriptorLine(value)) return "--line " + value + " is no descriptor";
       options.line = value;
       return std::nullopt;
     }},
    {"--sysop",
     [](DoorOptions& options, const std::string& value, const std::filesystem::path&) -> std::optional<std::string> {
       options.sysop = value;
       return std::nullopt;
     }},
    {"--telnet",
     [](DoorOptions& options, const std::string& value, const std::filesystem::path&) -> std::optional<std::string> {
       // The match is exact, so "ON" or "yes" is refused.
       if (value != "on" && value != "off") return "--telnet takes on or off, not " + value;
       options.telnet = value == "on";
       return std::nullopt;
     }},
    {"--charset",
     [](DoorOptions& options, const std::string& value, const std::filesystem::path&) -> std::optional<std::string> {
       // An unknown name leaves the option empty, which is what the next line tests; the caller
       // then discards these options for a usage error.
       options.charset = characterSetNamed(value);
       if (!options.charset) return "--charset takes cp437, utf8 or ascii, not " + value;
       return std::nullopt;
     }},
    {"--publish",
     [](DoorOptions& options, const std::string& value, const std::filesystem::path& workingDir)
         -> std::optional<std::string> {
       // Made by the publisher when missing; only its place is settled here.
       options.publish = workingDir / value;
       return std::nullopt;
     }},
};

}  // namespace

// Works in two stages: first all the words, then the first argument as a drop file. Options may
// therefore stand before or after the drop file, and --kingdom is already known when a refusal has
// to carry it.
DoorOptions parseDoorOptions(const std::vector<std::string>& words, const std::filesystem::path& workingDir,
                             const std::optional<std::string>& bbsdevFromHost) {
  DoorOptions options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // An empty word or a lone "-" is an argument, not an option. After "--" every word is one,
    // which lets a name that begins with a dash through.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      options.arguments.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // Answered as soon as it is met: "--help --bogus" gives the help, but "--bogus --help" is a
    // usage error.
    if (word == "--help" || word == "-h") return only(DoorOptions::Action::Help);
    if (word == "--version") return only(DoorOptions::Action::Version);

    // The options that take a value, as "--name VALUE" or "--name=VALUE".
    const std::size_t equals = word.find('=');
    // Without a "=" the position is npos and substr takes the whole word. The first "=" is the one
    // that splits, so "--publish=a=b" gives the name "--publish" and the value "a=b".
    const std::string name = word.substr(0, equals);
    const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                     [&](const ValueOption& each) { return each.name == name; });
    if (option == std::end(kValueOptions)) return usage("unknown option " + name);
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // Steps the loop past the value so that it is not read again as a word of its own. The next
      // word is taken whatever it looks like: "--sysop --help" names the sysop "--help".
      value = words[++i];
    } else {
      return usage(name + " needs a value");
    }
    // Catches "--line=" as well as an empty word after the option, so the table's functions never
    // see an empty value.
    if (value.empty()) return usage(name + " needs a value");
    if (const std::optional<std::string> wrong = option->take(options, value, workingDir)) return usage(*wrong);
  }
  // A host that writes BBSDEV.DRP may name it in the environment alone.
  if (options.arguments.empty() && bbsdevFromHost && !bbsdevFromHost->empty()) {
    // The name alone is judged, in any case; whether the file exists is left to the checks below,
    // which treat it like an argument from the command line.
    const std::filesystem::path named(*bbsdevFromHost);
    if (dropKindOfName(named.filename().string()) != DropKind::Bbsdev)
      return usage("BBSDEV_DRP names " + *bbsdevFromHost + ", which is no BBSDEV.DRP");
    options.arguments.push_back(*bbsdevFromHost);
  }
  // Only the first argument is looked at, as it always was.
  if (options.arguments.empty()) return options;
  // Nothing comes back for a word with an unknown name that is an existing file or contains a "/";
  // any other unknown word, such as "foo", falls back to CHAIN.TXT.
  const std::optional<DropChoice> choice = chooseDropFile(options.arguments, workingDir);
  if (!choice)
    return usage(options.arguments[0] + " is no drop file (" + dropFileNames() + ")");
  // Tested before the rules, so a named file that is not there is reported as missing and not as
  // one that cannot be read.
  if (choice->missing) return refusal(DoorOptions::Action::NoDropFile, options, "No drop file at " + choice->path.string());
  // The other kinds are not opened here; they are first read when readDropFile fills the run's
  // state.
  if (choice->kind == DropKind::Bbsdev)
    if (const std::optional<std::string> problem = bbsdevProblem(*choice))
      return refusal(DoorOptions::Action::BadDropFile, options, *problem);
  return options;
}

// The drop file names come from the table in dropfile.cpp, with their notes, so a new kind appears
// here by itself. The rest is fixed text, to be changed by hand along with the options, defaults
// and exit codes it describes.
std::string doorHelp() {
  return "usage: brandmere [options] [DROPFILE | DI]\n"
         "\n"
         "Plays one visit of Brandmere! II with the caller the BBS has handed over.\n"
         "\n"
         "DROPFILE  the drop file the BBS wrote, by any path; its name says its kind:\n"
         "          " + dropFileNames(true) + ",\n"
         "          found in any case; one that is not there ends the door at once\n"
         "          (\"No drop file at PATH\", exit code 2), and so does a BBSDEV.DRP\n"
         "          that breaks its rules (\"Refused the drop file PATH: line N: ...\")\n"
         "DI        DORINFO1.DEF in the working directory\n"
         "          (with no argument: the BBSDEV.DRP that BBSDEV_DRP names, else,\n"
         "          as with any other word, CHAIN.TXT there)\n"
         "\n"
         "options:\n"
         "  --kingdom DIR   the folder that holds bm2/ and the log sysmsgs.bm2\n"
         "                  (default: the working directory), so that every node\n"
         "                  keeps its drop file in its own folder and all play one\n"
         "                  kingdom\n"
         "  --line LINE     where the caller is, as BM2_LINE: stdio, fd:N (an inherited\n"
         "                  descriptor) or a serial device such as /dev/ttyUSB0,\n"
         "                  a remote caller's whatever the drop file says; by\n"
         "                  default the line DOOR32.SYS names, else for port n of\n"
         "                  the drop file standard input and output when they are a\n"
         "                  pseudo-terminal, and /dev/ttyS(n-1) when not\n"
         "  --sysop NAME    the caller known by NAME is the sysop (DOOR32.SYS and\n"
         "                  DOOR.SYS otherwise take user record 1, DORINFO the name\n"
         "                  on its lines 2 and 3, CHAIN.TXT its line 13, BBSDEV.DRP\n"
         "                  the caller its line 17 calls sysop or cosysop)\n"
         "  --telnet on|off speak telnet to the caller on his line, or carry bytes as\n"
         "                  they are; by default a TCP socket from another machine\n"
         "                  speaks telnet, and one from this machine (a host's own\n"
         "                  bridge, such as Synchronet's) and every other line do not\n"
         "  --charset SET   the letters the caller's terminal reads: cp437 (the PC\n"
         "                  characters of BBS art, as they are), utf8 (each one as\n"
         "                  its UTF-8) or ascii (each as its nearest plain letter or\n"
         "                  sign); also as hosts name them (CP437, IBM437, UTF-8,\n"
         "                  US-ASCII), so Synchronet's --charset %> will do; by\n"
         "                  default BBSDEV.DRP's line 12, else cp437 for a caller\n"
         "                  with ANSI and ascii for one without. Never utf8 on a\n"
         "                  host that translates the door's output itself\n"
         "  --publish WEBDIR after each visit that saved the kingdom, brandmere-sysop\n"
         "                  publish refreshes kingdom.json, index.html and news.txt\n"
         "                  in WEBDIR, apart from the door: the caller goes back to\n"
         "                  the BBS at once, and a failure is one line in the log\n"
         "  --version       prints the version and ends\n"
         "  --help          prints this and ends\n"
         "\n"
         "environment: BM2_LINE (as --line), BM2_SEED (replays a reported visit's dice),\n"
         "             BBSDEV_DRP (the host's BBSDEV.DRP, when no drop file is named)\n"
         "exit codes: 0; 1 when the caller's line cannot be opened; 2 for a command\n"
         "line it does not understand, a named drop file that is not there or a\n"
         "BBSDEV.DRP that breaks its rules\n";
}

}  // namespace bm2
