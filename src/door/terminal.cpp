#include "door/terminal.h"

#include <array>
#include <new>
#include <utility>

#include "door/exit_path.h"
#include "door/input.h"
#include "door/line_width.h"
#include "door/sysop_log.h"
#include "door/textlib.h"

namespace bm2 {
namespace {

constexpr double kDrainStep = 0.2;     // the writer's pauses while the modem catches up
constexpr double kDrainLimit = 20.0;   // seconds for a full ring to drain below 80
constexpr double kQueueLimit = 30.0;   // seconds for one byte to find room
constexpr int kPaceHigh = 100;
constexpr int kPaceLow = 80;
constexpr int kWriteSettle = 10;

bool talkingToCaller(const RunState& rs) { return rs.remote && rs.line && !rs.lineAbandoned; }

void waitForLine(RunState& rs, double seconds) {
  rs.clock.pause(seconds, {WakeOn{rs.line.get(), true}});
}

// Waits until at most `most` bytes are still waiting on the caller: on a
// modem, what it has not sent; on a socket or pseudo-terminal, what the
// kernel would not take (the rest goes in one piece before the next wait).
// A caller who has stopped taking bytes gets the 30 seconds of a plain send,
// then counts as gone.
void settle(RunState& rs, int most) {
  const double started = rs.clock.now();
  while (talkingToCaller(rs) && rs.line->transmitCount() > most) {
    if (rs.clock.now() - started >= kQueueLimit) {
      lineStalled(rs);
      return;
    }
    waitForLine(rs, kDrainStep);
  }
}

}  // namespace

std::string expandLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  char previous = 0;
  for (const char c : text) {
    if (c == '\n' && previous != '\r') out += '\r';
    out += c;
    previous = c;
  }
  return out;
}

CharacterSet callersSet(const RunState& rs) {
  if (rs.characterSet) return *rs.characterSet;
  return rs.ansi ? CharacterSet::Cp437 : CharacterSet::Ascii;
}

void sendPlain(RunState& rs, char c, std::optional<double> started) {
  if (!talkingToCaller(rs)) return;
  const auto byte = static_cast<std::uint8_t>(c);
  if (rs.line->putByte(byte) == 0) return;
  // The clock is read only when the byte has to wait: a screen is a thousand
  // bytes that almost never do.
  const double since = started ? *started : rs.clock.now();
  for (;;) {
    if (rs.clock.now() - since >= kQueueLimit) {
      lineStalled(rs);
      return;
    }
    waitForLine(rs, kDrainStep);
    if (!talkingToCaller(rs)) return;
    if (rs.line->putByte(byte) == 0) return;
  }
}

namespace {

// A paced send whose line has just been asked for its backlog.
void sendPacedWithBacklog(RunState& rs, char c, int backlog) {
  if (backlog <= kPaceHigh) {
    sendPlain(rs, c);
    return;
  }
  const double started = rs.clock.now();
  while (rs.line->transmitCount() >= kPaceLow) {
    if (rs.clock.now() - started >= kDrainLimit) {
      lineStalled(rs);
      return;
    }
    waitForLine(rs, kDrainStep);
    if (!talkingToCaller(rs)) return;
  }
  sendPlain(rs, c, started);
}

// A paced send of each byte of `text`. While nothing waits on the caller the
// bytes are queued together: each would find no backlog to wait for.
void sendAllPaced(RunState& rs, std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t at = 0;
  while (at < text.size() && talkingToCaller(rs)) {
    const int backlog = rs.line->backlog();
    if (backlog <= 0) {
      const std::size_t queued = rs.line->putBytes(std::span(bytes + at, text.size() - at));
      at += queued;
      if (queued > 0) continue;
    }
    sendPacedWithBacklog(rs, text[at++], backlog);
  }
}

}  // namespace

void sendPaced(RunState& rs, char c) {
  if (!talkingToCaller(rs)) return;
  sendPacedWithBacklog(rs, c, rs.line->backlog());
}

