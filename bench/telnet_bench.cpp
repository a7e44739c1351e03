// Measures what speaking telnet costs a caller's line: a screen of 4 KB sent
// to a TCP caller through the telnet line and, side by side in the same run,
// straight through a plain descriptor line; and the keys of a caller taken
// out of his telnet stream against a plain copy. Run by hand:
// build/bm2-telnet-bench [rounds]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux_line.h"
#include "platform/telnet.h"
#include "platform/telnet_line.h"

namespace {

using Clock = std::chrono::steady_clock;

bool tcpPair(int* caller, int* door) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return false;
  *caller = ::socket(AF_INET, SOCK_STREAM, 0);
  if (::connect(*caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  *door = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  return *door >= 0;
}

// A screen as the game sends it: text, colour sequences, PC art, and a
// few bytes 255 for the telnet line to double.
std::string screen() {
  std::string text;
  while (text.size() < 4096) text += "\x1b[0;1;33;40mThe knights ride out \xdb\xdb\xb0\xb0 to the plains.\xff\r\n";
  return text.substr(0, 4096);
}

// Seconds to send `rounds` screens through `line` and read them at the caller.
double sendScreens(bm2::RemoteLine& line, int caller, int rounds) {
  const std::string text = screen();
  std::vector<char> sink(65536);
  const auto start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (const char c : text) {
      while (line.putByte(static_cast<std::uint8_t>(c)) < 0) {
        while (::recv(caller, sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
        }
        line.transmitCount();
      }
    }
    while (line.transmitCount() > 0) {
      while (::recv(caller, sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
      }
    }
    while (::recv(caller, sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;

  int telnetCaller = -1, telnetDoor = -1, plainCaller = -1, plainDoor = -1;
  if (!tcpPair(&telnetCaller, &telnetDoor) || !tcpPair(&plainCaller, &plainDoor)) {
    std::fprintf(stderr, "no loopback sockets\n");
    return 1;
  }
  bm2::TelnetLine telnet(telnetDoor, telnetDoor, false);
  bm2::FdLine plain(plainDoor, plainDoor, false);
  const double plainSeconds = sendScreens(plain, plainCaller, rounds);
  const double telnetSeconds = sendScreens(telnet, telnetCaller, rounds);
  std::printf("send %d screens of 4 KB: plain line %.4f s, telnet line %.4f s, ratio %.2f\n", rounds, plainSeconds,
              telnetSeconds, telnetSeconds / plainSeconds);

  // A caller's stream: keys with a negotiation now and then.
  std::vector<std::uint8_t> stream;
  while (stream.size() < (1u << 20)) {
    for (const char c : std::string("tnnesw\r\n")) stream.push_back(static_cast<std::uint8_t>(c));
    for (const std::uint8_t b : {255, 253, 1, 255, 255}) stream.push_back(b);
  }
  std::vector<std::uint8_t> keys;
  std::vector<std::uint8_t> answers;
  keys.reserve(stream.size());
  auto start = Clock::now();
  std::vector<std::uint8_t> copied(stream.begin(), stream.end());
  const double copySeconds = std::chrono::duration<double>(Clock::now() - start).count();
  start = Clock::now();
  bm2::TelnetFilter filter;
  for (std::size_t at = 0; at < stream.size(); at += 256)
    filter.fromCaller(std::span(stream).subspan(at, std::min<std::size_t>(256, stream.size() - at)), keys, answers);
  const double filterSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("1 MB of caller's bytes: copy %.6f s (%zu bytes), telnet filter %.6f s (%zu keys kept), ratio %.1f\n",
              copySeconds, copied.size(), filterSeconds, keys.size(), filterSeconds / copySeconds);
  ::close(telnetCaller);
  ::close(plainCaller);
  return 0;
}
