// The keys of a caller whose terminal sends UTF-8, or the PC set, or bytes
// of any kind. The input's first byte chooses the host's word on the set
// and how the caller's bytes are cut into bursts; the rest are characters.
// Sent as a UTF-8 terminal sends them (each PC character as its UTF-8,
// however the bursts cut them), a typed line is each character's plain
// letter, one key each, echoed as kept. Sent as bytes of any kind, a line
// holds printable ASCII only and the caller's screen gets no control
// character he did not type himself.

#include "door/input.h"
#include "fuzz/fuzz_rig.h"
#include "platform/cp437.h"

using namespace bm2;

namespace {

constexpr std::size_t kMostCharacters = 60;

std::optional<CharacterSet> hostsWord(std::uint8_t how) {
  switch (how & 3) {
    case 1: return CharacterSet::Cp437;
    case 2: return CharacterSet::Utf8;
    case 3: return CharacterSet::Ascii;
    default: return std::nullopt;
  }
}

// `bytes` in bursts of `size`, the last one ending the line.
std::vector<std::string> inBursts(const std::string& bytes, std::size_t size) {
  std::vector<std::string> bursts;
  for (std::size_t at = 0; at < bytes.size(); at += size) bursts.push_back(bytes.substr(at, size));
  bursts.push_back("\r");
  return bursts;
}

struct Typed {
  std::string line;
  std::string sent;
};

Typed typeLine(std::uint8_t how, std::vector<std::string> bursts, std::size_t most) {
  fuzz::ShowRig show;
  fuzz::promptedCaller(show.rig, show.spare, std::move(bursts));
  show.rig.remote();
  show.rig.rs.characterSet = hostsWord(how);
  Typed typed;
  try {
    typed.line = readLine(show.rig.rs, most);
  } catch (const DoorExit&) {
    fuzz::require(false, "the caller's line was never ended");
  }
  typed.sent = show.rig.line->sent;
  return typed;
}

}  // namespace

BM2_FUZZ_HARNESS(utf8_keys) {
  if (input.empty()) return;
  const std::uint8_t how = input[0];
  const std::size_t burst = 1 + (how >> 2) % 8;
  const fuzz::Input characters = input.subspan(1, std::min(input.size() - 1, kMostCharacters));

  // Printable characters as a UTF-8 terminal sends them.
  std::string utf8, plain;
  for (const std::uint8_t byte : characters) {
    if (byte < 32 || byte == 127) continue;
    utf8 += pcCharacterAsUtf8(byte);
    plain += pcLookAlike(byte);
  }
  const Typed typed = typeLine(how, inBursts(utf8, burst), kMostCharacters);
  fuzz::require(typed.line == plain, "a typed character did not come to one key, its plain letter");
  fuzz::require(typed.sent == plain + "\r\n", "the echo is not the line as kept");

  // The same bytes as they stand, whatever they are.
  const std::string raw(fuzz::asText(characters));
  const std::size_t most = how % 41;
  const Typed any = typeLine(how, inBursts(raw, burst), most);
  fuzz::require(any.line.size() <= most, "a typed line is longer than asked");
  for (const char c : any.line)
    fuzz::require(c >= 32 && c <= 126, "a typed line holds what is not printable ASCII");
  const std::string stray = fuzz::strayControls(any.sent, raw);
  fuzz::require(stray.empty(), "the caller's screen got " + stray);
}
