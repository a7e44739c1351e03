#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bm2 {

// A fixed ring of bytes: a full ring refuses what does not fit.
template <std::size_t N>
class ByteRing {
 public:
  static constexpr std::size_t kCapacity = N;

  bool push(std::uint8_t byte) {
    if (count_ == N) return false;
    bytes_[(take_ + count_) % N] = byte;
    ++count_;
    return true;
  }
  int peek() const { return count_ == 0 ? -1 : bytes_[take_]; }
  int pop() {
    if (count_ == 0) return -1;
    const int byte = bytes_[take_];
    take_ = (take_ + 1) % N;
    if (--count_ == 0) take_ = 0;
    return byte;
  }
  // The longest run of queued bytes that lies contiguous in storage.
  std::size_t contiguous(const std::uint8_t** start) const {
    *start = bytes_.data() + take_;
    return count_ == 0 ? 0 : (take_ + count_ <= N ? count_ : N - take_);
  }
  // An emptied ring starts again at the front of its storage, so that what
  // is queued next lies in one piece and leaves in one send.
  void drop(std::size_t n) {
    if (n > count_) n = count_;
    take_ = (take_ + n) % N;
    count_ -= n;
    if (count_ == 0) take_ = 0;
  }
  void clear() { take_ = count_ = 0; }
  std::size_t size() const { return count_; }
  bool full() const { return count_ == N; }

 private:
  std::array<std::uint8_t, N> bytes_{};
  std::size_t take_ = 0;
  std::size_t count_ = 0;
};

// The two rings of a caller's line, shared by every kind of line.
//
// Enter from a telnet-bridged caller arrives as CR, CR LF or CR NUL; the byte
// after a CR is dropped when it is LF or NUL, so each is one Enter.
class LineRings {
 public:
  static constexpr std::size_t kReceiveSize = 128;
  static constexpr std::size_t kTransmitSize = 1024;

  // A byte from the caller; dropped when the receive ring is full.
  void received(std::uint8_t byte) {
    const bool afterEnter = lastWasEnter_;
    lastWasEnter_ = byte == '\r';
    if (afterEnter && (byte == '\n' || byte == 0)) return;
    receive.push(byte);
  }

  ByteRing<kReceiveSize> receive;
  ByteRing<kTransmitSize> transmit;

 private:
  bool lastWasEnter_ = false;
};

}  // namespace bm2
