/*
 * Reads the text of a drop file into a BbsdevDrop, or answers with a sentence saying what is
 * wrong, with the line's number where one line is to blame. parseBbsdev first tests the text as a
 * whole, then has linesOf split it and reads the fields from the top down; the first broken rule
 * ends the work, so later ones go unreported. An empty optional has two meanings among the
 * helpers: failure from wholeNumber and yesOrNo, success from readComms. The split lines are views
 * into the caller's text and hold only while it lives.
 */
#include "door/bbsdev_drop.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/character_set.h"
#include "text/dates.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

// The highest line read below is 18, so this minimum keeps each lookup by number in range. Further
// lines are allowed and ignored.
constexpr std::size_t kLeastLines = 19;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct CommsKind {
  std::string_view name;
  std::optional<BbsdevDrop::Comms> comms;  // none: a DOS or Windows port, no use on Linux
};

// The ports of no use here are listed too, so that a host naming one is told why it is refused
// instead of being told the type is unknown.
constexpr std::array<CommsKind, 7> kCommsKinds = {{
    {"local", BbsdevDrop::Comms::Local},
    {"stdio", BbsdevDrop::Comms::Stdio},
    {"socket", BbsdevDrop::Comms::Socket},
    {"serial", BbsdevDrop::Comms::Serial},
    {"winserial", std::nullopt},
    {"uart", std::nullopt},
    {"fossil", std::nullopt},
}};

// A refusal naming the line that breaks the rule.
std::string onLine(std::size_t number, std::string_view what) {
  return "line " + std::to_string(number) + ": " + std::string(what);
}

// The number of the line that holds the byte at `at`.
std::size_t lineAt(std::string_view content, std::size_t at) {
  return 1 + static_cast<std::size_t>(std::count(content.begin(), content.begin() + static_cast<long>(at), '\n'));
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// The file's lines without their ends, or the rule its line ends break.
std::variant<std::vector<std::string_view>, std::string> linesOf(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    // A last line without a line end still counts, and a final line end adds no empty line: "a\nb"
    // and "a\nb\n" both give two lines.
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // One CR is taken off before the search for strays, so CR LF passes, while a line ending in CR
    // CR LF keeps a CR and is refused.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos)
      return onLine(lines.size() + 1, "a CR that ends no line (lines end in CR LF or LF)");
    lines.push_back(line);
  }
  return lines;
}

// A number of digits only, as a host writes one; nothing for anything else.
std::optional<long> wholeNumber(std::string_view text) {
  // Nine digits at most keep the value to 999999999, which fits a 32-bit long and the int that the
  // screen size and node are cast to. Signs and blanks are refused; leading zeros pass, so "007"
  // is 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::string> readComms(BbsdevDrop& drop, std::string_view type, std::string_view parameter) {
  const CommsKind* kind = nullptr;
  for (const CommsKind& known : kCommsKinds)
    if (equalsIgnoringCase(type, known.name)) kind = &known;
  if (!kind) return onLine(2, "comms type " + quoted(type) + " is none of local, stdio, socket or serial");
  if (!kind->comms)
    return onLine(2, "comms type " + std::string(kind->name) + " is a DOS or Windows port, of no use here");
  drop.comms = *kind->comms;
  switch (drop.comms) {
    case BbsdevDrop::Comms::Local: break;
    case BbsdevDrop::Comms::Stdio: drop.line = "stdio"; break;
    case BbsdevDrop::Comms::Socket: {
      const std::optional<long> descriptor = wholeNumber(parameter);
      if (!descriptor) return onLine(3, "the socket " + quoted(parameter) + " is no descriptor");
      // A parameter of "5" gives "fd:5". Rebuilding the text from the number drops leading zeros.
      drop.line = "fd:" + std::to_string(*descriptor);
      break;
    }
    case BbsdevDrop::Comms::Serial:
      if (!parameter.starts_with('/')) return onLine(3, "serial names no device (such as /dev/ttyS0)");
      drop.line = std::string(parameter);
      break;
  }
  return std::nullopt;
}

