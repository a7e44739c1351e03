#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace bm2 {

// The whole of a file's bytes; nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

}  // namespace bm2
