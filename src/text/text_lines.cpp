/*
 * Holds a whole text in memory and hands it out in pieces. The constructor turns each CR LF into
 * LF, so next has a single line end to look for; a CR elsewhere stays in the text.
 */
#include "text/text_lines.h"

#include "platform/files.h"

namespace bm2 {

TextLines::TextLines(std::string_view content) {
  std::string text;
  text.reserve(content.size());
  for (std::size_t i = 0; i < content.size(); ++i)
    if (!(content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')) text += content[i];
  content_ = std::make_shared<const std::string>(std::move(text));
}

std::optional<TextLines> TextLines::load(const std::filesystem::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(path);
  if (!bytes) return std::nullopt;
  return TextLines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<std::string> TextLines::next(std::size_t room) {
  const std::string& content = *content_;
  // Without the test for no room, next would return empty pieces and never advance.
  if (at_ >= content.size() || room == 0) return std::nullopt;
  std::size_t end = at_;
  // With room for 5, "abcdefg\n" comes out as "abcde" and then "fg\n".
  while (end < content.size() && end - at_ < room) {
    if (content[end++] == '\n') break;
  }
  std::string piece = content.substr(at_, end - at_);
  at_ = end;
  return piece;
}

std::string_view withoutLineEnd(std::string_view piece) {
  while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
  return piece;
}

bool endsLine(std::string_view piece) { return !piece.empty() && piece.back() == '\n'; }

}  // namespace bm2
