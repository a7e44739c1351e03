#include "platform/telnet_line.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace bm2 {
namespace {

using namespace std::string_literals;

// Both ends of a TCP connection over the loopback, as a host hands a door
// its caller's socket.
struct TcpPair {
  TcpPair() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    caller = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address);
    door = ::accept(listener, nullptr, nullptr);
    ::close(listener);
  }
  ~TcpPair() {
    if (caller >= 0) ::close(caller);
    ::close(door);
  }
  void send(std::string_view bytes) const { ASSERT_EQ(::write(caller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  std::string receive(std::size_t want) const {
    std::string got;
    char buffer[256];
    pollfd p{caller, POLLIN, 0};
    while (got.size() < want && ::poll(&p, 1, 2000) > 0) {
      const ssize_t n = ::read(caller, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  int caller = -1;
  int door = -1;
};

// The next key from the line, waiting up to two seconds for it.
int nextKey(RemoteLine& line, int fd) {
  for (int tries = 0; tries < 200; ++tries) {
    const int key = line.getByte();
    if (key >= 0) return key;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 10);
  }
  return -1;
}

TEST(TelnetLineTest, KeysComeWithoutCommandsAndTheAnswersGoBack) {
  TcpPair tcp;
  TelnetLine line(tcp.door, tcp.door, false);
  tcp.send("\xff\xfd\x01\xff\xfb\x1f");
  tcp.send("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0Q\xff\xff"s);
  EXPECT_EQ(nextKey(line, tcp.door), 'Q');
  EXPECT_EQ(nextKey(line, tcp.door), 0xff);
  EXPECT_EQ(tcp.receive(6), "\xff\xfb\x01\xff\xfe\x1f");
  EXPECT_TRUE(line.carrier());
}

TEST(TelnetLineTest, AByte255GoesOutDoubledAndTheRestAsItIs) {
  TcpPair tcp;
  TelnetLine line(tcp.door, tcp.door, false);
  for (const char c : std::string("\xdb\xff" "ok\r\n")) ASSERT_EQ(line.putByte(static_cast<std::uint8_t>(c)), 0);
  EXPECT_EQ(line.transmitCount(), 0);
  EXPECT_EQ(tcp.receive(7), "\xdb\xff\xff" "ok\r\n");
}

TEST(TelnetLineTest, OnlyATcpSocketSpeaksTelnet) {
  TcpPair tcp;
  EXPECT_TRUE(speaksTelnet(tcp.door));
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_FALSE(speaksTelnet(pair[0]));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(speaksTelnet(pipeEnds[0]));
  for (const int fd : {pair[0], pair[1], pipeEnds[0], pipeEnds[1]}) ::close(fd);
}

TEST(TelnetLineTest, TheCallerHangingUpIsTheEndOfTheLine) {
  TcpPair tcp;
  TelnetLine line(tcp.door, tcp.door, false);
  tcp.send("\xff\xfd\x03");
  ::close(tcp.caller);
  tcp.caller = -1;
  // The end shows when the line is next read.
  for (int tries = 0; tries < 100 && line.peekByte() < 0 && !line.hungUp(); ++tries) ::usleep(10000);
  EXPECT_FALSE(line.carrier());
  EXPECT_TRUE(line.hungUp());
}

}  // namespace
}  // namespace bm2
