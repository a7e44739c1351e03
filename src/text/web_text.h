#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm2 {

// The game's texts put into the two formats of the web, both UTF-8. The
// game keeps its texts as bytes of the PC character set, and a name or a
// notice is whatever a player or the sysop typed: nothing in it may close a
// string, open a tag or reach a terminal as a control.

// `text` as a JSON string with its quotes: `"` and `\` escaped, every
// control character as \u00XX, bytes above 127 as their PC characters.
std::string jsonString(std::string_view text);

// `text` as HTML character data, safe in an element and in a quoted
// attribute: & < > " ' as references, every control character as U+FFFD (the
// web has no way to show one), bytes above 127 as their PC characters.
std::string htmlText(std::string_view text);

// A JSON document written front to back, two spaces an indent, one value a
// line. Each call adds one piece; `key` goes before each value of an object.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& text(std::string_view value);
  JsonWriter& number(std::int64_t value);
  JsonWriter& boolean(bool value);
  JsonWriter& null();
  // The document, ending in a line break.
  std::string finish();

 private:
  void beforeValue();
  void open(char bracket);
  void close(char bracket);
  void newLine();

  std::string out_;
  std::vector<bool> emptyLevels_;  // one a level: nothing in it yet
  bool afterKey_ = false;
};

}  // namespace bm2
