#include "door/input.h"

#include <cctype>
#include <cmath>

#include "door/exit_path.h"
#include "door/terminal.h"

namespace bm2 {
namespace {

constexpr double kQuietBeforeBells = 120.0;
constexpr double kBellGap = 10.0;
constexpr int kDropAfter = 180;
constexpr double kCarrierSecondLook = 36 / 18.2;  // 36 ticks of the PC's clock
constexpr double kLongestNap = 1.0;  // a serial line's carrier is looked at once a second
constexpr double kPastTheMark = 0.001;
constexpr int kBackspace = 8;
constexpr int kDelete = 127;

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
  for (const char c : text) sendPlain(rs, c, rs.clock.now());
  rs.console->show(text);
}

}  // namespace

double inactivityWatchdog(RunState& rs, int start, double lastBell) {
  const double now = rs.clock.now();
  if (now - start < kQuietBeforeBells) return lastBell;
  if (now <= lastBell + kBellGap) return lastBell;
  if (wholeSeconds(now) - start > kDropAfter) exitPath(rs);
  sendPlain(rs, '\a', rs.clock.now());
  sendPlain(rs, '\a', rs.clock.now());
  rs.console->beep();
  rs.console->beep();
  return wholeSeconds(now) + 1;
}

int getKey(RunState& rs) {
  if (!rs.remote || !rs.line) return localKey(rs);
  const int start = wholeSeconds(rs.clock.now());
  double lastBell = 0;
  for (;;) {
    if (rs.line->peekByte() >= 0) return rs.line->getByte() & 0x7f;
    lastBell = inactivityWatchdog(rs, start, lastBell);
    const int local = rs.console->readKey();
    if (local >= 0) {
      rs.console->show(std::string(1, static_cast<char>(local)));
      return local & 0x7f;
    }
    if (carrierLost(rs)) exitPath(rs);
    const double now = rs.clock.now();
    const double nextLook =
        (now - start < kQuietBeforeBells) ? start + kQuietBeforeBells : lastBell + kBellGap + kPastTheMark;
    const double nap = std::min(std::max(nextLook - now, kPastTheMark), kLongestNap);
    rs.clock.pause(nap, {WakeOn{rs.line.get(), false}, WakeOn{rs.console, false}});
  }
}

int getKeyEcho(RunState& rs) {
  const int key = getKey(rs);
  if (key != kEnter) echo(rs, std::string(1, static_cast<char>(key)));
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

std::string readLine(RunState& rs, std::size_t most) {
  std::string line;
  for (;;) {
    const int key = getKey(rs);
    if (key == kEnter) {
      write(rs, "\n");
      return line;
    }
    // Today's terminals send DEL for the backspace key: both erase.
    if (key == kBackspace || key == kDelete) {
      if (line.empty()) continue;
      echo(rs, "\b \b");
      line.pop_back();
      continue;
    }
    if (key < kBackspace || key > 126) continue;
    echo(rs, std::string(1, static_cast<char>(key)));
    if (line.size() < most) {
      line += static_cast<char>(key);
    } else {
      echo(rs, "\b \b");
    }
  }
}

bool carrierLost(RunState& rs) {
  if (!rs.remote || !rs.line) return false;
  if (rs.line->carrier()) return false;
  const double until = rs.clock.now() + kCarrierSecondLook;
  for (double now = rs.clock.now(); now < until; now = rs.clock.now()) rs.clock.pause(until - now, {});
  return !rs.line->carrier();
}

void checkTime(RunState& rs) {
  const int remaining = static_cast<int>(rs.timeAllowed - rs.clock.now());
  if (remaining < 1) {
    write(rs, "Times Up!");
    exitPath(rs);
  }
  if (remaining < 300)
    writeCentred(rs, fill("You have %d minutes and %d seconds left.", {remaining / 60, remaining % 60}));
}

}  // namespace bm2
