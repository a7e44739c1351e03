/*
 * Changes several files of one directory so that after a crash either all the changes hold or none
 * does. New contents are first written under staged names, then a checksummed journal listing the
 * renames and removals is flushed to the disk; from that moment the change counts as made.
 * Applying the journal puts the files in place and removes it last. Recovery finds a journal left
 * behind and either finishes its work or drops it, and a new change runs recovery first.
 */
#include "platform/file_journal.h"

#include <array>
#include <charconv>
#include <string_view>

namespace bm2 {
namespace {

using Path = std::filesystem::path;

// decodeJournal refuses a file that does not begin with exactly these bytes.
constexpr std::string_view kJournalHeader = "BM2 JOURNAL 1\n";

// Entry n is what n becomes after eight single-bit steps of the common reflected CRC-32. For 128,
// seven shifts leave 1 and the eighth step gives 0xEDB88320.
std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// Filled from the last digit backwards, with the leading zeros kept: 255 is "000000ff".
std::string hex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

// Takes only what hex8 writes, so "000000FF" and "ff" are both refused. Eight digits fill 32 bits
// exactly and cannot overflow.
std::optional<std::uint32_t> parseHex8(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// Decimal without sign or leading zeros, so that every journal reads one way.
std::optional<std::uint64_t> parseSize(std::string_view text) {
  // Nineteen digits always fit in 64 bits, so the number cannot overflow. "0" passes and "007"
  // does not; the test on end below refuses "12a".
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Gives at least one word, an empty one for an empty line, so decodeJournal may look at w[0]
// untested. Two spaces together make an empty word between them, which spoils the count and gets
// the line refused. The words are views into the line and hold no copy.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    out.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) return out;
    start = space + 1;
  }
}

// A file that cannot be read counts as no match.
bool matches(FileLayer& files, const Path& path, std::uint64_t size, std::uint32_t checksum) {
  const std::optional<std::vector<std::uint8_t>> bytes = files.read(path);
  return bytes && bytes->size() == size && crc32(*bytes) == checksum;
}

// Makes the journal's renames and removals, skipping those already made, and
// removes the journal once its work is on the disk.
bool applyJournal(FileLayer& files, const Path& dir, const Journal& journal) {
  for (const Journal::Rename& rename : journal.renames) {
    // A staged name that is gone is taken as already renamed. That is only sound for a journal
    // just staged, or one whose files recoverFileChanges has compared first.
    if (files.exists(dir / rename.from) && !files.rename(dir / rename.from, dir / rename.to)) return false;
  }
  for (const std::string& name : journal.removals) {
    if (!files.remove(dir / name)) return false;
  }
  // The renames must be on the disk before the journal that redoes them goes.
  if (!files.flush(dir)) return false;
  if (!files.remove(dir / kJournalFile)) return false;
  // Should this flush fail, a journal that comes back finds its work done.
  files.flush(dir);
  return true;
}

// Results are ignored: a staged file that stays behind is written over by the next change that
// uses its name.
void removeStaged(FileLayer& files, const Path& dir, const Journal& journal) {
  for (const Journal::Rename& rename : journal.renames) files.remove(dir / rename.from);
}

// An empty path means the current directory, which flush must be given by a name.
Path dirOrHere(const Path& dir) { return dir.empty() ? Path(".") : dir; }

}  // namespace

FileChange FileChange::replace(std::string name, std::vector<std::uint8_t> bytes) {
  FileChange change;
  // Must come before the move on the next line, which leaves name without a dependable value.
  change.staged = name + ".new";
  change.name = std::move(name);
  change.bytes = std::move(bytes);
  return change;
}

// Leaving bytes unset is what marks a removal. A replacement by an empty vector is different: it
// makes an empty file.
FileChange FileChange::removal(std::string name) {
  FileChange change;
  change.name = std::move(name);
  return change;
}

// Hands back the same object, not a new one, so that calls can be chained on a temporary; the
// result has to be stored before the full expression ends.
FileChange&& FileChange::keeping(std::string backupName) && {
  backup = std::move(backupName);
  return std::move(*this);
}

// Takes the place of the ".new" name from replace. It must differ from the other staged names of
// the same change, as each is written once and renamed once.
FileChange&& FileChange::stagedAs(std::string stagedName) && {
  staged = std::move(stagedName);
  return std::move(*this);
}

// The usual CRC-32, inverted at the start and the end: no bytes give 0, and "123456789" gives
// 0xCBF43926.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = crcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Without slashes a name cannot leave the directory, and without spaces or line ends it stays one
// word of a journal line.
bool plainFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    if (!fits) return false;
  }
  return true;
}

