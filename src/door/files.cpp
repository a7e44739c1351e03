/*
 * Reads a file whole as raw bytes; one that cannot be opened gives nothing, while an empty one
 * gives an empty vector.
 */
#include "door/files.h"

#include <fstream>
#include <iterator>

namespace bm2 {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace bm2
