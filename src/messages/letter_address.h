#pragma once

#include <string>

#include "messages/message.h"
#include "state/player.h"

namespace bm2 {

// The monarch's proclamation and the sysop's notice, by their addresses in any case.
bool isPublicNotice(const Message& message);
bool isProclamation(const Message& message);

// Whether the pigeons bring `message` to `reader`: it is addressed, in any
// case, to his titled name, to the titled name he had before or after the
// crown, to the monarch's subjects, or to the public.
bool meantFor(const Player& reader, const Message& message);

}  // namespace bm2