std::optional<bool> yesOrNo(std::string_view text) {
  if (equalsIgnoringCase(text, "Y")) return true;
  if (equalsIgnoringCase(text, "N")) return false;
  return std::nullopt;
}

}  // namespace

std::variant<BbsdevDrop, std::string> parseBbsdev(std::string_view content) {
  if (content.starts_with(kByteOrderMark)) return std::string("it begins with a byte-order mark (UTF-8 has none)");
  if (const std::optional<std::size_t> bad = firstNonUtf8(content)) return onLine(lineAt(content, *bad), "not UTF-8 text");
  // A host's names are C strings: one cut at a NUL is not the name it meant.
  if (const std::size_t nul = content.find('\0'); nul != std::string_view::npos)
    return onLine(lineAt(content, nul), "a NUL, which no line of text holds");
  auto split = linesOf(content);
  if (const std::string* problem = std::get_if<std::string>(&split)) return *problem;
  const std::vector<std::string_view>& lines = std::get<std::vector<std::string_view>>(split);
  if (lines.size() < kLeastLines)
    return "it has " + std::to_string(lines.size()) + " lines, fewer than " + std::to_string(kLeastLines);
  // Takes the line's number as the refusals give it, counted from 1.
  const auto line = [&](std::size_t number) { return lines[number - 1]; };

  const std::string_view version = line(1);
  const std::string_view major = version.substr(0, version.find('.'));
  // Without a dot the major part is the whole text and the minor counts as 0, so "1" passes like
  // "1.0". "1." leaves an empty minor and "1.2.3" leaves "2.3"; both are refused.
  const std::string_view minor = version.size() > major.size() ? version.substr(major.size() + 1) : "0";
  // The major must equal 1, and no number at all is unequal too. The minor need only be a number,
  // so its value, 0 included, doesn't matter.
  if (wholeNumber(major) != 1L || !wholeNumber(minor)) return onLine(1, "version " + quoted(version) + " is no 1.x");

  BbsdevDrop drop;
  if (std::optional<std::string> problem = readComms(drop, line(2), line(3))) return *problem;
  drop.alias = std::string(line(4));
  // The roll keeps plain letters: an alias with none would be nobody's name,
  // and every such caller would play the one noble.
  if (withoutOuterBlanks(plainLetters(drop.alias)).empty())
    return onLine(4, "the caller's alias " + quoted(drop.alias) + " has no letter the game can keep");
  const std::optional<long> columns = wholeNumber(line(6));
  const std::optional<long> rows = wholeNumber(line(7));
  if (!columns || *columns == 0) return onLine(6, "the screen width " + quoted(line(6)) + " is no number of columns");
  if (!rows || *rows == 0) return onLine(7, "the screen height " + quoted(line(7)) + " is no number of rows");
  drop.columns = static_cast<int>(*columns);
  drop.rows = static_cast<int>(*rows);
  const std::optional<bool> ansi = yesOrNo(line(8));
  if (!ansi) return onLine(8, "ANSI " + quoted(line(8)) + " is neither Y nor N");
  drop.ansi = *ansi;
  // An empty line means the host sets no logoff time, and the field is left as it was; text that
  // is there must parse.
  if (!line(11).empty()) {
    drop.logoff = rfc3339Seconds(line(11));
    if (!drop.logoff) return onLine(11, "the logoff time " + quoted(line(11)) + " is no RFC 3339 time");
  }
  drop.characterSet = std::string(line(12));
  const std::string_view level = line(17);
  // Only the two words make a sysop, in any case of letters. A number, however high, is checked
  // for form and then not kept.
  drop.sysop = equalsIgnoringCase(level, "sysop") || equalsIgnoringCase(level, "cosysop");
  if (!drop.sysop && !wholeNumber(level))
    return onLine(17, "the access level " + quoted(level) + " is neither a number nor sysop or cosysop");
  const std::optional<long> node = wholeNumber(line(18));
  // Node 0 is accepted, unlike a screen width or height of 0.
  if (!node) return onLine(18, "the node " + quoted(line(18)) + " is no number");
  drop.node = static_cast<int>(*node);
  return drop;
}

}  // namespace bm2
