#include "sysop/letters_view.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "messages/letter_address.h"
#include "messages/message.h"
#include "platform/files.h"
#include "sysop/kingdom_keeper.h"

namespace bm2 {

int showLetters(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.read()) return 1;
  const Player* found = keeper.find(name);
  if (!found) return 1;
  const Player& reader = *found;

  const std::filesystem::path file = dir / "bm2" / "messages.bml";
  std::error_code ignored;
  std::vector<Message> letters;
  if (std::filesystem::exists(file, ignored)) {
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(file);
    if (!bytes) {
      err << file.string() << " cannot be read.\n";
      return 1;
    }
    for (Message& letter : decodeLettersFile(*bytes))
      if (meantFor(reader, letter)) letters.push_back(std::move(letter));
  }
  out << "Letters for " << titledName(reader) << " (" << reader.bbsName << "): " << letters.size() << '\n';
  for (const Message& letter : letters) {
    out << "  " << letter.date << " to " << letter.to << " from " << letter.from << '\n';
    for (const std::string& line : letter.lines)
      if (!line.empty()) out << "    " << line << '\n';
  }
  return 0;
}

}  // namespace bm2
