/*
 * Copies a text byte by byte, leaving out tabs, line ends, DEL and all bytes above 127.
 */
#include "text/clean_text.h"

namespace bm2 {

std::string cleanPlayerText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 126) clean += c;
  }
  return clean;
}

}  // namespace bm2
