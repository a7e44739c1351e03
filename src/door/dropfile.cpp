#include "door/dropfile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <variant>

#include "door/bbsdev_drop.h"
#include "door/exit_path.h"
#include "door/sysop_log.h"
#include "platform/files.h"
#include "text/fill.h"
#include "text/text_lines.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

constexpr std::size_t kDropLineRoom = 78;

// One drop-file line as text; nothing once the file has run out.
class DropLines {
 public:
  explicit DropLines(std::string_view content) : lines_(content) {}

  std::optional<std::string> line(std::size_t room = kDropLineRoom) {
    std::optional<std::string> piece = lines_.next(room);
    if (!piece) return std::nullopt;
    // The BBS keeps its names as C strings: whatever follows a NUL is no
    // part of them, and a caller name holding one could never be matched
    // with the record kept under it.
    const std::string_view text = withoutLineEnd(*piece);
    return std::string(text.substr(0, text.find('\0')));
  }
  // A line read to its end however long it is: a long name or path is cut
  // afterwards rather than spilling into the lines after it.
  std::optional<std::string> wholeLine() { return line(std::numeric_limits<std::size_t>::max()); }
  void skip(int count) {
    for (int i = 0; i < count; ++i) line();
  }

 private:
  TextLines lines_;
};

// A name line as the BBS wrote it, however long, without blanks at its ends.
std::string nameLine(const std::optional<std::string>& line) { return withoutOuterBlanks(line.value_or("")); }

// The name of DORINFO's two name lines. A host that knows its users by one
// word writes it on both ("Arthur" and "Arthur" is Arthur, not Arthur
// Arthur), or leaves the last empty ("Arthur", not "Arthur ").
std::string fullName(const std::string& first, const std::string& last) {
  if (!first.empty() && first == last) return first;
  return withoutOuterBlanks(first + " " + last);
}

// The caller's name as the door keeps it: in its room, and with no blank at
// either end, where cutting it short could leave one.
std::string callerNameOf(const std::string& name) {
  return withoutOuterBlanks(name.substr(0, kCallerNameRoom));
}

// CHAIN.TXT's log is line 17's folder and line 19's file. Some BBSes end
// the folder with its separator and some do not; a DOS path keeps its own.
std::string chainLogPath(const std::string& folder, const std::string& file) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + file;
  const bool dosPath = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
  return folder + (dosPath ? '\\' : '/') + file;
}

// An allowance in minutes as seconds: a BBS that writes an enormous one
// means "no limit", and a negative one is no time at all; neither may wrap
// into something else on the way.
std::int32_t minutesAllowed(long minutes) {
  constexpr long kMostMinutes = std::numeric_limits<std::int32_t>::max() / 60;
  return static_cast<std::int32_t>(std::clamp(minutes, 0L, kMostMinutes) * 60);
}

constexpr long kMostSeconds = std::numeric_limits<std::int32_t>::max();

std::int32_t secondsAllowed(long seconds) {
  return static_cast<std::int32_t>(std::clamp(seconds, 0L, kMostSeconds));
}

// A screen's columns or lines as a host writes them; nothing where the
// line is missing, not a number, or too small for any screen (0 is "not
// known" to hosts that write it).
std::optional<int> screenMeasure(const std::optional<std::string>& line) {
  constexpr long kSmallestScreen = 10;
  constexpr long kLargestScreen = 1000;
  if (!line) return std::nullopt;
  const long measure = leadingNumber(*line);
  if (measure < kSmallestScreen || measure > kLargestScreen) return std::nullopt;
  return static_cast<int>(measure);
}

// The files that number their users know the sysop as the first of them,
// unless the sysop has named himself to the door.
bool sysopByRecord(const RunState& rs, long record) {
  if (rs.host.sysopName) return equalsIgnoringCase(rs.callerName, *rs.host.sysopName);
  return record == 1;
}

// CHAIN.TXT's log is a folder when line 19 names no file in it (a BBS that
// leaves the line empty): the kingdom's own log takes its lines instead, and
// the first of them says why.
void keepTheLogAFile(RunState& rs) {
  if (rs.logFileName == "NULL") return;
  const std::filesystem::path log = rs.dropDir / rs.logFileName;
  const char last = rs.logFileName.empty() ? '/' : rs.logFileName.back();
  std::error_code error;
  if (last != '/' && last != '\\' && !std::filesystem::is_directory(log, error)) return;
  const std::string folder = rs.logFileName;
  rs.bbsKind = BbsKind::Rbbs;
  rs.logFileName = "sysmsgs.bm2";
  logLine(rs, fill("CHAIN.TXT names the folder \"%s\" as the log, its line 19 no file: the log is sysmsgs.bm2",
                   {folder}));
}

