// A text drawn again unchanged sends the spans it recorded as one stamped
// list; a text whose draw changed in any way is drawn afresh, and its next
// recording carries a new identity. Spans are caught before the renderer, on
// hand-made fonts whose glyphs are boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/mini_vec_draw.h"
#include "ui/mvec_font.h"
#include "ui/text_graphic.h"
#include "text_test_util.h"

namespace LS50 {
namespace {

// ASCII 32..126, each glyph a box of its own width so that every letter
// leaves other spans.
std::vector<test::TTestGlyph> BoxGlyphs() {
  std::vector<test::TTestGlyph> glyphs;
  glyphs.push_back(test::Blank(' ', 10));
  for (uint32_t c = 33; c < 127; ++c) glyphs.push_back(test::BoxGlyph(c, 1, -10, 2 + static_cast<int>(c % 7), 0, 10));
  return glyphs;
}

// What one draw sent: its bytes, and the identity of each list (0: none).
struct TSent {
  std::vector<uint8_t> bytes;
  std::vector<uint64_t> identities;
  bool Stamped() const { return identities.size() == 1 && identities[0] != 0; }
  bool Unstamped() const {
    for (uint64_t identity : identities)
      if (identity != 0) return false;
    return !identities.empty();
  }
};

class TSentSink : public TSpanSink {
 public:
  void OnSpans(const TScreenVert* v, int count) override { Add(v, count, 0); }
  void OnStampedSpans(const TScreenVert* v, int count, uint64_t identity) override { Add(v, count, identity); }
  TSent sent;

 private:
  void Add(const TScreenVert* v, int count, uint64_t identity) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(v);
    sent.bytes.insert(sent.bytes.end(), bytes, bytes + static_cast<size_t>(count) * sizeof(TScreenVert));
    sent.identities.push_back(identity);
  }
};

// The inputs of a draw besides the graphic.
struct TArgs {
  TVec2 position = TVec2(3, 4);
  float maxHeight = 200, scale = 1, alpha = 1;
};

const char kText[] = "<a id='go' color='00ff00'>Go</a> find the <i>lantern</i><br>and the key<br>by the door";

class TextReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    size_t size = 0;
    uint8_t* image = test::MakeFontImage(BoxGlyphs(), &size);
    TTextGraphic::GetSharedFontCache()["boxes"] = new TMvecFont(image, size);
  }
  static void TearDownTestSuite() { TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache()); }
  void SetUp() override {
    TQmMiniVecDraw::DestroyInstance();
    TQmMiniVecDraw::GetInstance()->SetSpanSink(&sink);
  }
  void TearDown() override { TQmMiniVecDraw::DestroyInstance(); }

  static std::unique_ptr<TTextGraphic> Make() {
    return std::unique_ptr<TTextGraphic>(TTextGraphic::Create(kText, 200, 100, 0, "boxes", 15, TColor(1, 0, 0, 1)));
  }
  TSent Draw(TTextGraphic& g, const TArgs& args) {
    sink.sent = TSent();
    g.Draw(args.position, args.maxHeight, args.scale, args.alpha, boost::shared_ptr<TTexture>());
    return sink.sent;
  }

  TSentSink sink;
};

TEST_F(TextReplay, AnUnchangedTextIsRecordedOnItsSecondDrawAndSentStampedFromThen) {
  std::unique_ptr<TTextGraphic> g = Make();
  const TArgs args;
  const TSent first = Draw(*g, args), second = Draw(*g, args), third = Draw(*g, args);
  EXPECT_TRUE(first.Unstamped());
  ASSERT_TRUE(second.Stamped()) << "recorded, and sent as one list";
  EXPECT_EQ(second.identities, third.identities) << "replayed";
  EXPECT_EQ(g->GetReplay().GetIdentity(), second.identities[0]);
  EXPECT_FALSE(first.bytes.empty());
  EXPECT_EQ(first.bytes, second.bytes);
  EXPECT_EQ(first.bytes, third.bytes);
}

