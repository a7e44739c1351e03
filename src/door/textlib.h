#pragma once

#include <filesystem>
#include <string_view>

#include "state/run_state.h"

namespace bm2 {

enum class Library { Main, Second };  // textmsg.bml and textmsg1.bml

// Shows one keyed section of a text library, each line centred or not.
// A missing library is the fatal stop; a missing key or a section cut short
// is logged and the game goes on.
void showSection(RunState& rs, Library library, std::string_view key, bool centred);

// Shows a section the sysop may keep in either library: the main library's
// when it has the key, the second's otherwise; missing from both, it is
// logged and the game goes on.
void showSectionOfEither(RunState& rs, std::string_view key, bool centred);

// Shows a whole screen file; a key from the caller stops it at the next line.
void showScreenFile(RunState& rs, std::string_view file);

// The numbered-chapter help: the menu, a choice, the chapter, until Q or Enter.
void choiceViewer(RunState& rs, std::string_view file);

// The file name of a library inside bm2/.
std::string_view libraryFile(Library library);

}  // namespace bm2