// CHAIN.TXT names the BBS's own log, which must then be a file.
void readChainAndItsLog(RunState& rs, std::string_view content) {
  readChain(rs, content);
  keepTheLogAFile(rs);
}

// BBSDEV.DRP for the table. The door checked it whole before it touched
// anything; one the host has changed since is refused as then, and the run
// ends before anything is touched.
void readBbsdevOrStop(RunState& rs, std::string_view content) {
  const std::string problem = readBbsdev(rs, content);
  if (problem.empty()) return;
  logToTheKingdom(rs.home, rs.clock, "Refused the drop file BBSDEV.DRP: " + problem);
  terminate(rs, 2);
}

// Every kind of drop file the door reads, in the order the help names them.
// Only CHAIN.TXT names a log of the BBS's own; every other kind logs to
// sysmsgs.bm2 with the caller's name at the start of each line.
constexpr DropKindEntry kDropKinds[] = {
    {DropKind::Door32, "DOOR32.SYS", "DOOR32.SYS", "", BbsKind::Rbbs, readDoor32},
    {DropKind::DoorSys, "DOOR.SYS", "DOOR.SYS", " (31 or 52 lines)", BbsKind::Rbbs, readDoorSys},
    {DropKind::Dorinfo, "DORINFO?.DEF", "DORINFOn.DEF", "", BbsKind::Rbbs, readDorinfo},
    {DropKind::Chain, "CHAIN.TXT", "CHAIN.TXT", "", BbsKind::Wwiv, readChainAndItsLog},
    {DropKind::Bbsdev, "BBSDEV.DRP", "BBSDEV.DRP", "", BbsKind::Rbbs, readBbsdevOrStop},
};

// Whether `fileName` is `pattern` in any case, a '?' in it standing for one
// digit or letter.
bool namedLike(std::string_view fileName, std::string_view pattern) {
  if (fileName.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const auto c = static_cast<unsigned char>(fileName[i]);
    if (pattern[i] == '?' ? !std::isalnum(c) : std::tolower(c) != std::tolower(static_cast<unsigned char>(pattern[i])))
      return false;
  }
  return true;
}

}  // namespace

std::optional<DropKind> dropKindOfName(std::string_view fileName) {
  for (const DropKindEntry& entry : kDropKinds)
    if (namedLike(fileName, entry.fileName)) return entry.kind;
  return std::nullopt;
}

const DropKindEntry& dropKindEntry(DropKind kind) {
  return *std::find_if(std::begin(kDropKinds), std::end(kDropKinds),
                       [&](const DropKindEntry& entry) { return entry.kind == kind; });
}

std::string dropFileNames(bool withNotes) {
  std::string names;
  for (std::size_t i = 0; i < std::size(kDropKinds); ++i) {
    if (i > 0) names += i + 1 == std::size(kDropKinds) ? " or " : ", ";
    names += kDropKinds[i].shownName;
    if (withNotes) names += kDropKinds[i].note;
  }
  return names;
}

std::optional<DropChoice> chooseDropFile(const std::vector<std::string>& args,
                                         const std::filesystem::path& dropDir) {
  if (!args.empty() && equalsIgnoringCase(args[0], "DI")) return DropChoice{DropKind::Dorinfo, dropDir / "dorinfo1.def"};
  if (!args.empty() && !args[0].empty()) {
    const std::filesystem::path named = dropDir / args[0];
    const std::optional<DropKind> kind = dropKindOfName(named.filename().string());
    if (kind) {
      // The host may write the name in another case than the sysop typed it.
      const bool there = findIgnoringCase(named.parent_path(), named.filename().string()).has_value();
      return DropChoice{*kind, named, !there};
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(named, error) || args[0].find('/') != std::string::npos) return std::nullopt;
  }
  return DropChoice{DropKind::Chain, dropDir / "chain.txt"};
}

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& dir,
                                                      std::string_view name) {
  std::error_code error;
  std::optional<std::filesystem::path> newest;
  std::filesystem::file_time_type newestTime;
  for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, error)) {
    if (!equalsIgnoringCase(entry.path().filename().string(), name) || !entry.is_regular_file(error)) continue;
    const std::filesystem::file_time_type written = entry.last_write_time(error);
    if (error) continue;
    if (!newest || written > newestTime) {
      newest = entry.path();
      newestTime = written;
    }
  }
  if (newest) return newest;
  const std::filesystem::path exact = dir / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  return std::nullopt;
}