TEST_F(TextReplay, AChangedInputDrawsAfreshAndItsNextRecordingHasANewIdentity) {
  struct TCase {
    const char* name;
    std::function<void(TTextGraphic&, TArgs&)> change;
  } cases[] = {
      {"colour", [](TTextGraphic& g, TArgs&) { g.SetColor(TColor(0, 0, 1, 1)); }},
      {"alpha", [](TTextGraphic&, TArgs& a) { a.alpha = 0.5f; }},
      {"position", [](TTextGraphic&, TArgs& a) { a.position.x += 5; }},
      {"a quarter pixel", [](TTextGraphic&, TArgs& a) { a.position.y += 0.25f; }},
      {"scale", [](TTextGraphic&, TArgs& a) { a.scale = 1.5f; }},
      {"height", [](TTextGraphic&, TArgs& a) { a.maxHeight = 20; }},
      {"text", [](TTextGraphic& g, TArgs&) { g.SetText("<a id='go' color='00ff00'>Go</a> find the lamp"); }},
      {"hovered link",
       [](TTextGraphic& g, TArgs&) {
         const TPoint over(2, 5);
         ASSERT_TRUE(g.UpdateHoverLink(&over));
       }},
      {"line spacing", [](TTextGraphic& g, TArgs&) { g.SetLineSpacing(7); }},
      {"first line", [](TTextGraphic& g, TArgs&) { g.SetFirstVisibleLine(1); }},
      {"rotation", [](TTextGraphic& g, TArgs&) { g.SetRotation(10, 20, 10); }},
      {"alignment", [](TTextGraphic& g, TArgs&) { g.SetFlags(kTextCenter); }},
      {"font size", [](TTextGraphic& g, TArgs&) { g.SetFontSize(20); }},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TTextGraphic> g = Make();
    TArgs args;
    Draw(*g, args);
    const TSent replayed = Draw(*g, args);
    ASSERT_TRUE(replayed.Stamped()) << c.name;

    c.change(*g, args);
    std::unique_ptr<TTextGraphic> fresh = Make();
    TArgs freshArgs;
    c.change(*fresh, freshArgs);
    const TSent expected = Draw(*fresh, freshArgs);
    ASSERT_NE(replayed.bytes, expected.bytes) << c.name << ": the change shows";

    const TSent changed = Draw(*g, args);
    EXPECT_TRUE(changed.Unstamped()) << c.name;
    EXPECT_EQ(expected.bytes, changed.bytes) << c.name;
    EXPECT_EQ(0u, g->GetReplay().GetIdentity()) << c.name;
    const TSent again = Draw(*g, args);
    ASSERT_TRUE(again.Stamped()) << c.name;
    EXPECT_NE(replayed.identities[0], again.identities[0]) << c.name;
    EXPECT_EQ(expected.bytes, again.bytes) << c.name;
    EXPECT_EQ(again.identities, Draw(*g, args).identities) << c.name;
  }
}

// Entries 1 and 255 are set by every run; the others only by glyphs' own
// colours, and spans replayed from the glyph cache take them as they are.
TEST_F(TextReplay, AnotherPaletteEntryChangedStopsTheReplay) {
  std::unique_ptr<TTextGraphic> g = Make();
  const TArgs args;
  Draw(*g, args);
  ASSERT_TRUE(Draw(*g, args).Stamped());
  TQmMiniVecDraw::GetInstance()->SetColor(2, TColor(0, 1, 0, 1), 1);
  EXPECT_TRUE(Draw(*g, args).Unstamped());
  EXPECT_TRUE(Draw(*g, args).Stamped());
  // Run colours are the text's own: no effect.
  TQmMiniVecDraw::GetInstance()->SetColor(1, TColor(0, 1, 0, 1), 1);
  EXPECT_TRUE(Draw(*g, args).Stamped());
}

// More spans than one line list holds: they go out as they come, unstamped,
// in every draw.
TEST_F(TextReplay, ATextTooLargeForOneListIsNeverStamped) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "xxxx ";
  std::unique_ptr<TTextGraphic> g(TTextGraphic::Create(text.c_str(), 400, 100, 0, "boxes", 60, TColor(1, 0, 0, 1)));
  TArgs args;
  args.maxHeight = 1e6f;
  const TSent first = Draw(*g, args);
  ASSERT_GT(first.bytes.size(), sizeof(TScreenVert) * TQmMiniVecDraw::kMaxRecordedVerts);
  for (int i = 0; i < 2; ++i) {
    const TSent again = Draw(*g, args);
    EXPECT_TRUE(again.Unstamped()) << i;
    EXPECT_EQ(first.bytes, again.bytes) << i;
  }
  EXPECT_EQ(0u, g->GetReplay().GetIdentity());
}

TEST_F(TextReplay, TwoTextsNeverShareAnIdentity) {
  std::unique_ptr<TTextGraphic> a = Make(), b = Make();
  const TArgs args;
  for (int i = 0; i < 3; ++i) {
    Draw(*a, args);
    Draw(*b, args);
  }
  ASSERT_NE(0u, a->GetReplay().GetIdentity());
  EXPECT_NE(a->GetReplay().GetIdentity(), b->GetReplay().GetIdentity());
}

}  // namespace
}  // namespace LS50
