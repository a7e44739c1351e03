/*
 * Keeps the kingdom's letters in one file of fixed 247-byte records. Sending appends a record at
 * the end; the reading at arrival walks the file from the front, shows the letters meant for the
 * player and gathers the survivors in memory. The file is touched only after that walk, and only
 * when a letter went, the end is torn or no whole letter was found. The same age rule decides what
 * the reading throws away and which public notices still stand.
 */
#include "messages/pigeons.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/dates.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "text/clean_text.h"
#include "messages/letter_address.h"

namespace bm2 {
namespace {

constexpr std::string_view kMessagesFile = "messages.bml";
constexpr std::string_view kMessagesTemporary = "messages.new";
constexpr std::string_view kMessagesForLog = "bm2/messages.bml";

// A public notice lasts a week; every other letter a month.
constexpr int kNoticeDays = 7;
constexpr int kLetterDays = 31;

// The field's width less its terminator, 36 of 37 here and 40 of 41 for a line. These are the
// limits given to readLine, so they must follow the widths encodeMessage cuts to.
constexpr std::size_t kLongestAddress = kAddressWidth - 1;
constexpr std::size_t kLongestLine = kLineWidth - 1;
// QUIT has four characters itself, so this limit does not catch it and writeLetter must test for
// it by name.
constexpr std::size_t kShortestAddress = 4;

int ageInDays(const Message& message, std::string_view today) { return daysBetween(message.date, today); }

void showLines(RunState& rs, const Message& message) {
  for (const std::string& line : message.lines) writeCentred(rs, line);
  write(rs, "\n");
  writeCentred(rs, fill("          %s", {message.from}));
  write(rs, "\n");
}

// Shows one letter at arrival; true when the reader chose to delete it.
bool deliver(RunState& rs, const Message& message, int age) {
  setColour(rs, 15);
  write(rs, "\n");
  if (isPublicNotice(message)) {
    writeCentred(rs, fill("%s  %s", {message.to, message.date}));
  } else {
    writeCentred(rs, "*** A CARRIER PIGEON HATH ARRIVED ***");
    write(rs, "\n\n");
    writeCentred(rs, fill("To : %s    Date : %s", {message.to, message.date}));
  }
  write(rs, "\n");
  showLines(rs, message);

  // Subjects cannot throw away the crown's words, nor players the sysop's.
  if (isProclamation(message) && !isMonarch(rs.player)) {
    pressAKey(rs);
    return false;
  }
  if (isPublicNotice(message) && !rs.sysop) {
    setColour(rs, 15);
    pressAKey(rs);
    return false;
  }

  setColour(rs, 15);
  write(rs, "(S)ave or (D)elete?  ");
  // Only 'd' deletes; whatever else comes back is taken as saving.
  const char choice = getHotKey(rs, "sd");
  write(rs, "\n");
  if (choice == 'd') {
    write(rs, "\n");
    write(rs, "Message deleted.\n");
    return true;
  }
  // Saving only tells the reader how long the letter will last.
  if (isPublicNotice(message) && age > kNoticeDays) {
    // A notice this old still leaves the file after it is saved, because readLetters applies
    // agedOut whatever the reader chose.
    showSection(rs, Library::Second, "JUSTAWEEK", false);
  } else if (age < kLetterDays) {
    showSection(rs, Library::Second, "JUSTAMONTH", false);
    // Notices of up to seven days come through this branch too, and for them the week counts and
    // not the month.
    if (rs.sysop) write(rs, "PUBLIC NOTICES can be saved only 1 week.\n");
  } else {
    showSection(rs, Library::Second, "TOOOLD", false);
  }
  pressAKey(rs);
  return false;
}

// The two limits are compared differently: a notice 7 days old stays and goes at 8, while any
// other letter stays at 30 days and goes at 31. Changing one comparison moves that limit by a day,
// and deliver's choice of text on saving must move with it.
bool agedOut(const Message& message, int age) {
  return (isPublicNotice(message) && age > kNoticeDays) || age >= kLetterDays;
}

// Another player on the roll whose titled name is `address` (upper case).
bool someoneElseIsCalled(const RunState& rs, const std::string& address) {
  for (const Player& other : rs.players)
    if (upperCase(titledName(other)) == address) return true;
  return false;
}

void askForAddress(RunState& rs) {
  clearScreen(rs);
  write(rs, "\n\n\n");
  setColour(rs, 14);
  writeCentred(rs, fill("To whom dost thou wish to send a message, my %s?", {rs.titleWord}));
  setColour(rs, 10);
  writeCentred(rs, "Enter the name exactly as it appears in the game.");
  writeCentred(rs, "Do not forget to use LORD or LADY before the name.");
  setColour(rs, 13);
  if (isMonarch(rs.player)) writeCentred(rs, "Your Majesty, enter   MY SUBJECTS  to address all players");
  if (rs.sysop) writeCentred(rs, "As Sysop, you may enter  PUBLIC NOTICE  to address all players");
  setColour(rs, 14);
  writeCentred(rs, "(Type    QUIT    to return to the menu)");
  setColour(rs, 15);
}

void refuse(RunState& rs, std::string_view why) {
  setColour(rs, 11);
  write(rs, why);
  pressAKey(rs);
}

}  // namespace

// The record is built whole in memory and appended in one call, as readLetters finds each letter
// by counting 247 bytes from the start of the file.
bool postMessage(RunState& rs, const Message& message) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  encodeMessage(out, message);
  if (rs.files->append(rs.dataPath(kMessagesFile), bytes)) return true;
  logLine(rs, fill("Failed to open %s; a letter to %s was lost", {kMessagesForLog, cleanPlayerText(message.to)}));
  return false;
}

