/*
 * Checks over real sockets how the door treats telnet on its caller's line. TelnetLine answers
 * commands and doubles a 255 it sends, while BridgeLine drops commands unanswered and sends bytes
 * as they are. chooseTelnet and speaksTelnet decide from the kind of descriptor, the peer's
 * address and the sysop's setting, which wins when given. TcpPair serves the tests that pass
 * bytes; tcpDoorEnd connects chosen addresses for the tests of the decision. Peers that are not
 * loopback are tried in a child process, whose text report the parent compares.
 */
#include "platform/telnet_line.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace bm2 {
namespace {

using namespace std::string_literals;

// Both ends of a TCP connection over the loopback, as a host hands a door
// its caller's socket.
struct TcpPair {
  // The port stays 0 in bind, so the kernel picks a free one, and getsockname reads it back for
  // connect. The listen queue completes the connection before accept is called, which lets one
  // thread play both ends.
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
  // A test that hangs up early closes the caller's end itself and sets it to -1, so that it is not
  // closed twice here.
  ~TcpPair() {
    if (caller >= 0) ::close(caller);
    ::close(door);
  }
  void send(std::string_view bytes) const { ASSERT_EQ(::write(caller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // Comes back short when two seconds pass with nothing new or the door's end closes. It can also
  // return more than was wanted, so comparing the whole string catches surplus bytes that came
  // along.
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
    // The line is asked before the descriptor is polled, because a key it has already taken in no
    // longer shows on the socket. A -1 may also mean that only command bytes came, so the loop
    // goes on: 200 tries of 10 ms make the two seconds.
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
  // The caller asks the door to echo (ff fd 01) and offers its window size (ff fb 1f). The answers
  // expected below accept the first with ff fb 01 and refuse the second with ff fe 1f.
  tcp.send("\xff\xfd\x01\xff\xfb\x1f");
  // The s suffix keeps the zero bytes, where a plain literal would end at the first one. The
  // report up to ff f0 gives no key, Q is the first key, and the doubled ff ff is one key of 255.
  tcp.send("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0Q\xff\xff"s);
  EXPECT_EQ(nextKey(line, tcp.door), 'Q');
  EXPECT_EQ(nextKey(line, tcp.door), 0xff);
  EXPECT_EQ(tcp.receive(6), "\xff\xfb\x01\xff\xfe\x1f");
  EXPECT_TRUE(line.carrier());
}

TEST(TelnetLineTest, AByte255GoesOutDoubledAndTheRestAsItIs) {
  TcpPair tcp;
  TelnetLine line(tcp.door, tcp.door, false);
  // Six bytes go in and seven come out: only the ff is doubled, and the carriage return and line
  // feed pass unchanged.
  for (const char c : std::string("\xdb\xff" "ok\r\n")) ASSERT_EQ(line.putByte(static_cast<std::uint8_t>(c)), 0);
  EXPECT_EQ(line.transmitCount(), 0);
  EXPECT_EQ(tcp.receive(7), "\xdb\xff\xff" "ok\r\n");
}

TEST(TelnetLineTest, ABridgeTakesOutStrayCommandsAndAnswersNone) {
  TcpPair tcp;
  BridgeLine line(tcp.door, tcp.door, false);
  // A keep-alive, a window-size report, a request for the door's echo, and
  // the caller's own keys: a 255 before a digit, and one that came last.
  tcp.send("\xff\xf1" "q\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0\xff\xfd\x01" "5\xff" "0\xff"s);
  std::string keys;
  // Five keys are left of all that was sent: q, 5, 255, 0 and 255. The 255 before the 0 stays
  // because a digit is no telnet command.
  while (keys.size() < 5) {
    const int key = nextKey(line, tcp.door);
    if (key < 0) break;
    keys += static_cast<char>(key);
  }
  // Nothing follows the last 255, so it could still be the start of a command. The line has to
  // give it up as a key within nextKey's two seconds and not hold it for a byte that never comes.
  EXPECT_EQ(keys, "q5\xff" "0\xff");
  EXPECT_EQ(line.getByte(), -1);
  // Nothing is negotiated, and a 255 goes out single.
  for (const char c : std::string("\xdb\xff" "ok")) ASSERT_EQ(line.putByte(static_cast<std::uint8_t>(c)), 0);
  EXPECT_EQ(line.transmitCount(), 0);
  // An answer to the echo request would have reached the caller ahead of these four bytes and
  // spoiled the match.
  EXPECT_EQ(tcp.receive(4), "\xdb\xff" "ok");
}

TEST(TelnetLineTest, TheLogSaysHowTheDoorSpeaksOnASocketAndWhy) {
  TcpPair tcp;
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  using Kind = TelnetChoice::Kind;
  struct Case {
    std::string_view name;
    int in, out;
    // Empty when the sysop has said nothing; true and false stand for --telnet on and off.
    std::optional<bool> sysop;
    Kind kind;
    std::string note;
  };
  // A setting of off does not mean the same everywhere: a socket still becomes a Bridge, with
  // stray commands taken out, while pipes carry plain Bytes. The note is empty where neither a
  // setting nor a TCP peer's address decided the matter.
  const Case cases[] = {
      {"a loopback peer", tcp.door, tcp.door, std::nullopt, Kind::Bridge,
       "The caller's line is a host's bridge, stray telnet commands taken out of the keys: its peer 127.0.0.1 is this machine"},
      {"a loopback peer, the sysop saying telnet", tcp.door, tcp.door, true, Kind::Telnet,
       "The caller's line speaks telnet: --telnet on"},
      {"the sysop saying no telnet", tcp.door, tcp.door, false, Kind::Bridge,
       "The caller's line is a host's bridge, stray telnet commands taken out of the keys: --telnet off"},
      {"a Unix socket", pair[0], pair[0], std::nullopt, Kind::Bridge, ""},
      {"pipes", pipeEnds[0], pipeEnds[1], std::nullopt, Kind::Bytes, ""},
      {"pipes, the sysop saying no telnet", pipeEnds[0], pipeEnds[1], false, Kind::Bytes,
       "The caller's line carries bytes as they are: --telnet off"},
  };
  for (const Case& c : cases) {
    const TelnetChoice choice = chooseTelnet(c.in, c.out, c.sysop);
    EXPECT_EQ(choice.kind, c.kind) << c.name;
    EXPECT_EQ(choice.note, c.note) << c.name;
  }
  // The TCP ends are left out here because TcpPair closes them itself.
  for (const int fd : {pair[0], pair[1], pipeEnds[0], pipeEnds[1]}) ::close(fd);
}

// The door's end of a TCP connection made from `from` to a listener on
// `to` (numeric addresses of this machine); -1 when the machine has no such
// address. The caller's end is kept in `caller`.
int tcpDoorEnd(const char* from, const char* to, int* caller) {
  // Fills in the address and returns the size that bind and connect need for its family, or 0 for
  // text that is neither IPv4 nor IPv6. Clearing it first leaves the port 0, for the kernel to
  // choose.
  auto address = [](const char* text, sockaddr_storage* out) -> socklen_t {
    *out = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(out);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(out);
    if (::inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      return sizeof *v4;
    }
    if (::inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      return sizeof *v6;
    }
    return 0;
  };
  sockaddr_storage listenAt{};
  sockaddr_storage callFrom{};
  socklen_t listenSize = address(to, &listenAt);
  const socklen_t fromSize = address(from, &callFrom);
  const int listener = ::socket(listenAt.ss_family, SOCK_STREAM, 0);
  *caller = ::socket(callFrom.ss_family, SOCK_STREAM, 0);
  int door = -1;
  // The first step that fails ends the chain and leaves the door's end at -1; bind fails so for an
  // address the machine lacks. getsockname must follow bind to learn the port, and binding the
  // caller before it connects fixes the peer address the door will see.
  if (listener >= 0 && *caller >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&listenAt), listenSize) == 0 &&
      ::listen(listener, 1) == 0 && ::getsockname(listener, reinterpret_cast<sockaddr*>(&listenAt), &listenSize) == 0 &&
      ::bind(*caller, reinterpret_cast<sockaddr*>(&callFrom), fromSize) == 0) {
    // A caller from an IPv4 address reaches an IPv6 listener at its mapped address.
    sockaddr_storage target = listenAt;
    socklen_t targetSize = listenSize;
    if (listenAt.ss_family == AF_INET6 && callFrom.ss_family == AF_INET) {
      // Copied from one address to the other in network byte order, so no conversion is needed.
      const in_port_t port = reinterpret_cast<sockaddr_in6&>(listenAt).sin6_port;
      targetSize = address("127.0.0.1", &target);
      reinterpret_cast<sockaddr_in&>(target).sin_port = port;
    }
    if (::connect(*caller, reinterpret_cast<sockaddr*>(&target), targetSize) == 0) door = ::accept(listener, nullptr, nullptr);
  }
  // Closing the listener leaves the accepted connection open. The caller's end is not closed here
  // even on failure, so whoever called must close it unless it is -1.
  if (listener >= 0) ::close(listener);
  return door;
}

// What a door's end says of a caller from an address that is not the
// loopback's, found in a child process inside a network namespace of its own
// (as root, or through a user namespace of its own elsewhere) whose loopback
// device also carries 10.254.0.1 and fd00:fe::1: no traffic ever reaches
// this machine's own network. One line a case, "from to telnet note"; nullopt
// with `why` set when no namespace can be made here.
std::optional<std::string> fromAnAddressOfOurOwn(std::string* why) {
  int report[2];
  if (::pipe(report) != 0) return std::nullopt;
  // unshare moves the process that calls it, so a child does it and the test program stays in its
  // own network.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    std::string out;
    // A failed check in the child would not reach the parent's test results, so everything goes
    // back as text through the pipe. The child leaves by _exit, which skips the exit handlers and
    // buffered output it copied from the test program.
    auto say = [&](const std::string& text) {
      if (::write(report[1], text.data(), text.size()) < 0) ::_exit(2);
    };
    if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
      say(std::string("no namespace: ") + std::strerror(errno));
      ::_exit(1);
    }
    // A socket belongs to the namespace it was made in, so this one has to come after unshare for
    // the calls below to change the new loopback device.
    const int control = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq up{};
    std::strcpy(up.ifr_name, "lo");
    ::ioctl(control, SIOCGIFFLAGS, &up);
    up.ifr_flags |= IFF_UP | IFF_RUNNING;
    ifreq alias{};
    std::strcpy(alias.ifr_name, "lo:254");
    auto* v4 = reinterpret_cast<sockaddr_in*>(&alias.ifr_addr);
    v4->sin_family = AF_INET;
    ::inet_pton(AF_INET, "10.254.0.1", &v4->sin_addr);
    if (::ioctl(control, SIOCSIFFLAGS, &up) != 0 || ::ioctl(control, SIOCSIFADDR, &alias) != 0) {
      say(std::string("no address in the namespace: ") + std::strerror(errno));
      ::_exit(1);
    }
    // The IPv6 address as the kernel's in6_ifreq takes it.
    struct {
      in6_addr address;
      std::uint32_t prefixLength;
      int interfaceIndex;
    } v6{};
    ::inet_pton(AF_INET6, "fd00:fe::1", &v6.address);
    v6.prefixLength = 128;
    v6.interfaceIndex = static_cast<int>(::if_nametoindex("lo"));
    // Failure is let pass here, unlike for IPv4: on a kernel without IPv6 that case reports
    // "none", which the test accepts.
    const int control6 = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (control6 >= 0) ::ioctl(control6, SIOCSIFADDR, &v6);
    const std::pair<const char*, const char*> cases[] = {
        {"10.254.0.1", "10.254.0.1"},
        {"10.254.0.1", "::"},  // seen by an IPv6 listener as ::ffff:10.254.0.1
        {"fd00:fe::1", "fd00:fe::1"},
        {"127.0.0.1", "127.0.0.1"},
    };
    for (const auto& [from, to] : cases) {
      int caller = -1;
      const int door = tcpDoorEnd(from, to, &caller);
      out += std::string(from) + " " + to + " ";
      // A case that could not connect still gets its line, so the report keeps its order and can
      // be compared whole.
      if (door < 0) {
        out += "none\n";
      } else {
        out += std::string(speaksTelnet(door) ? "telnet " : "bytes ") + chooseTelnet(door, door, std::nullopt).note + "\n";
        ::close(door);
      }
      if (caller >= 0) ::close(caller);
    }
    say(out);
    ::_exit(0);
  }
  ::close(report[1]);
  std::string got;
  char buffer[512];
  // Reading ends when the child's exit closes the last write end, which is why the parent closed
  // its own copy first. Reading before waitpid also keeps the child from blocking on a full pipe
  // while the parent waits for it.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only exit status 0 marks a report of cases; after any other end, the text that came is the
  // reason no namespace could be used.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *why = got.empty() ? "the namespace's child failed" : got;
    return std::nullopt;
  }
  return got;
}

