// The magic square: the two missing tiles and their items, the messages
// while they are missing, putting, swapping and returning tiles, the six
// line sums and both solutions, the pincers, the grid kept between
// openings (broken saved cells start empty), and the skip.
#include <gtest/gtest.h>

#include "puzzle_bed.h"
#include "puzzles/magic_square.h"

namespace {

LS50::TPoint At(const LS50::TVec2& v) { return LS50::TPoint(int(v.x), int(v.y)); }

struct TSquareBed : TPuzzleKitBed {
  // Tiles are indexed from 0 and carry their index plus one, so tiles 2 and 4 are the missing 3
  // and 5. Their states are set before the opening so that the puzzle starts with both in.
  TMagicSquare* OpenSquare(bool tilesIn = true) {
    if (tilesIn) {
      SetState("magic_square.number3.picked", "true");
      SetState("magic_square.number5.picked", "true");
    }
    return Open<TMagicSquare>("magic_square");
  }
  // Numbers row by row; the centre is always 7.
  void Arrange(TMagicSquare* square, const int numbers[9]) {
    // Needs empty cells: a tile put on a full one would bring the old tile into the hand. Number 8
    // becomes tile 7; cell 4 is left out because its tile 6 cannot be moved.
    for (int cell = 0; cell < 9; ++cell) {
      if (cell == 4) continue;
      square->TakeTile(numbers[cell] - 1);
      square->OnMouseDown(At(TMagicSquare::CellCentre(cell)));
    }
  }
};

TEST(MagicSquare, MissingTilesComeFromTheirItemsAndClicksTalkMeanwhile) {
  TSquareBed bed;
  TMagicSquare* square = bed.OpenSquare(false);
  ASSERT_TRUE(square);
  EXPECT_FALSE(square->IsTileShown(2));
  EXPECT_FALSE(square->IsTileShown(4));
  EXPECT_FALSE(square->TakeTile(2));
  EXPECT_FALSE(bed.SkipEnabled());
  EXPECT_EQ(square->GetCellTile(4), 6);
  // TakePosted hands a message over only once, so [0] below is the message of the click just made.
  // The text changes from no_pieces to no_piece once one of the two tiles is in.
  TMessageRecorder recorder(bed.manager);
  square->OnMouseDown(LS50::TPoint(100, 100));
  EXPECT_EQ(TakePosted(recorder, "Overlay_Message")[0].params->GetStr("text"), "ch1.bg27.message_no_pieces");
  bed.Hold("item.pzzl_5");
  EXPECT_TRUE(square->OnMouseDown(LS50::TPoint(100, 100)));
  EXPECT_TRUE(square->IsTileShown(4));
  EXPECT_EQ(bed.State("magic_square.number5.picked"), "true");
  EXPECT_FALSE(bed.SkipEnabled());
  square->OnMouseDown(LS50::TPoint(100, 100));
  EXPECT_EQ(TakePosted(recorder, "Overlay_Message")[0].params->GetStr("text"), "ch1.bg27.message_no_piece");
  bed.Hold("item.key");
  square->OnMouseDown(LS50::TPoint(100, 100));
  EXPECT_EQ(TakePosted(recorder, "Overlay_Message")[0].params->GetStr("text"), "universal.wrong");
  EXPECT_TRUE(bed.Holding());
  bed.Hold("item.pzzl_3");
  square->OnMouseDown(LS50::TPoint(100, 100));
  EXPECT_TRUE(square->IsTileShown(2));
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "magic_square");
}