void readLetters(RunState& rs) {
  const auto path = rs.dataPath(kMessagesFile);
  const auto temporary = rs.dataPath(kMessagesTemporary);
  if (!rs.files->exists(path)) return;
  const std::optional<std::vector<std::uint8_t>> file = rs.files->read(path);
  if (!file) {
    logLine(rs, fill("Failed to open %s", {kMessagesForLog}));
    // The loop below uses *file without another test, so it relies on the fatal stop not coming
    // back.
    fatalStop(rs);
  }

  // Survivors are encoded anew in the order they were read. This buffer reaches the disk only if a
  // letter went or the end of the file was torn.
  std::vector<std::uint8_t> kept;
  RecordWriter keep(kept);
  std::size_t letters = 0;
  std::size_t keptCount = 0;  // a busy kingdom keeps hundreds
  bool deleted = false;
  RecordReader in(*file);
  // This test is why *message needs no check of its own: a whole record is there to decode. A file
  // of 500 bytes gives two letters and leaves 6 bytes, which count as torn.
  while (in.remaining() >= kMessageSize) {
    const std::optional<Message> message = decodeMessage(in);
    ++letters;
    const int age = ageInDays(*message, rs.today);
    // Age is judged after the showing, so a letter that is already too old is still shown once to
    // its reader before it goes. Letters for other players skip deliver but not the age test.
    bool gone = meantFor(rs.player, *message) && deliver(rs, *message, age);
    gone = gone || agedOut(*message, age);
    if (gone) {
      // Set for letters that aged out as well as for those the reader threw away.
      deleted = true;
    } else {
      encodeMessage(keep, *message);
      ++keptCount;
    }
  }
  // A letter cut short by a crash while it was being posted would shift every
  // letter posted after it: it is dropped when the file is rewritten.
  const bool torn = in.remaining() > 0;
  if (torn) logLine(rs, fill("A torn letter was dropped from %s", {kMessagesForLog}));

  // With no survivor the file is removed and not left empty, and the next reading then returns at
  // its exists test. An empty file, or one shorter than a single record, ends here too.
  if (letters == 0 || ((deleted || torn) && keptCount == 0)) {
    rs.files->remove(path);
  } else if (deleted || torn) {
    if (!replaceFile(*rs.files, path, kept, temporary))
      logLine(rs, fill("Failed to rewrite %s; its letters were left as they were", {kMessagesForLog}));
  }
  // A rewrite cut short on an earlier day may have left its temporary file.
  rs.files->remove(temporary);
}

// Uses the age test of readLetters, so a notice 7 days old is listed and one of 8 days is not,
// even while it still lies in the file.
std::vector<Message> standingNotices(std::span<const Message> letters, std::string_view today) {
  std::vector<Message> notices;
  for (const Message& letter : letters)
    if (isPublicNotice(letter) && !agedOut(letter, ageInDays(letter, today))) notices.push_back(letter);
  return notices;
}

void showLetter(RunState& rs, const Message& message) {
  writeCentred(rs, fill("%s  %s", {message.to, message.date}));
  write(rs, "\n");
  showLines(rs, message);
}

void writeLetter(RunState& rs) {
  // Each turn starts again from the address. A refused collective address or an 'n' at the review
  // comes back here, and the lines already typed are dropped with the letter.
  for (;;) {
    askForAddress(rs);
    std::string address = cleanPlayerText(readLine(rs, kLongestAddress));
    trimRight(address);
    trimLeft(address);
    // The collective addresses and the roll are compared in upper case, so "my subjects" works as
    // well, and the letter carries its address in capitals.
    address = upperCase(address);
    if (address.size() < kShortestAddress || address == "QUIT") return;

    if (address == kMySubjects && !isMonarch(rs.player)) {
      refuse(rs, "Only the king can do that!\n");
      continue;
    }
    if (address == kPublicNotice && !rs.sysop) {
      refuse(rs, "Only the sysop can do that!\n");
      continue;
    }
    // The collective addresses must be let through here, since they are looked for on no roll; the
    // right to use them was settled just above.
    if (address != kMySubjects && address != kPublicNotice && !someoneElseIsCalled(rs, address)) {
      write(rs, "There is no such person in the kingdom.\n");
      pressAKey(rs);
      return;
    }

    Message letter;
    letter.to = address;
    letter.date = rs.today;
    letter.from = titledName(rs.player);
    setColour(rs, 9);
    showSection(rs, Library::Second, "ENTERIT", true);
    setColour(rs, 15);
    write(rs, "\n");
    for (std::size_t i = 0; i < letter.lines.size(); ++i) {
      writeFormatted(rs, "Enter line %d : ", {static_cast<int>(i + 1)});
      letter.lines[i] = cleanPlayerText(readLine(rs, kLongestLine));
    }

    write(rs, "\n");
    writeCentred(rs, fill("Here is thy message to review, m'%s:", {rs.titleWord}));
    write(rs, "\n");
    showLetter(rs, letter);
    write(rs, "\n");
    writeCentred(rs, fill("Is this alright, my %s?", {rs.titleWord}));
    if (getHotKey(rs, "yn") == 'n') continue;

    const bool sent = postMessage(rs, letter);
    write(rs, "\n");
    // A pigeon that never left is not said to be on its way.
    writeCentred(rs, sent ? "The carrier pigeon is on its way."
                          : "Alas, the pigeon loft is shut fast; thy letter could not be sent.");
    pressAKey(rs);
    return;
  }
}

}  // namespace bm2
