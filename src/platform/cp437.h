#pragma once

#include <string>
#include <string_view>

namespace bm2 {

// The sysop's screens are drawn in the PC character set that BBS art is
// made in: bytes above 127 are line drawing, shading and accented letters.
// A terminal that speaks UTF-8 shows those bytes as broken characters, so
// the sysop's own screen gets them translated; the caller's line never does.

// `text` with every byte above 127 as the UTF-8 of its PC character; bytes
// below 128 (letters, line ends, colour sequences) stay as they are.
std::string pcArtAsUtf8(std::string_view text);

// Whether a terminal under these locale settings (the values of LC_ALL,
// LC_CTYPE and LANG, each null when unset) speaks UTF-8: the first one set
// and not empty decides, as the C library's locale does.
bool localeSpeaksUtf8(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace bm2
