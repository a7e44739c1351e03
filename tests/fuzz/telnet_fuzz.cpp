// The telnet layer over a caller's socket: the input is what the caller
// sends, cut into pieces at each byte 0xFE 0xFE. The keys and answers do not
// depend on how the bytes were cut; every answer is one whole IAC verb
// option; bytes with no IAC and no CR pass as they came; and the door's own
// bytes, escaped, come back through a filter as themselves.

#include <algorithm>

#include "platform/telnet.h"
#include "fuzz/fuzz_target.h"

using namespace bm2;

namespace {

struct Filtered {
  std::vector<std::uint8_t> keys;
  std::vector<std::uint8_t> answers;
};

Filtered filterInPieces(const std::vector<std::string_view>& pieces) {
  TelnetFilter filter;
  Filtered out;
  for (const std::string_view piece : pieces) {
    filter.fromCaller({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, out.keys, out.answers);
  }
  return out;
}

}  // namespace

BM2_FUZZ_HARNESS(telnet) {
  const std::vector<std::string_view> pieces = fuzz::split(fuzz::asText(input), "\xfe\xfe", 256);
  std::string whole;
  for (const std::string_view piece : pieces) whole += piece;

  const Filtered cut = filterInPieces(pieces);
  const Filtered once = filterInPieces({whole});
  fuzz::require(cut.keys == once.keys && cut.answers == once.answers, "how the bytes came in pieces changed what they meant");

  fuzz::require(once.answers.size() % 3 == 0, "an answer that is no whole command");
  for (std::size_t i = 0; i + 2 < once.answers.size(); i += 3) {
    fuzz::require(once.answers[i] == telnet::kIac && once.answers[i + 1] >= telnet::kWill &&
                      once.answers[i + 1] <= telnet::kDont,
                  "an answer that is no IAC verb option");
  }
  fuzz::require(once.answers.size() <= 3 * 4 * 256 * 4, "the door was drawn into answering without end");

  if (whole.find_first_of(std::string_view("\xff\r", 2)) == std::string::npos) {
    fuzz::require(once.keys == std::vector<std::uint8_t>(whole.begin(), whole.end()), "plain keys did not pass as they came");
  }
  if (whole.find('\r') == std::string::npos) {
    const std::vector<std::uint8_t> escaped =
        telnetEscaped({reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()});
    const Filtered back = filterInPieces({std::string_view(reinterpret_cast<const char*>(escaped.data()), escaped.size())});
    fuzz::require(back.keys == std::vector<std::uint8_t>(whole.begin(), whole.end()),
                  "the door's bytes, escaped, did not come back as themselves");
  }
}
