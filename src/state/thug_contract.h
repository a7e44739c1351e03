#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/player.h"
#include "state/record_codec.h"

namespace bm2 {

inline constexpr std::size_t kThugContractSize = 158;

// One band of highwaymen ('t') or one cutpurse ('c') hired against a noble,
// as kept in bm2/thugs.bml.
struct ThugContract {
  std::string target;  // the victim's name, without title
  char kind = 't';
  std::string date;           // M/D/YY of hiring
  std::int16_t strength = 0;  // highwaymen still standing; -1 once the work is done
  std::array<std::int8_t, 2> attempts{};  // the victim's moves used at each attempt
  std::string hirer;                      // the hirer's titled name
  std::string parting;                    // parting words for the victim

  friend bool operator==(const ThugContract&, const ThugContract&) = default;
};

// A contract is against the noble whose name (without title) is its target,
// in any case, and was hired by the noble whose titled name it keeps.
bool isAgainst(const ThugContract& contract, const Player& noble);
bool isHiredBy(const ThugContract& contract, const Player& noble);

void encodeThugContract(RecordWriter& out, const ThugContract& contract);
// Nothing when the record is cut short.
std::optional<ThugContract> decodeThugContract(RecordReader& in);

std::vector<ThugContract> decodeThugsFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodeThugsFile(const std::vector<ThugContract>& contracts);

}  // namespace bm2
