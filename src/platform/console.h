#pragma once

#include <string_view>

#include "platform/wait_source.h"

namespace bm2 {

// The sysop's own screen and keyboard. In local play it is the only one; in
// remote play it mirrors what the caller sees, or drops it when the door has
// no terminal of its own.
class LocalConsole : public WaitSource {
 public:
  // Shows text whose line ends are already CR LF.
  virtual void show(std::string_view text) = 0;
  // Changes the colour of what follows (PC colour 0 to 15, +128 to blink).
  virtual void setColour(int colour) = 0;
  virtual void clear() = 0;
  virtual void beep() = 0;
  // The next key pressed on the local keyboard, or -1 when none is waiting.
  virtual int readKey() = 0;
  // Throws away keys waiting on the local keyboard.
  virtual void flushKeys() = 0;
  // True once the sysop's terminal is gone or the door was told to stop.
  virtual bool closed() = 0;
};

}  // namespace bm2
