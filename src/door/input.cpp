#include "door/input.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#include "door/exit_path.h"
#include "door/line_width.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "platform/cp437.h"
#include "text/character_set.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// The bells ring for the last minute before a silent caller is dropped.
constexpr int kBellingSeconds = 60;
constexpr double kBellGap = 10.0;
constexpr double kCarrierSecondLook = 36 / 18.2;  // 36 ticks of the PC's clock
constexpr double kPastTheMark = 0.001;
constexpr int kBackspace = 8;
constexpr int kDelete = 127;
constexpr int kEscape = 27;
// The rest of an escape sequence arrives with its ESC, or a moment after when
// the network splits it.
constexpr double kSequenceGap = 0.5;
constexpr int kLongestSequence = 32;

int wholeSeconds(double t) { return static_cast<int>(std::floor(t)); }

// Local play: the console is the only keyboard and nobody watches the clock.
int localKey(RunState& rs) {
  for (;;) {
    const int key = rs.console->readKey();
    if (key >= 0) return key;
    if (rs.console->closed()) exitPath(rs);
    rs.clock.pause(3600.0, {WakeOn{rs.console, false}});
  }
}

// Echo of a typed character: plain send to the caller, and the local screen.
// Each byte is a plain send of its own, with its own 30 seconds.
void echo(RunState& rs, std::string_view text) {
  for (const char c : text) sendPlain(rs, c);
  rs.console->show(text);
  noteShown(rs, text);
}

int dropAfter(const RunState& rs) { return rs.settings.idleMinutes * 60; }
double quietBeforeBells(const RunState& rs) { return dropAfter(rs) - kBellingSeconds; }

// The sysop's minutes without a key: the caller hears why he goes, on a
// line of its own after the prompt he left unanswered (and the farewell
// follows on the next), the sysop reads it in his log, and the exit path is
// taken.
[[noreturn]] void sendBackTheSilent(RunState& rs) {
  if (!rs.leaving) {
    write(rs, "\nThou hast stood silent overlong, and the heralds see thee back to the BBS.\n");
    const int minutes = rs.settings.idleMinutes;
    logLine(rs, fill("Sent back to the BBS: no key for %d %s", {minutes, plural(minutes, "minute", "minutes")}));
  }
  exitPath(rs);
}

}  // namespace

double inactivityWatchdog(RunState& rs, int start, double lastBell) {
  const double now = rs.clock.now();
  if (now - start < quietBeforeBells(rs)) return lastBell;
  if (now <= lastBell + kBellGap) return lastBell;
  if (wholeSeconds(now) - start > dropAfter(rs)) sendBackTheSilent(rs);
  sendPlain(rs, '\a');
  sendPlain(rs, '\a');
  rs.console->beep();
  rs.console->beep();
  return wholeSeconds(now) + 1;
}

