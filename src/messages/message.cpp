#include "messages/message.h"

#include "text/clean_text.h"

namespace bm2 {

void encodeMessage(RecordWriter& out, const Message& message) {
  out.text(cleanPlayerText(message.to), kAddressWidth);
  out.text(cleanPlayerText(message.date), kDateWidth);
  for (const std::string& line : message.lines) out.text(cleanPlayerText(line), kLineWidth);
  out.text(cleanPlayerText(message.from), kAddressWidth);
}

std::optional<Message> decodeMessage(RecordReader& in) {
  if (in.remaining() < kMessageSize) {
    // Consume nothing more than there is, and fail the reader like any short read.
    in.text(kMessageSize);
    return std::nullopt;
  }
  Message message;
  // A file edited by hand, or written by an older build, must not smuggle
  // escape sequences onto a reader's screen either.
  message.to = cleanPlayerText(in.text(kAddressWidth));
  message.date = cleanPlayerText(in.text(kDateWidth));
  for (std::string& line : message.lines) line = cleanPlayerText(in.text(kLineWidth));
  message.from = cleanPlayerText(in.text(kAddressWidth));
  return message;
}

std::vector<Message> decodeLettersFile(std::span<const std::uint8_t> bytes) {
  std::vector<Message> letters;
  RecordReader in(bytes);
  while (in.remaining() >= kMessageSize) letters.push_back(*decodeMessage(in));
  return letters;
}

}  // namespace bm2
