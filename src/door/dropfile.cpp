#include "door/dropfile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "door/files.h"
#include "door/text_lines.h"
#include "door/text_utils.h"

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

std::string fitted(std::string text, std::size_t room) {
  if (text.size() > room) text.resize(room);
  return text;
}

std::string withoutTrailingBlanks(std::string text) {
  trimRight(text);
  return text;
}

}  // namespace

std::string_view dropFileName(BbsKind kind) { return kind == BbsKind::Rbbs ? "dorinfo1.def" : "chain.txt"; }

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& dir,
                                                      std::string_view name) {
  std::error_code error;
  const std::filesystem::path exact = dir / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (equalsIgnoringCase(entry.path().filename().string(), name) && entry.is_regular_file(error))
      return entry.path();
  }
  return std::nullopt;
}

void readDorinfo(RunState& rs, std::string_view content) {
  DropLines lines(content);
  lines.skip(1);
  const std::optional<std::string> sysopFirst = lines.wholeLine();
  const std::optional<std::string> sysopLast = lines.wholeLine();
  const std::string sysopName = sysopFirst.value_or("") + " " + sysopLast.value_or("");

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
    const std::string firstName = withoutTrailingBlanks(*first);
    const std::string lastName = withoutTrailingBlanks(last.value_or(""));
    if (firstName == "SYSOP" || lastName == "SYSOP") rs.sysop = true;
    std::string caller = firstName + " " + lastName;
    if (!rs.sysop && caller == sysopName) rs.sysop = true;
    if (rs.sysop) caller = sysopName;
    rs.callerName = fitted(caller, kCallerNameRoom);
  }
  lines.skip(3);
  if (std::optional<std::string> minutes = lines.line()) {
    // A BBS that writes an enormous allowance means "no limit", never a
    // negative one that would end the visit at once.
    constexpr long kMostMinutes = std::numeric_limits<std::int32_t>::max() / 60;
    rs.timeAllowed = static_cast<std::int32_t>(std::min(leadingNumber(*minutes), kMostMinutes) * 60);
  }

  rs.logFileName = "sysmsgs.bm2";
  rs.lineLength = 80;
}

void readChain(RunState& rs, std::string_view content) {
  DropLines lines(content);
  lines.skip(1);
  if (std::optional<std::string> caller = lines.wholeLine()) rs.callerName = fitted(*caller, kCallerNameRoom);
  lines.skip(3);
  lines.line(6);  // a longer line 6 counts as two lines
  lines.skip(6);
  if (std::optional<std::string> sysop = lines.line()) rs.sysop = !sysop->empty() && (*sysop)[0] == '1';
  if (std::optional<std::string> ansi = lines.line()) rs.ansi = leadingNumber(*ansi) != 0;
  if (std::optional<std::string> remote = lines.line()) rs.remote = leadingNumber(*remote) != 0;
  if (std::optional<std::string> seconds = lines.line())
    rs.timeAllowed = static_cast<std::int32_t>(leadingNumber(*seconds));
  const std::optional<std::string> logDir = lines.wholeLine();
  lines.skip(1);
  const std::optional<std::string> logFile = lines.wholeLine();
  if (logDir && logFile) rs.logFileName = fitted(*logDir + *logFile, kLogNameRoom);
  lines.skip(1);
  if (std::optional<std::string> port = lines.line()) rs.port = static_cast<int>(leadingNumber(*port));
  lines.skip(9);
  rs.lineLength = 80;
}

bool readDropFile(RunState& rs) {
  const std::optional<std::filesystem::path> path = findIgnoringCase(rs.home, dropFileName(rs.bbsKind));
  if (!path) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path);
  if (!bytes) return false;
  const std::string content(bytes->begin(), bytes->end());
  if (rs.bbsKind == BbsKind::Rbbs) {
    readDorinfo(rs, content);
  } else {
    readChain(rs, content);
  }
  return true;
}

}  // namespace bm2