namespace {

// The watched wait for one byte from the caller or one local key.
int awaitKey(RunState& rs, bool* fromLine) {
  // What the screen queued goes to the caller now, in one piece.
  deliverOutput(rs);
  const int start = wholeSeconds(rs.clock.now());
  double lastBell = 0;
  for (;;) {
    if (rs.line->keyBeforeWait()) {
      *fromLine = true;
      return rs.line->getByte();
    }
    lastBell = inactivityWatchdog(rs, start, lastBell);
    const int local = rs.console->readKey();
    if (local >= 0) {
      rs.console->show(std::string(1, static_cast<char>(local)));
      *fromLine = false;
      return local & 0x7f;
    }
    leaveIfHungUp(rs);
    // A key that came in while the carrier was looked at is taken now, never
    // slept on; a line whose sleep wakes at once for it need not look.
    if (rs.line->keyBeforeWait()) continue;
    rs.line->transmitCount();  // the bells, before the door sleeps
    const double now = rs.clock.now();
    const double nextLook =
        (now - start < quietBeforeBells(rs)) ? start + quietBeforeBells(rs) : lastBell + kBellGap + kPastTheMark;
    // Nothing can happen before the caller's key, the next bell or the drop,
    // a signal, or (on a modem) the carrier's next look: sleep until then.
    const double nap = std::min(std::max(nextLook - now, kPastTheMark), rs.line->carrierLookEvery());
    rs.clock.pause(nap, {WakeOn{rs.line.get(), false}, WakeOn{rs.console, false}});
  }
}

// The next byte of an escape sequence or a character, taken only when it
// `fits`; -1 when the sequence has ended (another key follows, or nothing
// came in time).
int sequenceByte(RunState& rs, bool (*fits)(int)) {
  const double until = rs.clock.now() + kSequenceGap;
  for (;;) {
    const int next = rs.line->peekByte();
    if (next >= 0) {
      if (!fits(next)) return -1;
      return rs.line->getByte();
    }
    const double now = rs.clock.now();
    if (now >= until || rs.line->hungUp()) return -1;
    rs.clock.pause(until - now, {WakeOn{rs.line.get(), false}});
  }
}

bool opensSequence(int byte) { return byte == '[' || byte == 'O'; }
bool inCsiBody(int byte) { return byte >= 0x20 && byte <= 0x3f; }
bool endsSequence(int byte) { return byte >= 0x40 && byte <= 0x7e; }
bool isCsiByte(int byte) { return inCsiBody(byte) || endsSequence(byte); }

// After ESC from the caller: the rest of a CSI (ESC [ parameters final) or
// SS3 (ESC O x) sequence, which an arrow or function key sends, is taken.
void skipSequenceAfterEscape(RunState& rs) {
  const int opener = sequenceByte(rs, opensSequence);
  if (opener == 'O') {
    sequenceByte(rs, endsSequence);
    return;
  }
  if (opener != '[') return;
  for (int taken = 0; taken < kLongestSequence; ++taken) {
    const int byte = sequenceByte(rs, isCsiByte);
    if (byte < 0 || endsSequence(byte)) return;
  }
}

bool continuesCharacter(int byte) { return continuesUtf8(static_cast<std::uint8_t>(byte)); }

// A byte above 127 from the caller, and the rest of its character: the key
// it comes to where the game keeps 7 bits, or nothing. No host converts a
// caller's keys, so whatever the door sends, a UTF-8 terminal sends a
// character as two to four bytes, which are one key; a sequence cut short or
// broken is dropped, and the byte that broke it is the next key. Any other
// byte is a PC character as a terminal of the PC set sends it, unless the
// host has said the caller's terminal reads UTF-8.
std::optional<char> characterKey(RunState& rs, std::uint8_t lead) {
  const std::size_t length = utf8SequenceLength(lead);
  if (length == 0) {
    if (callersSet(rs) == CharacterSet::Utf8) return std::nullopt;
    return pcLookAlike(lead);
  }
  std::array<std::uint8_t, 4> sequence{lead};
  for (std::size_t i = 1; i < length; ++i) {
    const int next = sequenceByte(rs, continuesCharacter);
    if (next < 0) return std::nullopt;
    sequence[i] = static_cast<std::uint8_t>(next);
  }
  const std::optional<char32_t> character = utf8Character(std::span(sequence.data(), length));
  if (!character) return std::nullopt;
  return lookAlikeOf(*character);
}

}  // namespace

int getKey(RunState& rs) {
  noteKeyRead(rs);
  if (!rs.remote || !rs.line) return localKey(rs);
  for (;;) {
    bool fromLine = false;
    const int key = awaitKey(rs, &fromLine);
    if (!fromLine || key < 128) {
      if (key == kEscape && fromLine) skipSequenceAfterEscape(rs);
      return key;
    }
    // A character with no plain letter is no key: the wait goes on.
    if (const std::optional<char> plain = characterKey(rs, static_cast<std::uint8_t>(key))) return *plain;
  }
}

int getKeyEcho(RunState& rs) {
  const int key = getKey(rs);
  // An escape echoed alone would start a sequence on the caller's screen.
  if (key != kEnter && key != kEscape) echo(rs, std::string(1, static_cast<char>(key)));
  return key;
}

