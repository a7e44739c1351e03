// The letters file: every letter read holds only printable text that fits
// its field, and writes back as the same letter.

#include "fuzz/fuzz_target.h"
#include "messages/message.h"
#include "sysop/source_text.h"

using namespace bm2;

BM2_FUZZ_HARNESS(letters) {
  RecordReader in(input);
  std::size_t letters = 0;
  while (std::optional<Message> letter = decodeMessage(in)) {
    ++letters;
    // Strictly below the width, so at least one byte of each field is left over after its text.
    fuzz::require(isPlainText(letter->to) && letter->to.size() < kAddressWidth, "an address unfit to show");
    fuzz::require(isPlainText(letter->from) && letter->from.size() < kAddressWidth, "a sender unfit to show");
    fuzz::require(isPlainText(letter->date) && letter->date.size() < kDateWidth, "a date unfit to show");
    for (const std::string& line : letter->lines)
      fuzz::require(isPlainText(line) && line.size() < kLineWidth, "a line of a letter unfit to show");
    std::vector<std::uint8_t> bytes;
    RecordWriter out(bytes);
    encodeMessage(out, *letter);
    fuzz::require(bytes.size() == kMessageSize, "a letter is not 247 bytes");
    RecordReader back(bytes);
    // Compared with the letter as read, not with the input's bytes, so decodeMessage may clean
    // what it reads; an empty result here fails too.
    fuzz::require(decodeMessage(back) == letter, "a letter changed on its way through the file");
  }
  // The division drops a tail: at 247 bytes a letter, 500 bytes must give two letters, and the
  // last 6 bytes none.
  fuzz::require(letters == input.size() / kMessageSize, "a whole letter was left unread");
}
