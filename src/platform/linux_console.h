#pragma once

#include <termios.h>

#include <deque>
#include <string_view>

#include "platform/console.h"

namespace bm2 {

// The process's own terminal as the sysop's console. In local play it is
// standard input and output; in remote play the controlling terminal, when
// there is one the caller's line does not use; otherwise output is dropped.
// A terminal is put in raw mode while the door runs and restored after; one
// whose locale speaks UTF-8 is shown the PC art of the screens in UTF-8.
class LinuxConsole : public LocalConsole {
 public:
  LinuxConsole();  // standard input and output
  ~LinuxConsole() override;
  LinuxConsole(const LinuxConsole&) = delete;
  LinuxConsole& operator=(const LinuxConsole&) = delete;

  // Remote play begins on a line that may be standard input and output:
  // move to the controlling terminal unless the line is on that terminal.
  void moveApartFrom(int lineIn, int lineOut);
  // Gives the terminal its old settings back.
  void restore();

  void show(std::string_view text) override;
  void setColour(int colour) override;
  void clear() override;
  void beep() override;
  int readKey() override;
  void flushKeys() override;
  bool closed() override;
  int descriptor(bool forOutput) const override;

 private:
  void adopt(int inFd, int outFd, bool owned);
  void release();
  void fillKeys();

  int in_ = -1;
  int out_ = -1;
  bool owned_ = false;
  bool rawSet_ = false;
  bool ended_ = false;  // the keyboard's input has ended
  bool utf8_ = false;   // the screen speaks UTF-8, not the PC character set
  termios saved_{};
  std::deque<int> keys_;
};

}  // namespace bm2
