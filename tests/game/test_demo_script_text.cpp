// The Lua scripts written inside the demo's XML files reach the game as the
// XML reader gives them: runs of white space, line breaks included, become
// one blank. A Lua line comment there does not end at its line but takes
// every statement after it with it, silently (the hall once lost its
// darkness and ghost so). Such scripts hold no line comments.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Where a Lua line comment starts in the text, outside quoted strings and
// not a block comment "--[[" or "--[=["; npos when there is none.
size_t LineComment(const std::string& text) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      const bool block = i + 2 < text.size() && text[i + 2] == '[' && i + 3 < text.size() &&
                         (text[i + 3] == '[' || text[i + 3] == '=');
      if (!block) return i;
      const size_t end = text.find("]]", i);
      if (end == std::string::npos) return std::string::npos;
      i = end + 1;
    }
  }
  return std::string::npos;
}

TEST(DemoScriptText, TheScannerFindsLineCommentsOnly) {
  const struct {
    const char* text;
    bool comment;
  } cases[] = {
      {"SetState('a', 'b') -- then the rest", true},
      {"-- a note first SetState('a', 'b')", true},
      {"x = 1 --[[ a block ]] y = 2", false},
      {"x = 1 --[=[ a block ]=] y = 2", false},
      {"Say(\"a -- dash\") Say('b -- too')", false},
      {"Say(\"an \\\" -- escaped quote\")", false},
      {"x = 1 --[[ a block ]] y = 2 -- and a line", true},
      {"x = a - -b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.comment, LineComment(c.text) != std::string::npos) << c.text;
}

void CheckTexts(const TiXmlNode* node, const std::string& file, int* texts) {
  for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlText* text = child->ToText()) {
      ++*texts;
      const std::string value = text->ValueStr();
      const size_t at = LineComment(value);
      EXPECT_EQ(std::string::npos, at) << file << " <" << node->ValueStr() << ">: \""
                                       << value.substr(at == std::string::npos ? 0 : at, 80) << "\"";
    }
    CheckTexts(child, file, texts);
  }
}

TEST(DemoScriptText, TheChaptersScriptsHoldNoLineComment) {
  int files = 0, texts = 0;
  for (const char* folder : {"chapters", "scripts/scriptmanager"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QM_ASSETS_DIR) / folder)) {
      if (entry.path().extension() != ".xml") continue;
      TiXmlDocument doc;
      ASSERT_TRUE(doc.LoadFile(entry.path().string().c_str())) << entry.path();
      CheckTexts(&doc, entry.path().string(), &texts);
      ++files;
    }
  }
  EXPECT_GT(files, 10);
  EXPECT_GT(texts, 100);
}

}  // namespace
