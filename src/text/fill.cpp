/*
 * Expands a format in one pass, copying plain characters and replacing placeholders with the
 * arguments in order. For each placeholder it reads the flags, the width and any length letters,
 * makes the piece of text, pads it and moves to the next argument. The argument's own type decides
 * how it is printed, so a text given to %d comes out as text.
 */
#include "text/fill.h"

#include <cctype>
#include <vector>

namespace bm2 {

std::string fill(std::string_view format, std::initializer_list<FillArg> args) {
  const std::vector<FillArg> values(args);
  std::size_t next = 0;
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A percent sign at the very end has nothing to introduce and is printed as it is.
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    std::size_t j = i + 1;
    if (format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    bool left = false;
    bool zero = false;
    for (; j < format.size() && (format[j] == '-' || format[j] == '0'); ++j) {
      left = left || format[j] == '-';
      zero = zero || format[j] == '0';
    }
    std::size_t width = 0;
    for (; j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])); ++j)
      width = width * 10 + static_cast<std::size_t>(format[j] - '0');
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    if (j == format.size()) {
      // The format ended inside a placeholder, so its beginning is printed as written.
      out.append(format.substr(i));
      break;
    }
    const char conversion = format[j];
    const FillArg* arg = next < values.size() ? &values[next] : nullptr;
    std::string piece;
    switch (conversion) {
      case 's':
        if (arg) piece = arg->isText() ? std::string(arg->text()) : std::to_string(arg->number());
        break;
      case 'd':
      case 'i':
      case 'u':
        if (arg) piece = arg->isText() ? std::string(arg->text()) : std::to_string(arg->number());
        break;
      case 'c':
        if (arg) piece = arg->isText() ? std::string(arg->text().substr(0, 1))
                                       : std::string(1, static_cast<char>(arg->number()));
        break;
      default:  // not a placeholder the game uses: keep it as written
        out.append(format.substr(i, j - i + 1));
        i = j;
        // This continues the outer loop, passing over the step to the next argument: an unknown
        // placeholder uses none up.
        continue;
    }
    ++next;
    if (piece.size() < width) {
      const std::size_t pad = width - piece.size();
      // '-' wins over '0' when both are given. A piece already as wide as asked is never cut.
      if (left) {
        piece.append(pad, ' ');
      } else if (zero && conversion != 's' && conversion != 'c') {
        // Zeros go after a minus sign: -5 under %05d becomes -0005.
        const std::size_t sign = (!piece.empty() && piece[0] == '-') ? 1 : 0;
        piece.insert(sign, pad, '0');
      } else {
        piece.insert(0, pad, ' ');
      }
    }
    out += piece;
    i = j;
  }
  return out;
}

}  // namespace bm2