TEST(TelnetLineTest, ASocketFromAnotherAddressSpeaksTelnet) {
  std::string why;
  const std::optional<std::string> report = fromAnAddressOfOurOwn(&why);
  // A machine that allows no namespace is no fault of the line code, so the test is skipped, not
  // failed.
  if (!report) GTEST_SKIP() << "cannot make a network namespace here: " << why;
  const std::string telnet = "telnet The caller's line speaks telnet: its peer ";
  std::string expected = "10.254.0.1 10.254.0.1 " + telnet + "10.254.0.1 is another machine\n" +
                         "10.254.0.1 :: " + telnet + "::ffff:10.254.0.1 is another machine\n";
  // IPv6 is there only where the kernel has it.
  if (report->find("fd00:fe::1 fd00:fe::1 none\n") == std::string::npos)
    expected += "fd00:fe::1 fd00:fe::1 " + telnet + "fd00:fe::1 is another machine\n";
  else
    expected += "fd00:fe::1 fd00:fe::1 none\n";
  // The loopback call is made in the same namespace and still counts as this machine, so it is the
  // peer's address that changes the answer.
  expected += "127.0.0.1 127.0.0.1 bytes The caller's line is a host's bridge, stray telnet commands taken out of the "
              "keys: its peer 127.0.0.1 is this machine\n";
  EXPECT_EQ(*report, expected);
}

