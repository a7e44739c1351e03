/*
 * Prints the letters that reach one noble, in the order they are decoded from the file. The
 * kingdom is read first, because the noble must be found on the roll before meantFor can judge a
 * letter against him.
 */
#include "sysop/letters_view.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "messages/letter_address.h"
#include "messages/message.h"
#include "sysop/kingdom_keeper.h"

namespace bm2 {

int showLetters(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.read()) return 1;
  const Player* found = keeper.find(name);
  if (!found) return 1;
  const Player& reader = *found;

  const std::filesystem::path file = dir / "bm2" / "messages.bml";
  const std::optional<std::vector<std::uint8_t>> bytes = kingdomFileBytes(file, err);
  if (!bytes) return 1;
  std::vector<Message> letters;
  // The fitting letters are gathered before anything is printed, since the heading gives their
  // count.
  for (Message& letter : decodeLettersFile(*bytes))
    if (meantFor(reader, letter)) letters.push_back(std::move(letter));
  out << "Letters for " << titledName(reader) << " (" << reader.bbsName << "): " << letters.size() << '\n';
  for (const Message& letter : letters) {
    out << "  " << letter.date << " to " << letter.to << " from " << letter.from << '\n';
    for (const std::string& line : letter.lines)
      if (!line.empty()) out << "    " << line << '\n';
  }
  return 0;
}

}  // namespace bm2
