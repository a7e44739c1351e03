#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bm2 {

// Reads a text file the way the game always has: a line at a time with room
// for so many characters, the line end counting as one. A line longer than
// the room comes out in pieces, and each piece counts as a line. CR LF is one
// line end, as LF alone is: a sysop may edit the files on any machine.
// Copies share the text, each reading at its own place.
class TextLines {
 public:
  explicit TextLines(std::string_view content);

  // Loads a whole file; nothing when it cannot be read.
  static std::optional<TextLines> load(const std::filesystem::path& path);

  // The next piece of at most `room` characters, up to and including a line
  // feed; nothing at the end of the file.
  std::optional<std::string> next(std::size_t room);
  void rewind() { at_ = 0; }

 private:
  std::shared_ptr<const std::string> content_;
  std::size_t at_ = 0;
};

// A piece without its line end (LF, CR LF or a lone CR).
std::string_view withoutLineEnd(std::string_view piece);
bool endsLine(std::string_view piece);

}  // namespace bm2