// Renames come first, then removals, the order decodeJournal insists on. Five bytes "hello" staged
// for a file a give the line "rename a.new a 5 3610a686".
std::vector<std::uint8_t> encodeJournal(const Journal& journal) {
  std::string text(kJournalHeader);
  for (const Journal::Rename& rename : journal.renames) {
    text += "rename " + rename.from + " " + rename.to + " " + std::to_string(rename.size) + " " +
            hex8(rename.checksum) + "\n";
  }
  for (const std::string& name : journal.removals) text += "remove " + name + "\n";
  // Taken before the end line is added, so it covers the header and the lines of work but not
  // itself.
  const std::uint32_t sum = crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  text += "end " + hex8(sum) + "\n";
  return {text.begin(), text.end()};
}

std::optional<Journal> decodeJournal(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The final line end is checked here so that the search for one in the loop below always finds
  // it.
  if (!text.starts_with(kJournalHeader) || !text.ends_with('\n')) return std::nullopt;
  Journal journal;
  std::size_t at = kJournalHeader.size();
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    const std::vector<std::string_view> w = words(text.substr(at, newline - at));
    if (w[0] == "end") {
      const std::optional<std::uint32_t> sum = w.size() == 2 ? parseHex8(w[1]) : std::nullopt;
      // The end line must be the last, and its sum must fit all bytes before it. A journal cut
      // anywhere, or with bytes added after it, gives nothing.
      if (!sum || newline + 1 != text.size() || *sum != crc32(bytes.first(at))) return std::nullopt;
      return journal;
    }
    if (w[0] == "rename" && w.size() == 5 && plainFileName(w[1]) && plainFileName(w[2]) &&
        journal.removals.empty()) {
      const std::optional<std::uint64_t> size = parseSize(w[3]);
      const std::optional<std::uint32_t> sum = parseHex8(w[4]);
      if (!size || !sum) return std::nullopt;
      journal.renames.push_back({std::string(w[1]), std::string(w[2]), *size, *sum});
    } else if (w[0] == "remove" && w.size() == 2 && plainFileName(w[1])) {
      journal.removals.emplace_back(w[1]);
    } else {
      return std::nullopt;
    }
    at = newline + 1;
  }
  return std::nullopt;  // no end line: the journal was cut short
}

FileChangeOutcome changeFilesTogether(FileLayer& files, const std::filesystem::path& where,
                                      std::span<const FileChange> changes) {
  const Path dir = dirOrHere(where);
  // A change a crash left behind goes first: this one's journal takes its name.
  if (files.exists(dir / kJournalFile) && recoverFileChanges(files, dir).kind == FileRecovery::Kind::kStuck)
    return FileChangeOutcome::kUnchanged;
  Journal journal;
  std::vector<Journal::Rename> backups;
  // All names are checked before the first file is staged, so this return has nothing to clean up.
  for (const FileChange& change : changes) {
    if (!plainFileName(change.name) || (change.bytes && !plainFileName(change.staged)) ||
        (change.backup && !plainFileName(*change.backup)))
      return FileChangeOutcome::kUnchanged;
  }
  // For use only while no journal stands on the disk, since a journal needs the staged files this
  // takes away.
  const auto giveUp = [&] {
    removeStaged(files, dir, journal);
    for (const Journal::Rename& backup : backups) files.remove(dir / backup.from);
    return FileChangeOutcome::kUnchanged;
  };

  for (const FileChange& change : changes) {
    if (change.bytes) {
      const std::vector<std::uint8_t>& bytes = *change.bytes;
      if (!stageFile(files, dir / change.staged, bytes)) return giveUp();
      // Size and checksum come from the bytes in memory, so that recovery compares the file on the
      // disk with what was meant to be written.
      journal.renames.push_back({change.staged, change.name, bytes.size(), crc32(bytes)});
    } else {
      journal.removals.push_back(change.name);
    }
    // The backup is a second name for the old file, taken now and put in
    // place with the rest, so that the backups too change all together.
    if (change.backup && files.exists(dir / change.name)) {
      const std::optional<std::vector<std::uint8_t>> old = files.read(dir / change.name);
      const std::string waiting = *change.backup + ".new";
      // A waiting name left by an earlier try is cleared so that the link below gets a free one.
      if (!old || !files.remove(dir / waiting)) return giveUp();
      // Noted before the link is tried, so that giveUp clears the waiting name whatever the link
      // leaves.
      backups.push_back({waiting, *change.backup, old->size(), crc32(*old)});
      if (!files.link(dir / change.name, dir / waiting)) return giveUp();
    }
  }
  // Backups go in front: a.bak.new becomes a.bak before a.new becomes a, and a failed backup
  // rename stops applyJournal before any new contents go in.
  journal.renames.insert(journal.renames.begin(), backups.begin(), backups.end());
  // They are in journal.renames now, and giveUp would otherwise remove them twice.
  backups.clear();
  // Every staged name must be on the disk before a journal names it.
  if (!files.flush(dir)) return giveUp();

  const Path journalPath = dir / kJournalFile;
  // The turning point of the change. The second flush is for the journal's name in the directory,
  // without which its contents could not be found after a crash.
  if (!files.writeFlushed(journalPath, encodeJournal(journal)) || !files.flush(dir)) {
    // The journal may stand whole on the disk even so; only its removal
    // makes sure the change never happens.
    if (files.remove(journalPath)) return giveUp();
    // With the journal still there, recovery settles which way it goes. Only a discarded journal
    // means nothing changed; a stuck one counts as changed, because a later recovery may still
    // finish it.
    const FileRecovery recovery = recoverFileChanges(files, dir);
    return recovery.kind == FileRecovery::Kind::kDiscarded ? FileChangeOutcome::kUnchanged
                                                           : FileChangeOutcome::kChanged;
  }
  // The change is made: what follows only puts it in place.
  if (!applyJournal(files, dir, journal)) recoverFileChanges(files, dir);
  return FileChangeOutcome::kChanged;
}

