#pragma once

#include <span>
#include <string_view>

#include "door/textlib.h"

namespace bm2 {

// A section the game asks of a text library, whether its lines are shown
// centred, and whether the game takes it from the second library when the
// main one (the library it is listed under) has none.
struct TextKey {
  std::string_view key;
  bool centred = false;
  bool eitherLibrary = false;
};

// Every section the game shows from `library`, each key once.
std::span<const TextKey> gameKeys(Library library);

}  // namespace bm2
