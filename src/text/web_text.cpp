/*
 * Escapes the game's bytes for JSON and HTML, and writes indented JSON documents. JsonWriter sends
 * each key and value through beforeValue, which places commas and line breaks using a stack with
 * one mark for each open level. Brackets must be closed in the reverse order of opening, and
 * finish comes last.
 */
#include "text/web_text.h"

#include "platform/cp437.h"

namespace bm2 {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
// What a browser shows for a character the page cannot carry.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (isControl(byte)) {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else if (byte > 127) {
      out += pcArtAsUtf8(std::string_view(&c, 1));
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string htmlText(std::string_view text) {
  // One table for the five characters that mean something in markup.
  struct Reference {
    char c;
    std::string_view as;
  };
  static constexpr Reference kReferences[] = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"},
  };
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const Reference* reference = nullptr;
    // The input is matched, not the output, so the & that begins a reference is not escaped again.
    for (const Reference& each : kReferences)
      if (each.c == c) reference = &each;
    if (reference) {
      out += reference->as;
    } else if (isControl(byte)) {
      out += kReplacement;
    } else if (byte > 127) {
      out += pcArtAsUtf8(std::string_view(&c, 1));
    } else {
      out += c;
    }
  }
  return out;
}

void JsonWriter::newLine() {
  out_ += '\n';
  out_.append(2 * emptyLevels_.size(), ' ');
}

// Runs before each key, value and opening bracket. A value right after its key stays on the key's
// line, because the key has already set the comma and the line break.
void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // The outermost value has no level around it and needs no separator.
  if (emptyLevels_.empty()) return;
  if (!emptyLevels_.back()) out_ += ',';
  emptyLevels_.back() = false;
  newLine();
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  // The bracket itself is placed as a value of the outer level before its own level begins.
  emptyLevels_.push_back(true);
}

void JsonWriter::close(char bracket) {
  // At least one level must be open here. The mark is read before the level is removed, and the
  // removal comes before newLine so that the bracket lines up with the line that opened it. An
  // empty level closes at once, as {} or [].
  const bool empty = emptyLevels_.back();
  emptyLevels_.pop_back();
  if (!empty) newLine();
  out_ += bracket;
}

JsonWriter& JsonWriter::beginObject() {
  open('{');
  return *this;
}
JsonWriter& JsonWriter::endObject() {
  close('}');
  return *this;
}
JsonWriter& JsonWriter::beginArray() {
  open('[');
  return *this;
}
JsonWriter& JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonString(name);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::text(std::string_view value) {
  beforeValue();
  out_ += jsonString(value);
  return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

std::string JsonWriter::finish() {
  out_ += '\n';
  // The text is moved out, so the writer has no document left after this call.
  return std::move(out_);
}

}  // namespace bm2
