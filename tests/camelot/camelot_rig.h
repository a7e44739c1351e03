#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/random.h"
#include "fakes/door_rig.h"
#include "fakes/kingdom_fixture.h"
#include "state/player.h"

namespace bm2::testing {

// A subject, Lord Gawain, standing in Camelot under King Arthur, with the
// beggar's words and the sysop's menu screens on disk. The beggar is kept
// away unless a test asks for him.
struct CamelotRig : DoorRig {
  CamelotRig() {
    rs.timeAllowed = 3600;
    rs.titleWord = "Lord";
    rs.monarchTitledName = "King Arthur";
    rs.monarchTitleWord = "King";
    Player arthur = newPlayer("arthur", "Arthur", true, false, true, "1/5/91");
    arthur.flags |= kMonarchFlag;
    rs.players.push_back(arthur);
    rs.monarch = MonarchRef::tableEntry(0);
    rs.player.name = "Gawain";
    rs.player.flags = kMaleFlag;
    rs.player.location = kCamelot;
    rs.player.retinue = 20;
    rs.player.purse = 100;
    rs.beggarSkip = true;
    dir.write("bm2/textmsg1.bml", "BEGGAR\nA ragged old man plucks at thy sleeve.\n\"Spare a piece\n~\n");
    dir.write("bm2/widemenu.bml", "WIDE MENU\n");
    dir.write("bm2/mainmenu.bml", "NARROW MENU\n");
    dir.write("bm2/instruct.bml", "Book of Camelot\n 1 Taxes\n* 1 Of Taxes\nThe taxman waits.\n");
  }

  void crown() {
    rs.players.front().flags &= ~kMonarchFlag;
    rs.player.flags |= kMonarchFlag;
    rs.monarch = MonarchRef::currentPlayer();
    rs.titleWord = "King";
    rs.monarchTitledName = "King Gawain";
  }

  // The player presses these keys at the console, one a second from now.
  void press(std::string_view keys) {
    double at = clock.time;
    for (const char key : keys) console.press(at += 1, std::string(1, key));
  }
  // The caller on the line types them so.
  void type(std::string_view keys) {
    double at = clock.time;
    for (const char key : keys) line->type(at += 1, std::string(1, key));
  }

  // What the screen has shown since the last look.
  std::string shownSinceLastLook() {
    std::string shown = console.shown.substr(looked_);
    looked_ = console.shown.size();
    return shown;
  }

 private:
  std::size_t looked_ = 0;
};

// The first seed whose dice, read by `fits`, fall as a test needs.
inline std::uint32_t seedWhere(const std::function<bool(Random&)>& fits) {
  for (std::uint32_t seed = 1; seed < 1000000; ++seed) {
    Random dice;
    dice.seed(seed);
    if (fits(dice)) return seed;
  }
  throw std::logic_error("no seed makes the dice fall that way");
}

// A line as the terminal centres it on a screen `width` wide.
inline std::string centred(std::string_view text, std::size_t width = 80) {
  std::string line((width - text.size()) / 2, ' ');
  line += text;
  line.resize(width - 2, ' ');
  return line + "\r\n";
}

inline int count(std::string_view text, std::string_view what) {
  int found = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

}  // namespace bm2::testing

namespace bm2::testing {

// The rig with the installation's own text libraries and the small realm,
// for the services whose dialogues show the sysop's sections.
struct ServicesRig : CamelotRig {
  ServicesRig() {
    for (const char* file : {"textmsg.bml", "textmsg1.bml"})
      std::filesystem::copy_file(std::filesystem::path(BM2_DATA_DIR) / file, dir.path() / "bm2" / file,
                                 std::filesystem::copy_options::overwrite_existing);
    rs.kingdom = smallKingdom();
    rs.today = "12/22/26";
  }
};

}  // namespace bm2::testing
