#include "door/dropfile.h"

#include <cctype>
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
  explicit DropLines(std::string_view content) : lines_(normalise(content)) {}

  std::optional<std::string> line(std::size_t room = kDropLineRoom) {
    std::optional<std::string> piece = lines_.next(room);
    if (!piece) return std::nullopt;
    return std::string(withoutLineEnd(*piece));
  }
  void skip(int count) {
    for (int i = 0; i < count; ++i) line();
  }

 private:
  // CR LF counts as one line end, as LF does.
  static std::string normalise(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i)
      if (!(content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')) out += content[i];
    return out;
  }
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
  const std::optional<std::string> sysopFirst = lines.line();
  const std::optional<std::string> sysopLast = lines.line();
  const std::string sysopName = sysopFirst.value_or("") + " " + sysopLast.value_or("");

  if (std::optional<std::string> port = lines.line()) {
    std::erase(*port, ' ');
    if (!port->empty()) {
      const int digit = port->back() - '0';
      rs.remote = digit != 0;
      rs.port = digit;
    }
  }
  lines.skip(2);  // the speed line is read by the port itself; the next is unused

  const std::optional<std::string> first = lines.line();
  const std::optional<std::string> last = lines.line();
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
  if (std::optional<std::string> minutes = lines.line())
    rs.timeAllowed = static_cast<std::int32_t>(leadingNumber(*minutes) * 60);

  rs.logFileName = "sysmsgs.bm2";
  rs.lineLength = 80;
}

void readChain(RunState& rs, std::string_view content) {
  DropLines lines(content);
  lines.skip(1);
  if (std::optional<std::string> caller = lines.line()) rs.callerName = fitted(*caller, kCallerNameRoom);
  lines.skip(3);
  lines.line(6);  // a longer line 6 counts as two lines
  lines.skip(6);
  if (std::optional<std::string> sysop = lines.line()) rs.sysop = !sysop->empty() && (*sysop)[0] == '1';
  if (std::optional<std::string> ansi = lines.line()) rs.ansi = leadingNumber(*ansi) != 0;
  if (std::optional<std::string> remote = lines.line()) rs.remote = leadingNumber(*remote) != 0;
  if (std::optional<std::string> seconds = lines.line())
    rs.timeAllowed = static_cast<std::int32_t>(leadingNumber(*seconds));
  const std::optional<std::string> logDir = lines.line();
  lines.skip(1);
  const std::optional<std::string> logFile = lines.line();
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
