#include "sysop/text_keys.h"

namespace bm2 {
namespace {

constexpr bool kCentred = true;
constexpr bool kEitherLibrary = true;

constexpr TextKey kMainKeys[] = {
    {"SCRIBENER"},                                   // enrolment
    {"TILTING"},                                     // tilting field
    {"MAPMAKER"}, {"MORGANA"},                       // shops
    {"DESERT"}, {"SWAMP"}, {"FOREST"}, {"PLAINS"},   // road encounters
    {"MOUNTAINS"}, {"ROBINHOOD", kCentred},
    {"LEADERFATE"},                                  // cities
    {"STRAPPING_FARM_LAD"}, {"FARMERS_DAUGHTER"},    // duels
    {"TITTERING"}, {"SCORNED"},
    // The armed combats: "DUEL", then the weapons' digit and maybe a letter.
    {"DUEL1"}, {"DUEL1A"}, {"DUEL2"}, {"DUEL2A"}, {"DUEL3"}, {"DUEL3A"},
    {"DUEL5"}, {"DUEL5A"}, {"DUEL6"}, {"DUEL6A"}, {"DUEL7"}, {"DUEL7A"}, {"DUEL7B"},
    {"DUELTIE"},
    {"JOUST0", kCentred}, {"JOUST1", kCentred}, {"JOUST2", kCentred},
    {"JOUST3", kCentred}, {"JOUST4", kCentred}, {"JOUST5", kCentred},
    {"HALL"}, {"GRIPE", kCentred},                   // grievances
    {"GUILTY"},                                      // the monarch's court
    {"WIZARD"},                                      // the wizard
    {"THUGS"}, {"RUFFIANS", kCentred, kEitherLibrary},  // hiring thugs
    {"HIRETHUGS", kCentred},
};

constexpr TextKey kSecondKeys[] = {
    {"FOURLETTER"},                                  // the cheat rebuke
    {"ALLGONE"}, {"MAJESTY"},                        // arrival
    {"BEGGAR", kCentred},                            // Camelot menu
    {"ALERTGUARDS"}, {"KLUTZ"}, {"TOOMUCH"},         // treasury
    {"VAULT", kCentred}, {"STUNNED"},
    {"HEROES"},                                      // tilting field
    {"DENOFTHIEVES"}, {"NOBLEBIRTH"}, {"MAPBRIBE"},  // shops
    {"FORFREE"},
    {"COMPASS"},                                     // travel and the map
    {"BONEYARD"}, {"ABANDONED", kCentred},           // road encounters
    {"KEEPYOURPURSE", kCentred}, {"300GP", kCentred},
    {"INN", kCentred}, {"MANYKNIGHTS"}, {"NOLEADERS"},  // cities
    {"HUNT"}, {"PIGEONS"},
    {"DRAGONSPOOR"}, {"CAPTURED"}, {"UPTHINE"},      // battles
    {"ROUNDUP"}, {"FOLLY"}, {"RETREAT"}, {"HONORKING"},
    {"PLOWSHARES"}, {"BEATEM"},
    {"OKTERMS"}, {"ARMS"}, {"CHOOSE"},               // duels
    {"LEGEND", kCentred}, {"SLEGEND"},               // scouting and the map
    {"SCOUTLATE"}, {"FLAYED"},
    {"OLDGUARD"}, {"WHINER"}, {"SHAMED"},            // grievances
    {"MUTTERING"}, {"NOSUCH"},
    {"SENTENCE"}, {"KINGSTATES"},                    // the monarch's court
    {"JUSTAWEEK"}, {"JUSTAMONTH"}, {"TOOOLD"},       // carrier pigeons
    {"ENTERIT", kCentred},
    {"DRAGONCOMES"}, {"DRAGONTIRES"}, {"FEARSOME"},  // the dragon
    {"HOWTOWIN", kCentred}, {"DONTFAIL", kCentred},  // the wizard
    {"WAYOUT"}, {"GNOME", kCentred},
    {"HIREATHIEF"}, {"THIEFACCEPTS"},                // hiring thugs
};

}  // namespace

std::span<const TextKey> gameKeys(Library library) {
  if (library == Library::Main) return kMainKeys;
  return kSecondKeys;
}

}  // namespace bm2
