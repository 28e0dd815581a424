/*
 * Checks how XML documents are loaded, saved and limited in depth, and how string tables are read
 * from such files and looked up. The tests that load by bare name first write their files, then
 * call TFile::BuildResourceMap, and only then load, because the map is what turns a name into a
 * file. Others parse text straight from memory, and one compares the depth walk with the tree the
 * library builds. The resource map, the assets folder and the string table's test mode are static
 * state shared between tests, so a test that changes them has to leave them usable for the next.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

#include <string>
#include <vector>

#include "core/files/string_table.h"
#include "core/files/xml_document.h"
#include "core/files/pack.h"
#include "core/files/zxml.h"
#include "core/files/file_test_folder.h"

using namespace LS50;
using qmtest::TTestFolders;

namespace {

// The `<b>` element stands on the fourth line, and the row check in the first test expects exactly
// 4. Adding or removing a line above it changes that number.
const char kDocument[] = "<?xml version=\"1.0\"?>\n<settings>\n  <a>1</a>\n  <b>two</b>\n</settings>\n";

class XmlFiles : public ::testing::Test {
 protected:
  TTestFolders folders;
};

TEST_F(XmlFiles, PlainAndPackedDocumentsLoadAlike) {
  folders.Write("assets/plain.xml", kDocument);
  folders.Write("assets/packed.xml", PackZxml(kDocument));
  // Mixes the three kinds of line end to pin down how rows are counted: "\r\n" takes `<a/>` to row
  // 2, the lone "\r" takes `<b/>` to row 3, and the next "\r\n" takes `<c/>` to row 4. Counting
  // "\r\n" as two ends, or ignoring a lone "\r", would give another result.
  folders.Write("assets/crlf.xml", "<r>\r\n<a/>\r<b/>\r\n<c/></r>");
  TFile::BuildResourceMap();
  // The second name is in capitals although the file was written as packed.xml, so this also
  // requires a lookup that ignores case.
  for (const char* name : {"plain.xml", "PACKED.XML"}) {
    LS50::TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(str(name), TIXML_ENCODING_UTF8)) << name << doc.ErrorDesc();
    const TiXmlElement* b = doc.RootElement()->FirstChildElement("b");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(ElementText(b).c_str(), "two");
    EXPECT_EQ(b->Row(), 4);
  }
  LS50::TiXmlDocument crlf;
  ASSERT_TRUE(crlf.LoadFile(str("crlf.xml")));
  EXPECT_EQ(crlf.RootElement()->FirstChildElement("c")->Row(), 4);
}

TEST_F(XmlFiles, EmptyShortAndTruncatedFilesGiveTheirErrors) {
  const std::string packed = PackZxml(kDocument);
  folders.Write("assets/empty.xml", "");
  folders.Write("assets/short.xml", "<a>");
  folders.Write("assets/cut.xml", packed.substr(0, packed.size() - 5));
  std::string badStream = packed;
  // XOR with a non-zero value is certain to change the byte, while the size stays that of the good
  // container. The damage therefore has to be noticed while unpacking, unlike in cut.xml, where
  // bytes are absent.
  badStream[14] ^= 0x55;
  folders.Write("assets/badstream.xml", badStream);
  TFile::BuildResourceMap();
  // The logged flag separates files that are merely absent or empty, which fail silently, from
  // containers that are there but damaged, which also write a line. Both directions are checked,
  // so an extra message for a missing file fails the test too.
  struct TCase {
    const char* name;
    int error;
    bool logged;
  } cases[] = {
      {"missing.xml", TiXmlBase::TIXML_ERROR_OPENING_FILE, false},
      {"empty.xml", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, false},
      {"cut.xml", TiXmlBase::TIXML_ERROR_OPENING_FILE, true},
      {"badstream.xml", TiXmlBase::TIXML_ERROR_OPENING_FILE, true},
  };
  for (const TCase& c : cases) {
    LS50::TiXmlDocument doc;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(doc.LoadFile(str(c.name)));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(doc.ErrorId(), c.error) << c.name;
    EXPECT_EQ(log.find("is truncated or damaged") != std::string::npos, c.logged) << c.name << log;
    EXPECT_EQ(doc.RootElement(), nullptr);
  }
  LS50::TiXmlDocument shortDoc;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(shortDoc.LoadFile(str("short.xml")));  // read as text, then a parse error
  EXPECT_NE(testing::internal::GetCapturedStderr().find("XML: short.xml: "), std::string::npos);
  EXPECT_NE(shortDoc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
}

// A file that gives fewer bytes than its size (here a pack member whose
// pack was cut after it was mounted) is not parsed from what did arrive:
// the first line alone is a whole document and would pass for the file.
TEST_F(XmlFiles, AFileReadShortIsAnOpeningError) {
  const std::string body = "<first/>\n<second/>\n";
  const std::string packPath = folders.Path("assets/cut.qmp");
  folders.Write("assets/cut.qmp", "");
  ASSERT_TRUE(WritePack(str(("::" + packPath).c_str()), {{"member.xml", body}}));
  TFile::BuildResourceMap();
  TFile file;
  ASSERT_TRUE(file.Open(str("member.xml"), kFileRead));
  const std::string pack = qmtest::ReadVirtual(("::" + packPath).c_str());
  // The member's text is looked up verbatim in the pack, which works because it is stored there
  // uncompressed. The newline is at index 8 of the body, so the cut keeps 9 bytes, "<first/>\n".
  // This has to come after file.Open, so that the open file still has the full size and the
  // shortage shows up only when it is read.
  const size_t at = pack.find(body);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(truncate(packPath.c_str(), static_cast<off_t>(at + body.find('\n') + 1)), 0);
  LS50::TiXmlDocument doc;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(doc.LoadFile(&file, TIXML_ENCODING_UTF8));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
  EXPECT_EQ(doc.RootElement(), nullptr);
}

// Texts cut inside a multi-byte sequence whose NUL is the last readable
// byte before an unreadable page: the parse stops at the NUL.
TEST(XmlText, ATextCutInsideAMultiByteSequenceIsNotReadPast) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, mapped);
  char* pages = static_cast<char*>(mapped);
  ASSERT_EQ(0, mprotect(pages + page, page, PROT_NONE));
  for (const std::string text : {"<?xml><p>\xED", "<r a='\xF4", "<r>\xE2\x82", "\xC3", "<r/><!--\xF0"}) {
    SCOPED_TRACE(text);
    // Places the text so that its terminating NUL is the last byte of the readable page. For the
    // one-byte text "\xC3" the start is page - 2 and the NUL is at page - 1, so a parser that
    // trusts the lead byte and steps over the NUL touches the protected page and crashes.
    char* start = pages + page - text.size() - 1;
    std::memcpy(start, text.c_str(), text.size() + 1);
    for (TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_ENCODING_UNKNOWN}) {
      LS50::TiXmlDocument doc;
      doc.Parse(start, nullptr, encoding);
      // Either outcome is accepted, since some texts already have a root element when they break
      // off. The real check is that Parse returns at all instead of faulting.
      EXPECT_TRUE(doc.Error() || doc.RootElement());
    }
  }
  munmap(mapped, 2 * page);
}

// Writes all the opening tags before all the closing ones, so with the default tags the first 3 *
// depth characters are exactly the opening half. The callers that cut the result with substr
// depend on this: Nested(200).substr(0, 600) is 200 open elements and nothing else.
std::string Nested(int depth, const std::string& open = "<e>", const std::string& close = "</e>") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Nesting past the limit is refused before the library's parse (which
// recurses once per level); what only looks like nesting is not counted.
TEST(XmlText, DocumentsNestedPastTheLimitAreRefused) {
  const std::string deep = Nested(kMaxXmlDepth + 1);
  // The limit is 256, so several cases reach it only if the parser's own rules are followed. With
  // the comment case, 200 elements stay open because their closing tags are hidden, and 200 more
  // make 400. With the \xE0 cases, the byte announces a three-byte character that takes in "</",
  // so 300 elements that look like siblings nest 300 deep. In ISO-8859-1 the same text closes each
  // one and stays two deep. An empty `<x/>` inside the 256th element is still accepted.
  const struct {
    const char* name;
    std::string text;
    bool refused;
  } cases[] = {
      {"at the limit", Nested(kMaxXmlDepth), false},
      {"one past", deep, true},
      {"60000 deep", Nested(60000), true},
      {"a million left open", Nested(1000000).substr(0, 3000000), true},
      {"attributes and empty elements", Nested(kMaxXmlDepth, "<e a='>' b=\"/>\"><x/>"), false},
      {"comments, CDATA, declarations", "<?xml version='1.0'?><!DOCTYPE r><r><!--" + deep + "--><![CDATA[" + deep +
                                            "]]></r>", false},
      {"closed siblings", "<r>" + Nested(200) + Nested(200) + "</r>", false},
      // Nodes end where the parser ends them, not where XML would.
      {"a processing instruction ends at its first '>'", "<?x>" + Nested(60000), true},
      {"a comment opened by \"<!-->\" hides closing tags",
       Nested(200).substr(0, 600) + "<!-->" + Nested(200).substr(600) + "-->" + Nested(200), true},
      {"a UTF-8 lead byte swallows a closing tag's '</'", "<?xml version='1.0'?>" + Repeat("<e>\xE0</e>", 300), true},
      {"so does one after a byte-order mark", "\xEF\xBB\xBF" + Repeat("<e>\xE0</e>", 300), true},
      {"not in a one-byte encoding", "<?xml encoding='ISO-8859-1'?><r>" + Repeat("<e>\xE0</e>", 300) + "</r>", false},
      {"nor before the declaration that names UTF-8",
       "<r>" + Repeat("<e>\xE0</e>", 300) + "</r><?xml?>" + Repeat("<e>\xE0</e>", 300), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The walk is asked directly and then through Parse, so a limit that works on its own but is
    // not applied by the document class is caught as well.
    EXPECT_EQ(c.refused, XmlNestsDeeperThan(c.text.data(), c.text.size(), kMaxXmlDepth));
    LS50::TiXmlDocument doc;
    doc.Parse(c.text.c_str());
    if (c.refused) {
      EXPECT_TRUE(doc.Error());
      EXPECT_STREQ("elements nested deeper than 256 levels", doc.ErrorDesc());
      EXPECT_EQ(nullptr, doc.RootElement());
    } else {
      EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    }
  }
}

// Counts elements only: the document, text and comment nodes add nothing but are still searched
// for children. For `<a><b/></a>` the inner element gives 1, the outer one 2, and the document
// node passes on 2. It recurses once per level, so it suits the short texts built below, not very
// deep trees.
int ElementDepth(const ::TiXmlNode* node) {
  int deepest = 0;
  for (const ::TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    deepest = std::max(deepest, ElementDepth(child));
  }
  return deepest + (node->ToElement() ? 1 : 0);
}

// Texts stitched from pieces that end nodes in surprising places: the depth
// the walk finds agrees with the tree the library builds (an element is in
// the tree even when it failed before its content, or had none).
TEST(XmlText, TheDepthWalkAgreesWithTheLibrarysParse) {
  const char* const pieces[] = {"<a>", "</a>", "<b>", "</b >", "<a/>", "<?x>", "?>", "<!-->", "-->", "<!--",
                                "<![CDATA[", "]]>", "<!x>", "\xE0", "\xC3", "\xF0", "\xEF\xBB\xBF",
                                "<?xml encoding='UTF-8'?>", "<?xml encoding='latin1'?>", "<?xml>", " ", "t",
                                "&#x3c;", "&lt;", "<a k='>'>", "<a k=\"", "\">", "'", "<_z>", "</_z>", "< a>",
                                "</a", ">"};
  // The constant seed makes the run repeatable, so a text printed by a failing assertion comes up
  // again in the next run.
  std::mt19937 random(54);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(1, 40);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int n = count(random); n > 0; --n) text += pieces[pick(random)];
    for (const TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8}) {
      // The extra NULs give a parser that steps over the full length announced by a lead byte, up
      // to four for \xF0, zeros to land on when the text ends right after that byte.
      std::string padded = text;
      padded.append(4, '\0');
      ::TiXmlDocument raw;
      raw.Parse(padded.c_str(), nullptr, encoding);
      const int built = ElementDepth(&raw);
      // Raises the limit from 0 until the walk no longer calls the text too deep, which leaves the
      // depth it measured. The loop ends because a text has at most 40 pieces and so cannot nest
      // deeper than that.
      int walked = 0;
      while (LS50::TiXmlDocument::NestsDeeperThan(padded.c_str(), walked, encoding)) ++walked;
      // The tree may be one level deeper than the walk, because an innermost element that is empty
      // or broke off before its content is a node in the tree but need not count as a level for
      // the walk. A difference of two, or a walk deeper than the tree, is an error.
      ASSERT_TRUE(walked == built || walked == built - 1)
          << "text '" << text << "' encoding " << encoding << ": walked " << walked << ", built " << built;
    }
  }
}

TEST_F(XmlFiles, AFileNestedTooDeepIsNamedInOneLine) {
  folders.Write("assets/deep.xml", PackZxml(Nested(60000)));
  TFile::BuildResourceMap();
  LS50::TiXmlDocument doc;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(doc.LoadFile(str("deep.xml")));
  const std::string log = testing::internal::GetCapturedStderr();
  // Exactly one newline means that the refusal is reported once, with the file's name, and not
  // again by another layer.
  EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_NE(std::string::npos, log.find("XML: deep.xml: elements nested deeper than 256 levels")) << log;
}

// A container whose header claims more text than its packed bytes can hold
// is refused before anything is allocated for it.
TEST(Zxml, AClaimThePackedBytesCannotBackIsRefused) {
  std::string text;
  // The explicit length of 12 is needed because of the NULs inside the literal. Without it the
  // string would end after the four letters and test a missing header instead of a false claim.
  EXPECT_FALSE(UnpackZxml(std::string("ZXML\0\0\0\0\0\0\0\x10", 12), &text));
  const std::string large(1 << 20, 'a');  // zlib's best ratio is about 1000:1
  std::string packed = PackZxml(large);
  // The untouched container is unpacked first, so the refusal further down can come only from the
  // one byte changed in between.
  ASSERT_TRUE(UnpackZxml(packed, &text));
  EXPECT_EQ(large, text);
  packed[10] = '\x7f';  // the plain length now claims 127 MiB more
  EXPECT_FALSE(UnpackZxml(packed, &text));
}

TEST_F(XmlFiles, SavedDocumentsReadBackAndKeepTheirByteOrderMark) {
  LS50::TiXmlDocument doc;
  doc.Parse(kDocument);
  ASSERT_TRUE(doc.SaveFile(str("user:saved.xml")));
  LS50::TiXmlDocument back;
  ASSERT_TRUE(back.LoadFile(str("user:saved.xml")));
  // Compares the two documents as they are written out again, not the file's bytes. The parsed
  // text had no byte-order mark, so the reloaded document must not ask for one either.
  EXPECT_STREQ(back.SaveToString().c_str(), doc.SaveToString().c_str());
  EXPECT_FALSE(back.GetWriteBom());
  doc.SetWriteBom(true);
  const std::string text = doc.SaveToString().c_str();
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("<b>two</b>"), std::string::npos);
}

// ---- The string table ----

std::string Sheet(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string text = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n";
  for (const auto& row : rows) {
    // Labels and texts go in unescaped, so callers must pass valid XML text. The "entities" row
    // uses this to put raw references in front of the parser.
    text += "<Row><Cell><Data ss:Type=\"String\">" + row.first + "</Data></Cell>";
    text += "<Cell><Data ss:Type=\"String\">" + row.second + "</Data></Cell></Row>\n";
  }
  return text + "</Table></Worksheet></Workbook>\n";
}

// Loads one table from three folders before each test. The label "shared" is defined in all of
// them with the folder's name as its text, so a lookup shows which file won; the tests expect
// "common". user/other.xml defines it too, but its name is not that of a string file and it must
// not be loaded.
class Strings : public ::testing::Test {
 protected:
  void SetUp() override {
    folders.Write("assets/strings.xml", Sheet({{"hello", "Hello %1%!"},
                                               {"pct", "100%%"},
                                               {"tail", "50%"},
                                               {"badtail", "%nosuch% 50%"},
                                               {"ref", "[%other%]"},
                                               {"other", "raw %1%"},
                                               {"empty", ""},
                                               {"two", "%2% then %1%"},
                                               {"five", "%5%"},
                                               {"zero", "%0%"},
                                               {"six", "%6%"},
                                               {"padded", "%0000000002%"},
                                               {"missingref", "%nosuch%"},
                                               {"entities", "&amp;lt; &#x41;&#66; &lt;b&gt; &bogus; &#X41;"},
                                               {"words", "ab cde"},
                                               {"FLASH_title", "t"},
                                               {"flash01_02", "f"},
                                               {"shared", "assets"}}));
    folders.Write("user/strings_extra.xml", Sheet({{"shared", "user"}, {"user_only", "u"}}));
    folders.Write("user/other.xml", Sheet({{"shared", "not a string file"}}));
    folders.Write("common/string-common.xml", PackZxml(Sheet({{"shared", "common"}})));
    TFile::BuildResourceMap();
    // Test mode is static and would mask every expected text if an earlier test had left it on.
    TStringTable::SetTestMode(false);
    ASSERT_TRUE(table.LoadStartupFiles());
  }
  TTestFolders folders;
  TStringTable table;
};

TEST_F(Strings, ParametersEscapesAndFallbacks) {
  // Parameters are expanded themselves before they go in: "%%" arrives as "%", and "%other%" as
  // that label's text, whose own "%1%" is then left alone. Slots 1 to 5 exist, so "%5%" with only
  // two values given is empty, while "%0%" and "%6%" are not slots and make the whole lookup fail.
  // Leading zeros do not matter: "%0000000002%" is slot 2. In "entities", "&amp;lt;" is decoded
  // once only, to "&lt;", and unknown references stay as written.
  struct TCase {
    const char* label;
    const char* p1;
    const char* p2;
    const char* expected;
  } cases[] = {
      {"hello", "Ann", "", "Hello Ann!"},
      {"hello", "%%", "", "Hello %!"},
      {"hello", "%other%", "", "Hello raw %1%!"},
      {"hello", "%x", "", "#####"},
      {"hello", "%nosuch%", "", "#####"},
      {"pct", "", "", "100%"},
      {"ref", "", "", "[raw %1%]"},
      {"empty", "", "", ""},
      {"two", "a", "b", "b then a"},
      {"five", "a", "b", ""},
      {"zero", "a", "", "#####"},
      {"six", "a", "", "#####"},
      {"padded", "a", "b", "b"},
      {"missingref", "", "", "#####"},
      {"absent", "", "", "#####"},
      {"entities", "", "", "&lt; AB <b> &bogus; &#X41;"},
      {"shared", "", "", "common"},
      {"user_only", "", "", "u"},
  };
  for (const TCase& c : cases) {
    testing::internal::CaptureStderr();
    str got = table.GetString(str(c.label), str(c.p1), str(c.p2));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(got.c_str(), c.expected) << c.label << " " << c.p1;
    const bool missing = std::string(c.expected) == "#####";
    // The log line must appear exactly when the result is "#####", and it names the label that was
    // asked for, not the inner label or parameter that could not be resolved.
    EXPECT_EQ(log.find(std::string(" ##### : Missing string for label '") + c.label + "'") != std::string::npos,
              missing)
        << c.label << log;
  }
}

TEST_F(Strings, AnUnclosedPercentIsKeptAndLogged) {
  testing::internal::CaptureStderr();
  EXPECT_STREQ(table.GetString(str("tail")).c_str(), "50%");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Non-matched percent (%) escape found in string tail, '50%'"),
            std::string::npos);
  // An escape before it that cannot be filled ends the lookup first: only its line is written.
  testing::internal::CaptureStderr();
  EXPECT_STREQ(table.GetString(str("badtail")).c_str(), "#####");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(" ##### : Missing string for label 'badtail'"), std::string::npos) << log;
  EXPECT_EQ(log.find("Non-matched"), std::string::npos) << log;
}

TEST_F(Strings, RowsCellsAndPackedFilesReadAlike) {
  // Covers rows with an odd number of cells. A single cell makes a label with empty text, a row
  // without data is skipped, and cells after the second are ignored, so three rows give a count of
  // 2. The rows also stand at the top level, without the workbook elements around them.
  const std::string rowsText =
      "<Row><Data>one</Data></Row><Row><Cell/></Row>"
      "<Row><Data>a</Data><Data>b</Data><Data>c</Data></Row>";
  folders.Write("assets/rows.xml", rowsText);
  folders.Write("assets/rows.zxml", PackZxml(rowsText));
  TFile::BuildResourceMap();
  for (const char* name : {"rows.xml", "rows.zxml"}) {
    TStringTable rows;
    ASSERT_TRUE(rows.Load(str(name)));
    EXPECT_EQ(rows.Count(), 2u) << name;
    EXPECT_STREQ(rows.GetString(str("one")).c_str(), "");
    EXPECT_STREQ(rows.GetString(str("a")).c_str(), "b");
  }
}

TEST_F(Strings, DamagedPackedFilesAreSkippedWithALine) {
  const std::string packed = PackZxml(Sheet({{"x", "y"}}));
  folders.Write("user/strings_bad.xml", packed.substr(0, packed.size() - 3));
  // Has the container's mark but ends one byte later, so it must be reported as damaged and not
  // read as plain text.
  folders.Write("user/strings_short.xml", "ZXML\x01");
  TFile::BuildResourceMap();
  testing::internal::CaptureStderr();
  TStringTable again;
  EXPECT_TRUE(again.LoadStartupFiles());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("strings_bad.xml is truncated or damaged"), std::string::npos) << log;
  EXPECT_NE(log.find("strings_short.xml is truncated or damaged"), std::string::npos) << log;
  EXPECT_FALSE(again.Has(str("x")));
  EXPECT_STREQ(again.GetString(str("shared")).c_str(), "common");
  // A failed Load also drops what the table held before: "shared" was found just above, yet the
  // count is now 0.
  EXPECT_FALSE(again.Load(str("nosuch.xml")));
  EXPECT_EQ(again.Count(), 0u);
}

TEST_F(Strings, TestModeMasksEveryCharacterButBlanks) {
  TStringTable::SetTestMode(true);
  EXPECT_STREQ(table.GetString(str("words")).c_str(), "xx xxx");
  // Masking comes after the parameters are filled in and works on characters, not bytes: "Hello
  // é!" becomes "xxxxx xx", with one x for the two-byte letter. The table was loaded with test
  // mode off, so the mask is applied at lookup.
  EXPECT_STREQ(table.GetString(str("hello"), str("é")).c_str(), "xxxxx xx");
  TStringTable::SetTestMode(false);
}

TEST_F(Strings, FlashLabelsPreferThePrefix) {
  std::vector<str> labels;
  table.GetFlashLabels(&labels);
  // One label with the "FLASH_" prefix is enough to leave out flash01_02. The second table has no
  // such label, so names with a digit right after "flash" are taken instead, and "flash" and
  // "flashx" are not.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_STREQ(labels[0].c_str(), "FLASH_title");
  folders.Write("assets/flash.xml", Sheet({{"flash01_02", "a"}, {"flash", "b"}, {"flashx", "c"}, {"flash7", "d"}}));
  TFile::BuildResourceMap();
  TStringTable numbered;
  ASSERT_TRUE(numbered.Load(str("flash.xml")));
  labels.clear();
  numbered.GetFlashLabels(&labels);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_STREQ(labels[0].c_str(), "flash01_02");
  EXPECT_STREQ(labels[1].c_str(), "flash7");
}

}  // namespace

namespace {

// The demo content as the build lays it out: settings loose, strings packed.
TEST(DemoContent, SettingsAndStringsReadThroughTheFileLayer) {
  // The map left by earlier tests is dropped before the folder changes, and the end of the test
  // clears it again and sets the folder back to "assets", since both are shared by the whole
  // process.
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
  TFile::BuildResourceMap();
  LS50::TiXmlDocument settings;
  ASSERT_TRUE(settings.LoadFile(str((std::string("::") + QM_ASSETS_DIR + "/settings.xml").c_str()),
                                TIXML_ENCODING_UTF8));
  EXPECT_NE(settings.RootElement()->FirstChildElement(), nullptr);

  EXPECT_EQ(TFile::ResolvePath(str("strings.xml"), true).c_str()[0], '@');  // from demo.qmp
  TStringTable strings;
  ASSERT_TRUE(strings.LoadStartupFiles());
  EXPECT_STREQ(strings.GetString(str("app_title")).c_str(), "Hollow Lantern: Collector's Edition");
  EXPECT_STREQ(strings.GetString(str("items_left"), str("3"), str("7")).c_str(), "3 of 7 items found");
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

}  // namespace
