#include "messages/letter_address.h"

#include "text/text_utils.h"

namespace bm2 {
namespace {

// The name he would have borne on the other side of the crown: a monarch's
// old Lord or Lady, a subject's future King or Queen.
std::string otherTitledName(const Player& player) {
  const bool male = (player.flags & kMaleFlag) != 0;
  const std::string_view title = isMonarch(player) ? (male ? "Lord" : "Lady") : (male ? "King" : "Queen");
  return std::string(title) + " " + player.name;
}

}  // namespace

bool isPublicNotice(const Message& message) { return upperCase(message.to) == kPublicNotice; }
bool isProclamation(const Message& message) { return upperCase(message.to) == kMySubjects; }

bool meantFor(const Player& reader, const Message& message) {
  const std::string to = upperCase(message.to);
  return to == upperCase(titledName(reader)) || to == kMySubjects || to == kPublicNotice ||
         to == upperCase(otherTitledName(reader));
}

}  // namespace bm2
