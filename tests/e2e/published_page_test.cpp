// The published kingdom as others read it: kingdom.json against its schema
// (Debian's python3-jsonschema), and index.html in a real browser (Debian's
// chromium-headless-shell), its DOM dumped and its screenshots kept at a
// phone's width and a desk's in the build folder.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/shell_run.h"
#include "fakes/door_rig.h"
#include "platform/linux_clock.h"
#include "sysop/published_kingdom.h"
#include "sysop/web_readers.h"

namespace bm2 {
namespace {

using testing::shell;
using testing::ShellRun;
using testing::TempDir;

// The single quotes keep a path with spaces one word for the shell; the path itself must hold no
// single quote.
std::string inQuotes(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The hostile kingdom, published by the sysop's tool.
struct PublishedHostile {
  // By the time the constructor ends, web/ is there to be read. A failed publish is noted with
  // EXPECT, since googletest's ASSERT macros return from the function and so cannot stand in a
  // constructor.
  PublishedHostile() {
    testing::writeHostileKingdom(dir.path(), LinuxClock().today());
    const ShellRun run = shell(std::string(BM2_SYSOP_PATH) + " publish " + inQuotes(dir.path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
  std::filesystem::path page() const { return dir.path() / "web" / "index.html"; }
  TempDir dir;
};

ShellRun validate(const std::filesystem::path& json) {
  // The script goes to the shell between double quotes, so the Python inside may use only single
  // ones. The schema is checked first, which keeps a malformed schema from passing for a good one.
  // Any exception makes Python exit with a code other than 0, so the exit code is the verdict and
  // the traceback lands in the run's output.
  const std::string check =
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "jsonschema.Draft202012Validator.check_schema(schema)\n"
      "jsonschema.validate(json.load(open(sys.argv[2], encoding='utf-8')), schema,"
      " cls=jsonschema.Draft202012Validator)\n";
  return shell("/usr/bin/python3 -c \"" + check + "\" " + inQuotes(std::filesystem::path(BM2_SOURCE_DIR) / "docs" /
                                                                  "kingdom.schema.json") +
               " " + inQuotes(json));
}

TEST(PublishedPageTest, KingdomJsonFollowsItsSchema) {
  PublishedHostile hostile;
  const ShellRun run = validate(hostile.dir.path() / "web" / "kingdom.json");
  EXPECT_EQ(run.exitCode, 0) << run.output;

  // A new kingdom: no day begun, nobody crowned on the roll, no notice.
  TempDir fresh;
  // The kingdom goes into a folder "k" that does not exist yet, since TempDir makes only its own
  // root and a bm2 folder in it.
  ASSERT_EQ(shell(std::string(BM2_SYSOP_PATH) + " init " + inQuotes(fresh.path() / "k") + " --data " + BM2_DATA_DIR)
                .exitCode,
            0);
  ASSERT_EQ(shell(std::string(BM2_SYSOP_PATH) + " publish " + inQuotes(fresh.path() / "k")).exitCode, 0);
  const std::string json = fresh.read("k/web/kingdom.json");
  // The key has to be present with a null, not left out.
  EXPECT_NE(json.find("\"kingdomDate\": null"), std::string::npos) << json;
  EXPECT_EQ(validate(fresh.path() / "k" / "web" / "kingdom.json").exitCode, 0);

  // The check has teeth: a document without its version fails it.
  std::string unversioned = json;
  // The text must match the published spacing exactly. If it is not found, erase is given npos and
  // throws, so the test fails instead of validating an unaltered copy.
  unversioned.erase(unversioned.find("\"version\": 1,"), std::string("\"version\": 1,").size());
  fresh.write("unversioned.json", unversioned);
  // Python would also exit with an error for want of a module or a file, but the same schema and
  // call have just passed on the whole document, so the missing version is what makes the
  // difference.
  EXPECT_NE(validate(fresh.path() / "unversioned.json").exitCode, 0);
}

// Chromium, headless and shut off from the network; as root it needs its
// sandbox off, which no sysop's user does.
std::string browser(const std::filesystem::path& profile) {
  // A browser that hangs is stopped after 60 seconds, and timeout's own exit code then fails the
  // caller's check.
  std::string command = "timeout 60 chromium-headless-shell --disable-gpu --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --user-data-dir=" +
                        inQuotes(profile);
  if (::geteuid() == 0) command += " --no-sandbox";
  return command;
}

// Text of the DOM as Chromium serialises it: & < > escaped, quotes not.
std::string domText(std::string_view data) {
  // One pass from left to right, so what has been decoded is not decoded again: "&amp;lt;" gives
  // '&', then "lt;" is copied as it stands, and the result is "&lt;".
  static const std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&nbsp;", ' '}};
  std::string out;
  for (std::size_t i = 0; i < data.size();) {
    bool replaced = false;
    for (const auto& [reference, c] : kReferences) {
      // Near the end substr returns a shorter view, which simply does not match.
      if (data.substr(i, reference.size()) != reference) continue;
      out += c;
      i += reference.size();
      replaced = true;
      break;
    }
    if (!replaced) out += data[i++];
  }
  return out;
}

TEST(PublishedPageTest, ABrowserShowsTheRankingsInOrderAndTheHostileNamesAsText) {
  PublishedHostile hostile;
  TempDir profile;
  const ShellRun dump = shell(browser(profile.path()) + " --dump-dom " + inQuotes("file://" + hostile.page().string()) +
                         " 2>/dev/null");
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  const std::string& dom = dump.output;
  ASSERT_NE(dom.find("<table>"), std::string::npos) << dom;
  // Text has its '<' escaped in the dump, so a bare "<script" could only be an element the browser
  // really built.
  EXPECT_EQ(dom.find("<script"), std::string::npos) << "a name became a script";
  // The second search starts just past the first heading, so the page's own is allowed and another
  // is not.
  EXPECT_EQ(dom.find("<h1>", dom.find("<h1>") + 1), std::string::npos) << "a name became a heading";
  EXPECT_EQ(dom.find("<b>"), std::string::npos) << "a notice became bold";

  const std::vector<testing::HostileNoble>& nobles = testing::hostileNobles();
  const std::vector<std::string> cells = testing::elementsOpenedBy(dom, "<td class=\"name\">");
  // The page has two name cells more than there are nobles; the loop below compares only the
  // leading ones, in order. Stopping here on a wrong count also keeps cells[i] in range.
  ASSERT_EQ(cells.size(), nobles.size() + 2) << dom;
  for (std::size_t i = 0; i < nobles.size(); ++i) EXPECT_EQ(domText(cells[i]), nobles[i].shown) << "row " << i;
  const std::vector<std::string> lines = testing::elementsOpenedBy(dom, "<p class=\"lines\">");
  ASSERT_EQ(lines.size(), 1u);
  // The <br> here are real elements that domText leaves alone, while <b> was escaped text.
  // "&lt;not a tag&gt;" was typed that way in the notice and must not turn into a tag.
  EXPECT_EQ(domText(lines[0]), "<b>Hear ye</b> & \"all\" 'ye'<br><br>&lt;not a tag&gt;");
}

TEST(PublishedPageTest, ScreenshotsAtAPhonesWidthAndADesksAreKept) {
  TempDir dir;
  testing::writeHostileKingdom(dir.path(), LinuxClock().today());
  ASSERT_EQ(shell(std::string(BM2_SYSOP_PATH) + " publish " + inQuotes(dir.path())).exitCode, 0);
  // The pictures go to the build folder because the temporary kingdom is deleted when the test
  // ends.
  const std::filesystem::path artefacts = std::filesystem::path(BM2_BUILD_DIR) / "artefacts";
  std::filesystem::create_directories(artefacts);
  struct Shot {
    const char* name;
    const char* size;
  };
  for (const Shot& shot : {Shot{"publish-phone.png", "390,1600"}, Shot{"publish-desk.png", "1280,1100"}}) {
    TempDir profile;
    const std::filesystem::path png = artefacts / shot.name;
    // Without this, a picture left by an earlier run would satisfy the checks even if the browser
    // wrote nothing.
    std::filesystem::remove(png);
    const ShellRun run = shell(browser(profile.path()) + " --hide-scrollbars --window-size=" + shot.size +
                          " --screenshot=" + inQuotes(png) + " " + inQuotes("file://" + (dir.path() / "web/index.html").string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that was never written reads as empty and fails here; the floor also turns away a
    // picture too small to show a page.
    EXPECT_GT(bytes.size(), 5000u) << shot.name;
    // These eight bytes are the signature that opens every PNG file.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << shot.name;
  }
}

}  // namespace
}  // namespace bm2