namespace {

// A screen is as many lines as the drop file says the caller's page is, or 24.
constexpr int kPageLength = 24;
constexpr char kEscape = '\x1b';

int pageLength(const RunState& rs) { return rs.hostScreen.height.value_or(kPageLength); }

// The text's bytes from `at` that make one step on the screen: a terminal
// sequence whole, or one byte.
std::size_t stepLength(std::string_view text, std::size_t at) {
  if (text[at] != kEscape || at + 1 >= text.size() || text[at + 1] != '[') return 1;
  std::size_t end = at + 2;
  while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3f) ++end;
  return std::min(end + 1, text.size()) - at;
}

void noteStep(ScreenPage& page, std::string_view step) {
  if (step[0] == '\n') {
    ++page.rowsUnread;
    page.rowInked = false;
  } else if (static_cast<unsigned char>(step[0]) >= 0x20) {
    page.rowInked = true;
  }
}

// Where the caller's screen fills: the byte before which the pause must
// come so that nothing he has not read scrolls away. That is the start of
// the screen's last line, when a line end is still to come in the text (a
// prompt on that line scrolls nothing). npos when the text fits.
std::size_t pageFills(const RunState& rs, std::string_view text) {
  ScreenPage page = rs.page;
  const int lastLine = pageLength(rs) - 1;
  // Found once: a line end is still to come while the steps are short of it.
  const std::size_t lastLineEnd = text.rfind('\n');
  for (std::size_t i = 0; i < text.size();) {
    if (page.rowsUnread >= lastLine && !page.rowInked && lastLineEnd != std::string_view::npos && i <= lastLineEnd)
      return i;
    const std::size_t step = stepLength(text, i);
    noteStep(page, text.substr(i, step));
    i += step;
  }
  return std::string_view::npos;
}

void noteShownRows(RunState& rs, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t step = stepLength(text, i);
    noteStep(rs.page, text.substr(i, step));
    i += step;
  }
}

// The one place the caller's bytes are made. The sysop's screen gets the
// game's own PC characters, which it shows by its own rule.
void show(RunState& rs, std::string_view text, bool keepKeys) {
  noteShownRows(rs, text);
  const std::string line = expandLineEnds(text);
  rs.console->show(line);
  if (!talkingToCaller(rs)) return;
  if (!keepKeys) rs.line->emptyReceive();
  std::string converted;
  sendAllPaced(rs, inCallersSet(callersSet(rs), line, converted));
  if (rs.line->backlog() > kWriteSettle) settle(rs, kWriteSettle);
}

// The game's own pause in the middle of a screen; the colour comes back.
void turnThePage(RunState& rs) {
  const int colour = rs.page.colour;
  rs.page.turning = true;
  pressAKey(rs);
  rs.page.turning = false;
  setColour(rs, colour);
}

// Shows text, pausing wherever the caller's screen fills. The departure's
// farewell and the pause itself go out whole.
void showPaged(RunState& rs, std::string_view text, bool keepKeys) {
  if (rs.page.turning || rs.leaving) {
    show(rs, text, keepKeys);
    return;
  }
  std::string withHeld;
  if (!rs.page.heldLineEnds.empty()) {
    withHeld = std::exchange(rs.page.heldLineEnds, {}) + std::string(text);
    text = withHeld;
  }
  for (;;) {
    const std::size_t fills = pageFills(rs, text);
    if (fills == std::string_view::npos) break;
    show(rs, text.substr(0, fills), keepKeys);
    text.remove_prefix(fills);
    if (text.find_first_not_of("\r\n") == std::string_view::npos) {
      rs.page.heldLineEnds = text;
      return;
    }
    turnThePage(rs);
    if (rs.page.rowsUnread != 0) break;  // no key was read: the rest as it comes
  }
  show(rs, text, keepKeys);
}

}  // namespace

void noteKeyRead(RunState& rs) { rs.page.rowsUnread = 0; }

void write(RunState& rs, std::string_view text) {
  std::string fitted;
  showPaged(rs, fitToLine(rs, text, fitted), false);
}

void deliverOutput(RunState& rs) { settle(rs, kWriteSettle); }

