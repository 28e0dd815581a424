// What the second group of puzzles shares: first run, numbers and
// range-checked indices in the chapter's states, the item in the hand, an
// item handed out of a puzzle and the cursor kinds.
#include <gtest/gtest.h>

#include "puzzle_bed.h"
#include "puzzles/puzzle_kit.h"

namespace {

// A puzzle with nothing of its own, to run the shared pieces on.
class TBarePuzzle : public TPuzzle {
 public:
  void Init() override {}
  void Start() override {}
  void SaveState() override {}
  void Skip() override { Close(); }
  void RefreshTextures() override {}
};

struct TKitBed : TPuzzleKitBed {
  // Builds the puzzle by hand and passes it to OpenWith with its own request, so the test doesn't
  // depend on a puzzle known to the launcher by name. A refused opening gives null, which is why
  // callers assert on the result first.
  TBarePuzzle* OpenBare() {
    auto* puzzle = new TBarePuzzle;
    TPuzzleLauncher::TRequest request;
    request.name = "bare_puzzle";
    request.large = true;
    return Launcher()->OpenWith(puzzle, request) ? puzzle : nullptr;
  }
};

TEST(PuzzleKit, StatesFirstRunAndRangeCheckedIndices) {
  TKitBed bed;
  TBarePuzzle* puzzle = bed.OpenBare();
  ASSERT_TRUE(puzzle);
  // The first call answers true and leaves "false" under the prefix plus ".first_run.state"; that
  // stored text is what turns the second call down.
  EXPECT_TRUE(PuzzleKit::TakeFirstRun(*puzzle, "bare"));
  EXPECT_EQ(bed.State("bare.first_run.state"), "false");
  EXPECT_FALSE(PuzzleKit::TakeFirstRun(*puzzle, "bare"));

  // Each row is read with 5 as the fallback, yet "abc" and "" give 0: the fallback is for a key
  // that has no state, not for text without a number.
  const struct {
    const char* text;
    int number;  // leading number, 0 when none
  } numbers[] = {{"12", 12}, {"-30", -30}, {"7abc", 7}, {"abc", 0}, {"", 0}};
  for (const auto& c : numbers) {
    bed.SetState("bare.n", c.text);
    EXPECT_EQ(PuzzleKit::GetInt(*puzzle, "bare.n", 5), c.number) << c.text;
  }
  EXPECT_EQ(PuzzleKit::GetInt(*puzzle, "bare.missing", 5), 5);
  PuzzleKit::SetIntSilent(*puzzle, "bare.n", -4);
  EXPECT_EQ(bed.State("bare.n"), "-4");

  const LS50::str keys[2] = {"bare.i0", "bare.i1"};
  // With a limit of 4 the valid indices are 0 to 3. One bad text refuses the whole pair, whichever
  // place it is in: "4" fails in the first, "-1" in the second.
  const struct {
    const char* a;
    const char* b;
    bool ok;
  } indices[] = {{"0", "3", true}, {"4", "0", false}, {"0", "-1", false}, {"x", "1", false}, {"", "1", false}};
  for (const auto& c : indices) {
    bed.SetState(keys[0], c.a);
    bed.SetState(keys[1], c.b);
    // Starts outside the valid range, so the 3 expected below can only come from the call. After a
    // refusal the contents are not checked.
    int out[2] = {-9, -9};
    EXPECT_EQ(PuzzleKit::ReadIndices(*puzzle, "bare", keys, 2, 4, out), c.ok) << c.a << "," << c.b;
    if (c.ok) {
      EXPECT_EQ(out[1], 3);
    }
  }
  // Rows are value, size, result. Negative values wrap upwards: -9 with size 4 gives -9 + 12 = 3,
  // where a plain C++ % would leave -1.
  const int wraps[][3] = {{5, 4, 1}, {-1, 4, 3}, {-9, 4, 3}, {3, 4, 3}, {0, 10, 0}};
  for (const auto& w : wraps) EXPECT_EQ(PuzzleKit::Wrap(w[0], w[1]), w[2]);
}

TEST(PuzzleKit, HeldItemsAreTakenOrRefusedAndAnItemIsHandedOut) {
  TKitBed bed;
  TBarePuzzle* puzzle = bed.OpenBare();
  ASSERT_TRUE(puzzle);
  TMessageRecorder recorder(bed.manager);
  // The recorder is already listening here, and only one message is expected after the next call,
  // so an empty hand must post nothing.
  EXPECT_EQ(PuzzleKit::UseHeldItem({"item.a", "item.b"}).held, PuzzleKit::EHeld::kEmptyHand);
  bed.Hold("item.c");
  EXPECT_EQ(PuzzleKit::UseHeldItem({"item.a", "item.b"}).held, PuzzleKit::EHeld::kWrongItem);
  EXPECT_TRUE(bed.Holding());
  std::vector<TPosted> wrong = TakePosted(recorder, "Overlay_Message");
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0].params->GetStr("text"), "universal.wrong");
  EXPECT_DOUBLE_EQ(wrong[0].params->GetDouble("dur", 0), 6.0);
  bed.Hold("item.b");
  const PuzzleKit::TItemUse use = PuzzleKit::UseHeldItem({"item.a", "item.b"});
  EXPECT_EQ(use.held, PuzzleKit::EHeld::kTaken);
  // The index is the place in the list passed in, so "item.b" gives 1. Only a match empties the
  // hand; the wrong item above stayed in it.
  EXPECT_EQ(use.index, 1);
  EXPECT_FALSE(bed.Holding());

  EXPECT_FALSE(PuzzleKit::IsFound(*puzzle, "item.disc"));
  PuzzleKit::HandOutItem(*puzzle, "item.disc", "no.such.tex", LS50::TVec2(300, 200));
  EXPECT_TRUE(PuzzleKit::IsFound(*puzzle, "item.disc"));
  EXPECT_EQ(bed.State("item.disc.grobj"), "found");
  std::vector<TPosted> out = TakePosted(recorder, "GreenObjectClicked1");
  ASSERT_EQ(out.size(), 1u);
  const TLuaTableWrapper& t = *out[0].params;
  EXPECT_EQ(t.GetStr("name"), "item.disc.grobj");
  EXPECT_EQ(t.GetStr("inv_name"), "item.disc");
  EXPECT_EQ(t.GetStr("texture"), "no.such.tex");
  EXPECT_EQ(t.GetStr("rays"), "gui.rays.tex");
  EXPECT_EQ(t.GetStr("inzoom"), "false");
  EXPECT_DOUBLE_EQ(t.GetDouble("x", 0), 300);
  // The default of -1 makes a lost "y" fail here, as 0 is the value expected.
  EXPECT_DOUBLE_EQ(t.FindChild("zoom")->GetDouble("y", -1), 0);
  EXPECT_DOUBLE_EQ(t.GetDouble("scale_start", 0), 0.8);  // no texture: s is at least 1
  EXPECT_DOUBLE_EQ(t.GetDouble("scale_dest", 0), 1.5);

  EXPECT_TRUE(PuzzleKit::SetCursor(PuzzleKit::ECursor::kTake));
  EXPECT_TRUE(PuzzleKit::SetCursor(PuzzleKit::ECursor::kPuzzle));
  // The cursor does change here, from kPuzzle to kNormal, so the result tells which kind was asked
  // for and not whether something changed.
  EXPECT_FALSE(PuzzleKit::SetCursor(PuzzleKit::ECursor::kNormal));
}

}  // namespace