TEST(TelnetLineTest, AHostsLoopbackBridgeSpeaksNoTelnet) {
  struct Case {
    std::string from;
    std::string to;
    bool telnet;
    bool everywhere;  // every machine has it; the others only some
  };
  std::vector<Case> cases = {
      {"127.0.0.1", "127.0.0.1", false, true},
      {"127.0.0.2", "127.0.0.1", false, true},
      {"::1", "::1", false, false},
      {"127.0.0.1", "::", false, false},  // seen by an IPv6 listener as ::ffff:127.0.0.1
  };
  for (const Case& c : cases) {
    int caller = -1;
    const int door = tcpDoorEnd(c.from.c_str(), c.to.c_str(), &caller);
    if (door < 0) {
      // A missing address is a failure only for the cases every machine should have; without IPv6
      // the others are passed over.
      EXPECT_FALSE(c.everywhere) << c.from;
      if (caller >= 0) ::close(caller);
      continue;
    }
    EXPECT_EQ(speaksTelnet(door), c.telnet) << c.from;
    EXPECT_EQ(speaksTelnet(door, door, std::nullopt), c.telnet) << c.from;
    // The sysop's word wins over the address in both directions, whatever the peer.
    EXPECT_TRUE(speaksTelnet(door, door, true)) << c.from;
    EXPECT_FALSE(speaksTelnet(door, door, false)) << c.from;
    ::close(door);
    ::close(caller);
  }
  // Nothing but a TCP socket speaks it unless the sysop says so.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_FALSE(speaksTelnet(pair[0]));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(speaksTelnet(pipeEnds[0], pipeEnds[1], std::nullopt));
  EXPECT_TRUE(speaksTelnet(pipeEnds[0], pipeEnds[1], true));
  for (const int fd : {pair[0], pair[1], pipeEnds[0], pipeEnds[1]}) ::close(fd);
}

