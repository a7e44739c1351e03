/*
 * Puts a second noble beside the player already seated by the services rig, and reads back the
 * contracts and letters that a test leaves on disk.
 */
#pragma once

#include <string>
#include <vector>

#include "camelot/camelot_rig.h"
#include "messages/message.h"
#include "state/record_codec.h"
#include "state/thug_contract.h"

namespace bm2::testing {

// Lord Gawain in the realm with King Arthur and Lord Kay, the rival.
struct ThugsRig : ServicesRig {
  ThugsRig() {
    Player kay = newPlayer("bob", "Kay", true, false, true, "12/22/26");
    kay.location = Location{'C', '4'};
    rs.players.push_back(kay);
  }
  // Index 1 holds only while the base rig seats exactly one player before this constructor appends
  // Kay.
  Player& kay() { return rs.players[1]; }

  std::vector<ThugContract> contractsOnDisk() const {
    const std::string bytes = dir.read("bm2/thugs.bml");
    return decodeThugsFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::vector<bm2::Message> lettersOnDisk() const {
    const std::string bytes = dir.read("bm2/messages.bml");
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    // Letters are decoded one after another from a single reader; a tail shorter than one record
    // is ignored.
    RecordReader in(raw);
    std::vector<bm2::Message> letters;
    while (in.remaining() >= kMessageSize) letters.push_back(*decodeMessage(in));
    return letters;
  }
};

}  // namespace bm2::testing
