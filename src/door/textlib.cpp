#include "door/textlib.h"

#include <optional>
#include <string>

#include "door/exit_path.h"
#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_lines.h"

namespace bm2 {
namespace {

constexpr std::size_t kLineRoom = 79;

// A visit reads each text file once: the menus come back to the same screen
// many times a visit. The lines handed out share the kept text.
TextLines openOrStop(RunState& rs, std::string_view file, std::string_view nameForLog) {
  const auto kept = rs.textFiles.find(file);
  if (kept != rs.textFiles.end()) {
    TextLines lines = kept->second;
    lines.rewind();
    return lines;
  }
  std::optional<TextLines> lines = TextLines::load(rs.dataPath(file));
  if (!lines) {
    logLine(rs, std::string("Failed to open ") + std::string(nameForLog));
    fatalStop(rs);
  }
  rs.textFiles.emplace(std::string(file), *lines);
  return std::move(*lines);
}

std::string displayPath(std::string_view file) { return "bm2/" + std::string(file); }

void showTextLine(RunState& rs, std::string_view text, bool centred) {
  if (centred) {
    writeCentred(rs, text);
  } else {
    write(rs, text);
    write(rs, "\n");
  }
}

bool startsChapter(std::string_view piece) { return !piece.empty() && piece[0] == '*'; }

}  // namespace

std::string_view libraryFile(Library library) {
  return library == Library::Main ? "textmsg.bml" : "textmsg1.bml";
}

namespace {

// Shows the section when the library has its key; false, with nothing
// shown or logged, when no line of the library holds the key.
bool showSectionIfThere(RunState& rs, Library library, std::string_view key, bool centred) {
  const std::string_view file = libraryFile(library);
  TextLines lines = openOrStop(rs, file, file);
  std::optional<std::string> piece;
  while ((piece = lines.next(kLineRoom)) && piece->find(key) == std::string::npos) {
  }
  if (!piece) return false;
  // The first line after the key line is always shown, even one beginning "~".
  bool first = true;
  for (;;) {
    piece = lines.next(kLineRoom);
    if (!piece) {
      logLine(rs, fill("Text section %s in %s has no closing ~ line", {key, file}));
      return true;
    }
    if (!first && (*piece)[0] == '~') return true;
    first = false;
    showTextLine(rs, withoutLineEnd(*piece), centred);
  }
}

}  // namespace

void showSection(RunState& rs, Library library, std::string_view key, bool centred) {
  if (!showSectionIfThere(rs, library, key, centred))
    logLine(rs, fill("Text section %s is missing from %s", {key, libraryFile(library)}));
}

void showSectionOfEither(RunState& rs, std::string_view key, bool centred) {
  if (showSectionIfThere(rs, Library::Main, key, centred)) return;
  if (showSectionIfThere(rs, Library::Second, key, centred)) return;
  logLine(rs, fill("Text section %s is missing from %s and %s",
                   {key, libraryFile(Library::Main), libraryFile(Library::Second)}));
}

void showScreenFile(RunState& rs, std::string_view file) {
  if (rs.remote && rs.line) rs.line->emptyReceive();
  const std::string path = displayPath(file);
  TextLines lines = openOrStop(rs, file, path);
  bool first = true;
  while (std::optional<std::string> piece = lines.next(kLineRoom)) {
    if (!endsLine(*piece)) *piece += "\r\n";
    // After the first line the look below has just found no key: one typed
    // since must stop the screen at the next line, not be thrown away.
    // A screen file is drawn to its own measure: it goes out as it stands.
    writeAsDrawn(rs, *piece, !first);
    first = false;
    if (rs.remote && rs.line && rs.line->typedAhead()) return;
  }
}

void choiceViewer(RunState& rs, std::string_view file) {
  const std::string path = displayPath(file);
  TextLines lines = openOrStop(rs, file, path);
  bool warned = false;
  for (;;) {
    clearScreen(rs);
    lines.rewind();
    std::optional<std::string> piece;
    while ((piece = lines.next(kLineRoom)) && !startsChapter(*piece)) write(rs, *piece);
    if (!piece && !warned) {
      logLine(rs, fill("Help file %s has no chapters", {path}));
      warned = true;
    }
    rs.console->flushKeys();
    write(rs, "Enter choice : ");
    const char choice = getHotKey(rs, "123456789Qq", 'q');
    if (choice == 'q') {
      write(rs, "\n");
    } else {
      // The menu's reading stopped on the first chapter line: the search starts there.
      while (piece && !(startsChapter(*piece) && piece->size() > 2 && (*piece)[2] == choice))
        piece = lines.next(kLineRoom);
      if (piece) {
        write(rs, piece->substr(2));
        while ((piece = lines.next(kLineRoom)) && !startsChapter(*piece)) write(rs, *piece);
      } else {
        write(rs, "\n");
        write(rs, "Selection not found!\n");
      }
    }
    // Leaving is the caller's own key: no pause after it to eat his next.
    if (choice != 'q') pressAKey(rs);
    setColour(rs, 15);
    if (choice == 'q') {
      write(rs, "\n");
      return;
    }
  }
}

}  // namespace bm2