TEST(TelnetLineTest, OnlyALoopbackAddressIsAHostsBridge) {
  struct Case {
    int family;
    const char* address;
    bool loopback;
  };
  const Case cases[] = {
      {AF_INET, "127.0.0.1", true},        {AF_INET, "127.255.255.254", true}, {AF_INET, "127.1.2.3", true},
      {AF_INET, "10.0.0.1", false},        {AF_INET, "192.168.1.20", false},   {AF_INET, "128.0.0.1", false},
      {AF_INET, "126.255.255.255", false}, {AF_INET, "0.0.0.0", false},         {AF_INET6, "::1", true},
      {AF_INET6, "::ffff:127.0.0.1", true}, {AF_INET6, "::ffff:127.9.8.7", true}, {AF_INET6, "::ffff:10.0.0.1", false},
      {AF_INET6, "::ffff:192.0.2.2", false}, {AF_INET6, "::", false},           {AF_INET6, "::2", false},
      {AF_INET6, "fe80::1", false},         {AF_INET6, "2001:db8::1", false},    {AF_INET6, "::127.0.0.1", false},
  };
  for (const Case& c : cases) {
    sockaddr_storage address{};
    address.ss_family = static_cast<sa_family_t>(c.family);
    // inet_pton writes the bare address, which lies at a different place in the IPv4 and IPv6
    // structures.
    void* bytes = c.family == AF_INET ? static_cast<void*>(&reinterpret_cast<sockaddr_in&>(address).sin_addr)
                                      : static_cast<void*>(&reinterpret_cast<sockaddr_in6&>(address).sin6_addr);
    ASSERT_EQ(::inet_pton(c.family, c.address, bytes), 1) << c.address;
    EXPECT_EQ(isLoopbackAddress(address), c.loopback) << c.address;
  }
  sockaddr_storage unix{};
  unix.ss_family = AF_UNIX;
  EXPECT_FALSE(isLoopbackAddress(unix));
}

TEST(TelnetLineTest, TheCallerHangingUpIsTheEndOfTheLine) {
  TcpPair tcp;
  TelnetLine line(tcp.door, tcp.door, false);
  // A request with no key after it, so peekByte gives -1 both before and after the end. Only
  // hungUp tells the loop below that the caller has gone, and the loop gives up after 100 looks 10
  // ms apart, about a second.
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