TEST(MagicSquare, TilesArePutSwappedAndReturned) {
  TSquareBed bed;
  TMagicSquare* square = bed.OpenSquare();
  ASSERT_TRUE(square);
  const LS50::TPoint c0 = At(TMagicSquare::CellCentre(0)), c1 = At(TMagicSquare::CellCentre(1));
  EXPECT_TRUE(square->TakeTile(0));
  EXPECT_EQ(square->GetHeld(), 0);
  square->OnMouseDown(c0);
  EXPECT_EQ(square->GetCellTile(0), 0);
  // -1 stands for an empty hand here and for an empty cell in GetCellTile, as 0 is a real tile.
  EXPECT_EQ(square->GetHeld(), -1);
  square->OnMouseDown(At(TMagicSquare::CellCentre(4)));  // the centre does nothing
  EXPECT_EQ(square->GetCellTile(4), 6);
  EXPECT_EQ(square->GetHeld(), -1);
  EXPECT_FALSE(square->TakeTile(6));
  square->TakeTile(1);
  square->OnMouseDown(c0);  // swap: 2 goes in, 1 comes into the hand
  EXPECT_EQ(square->GetCellTile(0), 1);
  EXPECT_EQ(square->GetHeld(), 0);
  square->OnMouseDown(LS50::TPoint(850, 300));  // the shelf strip
  EXPECT_EQ(square->GetHeld(), -1);
  square->OnMouseDown(c0);  // a plain pick-up
  EXPECT_EQ(square->GetHeld(), 1);
  square->OnExtendedMouseEvent(c1, 1);  // the right button sends it home
  EXPECT_EQ(square->GetHeld(), -1);
  EXPECT_EQ(square->GetCellTile(0), -1);
  // Left column 3 + 6 = 9 lights line 0; the glow comes up at 4 a second.
  square->TakeTile(2);
  square->OnMouseDown(c0);
  square->TakeTile(5);
  square->OnMouseDown(At(TMagicSquare::CellCentre(3)));
  // Cell 6 of the column is still empty: a line lights on its sum alone, without having to be
  // full.
  EXPECT_TRUE(square->IsLineOk(0));
  EXPECT_FALSE(square->IsLineOk(2));
  // 0.13 s at 4 a second gives 0.52. After 330 ms the product would be 1.32, but the glow stops at
  // 1.
  bed.Run(130);
  EXPECT_NEAR(square->GetGlowAlpha(0), 0.52f, 0.06f);
  bed.Run(200);
  EXPECT_FLOAT_EQ(square->GetGlowAlpha(0), 1.0f);
  square->TakePincers();
  EXPECT_EQ(bed.State("magic_square.pincers.picked"), "true");
  bed.CloseIt();
  // Saved cells hold tile indexes, not the numbers shown: 2 is the tile with a 3, and -1 is an
  // empty cell. The fixed centre is saved too.
  EXPECT_EQ(bed.State("magic_square.cell_0.number"), "2");
  EXPECT_EQ(bed.State("magic_square.cell_1.number"), "-1");
  EXPECT_EQ(bed.State("magic_square.cell_4.number"), "6");
  square = bed.OpenSquare();
  ASSERT_TRUE(square);
  EXPECT_EQ(square->GetCellTile(0), 2);
  EXPECT_EQ(square->GetCellTile(3), 5);
  EXPECT_TRUE(square->IsLineOk(0));
  EXPECT_FLOAT_EQ(square->GetGlowAlpha(0), 1.0f);
}

TEST(MagicSquare, BothSolutionsWinAndCloseASecondLater) {
  // The lines have different targets, unlike a usual magic square. Both grids give columns of 9,
  // 21 and 15 and rows of 14, 13 and 18: the left column is 1 + 2 + 6 in one and 6 + 2 + 1 in the
  // other.
  const int solutions[2][9] = {{1, 5, 8, 2, 7, 4, 6, 9, 3}, {6, 5, 3, 2, 7, 4, 1, 9, 8}};
  for (const auto& numbers : solutions) {
    TSquareBed bed;
    TMagicSquare* square = bed.OpenSquare();
    ASSERT_TRUE(square);
    bed.Arrange(square, numbers);
    EXPECT_TRUE(square->IsSolved());
    for (int l = 0; l < TMagicSquare::kLines; ++l) EXPECT_TRUE(square->IsLineOk(l)) << l;
    // The win is recognised with the last tile, but its state is written only after a delay that
    // is still running at 900 ms.
    bed.Run(900);
    EXPECT_EQ(bed.State("magic_square.solved"), "-");
    EXPECT_TRUE(bed.RunUntilClosed(800));
    EXPECT_EQ(bed.State("magic_square.solved"), "true");
    EXPECT_EQ(bed.State("magic_square.pincers.picked"), "true");  // not taken, still marked
  }
}

TEST(MagicSquare, BrokenSavedCellsStartEmptyAndSkipSolvesWithoutMovingTiles) {
  // One bad cell clears the whole saved grid: the valid 0 in cell 3 is lost too, and only the
  // fixed centre stays. Tile 2 is bad in the last row because just number5 is marked as picked.
  const struct {
    int cell;
    const char* value;
  } broken[] = {{0, "9"}, {0, "-2"}, {1, "6"}, {2, "2"}};  // no tile, no tile, tile 7 off centre, tile 3 not in
  for (const auto& b : broken) {
    SCOPED_TRACE(b.value);
    TSquareBed bed;
    bed.SetState("magic_square.number5.picked", "true");
    bed.SetState("magic_square.cell_3.number", "0");
    bed.SetState(LS50::str::Printf("magic_square.cell_%d.number", b.cell), b.value);
    // Opened without OpenSquare, which would mark the 3 as picked and so make the last row valid.
    TMagicSquare* square = bed.Open<TMagicSquare>("magic_square");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->GetCellTile(3), -1);
    EXPECT_EQ(square->GetCellTile(4), 6);
  }
  TSquareBed bed;
  bed.SetState("magic_square.cell_0.number", "0");
  bed.SetState("magic_square.cell_8.number", "0");  // one tile in two cells
  TMagicSquare* square = bed.OpenSquare();
  ASSERT_TRUE(square);
  EXPECT_EQ(square->GetCellTile(0), -1);
  // The tile saved in two cells is in neither now, so it can be taken again.
  square->TakeTile(0);
  square->OnMouseDown(At(TMagicSquare::CellCentre(8)));
  bed.SkipIt();
  EXPECT_TRUE(bed.RunUntilClosed(1500));
  EXPECT_EQ(bed.State("magic_square.solved"), "true");
  EXPECT_EQ(bed.State("magic_square.pincers.picked"), "true");
  // Tile 0 carries a 1, while the two solutions have 3 and 8 in this corner: the skip records the
  // win and leaves the tiles as they lie.
  EXPECT_EQ(bed.State("magic_square.cell_8.number"), "0");
}

}  // namespace