// Can be repeated: a try that fails part way leaves the journal, and the next one skips the
// renames already made. With no journal it returns the result untouched.
FileRecovery recoverFileChanges(FileLayer& files, const std::filesystem::path& where) {
  const Path dir = dirOrHere(where);
  const Path journalPath = dir / kJournalFile;
  FileRecovery recovery;
  if (!files.exists(journalPath)) return recovery;

  const std::optional<std::vector<std::uint8_t>> bytes = files.read(journalPath);
  if (!bytes) {
    recovery.kind = FileRecovery::Kind::kStuck;
    recovery.notes.push_back("JOURNAL.BML cannot be read; an interrupted save waits in it");
    return recovery;
  }
  const std::optional<Journal> journal = decodeJournal(*bytes);
  // Staged files left behind are not removed: a journal that is not to be
  // trusted must not choose what goes. The next change writes over them.
  const auto discard = [&](std::string why) {
    // The flush makes the removal last, so that a dropped journal does not come back after a
    // crash.
    if (files.remove(journalPath) && files.flush(dir)) {
      recovery.kind = FileRecovery::Kind::kDiscarded;
      recovery.notes.push_back(std::move(why));
    } else {
      recovery.kind = FileRecovery::Kind::kStuck;
      recovery.notes.push_back("JOURNAL.BML cannot be removed: " + why);
    }
    return recovery;
  };
  // Renames begin only from a whole journal, so a torn one means that none of them was made and
  // the old files still stand.
  if (!journal) return discard("a save cut short before it took effect was dropped (its journal was torn)");

  // All renames are checked before any is made. After a crash between two, the first is recognised
  // by the contents under its final name and the second by its waiting staged file; both pass, and
  // applyJournal makes only the second.
  for (const Journal::Rename& rename : journal->renames) {
    const bool waiting = files.exists(dir / rename.from);
    if (waiting ? !matches(files, dir / rename.from, rename.size, rename.checksum)
                : !matches(files, dir / rename.to, rename.size, rename.checksum)) {
      return discard("a save cut short was dropped: " + rename.from + (waiting ? " is not as written" : " is missing"));
    }
  }
  if (!applyJournal(files, dir, *journal)) {
    recovery.kind = FileRecovery::Kind::kStuck;
    recovery.notes.push_back("a save cut short could not be finished; JOURNAL.BML waits for the next try");
    return recovery;
  }
  recovery.kind = FileRecovery::Kind::kRolledForward;
  // Names put in place are listed plainly and removed ones with a minus, as in "finished: a.bak a
  // -b".
  std::string done = "a save cut short was finished:";
  for (const Journal::Rename& rename : journal->renames) done += " " + rename.to;
  for (const std::string& name : journal->removals) done += " -" + name;
  recovery.notes.push_back(std::move(done));
  return recovery;
}

}  // namespace bm2