void writeKeepingKeys(RunState& rs, std::string_view text) {
  std::string fitted;
  showPaged(rs, fitToLine(rs, text, fitted), true);
}

void writeAsDrawn(RunState& rs, std::string_view text, bool keepKeys) {
  noteShown(rs, text);
  showPaged(rs, text, keepKeys);
}

void writeFormatted(RunState& rs, std::string_view format, std::initializer_list<FillArg> args) {
  write(rs, fill(format, args));
}

void setColour(RunState& rs, int colour) {
  rs.page.colour = colour;
  if (!rs.ansi) return;
  rs.console->setColour(colour);
  // Each byte of the sequence has its own 30 seconds to find room.
  for (const char c : colourSequence(colour)) sendPlain(rs, c);
}

void clearScreen(RunState& rs) {
  rs.console->clear();
  rs.screenLine = ScreenLine{};
  rs.page.rowsUnread = 0;
  rs.page.rowInked = false;
  rs.page.heldLineEnds.clear();
  if (!rs.remote) return;
  const std::string sysopNote = fill("(%s)\r\n", {rs.player.bbsName});
  if (rs.ansi) {
    rs.console->show(sysopNote);
    // Today's terminals leave the cursor where it was on a clear: home it.
    if (talkingToCaller(rs)) sendAllPaced(rs, "\x1b[2J\x1b[H");
  } else {
    for (int i = 0; i < 24; ++i) show(rs, "\n", false);
    rs.console->show(sysopNote);
  }
  // A clear screen has nothing on it to scroll away.
  rs.page.rowsUnread = 0;
  rs.page.rowInked = false;
}

namespace {

void centreOneLine(RunState& rs, std::string_view text) {
  const std::size_t length = static_cast<std::size_t>(rs.lineLength);
  if (text.size() + 2 >= length) {
    writeFormatted(rs, "%s\r\n", {text});
    return;
  }
  std::string line;
  try {
    line.assign((length - text.size()) / 2, ' ');
    line += text;
    line.resize(length - 2, ' ');
    line += "\r\n";
  } catch (const std::bad_alloc&) {
    // With no memory left for one line the departure could not save safely
    // either: the run ends with the files as they stood.
    logLine(rs, "Out of memory in function center()\n");
    terminate(rs);
  }
  write(rs, line);
}

}  // namespace

void writeCentred(RunState& rs, std::string_view text) {
  if (!narrowLine(rs)) {
    centreOneLine(rs, text);
    return;
  }
  // On a narrow screen a text too long for the line is centred piece by piece.
  for (const std::string& piece : centredPieces(rs, text)) centreOneLine(rs, piece);
}

void pressAKey(RunState& rs) {
  // A full screen's last blank lines would only push its top away.
  rs.page.heldLineEnds.clear();
  setColour(rs, 11);
  const std::string lead(static_cast<std::size_t>(rs.lineLength > 23 ? (rs.lineLength - 23) / 2 : 0),
                         ' ');
  write(rs, lead + "<<*>> Press a Key <<*>>");
  getKey(rs);
  write(rs, "\r" + lead + std::string(24, ' ') + "\r");
}

void cheatRebuke(RunState& rs) {
  write(rs, "\n");
  setColour(rs, 14);
  write(rs, "Thou art a Rogue and a Scoundrel!\n");
  write(rs, "Away with thee!  Guards!  Guards!\n");
  setColour(rs, 15);
  showSection(rs, Library::Second, "FOURLETTER", false);
  write(rs, "\n");
}

void jokeRebuke(RunState& rs) {
  setColour(rs, 6);
  write(rs, isMonarch(rs.player) ? "Your Majesty, this low humour doth not become thee!\n"
                                 : "Thy wit draws thee ever closer to the headsman's axe!\n");
  pressAKey(rs);
}

void reportFailedOpen(RunState& rs, std::string_view name) {
  writeFormatted(rs, "Failed to open %s\n", {name});
  logLine(rs, fill("Failed to open %s", {name}));
}

}  // namespace bm2
