/*
 * Keeps the table of harnesses by name and the checks they share. Harnesses are registered under a
 * name, and a runner takes them from the table and calls them with input. A broken property goes
 * through require, which ends the process in a fuzzing build and otherwise throws a Finding for
 * the runner to catch. The remaining functions cut up input and judge the texts that come out.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_target.h"

namespace bm2::fuzz {

void require(bool holds, std::string_view what) {
  if (holds) return;
#ifdef BM2_FUZZING
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
#else
  throw Finding{std::string(what)};
#endif
}

namespace {
std::map<std::string, Harness>& registry() {
  // Built on first use, so a harness registered during static initialisation finds a live table,
  // whatever order the source files start in.
  static std::map<std::string, Harness> all;
  return all;
}
}  // namespace

bool registerHarness(const char* name, Harness harness) {
  // A second harness of the same name replaces the first.
  registry()[name] = harness;
  return true;
}

const std::map<std::string, Harness>& harnesses() { return registry(); }

void requireOneLine(std::string_view text, std::size_t room, std::string_view what) {
  require(text.size() <= room, std::string(what) + " is longer than its room");
  // The length of 2 is needed: without it the view would end before the NUL. A lone CR passes.
  require(text.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos,
          std::string(what) + " holds a line feed or a NUL");
}

std::string sevenBits(std::string_view keys) {
  std::string out;
  // Clears the top bit, so a typed 0x8D counts as 0x0D, a CR.
  for (const char c : keys) out += static_cast<char>(c & 0x7f);
  return out;
}

std::string strayControls(std::string_view sent, std::string_view typed) {
  const bool typedEscape = typed.find('\x1b') != std::string_view::npos;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const char c = sent[i];
    // Once the caller has typed an ESC, an echo cannot be told from the game's own, so no sequence
    // is checked. The characters after it are still judged one by one.
    if (c == '\x1b' && typedEscape) continue;
    if (c == '\x1b') {
      // The game's colours and its clearing of the screen: ESC [ digits and ; then m, H or J.
      std::size_t end = i + 1;
      if (end >= sent.size() || sent[end] != '[') return "a bare ESC at " + std::to_string(i);
      ++end;
      while (end < sent.size() && ((sent[end] >= '0' && sent[end] <= '9') || sent[end] == ';')) ++end;
      if (end >= sent.size() || (sent[end] != 'm' && sent[end] != 'H' && sent[end] != 'J'))
        return "an escape sequence that is no colour at " + std::to_string(i);
      // Rests on the closing letter, and the loop steps past it: for ESC[1;31m starting at 0, end
      // is 6 and reading resumes at 7.
      i = end;
      continue;
    }
    const bool echoed = typed.find(c) != std::string_view::npos;
    // A LF the caller typed may come back without its CR.
    if (c == '\n' && !echoed && (i == 0 || sent[i - 1] != '\r')) return "a LF without CR at " + std::to_string(i);
    const bool allowed = c == '\r' || c == '\n' || c == '\b' || c == '\a' || echoed;
    if ((static_cast<unsigned char>(c) < 32 || c == 127) && !allowed)
      return "control character " + std::to_string(static_cast<unsigned char>(c)) + " at " + std::to_string(i);
  }
  return {};
}

std::vector<std::string_view> split(std::string_view input, std::string_view delimiter, std::size_t parts) {
  std::vector<std::string_view> pieces;
  // Stops one short of the limit, so the last piece keeps any further delimiters: "a#b#c" cut at
  // "#" into 2 gives "a" and "b#c".
  while (pieces.size() + 1 < parts) {
    const std::size_t at = input.find(delimiter);
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + delimiter.size());
  }
  pieces.push_back(input);
  return pieces;
}

}  // namespace bm2::fuzz