char getHotKey(RunState& rs, std::string_view allowed, char defaultKey) {
  char accepted = 0;
  while (accepted == 0) {
    const int key = getKey(rs);
    if (key == kEnter) {
      if (defaultKey != 0) accepted = defaultKey;
      continue;
    }
    const char lower = static_cast<char>(std::tolower(key & 0xff));
    if (lower != 0 && allowed.find(lower) != std::string_view::npos) accepted = static_cast<char>(key);
  }
  sendPaced(rs, accepted);
  rs.console->show(std::string(1, accepted));
  write(rs, "\n");
  return static_cast<char>(std::tolower(static_cast<unsigned char>(accepted)));
}

namespace {

// A key past the field's length is refused aloud, on both screens.
void ringTheBell(RunState& rs) {
  sendPlain(rs, '\a');
  rs.console->beep();
}

// On a narrow screen the echo of a line being typed goes on at the next line
// before it would fill the last column: the caller's terminal is never left
// at its edge, where a backspace would wipe the wrong letter.
bool echoReachesTheEdge(const RunState& rs) {
  return narrowLine(rs) && rs.screenLine.column >= rs.lineLength - 1;
}

void echoTyped(RunState& rs, char key, int& wraps) {
  if (echoReachesTheEdge(rs)) {
    echo(rs, "\r\n");
    ++wraps;
  }
  echo(rs, std::string(1, key));
}

// A backspace at the start of a line the echo has wrapped onto wipes the
// last letter of the line above: with ANSI the cursor goes up to it;
// without, the line typed so far is written again on a line of its own.
void eraseAcrossTheWrap(RunState& rs, const std::string& line, int& wraps) {
  if (rs.ansi) {
    echo(rs, fill("\x1b[A\x1b[%dG \b", {rs.lineLength - 1}));
    rs.screenLine.column = rs.lineLength - 2;
    --wraps;
    return;
  }
  echo(rs, "\r\n");
  wraps = 0;
  for (const char c : line) echoTyped(rs, c, wraps);
}

}  // namespace

std::string readLine(RunState& rs, std::size_t most) {
  std::string line;
  int wraps = 0;  // lines the echo has gone on to past its first
  for (;;) {
    const int key = getKey(rs);
    if (key == kEnter) {
      write(rs, "\n");
      return line;
    }
    // Today's terminals send DEL for the backspace key: both erase.
    if (key == kBackspace || key == kDelete) {
      if (line.empty()) continue;
      line.pop_back();
      if (wraps > 0 && narrowLine(rs) && rs.screenLine.column == 0) {
        eraseAcrossTheWrap(rs, line, wraps);
      } else {
        echo(rs, "\b \b");
      }
      continue;
    }
    // Only what prints is echoed and kept: a stray control byte would move
    // the caller's cursor and end up in a name.
    if (key < ' ' || key > 126) continue;
    if (line.size() >= most) {
      ringTheBell(rs);
      continue;
    }
    echoTyped(rs, static_cast<char>(key), wraps);
    line += static_cast<char>(key);
  }
}

bool carrierLost(RunState& rs) {
  if (!rs.remote || !rs.line) return false;
  if (rs.line->carrier()) return false;
  // A line that has ended (or a host that told the door to stop) will not
  // come back: the second look is for a modem's carrier only.
  if (rs.line->hungUp()) return true;
  const double until = rs.clock.now() + kCarrierSecondLook;
  for (double now = rs.clock.now(); now < until; now = rs.clock.now()) rs.clock.pause(until - now, {});
  return !rs.line->carrier();
}

void leaveIfHungUp(RunState& rs) {
  if (!carrierLost(rs)) return;
  // Once the departure is under way the visit is in hand: nothing to tell.
  if (!rs.leaving)
    logLine(rs, rs.doNotSave ? "Hung up before the arrival was done: nothing of this call is kept" : "Hung up");
  exitPath(rs);
}

void checkTime(RunState& rs) {
  const int remaining = static_cast<int>(rs.timeAllowed - rs.clock.now());
  if (remaining < 1) {
    write(rs, "Times Up!");
    exitPath(rs);
  }
  if (remaining < 300)
    writeCentred(rs,
                 fill("You have %d %s and %d %s left.", {remaining / 60, plural(remaining / 60, "minute", "minutes"),
                                                         remaining % 60, plural(remaining % 60, "second", "seconds")}));
}

}  // namespace bm2