void readDorinfo(RunState& rs, std::string_view content) {
  DropLines lines(content);
  lines.skip(1);
  const std::optional<std::string> sysopFirst = lines.wholeLine();
  const std::optional<std::string> sysopLast = lines.wholeLine();
  // A sysop who names himself to the door is known by that name instead of
  // the one the BBS writes (some write "N/A" until they are restarted).
  const std::string sysopName =
      rs.host.sysopName ? *rs.host.sysopName : fullName(nameLine(sysopFirst), nameLine(sysopLast));

  if (std::optional<std::string> port = lines.line()) {
    std::erase(*port, ' ');
    if (!port->empty()) {
      const int digit = port->back() - '0';
      rs.remote = digit != 0;
      rs.port = digit;
    }
  }
  // The speed line is read by the port itself, and skipped to its end; the
  // next is unused.
  lines.wholeLine();
  lines.skip(1);

  const std::optional<std::string> first = lines.wholeLine();
  const std::optional<std::string> last = lines.wholeLine();
  if (first) {
    const std::string firstName = nameLine(first);
    const std::string lastName = nameLine(last);
    if (firstName == "SYSOP" || lastName == "SYSOP") rs.sysop = true;
    std::string caller = fullName(firstName, lastName);
    const bool named = rs.host.sysopName ? equalsIgnoringCase(caller, sysopName) : caller == sysopName;
    if (!rs.sysop && named) rs.sysop = true;
    if (rs.sysop && !named) caller = sysopName;
    rs.callerName = callerNameOf(caller);
  }
  lines.skip(3);
  if (std::optional<std::string> minutes = lines.line()) rs.timeAllowed = minutesAllowed(leadingNumber(*minutes));

  rs.logFileName = "sysmsgs.bm2";
  rs.lineLength = 80;
}

void readChain(RunState& rs, std::string_view content) {
  DropLines lines(content);
  lines.skip(1);
  if (std::optional<std::string> caller = lines.wholeLine()) rs.callerName = callerNameOf(*caller);
  lines.skip(3);
  lines.line(6);  // a longer line 6 counts as two lines
  lines.skip(2);
  const std::optional<std::string> columns = lines.line();  // line 9
  const std::optional<std::string> rows = lines.line();     // line 10
  rs.hostScreen = HostScreen{screenMeasure(columns), screenMeasure(rows)};
  lines.skip(2);
  if (std::optional<std::string> sysop = lines.line()) rs.sysop = !sysop->empty() && (*sysop)[0] == '1';
  if (rs.host.sysopName && equalsIgnoringCase(rs.callerName, *rs.host.sysopName)) rs.sysop = true;
  if (std::optional<std::string> ansi = lines.line()) rs.ansi = leadingNumber(*ansi) != 0;
  if (std::optional<std::string> remote = lines.line()) rs.remote = leadingNumber(*remote) != 0;
  if (std::optional<std::string> seconds = lines.line()) rs.timeAllowed = secondsAllowed(leadingNumber(*seconds));
  const std::optional<std::string> logDir = lines.wholeLine();
  lines.skip(1);
  const std::optional<std::string> logFile = lines.wholeLine();
  // The whole path, however long: a log cut short would be a stray file
  // somewhere in the BBS's folders, and the sysop would never see a line.
  if (logDir && logFile) rs.logFileName = chainLogPath(*logDir, *logFile);
  lines.skip(1);
  if (std::optional<std::string> port = lines.line()) rs.port = static_cast<int>(leadingNumber(*port));
  lines.skip(9);
  rs.lineLength = 80;
}

void readDoor32(RunState& rs, std::string_view content) {
  DropLines lines(content);
  const long commType = leadingNumber(lines.line().value_or("0"));
  const long handle = leadingNumber(lines.line().value_or("0"));
  lines.skip(2);  // the speed (a socket host writes any) and the BBS's name
  const long record = leadingNumber(lines.line().value_or("0"));
  const std::string realName = nameLine(lines.wholeLine());
  const std::string alias = nameLine(lines.wholeLine());
  rs.callerName = callerNameOf(alias.empty() ? realName : alias);
  rs.sysop = sysopByRecord(rs, record);
  lines.skip(1);
  if (std::optional<std::string> minutes = lines.line()) rs.timeAllowed = minutesAllowed(leadingNumber(*minutes));
  if (std::optional<std::string> emulation = lines.line()) rs.ansi = leadingNumber(*emulation) != 0;
  if (std::optional<std::string> node = lines.line()) rs.node = static_cast<int>(leadingNumber(*node));

  // 1 is a serial line and 2 a socket, each on the descriptor of line 2;
  // the door's line is that descriptor, its only port.
  rs.remote = commType == 1 || commType == 2;
  if (rs.remote) {
    rs.port = 1;
    rs.handedOverLine = "fd:" + std::to_string(handle);
  }
  rs.logFileName = "sysmsgs.bm2";
  rs.lineLength = 80;
}

