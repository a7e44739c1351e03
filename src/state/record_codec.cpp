/*
 * Packs numbers and texts into bytes and unpacks them again, the same way on every machine because
 * bytes are combined by shifts. The wider writers are built on u16, and the signed forms reuse the
 * unsigned ones bit for bit. Every read goes through take(), the one place that moves the position
 * or fails the reader.
 */
#include "state/record_codec.h"

#include <algorithm>

namespace bm2 {

void RecordWriter::u8(std::uint8_t value) { out_.push_back(value); }

void RecordWriter::u16(std::uint16_t value) {
  out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void RecordWriter::i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }

void RecordWriter::u32(std::uint32_t value) {
  u16(static_cast<std::uint16_t>(value & 0xFFFF));
  u16(static_cast<std::uint16_t>(value >> 16));
}

void RecordWriter::i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }

void RecordWriter::text(std::string_view value, std::size_t width) {
  if (width == 0) return;
  // Anything after an embedded NUL would be invisible to every reader; leave
  // the field clean instead.
  value = value.substr(0, value.find('\0'));
  // Keeping at most width - 1 bytes leaves room for a NUL: "M5" in a field of 3 becomes 'M', '5',
  // 0.
  const std::size_t kept = std::min(value.size(), width - 1);
  out_.insert(out_.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(kept));
  out_.insert(out_.end(), width - kept, 0);
}

std::span<const std::uint8_t> RecordReader::take(std::size_t count) {
  // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + count could for a
  // huge count.
  if (!ok_ || bytes_.size() - pos_ < count) {
    ok_ = false;
    return {};
  }
  const auto field = bytes_.subspan(pos_, count);
  pos_ += count;
  return field;
}

std::uint8_t RecordReader::u8() {
  const std::span<const std::uint8_t> b = take(1);
  return b.empty() ? 0 : b[0];
}

std::uint16_t RecordReader::u16() {
  const auto b = take(2);
  if (b.empty()) return 0;
  // The low byte comes first: 0x34, 0x12 reads as 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int16_t RecordReader::i16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t RecordReader::u32() {
  const auto b = take(4);
  if (b.empty()) return 0;
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t RecordReader::i32() { return static_cast<std::int32_t>(u32()); }

std::string RecordReader::text(std::size_t width) {
  const auto b = take(width);
  // This also catches a width of 0, for which width - 1 below would wrap.
  if (b.empty()) return {};
  const auto limit = b.begin() + static_cast<std::ptrdiff_t>(width - 1);
  const auto end = std::find(b.begin(), limit, std::uint8_t{0});
  return std::string(b.begin(), end);
}

}  // namespace bm2
