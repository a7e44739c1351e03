#include "door/line_width.h"

#include <algorithm>

namespace bm2 {
namespace {

constexpr char kEscape = '\x1b';

bool isRuleCharacter(char c) { return c == '~' || c == '-' || c == '='; }
bool endsLine(char c) { return c == '\n' || c == '\r'; }
bool endsWord(char c) { return c == ' ' || c == '\b' || endsLine(c); }
// Control bytes move nothing on the screen (a colour sequence's ESC among them).
bool takesRoom(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte != 0x7f;
}

// The bytes of the terminal sequence that starts with the ESC at `at`: ESC
// [ parameters and a final byte (a colour), or ESC and one printable byte.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto within = [&](std::size_t i, char low, char high) {
    return i < text.size() && text[i] >= low && text[i] <= high;
  };
  std::size_t end = at + 1;
  if (within(end, '[', '[')) {
    ++end;
    while (within(end, 0x20, 0x3f)) ++end;
    if (within(end, 0x40, 0x7e)) ++end;
  } else if (within(end, 0x20, 0x7e)) {
    ++end;
  }
  return end - at;
}

// The next piece of a word: a whole terminal sequence or one byte.
std::size_t pieceLength(std::string_view text, std::size_t at) {
  return text[at] == kEscape ? sequenceLength(text, at) : 1;
}

// The columns a word takes, its terminal sequences counting for nothing.
int widthOf(std::string_view word) {
  int width = 0;
  for (std::size_t i = 0; i < word.size(); i += pieceLength(word, i))
    if (takesRoom(word[i])) ++width;
  return width;
}

bool isRule(std::string_view word) {
  bool any = false;
  for (std::size_t i = 0; i < word.size(); i += pieceLength(word, i)) {
    if (!takesRoom(word[i])) continue;
    if (!isRuleCharacter(word[i])) return false;
    any = true;
  }
  return any;
}

// One text fitted to the line, word by word. Blanks are held back until the
// word after them shows whether they end the line.
class Fitter {
 public:
  Fitter(ScreenLine& at, int width, std::size_t size) : at_(at), width_(width) { out_.reserve(size + 8); }

  void blank() { ++blanks_; }

  void lineEnd(char c) {
    putBlanksThatFit();
    out_ += c;
    at_.column = 0;
    at_.ruleSoFar = true;
  }

  void backspace() {
    putBlanksThatFit();
    out_ += '\b';
    at_.column = std::max(at_.column - 1, 0);
  }

  void word(std::string_view word) {
    const int width = widthOf(word);
    const bool rule = isRule(word);
    if (width == 0 || blanks_ + width <= room()) {
      putBlanksThatFit();
      put(word, word.size(), width, rule);
      return;
    }
    // An indent, or a gap between a table's columns, narrows before the word
    // after it loses its line: a figure stays beside its label, at the edge.
    const int narrowed = room() - width;
    if ((at_.column == 0 || blanks_ >= 2) && narrowed >= (at_.column == 0 ? 0 : 1)) {
      blanks_ = narrowed;
      putBlanksThatFit();
      put(word, word.size(), width, rule);
      return;
    }
    if (rule && at_.ruleSoFar) {
      putBlanksThatFit();
      cutRule(word);
      return;
    }
    blanks_ = 0;
    if (at_.column > 0) newLine();
    if (rule) {
      cutRule(word);
    } else {
      breakLongWord(word, width);
    }
  }

  std::string finish() {
    putBlanksThatFit();
    return std::move(out_);
  }

 private:
  int room() const { return width_ - at_.column; }

  void newLine() {
    out_ += '\n';
    at_.column = 0;
    at_.ruleSoFar = true;
  }

  void putBlanksThatFit() {
    const int blanks = std::clamp(room(), 0, blanks_);
    out_.append(static_cast<std::size_t>(blanks), ' ');
    at_.column += blanks;
    blanks_ = 0;
  }

  void put(std::string_view word, std::size_t bytes, int width, bool rule) {
    out_.append(word.substr(0, bytes));
    at_.column += width;
    at_.ruleSoFar = at_.ruleSoFar && rule;
  }

