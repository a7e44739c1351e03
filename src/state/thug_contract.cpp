/*
 * Matches hired contracts to nobles and turns the thugs file into a list of contracts and back.
 * The file is bare records end to end, with no header or count, so encoding and decoding must
 * agree on field order and widths.
 */
#include "state/thug_contract.h"

#include "text/clean_text.h"
#include "text/text_utils.h"

namespace bm2 {

bool isAgainst(const ThugContract& contract, const Player& noble) {
  return equalsIgnoringCase(contract.target, noble.name);
}

// Title and letter case must both match here, unlike the target's name.
bool isHiredBy(const ThugContract& contract, const Player& noble) { return contract.hirer == titledName(noble); }

// The hirer's parting words and names are typed by one player and read out
// to another, so no control character is ever stored or shown from them.
void encodeThugContract(RecordWriter& out, const ThugContract& contract) {
  out.text(cleanPlayerText(contract.target), 31);
  out.u8(static_cast<std::uint8_t>(contract.kind));
  out.text(contract.date, 9);
  out.i16(contract.strength);
  // The cast keeps the bit pattern, so a negative count comes back unchanged from decoding.
  out.u8(static_cast<std::uint8_t>(contract.attempts[0]));
  out.u8(static_cast<std::uint8_t>(contract.attempts[1]));
  // The longest titled name fits: "Queen " is 6, the name 30, the NUL 1.
  out.text(cleanPlayerText(contract.hirer), 37);
  out.text(cleanPlayerText(contract.parting), 76);
}

std::optional<ThugContract> decodeThugContract(RecordReader& in) {
  ThugContract contract;
  contract.target = cleanPlayerText(in.text(31));
  contract.kind = static_cast<char>(in.u8());
  contract.date = in.text(9);
  contract.strength = in.i16();
  contract.attempts[0] = static_cast<std::int8_t>(in.u8());
  contract.attempts[1] = static_cast<std::int8_t>(in.u8());
  contract.hirer = cleanPlayerText(in.text(37));
  contract.parting = cleanPlayerText(in.text(76));
  if (!in.ok()) return std::nullopt;
  return contract;
}

std::vector<ThugContract> decodeThugsFile(std::span<const std::uint8_t> bytes) {
  std::vector<ThugContract> contracts;
  RecordReader in(bytes);
  // Each pass consumes 158 bytes, so the loop ends. A shorter tail is dropped silently: 400 bytes
  // give two contracts and leave 84 unread.
  while (in.remaining() >= kThugContractSize) {
    if (std::optional<ThugContract> contract = decodeThugContract(in)) contracts.push_back(std::move(*contract));
  }
  return contracts;
}

std::vector<std::uint8_t> encodeThugsFile(const std::vector<ThugContract>& contracts) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  for (const ThugContract& contract : contracts) encodeThugContract(out, contract);
  return bytes;
}

}  // namespace bm2
