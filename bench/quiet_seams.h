#pragma once

// Seams for a benchmark that runs the door's own code with nobody watching:
// a console that shows nothing (counting what it was given) and no line.

#include <memory>
#include <string_view>

#include "platform/console.h"
#include "platform/line.h"

namespace bm2::bench {

class QuietConsole : public LocalConsole {
 public:
  void show(std::string_view text) override { shown += text.size(); }
  void setColour(int) override {}
  void clear() override {}
  void beep() override {}
  int readKey() override { return -1; }
  void flushKeys() override {}
  bool closed() override { return false; }
  std::size_t shown = 0;
};

class NoLines : public LineOpener {
 public:
  std::unique_ptr<RemoteLine> open(int) override { return nullptr; }
};

}  // namespace bm2::bench
