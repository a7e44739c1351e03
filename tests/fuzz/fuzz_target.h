#pragma once

// One harness per reader of outside data. Each feeds the reader whatever
// bytes it is given and requires what must hold of the result. Built with
// BM2_FUZZ, a harness is a libFuzzer program (scripts/fuzz NAME); in the
// normal build it is registered by name, and the tests replay every input
// kept in tests/fuzz/corpus/NAME through it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bm2::fuzz {

using Input = std::span<const std::uint8_t>;
using Harness = void (*)(Input);

// What a harness found broken, for the replay test to report.
struct Finding {
  std::string what;
};

// A property the input must keep. Broken, a fuzzer stops with the reason
// (and libFuzzer keeps the input); a replay throws a Finding.
void require(bool holds, std::string_view what);

bool registerHarness(const char* name, Harness harness);
const std::map<std::string, Harness>& harnesses();

inline std::string_view asText(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}
inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Requires that a text read from a drop file fits its `room` on one line:
// no longer than the room, with no line feed or NUL in it.
void requireOneLine(std::string_view text, std::size_t room, std::string_view what);

// What the caller was sent with the game's own colour sequences taken out:
// it may hold nothing else below 32 but CR, LF, BS and the bell, and every
// LF comes after a CR. Characters in `typed` are let through: a line echoes
// the controls 9 to 31 its caller types, as the game has always done.
// Empty when it holds; otherwise what is wrong.
std::string strayControls(std::string_view sent, std::string_view typed = {});
// The characters a caller's keys come to once the line cuts them to 7 bits.
std::string sevenBits(std::string_view keys);

// The input cut at each `delimiter`, into at most `parts` pieces (the last
// piece keeps any later delimiters).
std::vector<std::string_view> split(std::string_view input, std::string_view delimiter, std::size_t parts);

}  // namespace bm2::fuzz

#ifdef BM2_FUZZING
#define BM2_FUZZ_HARNESS(name)                                                         \
  static void fuzzHarness(bm2::fuzz::Input input);                                    \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    fuzzHarness(bm2::fuzz::Input(data, size));                                         \
    return 0;                                                                          \
  }                                                                                    \
  static void fuzzHarness(bm2::fuzz::Input input)
#else
#define BM2_FUZZ_HARNESS(name)                                                                     \
  static void fuzzHarness_##name(bm2::fuzz::Input input);                                         \
  [[maybe_unused]] static const bool registered_##name =                                          \
      bm2::fuzz::registerHarness(#name, fuzzHarness_##name);                                       \
  static void fuzzHarness_##name(bm2::fuzz::Input input)
#endif
