#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camelot/rankings.h"
#include "platform/clock.h"
#include "platform/file_layer.h"
#include "sysop/public_kingdom.h"

namespace bm2 {

// The kingdom in `kingdomDir`/bm2 as it stands on disk, read by the door's
// own decoders: its public face on `today` and the bulletins a departure
// would write. Nothing, with `why` said in one line, when it cannot be read.
struct KingdomOutside {
  PublicKingdom face;
  Bulletins bulletins;
};
std::optional<KingdomOutside> readKingdomOutside(FileLayer& files, const std::filesystem::path& kingdomDir,
                                                 std::string_view today, std::string& why);

// The files a publish writes in the web folder, each with its bytes.
struct WebFile {
  std::string name;
  std::string bytes;
};
std::vector<WebFile> webFiles(const PublicKingdom& face);

struct Publication {
  enum class Outcome {
    kPublished,
    kBusy,    // a caller's run held the kingdom for the whole wait: nothing read or written
    kFailed,  // see `problems`; every file it did not write stands as it was
  };
  Outcome outcome = Outcome::kPublished;
  std::vector<std::string> problems;  // one line each
};

// brandmere-sysop publish: holds the kingdom as a run does (waiting up to
// `waitSeconds` for a caller's run to let go), finishes a save a crash cut
// short, and writes the bulletins into `kingdomDir` as a departure does and
// kingdom.json, index.html and news.txt into `webDir` (made when missing).
// Each file is replaced whole: written beside its place under a hidden
// name, flushed to the disk, then renamed into place, so that a reader (a
// web server, a logon display) finds the old file or the new one, never a
// part of one, whenever the publish is stopped.
Publication publishKingdom(FileLayer& files, Clock& clock, const std::filesystem::path& kingdomDir,
                           const std::filesystem::path& webDir, double waitSeconds);

}  // namespace bm2
