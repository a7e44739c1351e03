#include "platform/telnet.h"

namespace bm2 {
namespace {

using namespace telnet;

// How often one option is answered in a session: enough for a client that
// changes its mind, too few for two programs to bounce requests for ever.
constexpr std::uint8_t kMostAnswers = 4;

bool doorPerforms(std::uint8_t option) { return option == kEcho || option == kSuppressGoAhead || option == kBinary; }
bool callerMayPerform(std::uint8_t option) { return option == kSuppressGoAhead || option == kBinary; }

}  // namespace

void TelnetFilter::answer(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers) {
  if (answered_[option] >= kMostAnswers) return;
  ++answered_[option];
  answers.insert(answers.end(), {kIac, verb, option});
}

void TelnetFilter::negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers) {
  // Only a change of state is answered: a request for what already holds
  // gets no reply, which is what keeps two sides from echoing each other.
  switch (verb) {
    case kDo:
      if (!doorPerforms(option)) {
        answer(kWont, option, answers);
      } else if (!doorDoes_[option]) {
        doorDoes_[option] = true;
        answer(kWill, option, answers);
      }
      break;
    case kDont:
      if (doorDoes_[option]) {
        doorDoes_[option] = false;
        answer(kWont, option, answers);
      }
      break;
    case kWill:
      if (!callerMayPerform(option)) {
        answer(kDont, option, answers);
      } else if (!callerDoes_[option]) {
        callerDoes_[option] = true;
        answer(kDo, option, answers);
      }
      break;
    case kWont:
      if (callerDoes_[option]) {
        callerDoes_[option] = false;
        answer(kDont, option, answers);
      }
      break;
    default:
      break;
  }
}

void TelnetFilter::fromCaller(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys,
                              std::vector<std::uint8_t>& answers) {
  for (const std::uint8_t byte : bytes) {
    switch (state_) {
      case State::Data:
        if (byte == kIac) {
          state_ = State::Command;
          break;
        }
        // CR LF and CR NUL are the telnet line end: one Enter.
        if (afterCr_ && (byte == '\n' || byte == '\0')) {
          afterCr_ = false;
          break;
        }
        afterCr_ = byte == '\r';
        keys.push_back(byte);
        break;
      case State::Command:
        afterCr_ = false;
        if (byte == kIac) {
          keys.push_back(kIac);
          state_ = State::Data;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::Option;
        } else if (byte == kSb) {
          state_ = State::Sub;
        } else {
          state_ = State::Data;  // NOP, break, are-you-there and the like: nothing for the game
        }
        break;
      case State::Option:
        negotiate(verb_, byte, answers);
        state_ = State::Data;
        break;
      case State::Sub:
        // A subnegotiation (terminal type, window size) is none of the game's.
        if (byte == kIac) state_ = State::SubCommand;
        break;
      case State::SubCommand:
        state_ = byte == kSe ? State::Data : State::Sub;
        break;
    }
  }
}

void StrayTelnetFilter::release(std::vector<std::uint8_t>& keys) {
  keys.insert(keys.end(), held_.begin(), held_.end());
  held_.clear();
  subIac_ = false;
}

void StrayTelnetFilter::take(std::uint8_t byte, std::vector<std::uint8_t>& keys) {
  if (held_.empty()) {
    if (byte == kIac) {
      held_.push_back(byte);
    } else {
      keys.push_back(byte);
    }
    return;
  }
  if (held_.size() == 1) {
    // IAC, then a byte that is no command: the 255 is a key, and the byte
    // after it starts afresh (it may be another IAC).
    if (byte < kSe || byte == kIac) {
      release(keys);
      take(byte, keys);
      return;
    }
    if (byte == kSb || byte >= kWill) {
      held_.push_back(byte);  // its option, or its subnegotiation, is to come
    } else {
      held_.clear();  // NOP, are-you-there and the other two-byte commands
    }
    return;
  }
  if (held_[1] != kSb) {
    held_.clear();  // DO, DONT, WILL or WONT and its option
    return;
  }
  held_.push_back(byte);
  if (subIac_) {
    subIac_ = false;
    if (byte == kSe) {
      held_.clear();
      return;
    }
    // IAC IAC is a 255 inside the subnegotiation; any other IAC is no part
    // of one, and nothing held was a command.
    if (byte != kIac) {
      release(keys);
      return;
    }
  } else {
    subIac_ = byte == kIac;
  }
  if (held_.size() > kLongestSub) release(keys);
}

void StrayTelnetFilter::fromCaller(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys) {
  for (const std::uint8_t byte : bytes) take(byte, keys);
}

void StrayTelnetFilter::nothingMoreYet(std::vector<std::uint8_t>& keys) {
  if (held_.size() == 1) release(keys);
}

void telnetEscape(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
  out.clear();
  out.reserve(bytes.size() + 8);
  for (const std::uint8_t byte : bytes) {
    out.push_back(byte);
    if (byte == kIac) out.push_back(kIac);
  }
}

std::vector<std::uint8_t> telnetEscaped(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  telnetEscape(bytes, out);
  return out;
}

}  // namespace bm2
