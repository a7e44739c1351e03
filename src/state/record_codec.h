#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bm2 {

// Appends the fixed-width fields of a record file: integers little-endian,
// texts NUL-terminated in a field of fixed width. Every record of the game is
// written field by field through one of these.
class RecordWriter {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit RecordWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void u8(std::uint8_t value);
  void u16(std::uint16_t value);
  void i16(std::int16_t value);
  void u32(std::uint32_t value);
  void i32(std::int32_t value);
  // A text field of `width` bytes: the text up to its first NUL and at most
  // width - 1 bytes, then zeros to the end of the field. A width of 0 writes
  // nothing.
  void text(std::string_view value, std::size_t width);

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads the same fields back. A read that would pass the end of the bytes
// fails the reader: it yields 0 or an empty text, and so does every later
// read, so a record can be read whole and checked once with ok().
class RecordReader {
 public:
  // Reads from `bytes`, which must outlive the reader.
  explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t u8();
  std::uint16_t u16();
  std::int16_t i16();
  std::uint32_t u32();
  std::int32_t i32();
  // A text field of `width` bytes: the text up to the first NUL, or the first
  // width - 1 bytes of a field that has none, so what comes back always fits
  // the field with its terminator. The whole field is consumed.
  std::string text(std::size_t width);

  // False once any read has run past the end.
  bool ok() const { return ok_; }
  // Bytes not yet read (0 after a failure).
  std::size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
  // Bytes read so far.
  std::size_t position() const { return pos_; }

 private:
  // The next `count` bytes, or an empty span after failing the reader.
  std::span<const std::uint8_t> take(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace bm2