void readDoorSys(RunState& rs, std::string_view content) {
  DropLines lines(content);
  // "COM1:" is port 1; "COM0:" is local play.
  if (std::optional<std::string> port = lines.line()) {
    const std::size_t digits = port->find_first_of("0123456789");
    if (digits != std::string::npos) {
      rs.port = static_cast<int>(leadingNumber(std::string_view(*port).substr(digits)));
      rs.remote = rs.port != 0;
    }
  }
  lines.skip(2);
  if (std::optional<std::string> node = lines.line()) rs.node = static_cast<int>(leadingNumber(*node));
  lines.skip(5);
  const std::string fullName = nameLine(lines.wholeLine());  // line 10
  lines.skip(7);
  const std::optional<std::string> seconds = lines.line();  // line 18
  const std::optional<std::string> minutes = lines.line();  // line 19
  if (seconds && !isBlank(*seconds)) {
    rs.timeAllowed = secondsAllowed(leadingNumber(*seconds));
  } else if (minutes) {
    rs.timeAllowed = minutesAllowed(leadingNumber(*minutes));
  }
  if (std::optional<std::string> graphics = lines.line()) {  // line 20
    std::string mode = upperCase(*graphics);
    trimLeft(mode);
    rs.ansi = mode.starts_with("GR") || mode.starts_with("RIP");
  }
  rs.hostScreen.height = screenMeasure(lines.line());  // line 21, the page length
  lines.skip(4);
  const long record = leadingNumber(lines.line().value_or("0"));  // line 26
  lines.skip(8);
  lines.wholeLine();                                   // line 35, the sysop's name: hosts leave it "N/A"
  const std::string alias = nameLine(lines.wholeLine());  // line 36, in the 52-line file
  rs.callerName = callerNameOf(alias.empty() ? fullName : alias);
  rs.sysop = sysopByRecord(rs, record);
  rs.logFileName = "sysmsgs.bm2";
  rs.lineLength = 80;
}

std::string readBbsdev(RunState& rs, std::string_view content) {
  const std::variant<BbsdevDrop, std::string> read = parseBbsdev(content);
  if (const std::string* problem = std::get_if<std::string>(&read)) return *problem;
  const BbsdevDrop& drop = std::get<BbsdevDrop>(read);
  rs.logFileName = "sysmsgs.bm2";
  rs.lineLength = 80;
  // The file is UTF-8; the roll keeps plain letters, as the caller types them.
  rs.callerName = callerNameOf(withoutOuterBlanks(plainLetters(drop.alias)));
  rs.sysop = rs.host.sysopName ? equalsIgnoringCase(rs.callerName, *rs.host.sysopName) : drop.sysop;
  rs.remote = drop.comms != BbsdevDrop::Comms::Local;
  if (rs.remote) {
    rs.port = 1;
    rs.handedOverLine = drop.line;
  }
  rs.ansi = drop.ansi;
  rs.node = drop.node;
  rs.hostScreen = HostScreen{drop.columns, drop.rows};
  // The time left is the time to the host's logoff: none once it has
  // passed, the most there is when the host sets none.
  if (drop.logoff) {
    const std::int64_t left = *drop.logoff - static_cast<std::int64_t>(rs.clock.wallSeconds());
    rs.timeAllowed = secondsAllowed(static_cast<long>(std::clamp<std::int64_t>(left, 0, kMostSeconds)) +
                                    static_cast<long>(rs.clock.now()));
  } else {
    rs.timeAllowed = minutesAllowed(std::numeric_limits<long>::max());
  }
  if (!drop.characterSet.empty()) {
    rs.characterSet = characterSetNamed(drop.characterSet);
    if (!rs.characterSet) {
      rs.characterSet = CharacterSet::Cp437;
      logLine(rs, fill("BBSDEV.DRP names the character set %s, which the door does not know: it sends the PC set",
                       {drop.characterSet}));
    }
  }
  return {};
}

bool readDropFile(RunState& rs, const DropChoice& choice) {
  const std::optional<std::filesystem::path> path =
      findIgnoringCase(choice.path.parent_path(), choice.path.filename().string());
  if (!path) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path);
  if (!bytes) return false;
  const std::string content(bytes->begin(), bytes->end());
  const DropKindEntry& entry = dropKindEntry(choice.kind);
  rs.bbsKind = entry.logs;
  entry.read(rs, content);
  return true;
}

}  // namespace bm2
