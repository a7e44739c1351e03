#pragma once

#include <string>

#include "sysop/public_kingdom.h"

namespace bm2 {

// index.html: the public kingdom as one page that needs nothing else (no
// script, no style sheet, font or picture from elsewhere), laid out for a
// phone as for a desk, and plain enough for a text browser at 80 columns.
// Every text a player or the sysop wrote is escaped.
std::string kingdomPage(const PublicKingdom& kingdom);

}  // namespace bm2
