#pragma once

#include <span>
#include <string_view>

#include "door/textlib.h"

namespace bm2 {

// A section the game asks of a text library, and whether its lines are
// shown centred.
struct TextKey {
  std::string_view key;
  bool centred = false;
};

// Every section the game shows from `library`, each key once.
std::span<const TextKey> gameKeys(Library library);

}  // namespace bm2
