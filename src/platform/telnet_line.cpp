#include "platform/telnet_line.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace bm2 {

TelnetLine::TelnetLine(int inFd, int outFd, bool owned) : FdLine(inFd, outFd, owned) {}

TelnetLine::~TelnetLine() {
  sendPending();
  close();
}

bool TelnetLine::sendPending() {
  while (!pending_.empty()) {
    const ssize_t n = ::send(outputFd(), pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (n < 0) return false;
    pending_.erase(pending_.begin(), pending_.begin() + n);
  }
  return true;
}

ssize_t TelnetLine::readFromCaller(std::uint8_t* into, std::size_t most) {
  raw_.resize(most);
  keys_.clear();
  for (;;) {
    const ssize_t n = ::read(inputFd(), raw_.data(), most);
    if (n <= 0) return n;
    filter_.fromCaller(std::span(raw_.data(), static_cast<std::size_t>(n)), keys_, pending_);
    // The answers go at once; one the socket will not take now goes before
    // the game's next bytes.
    const int readError = errno;
    sendPending();
    errno = readError;
    if (!keys_.empty()) break;
    // Nothing but telnet commands came: look for keys behind them, or say
    // that there are none yet (never the end of the line).
    if (static_cast<std::size_t>(n) < most) {
      errno = EAGAIN;
      return -1;
    }
  }
  // The keys never outnumber the bytes they came in.
  std::copy(keys_.begin(), keys_.end(), into);
  return static_cast<ssize_t>(keys_.size());
}

ssize_t TelnetLine::writeToCaller(const std::uint8_t* bytes, std::size_t length) {
  if (!sendPending()) return -1;
  telnetEscape(std::span(bytes, length), escaped_);
  const ssize_t n = ::send(outputFd(), escaped_.data(), escaped_.size(), MSG_NOSIGNAL);
  if (n <= 0) return n;
  // How many of the game's bytes went out: a 255 whose double did not fit
  // counts as sent, its second half kept to go first next time.
  std::size_t sent = 0;
  std::size_t taken = 0;
  while (taken < length) {
    const std::size_t width = bytes[taken] == telnet::kIac ? 2 : 1;
    if (sent + width <= static_cast<std::size_t>(n)) {
      sent += width;
      ++taken;
      continue;
    }
    if (width == 2 && sent + 1 == static_cast<std::size_t>(n)) {
      pending_.push_back(telnet::kIac);
      ++taken;
    }
    break;
  }
  return static_cast<ssize_t>(taken);
}

BridgeLine::BridgeLine(int inFd, int outFd, bool owned) : FdLine(inFd, outFd, owned) {}

BridgeLine::~BridgeLine() { close(); }

ssize_t BridgeLine::readFromCaller(std::uint8_t* into, std::size_t most) {
  if (taken_ == keys_.size()) {
    keys_.clear();
    taken_ = 0;
    raw_.resize(most);
    for (;;) {
      const ssize_t n = ::read(inputFd(), raw_.data(), most);
      if (n <= 0) return n;
      filter_.fromCaller(std::span(raw_.data(), static_cast<std::size_t>(n)), keys_);
      // A short read took all there was: a 255 that came last was typed.
      const bool all = static_cast<std::size_t>(n) < most;
      if (all) filter_.nothingMoreYet(keys_);
      if (!keys_.empty()) break;
      // Only commands came: look for keys behind them, or say there are none
      // yet (never the end of the line).
      if (all) {
        errno = EAGAIN;
        return -1;
      }
    }
  }
  // A command that turned out to be none gives back what was held with it:
  // more keys than one read may take, the rest kept for the next.
  const std::size_t n = std::min(most, keys_.size() - taken_);
  std::copy_n(keys_.begin() + static_cast<std::ptrdiff_t>(taken_), n, into);
  taken_ += n;
  return static_cast<ssize_t>(n);
}

bool isLoopbackAddress(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
  }
  if (address.ss_family != AF_INET6) return false;
  const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  // An IPv6 socket takes IPv4 callers as ::ffff:a.b.c.d; the last four bytes are theirs.
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

bool speaksTelnet(int fd) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  int type = 0;
  socklen_t typeSize = sizeof type;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) return false;
  return (peer.ss_family == AF_INET || peer.ss_family == AF_INET6) && !isLoopbackAddress(peer);
}

bool speaksTelnet(int inFd, int outFd, std::optional<bool> sysopSays) {
  if (sysopSays) return *sysopSays;
  return speaksTelnet(inFd) && speaksTelnet(outFd);
}

namespace {

bool isSocket(int fd) {
  int type = 0;
  socklen_t size = sizeof type;
  return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0;
}

// The numeric address of a TCP socket's peer, or empty for any other.
std::string peerAddress(int fd) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET)
    return ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text) ? text : "";
  if (peer.ss_family == AF_INET6)
    return ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text) ? text : "";
  return {};
}

constexpr const char* kTelnetNote = "The caller's line speaks telnet: ";
constexpr const char* kBridgeNote = "The caller's line is a host's bridge, stray telnet commands taken out of the keys: ";

}  // namespace

TelnetChoice chooseTelnet(int inFd, int outFd, std::optional<bool> sysopSays) {
  const bool socket = isSocket(inFd) && isSocket(outFd);
  if (sysopSays) {
    if (*sysopSays) return {TelnetChoice::Kind::Telnet, std::string(kTelnetNote) + "--telnet on"};
    return {socket ? TelnetChoice::Kind::Bridge : TelnetChoice::Kind::Bytes,
            std::string(socket ? kBridgeNote : "The caller's line carries bytes as they are: ") + "--telnet off"};
  }
  if (!socket) return {};
  const std::string peer = peerAddress(inFd);
  if (speaksTelnet(inFd, outFd, std::nullopt))
    return {TelnetChoice::Kind::Telnet, std::string(kTelnetNote) + "its peer " + peer + " is another machine"};
  // A Unix socket has no address to give: no front end of the caller's
  // telnet would come that way, but nothing is lost by looking.
  if (peer.empty()) return {TelnetChoice::Kind::Bridge, {}};
  return {TelnetChoice::Kind::Bridge, std::string(kBridgeNote) + "its peer " + peer + " is this machine"};
}

}  // namespace bm2