  // The bytes of `word` from `from` that fill `columns` columns.
  static std::size_t bytesFor(std::string_view word, std::size_t from, int columns) {
    std::size_t end = from;
    for (int taken = 0; end < word.size() && taken < columns; end += pieceLength(word, end))
      if (takesRoom(word[end])) ++taken;
    return end - from;
  }

  // A rule goes as far as the edge; past it only its colour changes are kept.
  void cutRule(std::string_view word) {
    const int shown = std::max(room(), 0);
    const std::size_t bytes = bytesFor(word, 0, shown);
    put(word, bytes, std::min(shown, widthOf(word)), true);
    for (std::size_t i = bytes; i < word.size(); i += pieceLength(word, i))
      if (word[i] == kEscape) out_.append(word.substr(i, pieceLength(word, i)));
  }

  // A word longer than the whole line has no blank to break at: it fills
  // line after line.
  void breakLongWord(std::string_view word, int width) {
    while (width > room() && room() > 0) {
      const int shown = room();
      const std::size_t bytes = bytesFor(word, 0, shown);
      put(word, bytes, shown, false);
      word.remove_prefix(bytes);
      width -= shown;
      newLine();
    }
    put(word, word.size(), width, false);
  }

  ScreenLine& at_;
  int width_;
  std::string out_;
  int blanks_ = 0;
};

}  // namespace

void followNarrowFlag(RunState& rs) { useLineLength(rs, isSet(rs.player, kNarrowScreenFlag)); }

void useLineLength(RunState& rs, bool narrow) {
  rs.lineLength = narrow ? kNarrowLine : kWideLine;
  // The length changes between screens, where a line begins; on a wide
  // screen the column is not followed at all.
  rs.screenLine = ScreenLine{};
}

std::optional<bool> hostSaysNarrow(const RunState& rs) {
  if (!rs.hostScreen.width) return std::nullopt;
  return *rs.hostScreen.width < kWideLine;
}

bool narrowLine(const RunState& rs) { return rs.lineLength < kWideLine; }

std::string fitToWidth(ScreenLine& at, std::string_view text, int width) {
  Fitter fitter(at, width, text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ') {
      fitter.blank();
      ++i;
    } else if (endsLine(c)) {
      fitter.lineEnd(c);
      ++i;
    } else if (c == '\b') {
      fitter.backspace();
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !endsWord(text[end])) end += pieceLength(text, end);
      fitter.word(text.substr(i, end - i));
      i = end;
    }
  }
  return fitter.finish();
}

void noteShown(RunState& rs, std::string_view text) {
  if (!narrowLine(rs)) return;
  ScreenLine& at = rs.screenLine;
  for (std::size_t i = 0; i < text.size(); i += pieceLength(text, i)) {
    const char c = text[i];
    if (endsLine(c)) {
      at.column = 0;
      at.ruleSoFar = true;
    } else if (c == '\b') {
      at.column = std::max(at.column - 1, 0);
    } else if (takesRoom(c)) {
      ++at.column;
      at.ruleSoFar = at.ruleSoFar && (c == ' ' || isRuleCharacter(c));
    }
  }
}

std::string_view fitToLine(RunState& rs, std::string_view text, std::string& fitted) {
  if (!narrowLine(rs)) return text;
  // Whatever letters the caller reads, each PC character takes one column.
  fitted = fitToWidth(rs.screenLine, text, rs.lineLength);
  return fitted;
}

std::vector<std::string> centredPieces(const RunState& rs, std::string_view text) {
  if (!narrowLine(rs) || widthOf(text) <= rs.lineLength) return {std::string(text)};
  ScreenLine fresh;
  const std::string fitted = fitToWidth(fresh, text, rs.lineLength - 3);
  std::vector<std::string> pieces;
  for (std::size_t from = 0;;) {
    const std::size_t end = fitted.find('\n', from);
    pieces.push_back(fitted.substr(from, end - from));
    if (end == std::string::npos) return pieces;
    from = end + 1;
  }
}

}  // namespace bm2
