// The mosaic: the first deal (each figure on two tiles), tiles opened in
// pairs (unequal ones turn back after half a second, equal ones complete
// after a second), the win two seconds after the last pair, completed
// figures kept between openings, broken saved deals dealt afresh, pieces
// lit, and the skip.
#include <gtest/gtest.h>

#include <vector>

#include "puzzle_bed.h"
#include "puzzles/mosaic_puzzle.h"

namespace {

struct TCellRef {
  int c, r;
};

struct TMosaicBed : TPuzzleKitBed {
  TMosaic_Puzzle* OpenMosaic() { return Open<TMosaic_Puzzle>("mosaic_puzzle"); }
  // The two tiles of each figure, from the puzzle's own deal.
  static std::vector<std::vector<TCellRef>> Pairs(TMosaic_Puzzle* mosaic) {
    std::vector<std::vector<TCellRef>> pairs(TMosaic_Puzzle::kFigures);
    for (int c = 0; c < TMosaic_Puzzle::kCols; ++c)
      for (int r = 0; r < TMosaic_Puzzle::kRows; ++r) pairs[mosaic->GetFigure(c, r)].push_back({c, r});
    return pairs;
  }
};

TEST(MosaicPuzzle, TheFirstDealPutsEveryFigureOnTwoTiles) {
  TMosaicBed bed;
  TMosaic_Puzzle* mosaic = bed.OpenMosaic();
  ASSERT_TRUE(mosaic);
  EXPECT_EQ(bed.State("mosaic_puzzle.first_run.state"), "false");
  EXPECT_TRUE(bed.SkipEnabled());
  for (const auto& pair : TMosaicBed::Pairs(mosaic)) {
    ASSERT_EQ(pair.size(), 2u);
    for (const TCellRef& t : pair)
      EXPECT_EQ(bed.State(LS50::str::Printf("mosaic_puzzle.%d_%d_category", t.c, t.r)),
                LS50::str::Printf("%d", mosaic->GetFigure(t.c, t.r)));
  }
  mosaic->LightPiece(6);
  EXPECT_TRUE(mosaic->IsPieceLit(6));
  EXPECT_FALSE(mosaic->IsPieceLit(0));
}

TEST(MosaicPuzzle, PairsTurnBackOrCompleteAndAllSixWin) {
  TMosaicBed bed;
  TMosaic_Puzzle* mosaic = bed.OpenMosaic();
  ASSERT_TRUE(mosaic);
  const auto pairs = TMosaicBed::Pairs(mosaic);
  // Two different figures: both open, nothing else opens, both back after 0.5 s.
  const TCellRef a = pairs[0][0], b = pairs[1][0], c = pairs[2][0];
  EXPECT_TRUE(mosaic->OpenTile(a.c, a.r));
  EXPECT_FALSE(mosaic->OpenTile(a.c, a.r));
  EXPECT_TRUE(mosaic->OpenTile(b.c, b.r));
  EXPECT_FALSE(mosaic->OpenTile(c.c, c.r));
  bed.Run(455);
  EXPECT_TRUE(mosaic->IsOpen(a.c, a.r));
  bed.Run(65);
  EXPECT_FALSE(mosaic->IsOpen(a.c, a.r));
  EXPECT_FALSE(mosaic->IsOpen(b.c, b.r));
  EXPECT_TRUE(mosaic->IsActive(a.c, a.r));
  // A matching pair completes after a second.
  for (int f = 0; f < TMosaic_Puzzle::kFigures; ++f) {
    mosaic->OpenTile(pairs[f][0].c, pairs[f][0].r);
    mosaic->OpenTile(pairs[f][1].c, pairs[f][1].r);
    if (f == 0) {
      bed.Run(900);
      EXPECT_FALSE(mosaic->IsComplete(0));
    }
    bed.Run(1100);
    EXPECT_TRUE(mosaic->IsComplete(f));
    EXPECT_FALSE(mosaic->IsActive(pairs[f][0].c, pairs[f][0].r));
    const char* const names[] = {"dragon", "wyrm", "bamboo", "circle", "bird", "point"};
    EXPECT_EQ(bed.State(LS50::str("mosaic_puzzle.") + names[f] + ".category"), "complete");
    if (f == 2) {  // closed halfway: the completed figures stay off the board
      bed.CloseIt();
      mosaic = bed.OpenMosaic();
      ASSERT_TRUE(mosaic);
      EXPECT_FALSE(mosaic->IsActive(pairs[1][1].c, pairs[1][1].r));
      EXPECT_TRUE(mosaic->IsActive(pairs[3][0].c, pairs[3][0].r));
    }
  }
  bed.Run(1800);
  EXPECT_EQ(bed.State("g.mosaic_puzzle.state"), "-");
  EXPECT_TRUE(bed.RunUntilClosed(1000));  // two seconds, then the zoom-out
  EXPECT_EQ(bed.State("g.mosaic_puzzle.state"), "solved");
}

TEST(MosaicPuzzle, BrokenSavedDealsAreDealtAfreshAndSkipSolves) {
  const struct {
    const char* cell00;
    const char* cell01;
  } broken[] = {{"6", "0"}, {"-1", "0"}, {"0", "0"}};  // no figure, no figure, a figure on three tiles
  for (const auto& b : broken) {
    SCOPED_TRACE(b.cell00);
    TMosaicBed bed;
    ASSERT_TRUE(bed.OpenMosaic());
    bed.CloseIt();
    bed.SetState("mosaic_puzzle.0_0_category", b.cell00);
    bed.SetState("mosaic_puzzle.0_1_category", b.cell01);
    bed.SetState("mosaic_puzzle.0_2_category", "0");
    TMosaic_Puzzle* mosaic = bed.OpenMosaic();
    ASSERT_TRUE(mosaic);
    for (const auto& pair : TMosaicBed::Pairs(mosaic)) EXPECT_EQ(pair.size(), 2u);
  }
  TMosaicBed bed;
  ASSERT_TRUE(bed.OpenMosaic());
  bed.SkipIt();
  EXPECT_EQ(bed.State("g.mosaic_puzzle.state"), "solved");
  EXPECT_TRUE(bed.RunUntilClosed(1000));
}

}  // namespace
