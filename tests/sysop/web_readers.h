#pragma once

// Reading back what the publisher wrote, strictly, as a browser or another
// program would: a JSON document whole or not at all, and the texts of a
// page's marked elements with their references resolved.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace bm2::testing {

struct Json {
  enum class Kind { Null, Boolean, Number, Text, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;
  std::vector<Json> items;      // an array's; an object's values, in order
  std::vector<std::string> keys;  // an object's names, one for each of its items

  const Json& operator[](std::string_view name) const {
    static const Json missing;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == name) return items[i];
    return missing;
  }
  const Json& operator[](std::size_t i) const { return items.at(i); }
};

class JsonReader {
 public:
  // The document, or nothing when any byte of it is not strict JSON.
  static std::optional<Json> read(std::string_view text) {
    JsonReader reader(text);
    std::optional<Json> value = reader.value();
    reader.blanks();
    if (!value || reader.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  static void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char e = text_[at_++];
      static const std::map<char, char> kShort = {{'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'b', '\b'},
                                                  {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};
      if (const auto found = kShort.find(e); found != kShort.end()) {
        out += found->second;
      } else if (e == 'u' && at_ + 4 <= text_.size()) {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
          const char h = text_[at_++];
          code <<= 4;
          if (h >= '0' && h <= '9') code |= static_cast<std::uint32_t>(h - '0');
          else if (h >= 'a' && h <= 'f') code |= static_cast<std::uint32_t>(h - 'a' + 10);
          else if (h >= 'A' && h <= 'F') code |= static_cast<std::uint32_t>(h - 'A' + 10);
          else return std::nullopt;
        }
        if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;  // the writer never needs a pair
        appendUtf8(out, code);
      } else {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<Json> value() {
    if (++depth_ > 64) return std::nullopt;
    blanks();
    Json v;
    if (at_ >= text_.size()) return std::nullopt;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      v.kind = Json::Kind::Object;
      if (!take('}')) {
        do {
          std::optional<std::string> key = string();
          if (!key || !take(':')) return std::nullopt;
          std::optional<Json> member = value();
          if (!member) return std::nullopt;
          v.keys.push_back(std::move(*key));
          v.items.push_back(std::move(*member));
        } while (take(','));
        if (!take('}')) return std::nullopt;
      }
    } else if (c == '[') {
      ++at_;
      v.kind = Json::Kind::Array;
      if (!take(']')) {
        do {
          std::optional<Json> item = value();
          if (!item) return std::nullopt;
          v.items.push_back(std::move(*item));
        } while (take(','));
        if (!take(']')) return std::nullopt;
      }
    } else if (c == '"') {
      std::optional<std::string> text = string();
      if (!text) return std::nullopt;
      v.kind = Json::Kind::Text;
      v.text = std::move(*text);
    } else if (word("null")) {
    } else if (word("true")) {
      v.kind = Json::Kind::Boolean;
      v.boolean = true;
    } else if (word("false")) {
      v.kind = Json::Kind::Boolean;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = at_;
      if (text_[at_] == '-') ++at_;
      if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return std::nullopt;
      if (text_[at_] == '0' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' && text_[at_ + 1] <= '9')
        return std::nullopt;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      v.kind = Json::Kind::Number;
      v.number = std::stoll(std::string(text_.substr(start, at_ - start)));
    } else {
      return std::nullopt;
    }
    --depth_;
    return v;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

// A game text as the JSON carries it: UTF-8, the PC characters above 127.
inline std::string asJsonReadsIt(std::string_view gameText) { return pcArtAsUtf8(gameText); }

// A game text as a page shows it: the same, with each control character as
// the replacement character.
inline std::string asPageShowsIt(std::string_view gameText) {
  std::string out;
  for (const char c : gameText) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? std::string("\xEF\xBF\xBD") : pcArtAsUtf8(std::string_view(&c, 1));
  }
  return out;
}

// Character data with its references resolved; nothing when it holds a tag
// or a reference the writer never makes (either would be a hole in the
// escaping). `<br>` separates lines when `lineBreaks`.
inline std::optional<std::vector<std::string>> pageText(std::string_view data, bool lineBreaks = false) {
  static const std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < data.size();) {
    if (lineBreaks && data.substr(i, 4) == "<br>") {
      lines.emplace_back();
      i += 4;
    } else if (data[i] == '<' || data[i] == '>' || data[i] == '"' || data[i] == '\'') {
      return std::nullopt;
    } else if (data[i] == '&') {
      bool known = false;
      for (const auto& [reference, c] : kReferences) {
        if (data.substr(i, reference.size()) != reference) continue;
        lines.back() += c;
        i += reference.size();
        known = true;
        break;
      }
      if (!known) return std::nullopt;
    } else {
      lines.back() += data[i++];
    }
  }
  return lines;
}

// The character data of every element that opens exactly as `opening` (a
// whole start tag, `<td class="name">`), up to the next `</`, in order.
inline std::vector<std::string> elementsOpenedBy(std::string_view page, std::string_view opening) {
  std::vector<std::string> found;
  for (std::size_t at = page.find(opening); at != std::string_view::npos; at = page.find(opening, at)) {
    at += opening.size();
    const std::size_t end = page.find("</", at);
    if (end == std::string_view::npos) break;
    found.emplace_back(page.substr(at, end - at));
    at = end;
  }
  return found;
}

}  // namespace bm2::testing
