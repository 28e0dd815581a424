// A red card's list on a real OpenGL context: the element on show, and
// under it the chooser's row, each cell a small picture of its element in a
// frame, the shown one on the highlight, a done one checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/card_chooser.h"
#include "gui/card_element.h"
#include "gui/card_view.h"
#include "render/renderer.h"
#include "scene/card_def.h"
#include "support/gl_suite.h"
#include "gl_frame.h"

namespace {

constexpr int kW = 256, kH = 256;
// Where the list's root is drawn: its element stands 17 above, the row
// 95 below.
const LS50::TVec2 kAt(128, 100);

class CardViewGL : public LS50::test::TGLSuite<kW, kH> {
 protected:
  LS50::TRenderer* R() { return LS50::TRenderer::GetInstance(); }
  void DrawFrame(const LS50::TSpritePtr& root) {
    ASSERT_TRUE(R()->BeginDraw());
    R()->FillRect(LS50::TRect(0, 0, kW - 1, kH - 1), LS50::TColor(0, 0, 0, 1), LS50::TTexturePtr());
    {
      LS50::T2dDrawGuard guard;
      root->Draw(LS50::TDrawSpec(kAt, 1.0f, 1.0f, 0), -1);
    }
    R()->EndDraw(false);
  }
  uint32_t Pixel(int x, int y) { return gl_frame::Pixel(x, y); }
  void SaveFrame(const char* name) { gl_frame::Save(name, kW, kH); }
};

TEST_F(CardViewGL, RedCardListAndItsChooser) {
  cdb_Card definition;
  definition.type = 2;
  for (const char* part : {"p0", "p0", "p1", "p2"}) {
    cdb_Element element;
    element.name = (std::string(part) + "_" + std::to_string(definition.elements.size())).c_str();
    element.kind = "green";
    element.partGroup = part;
    definition.elements.push_back(element);
  }
  TCardView view(definition);
  TRedCardChooseSystem* chooser = view.GetChooser();
  ASSERT_NE(nullptr, chooser);
  // Pictures of the test's own, one size for all parts: each part of a
  // group at its own place (side by side), the group's parts in one colour,
  // so that at the element's origin they make the whole thing.
  const uint32_t colours[] = {0xFFE02020, 0xFF20E020, 0xFF2020E0};
  for (int i = 0; i < 3; ++i) {
    auto* red = static_cast<TCardRedElement*>(view.FindElement(("p" + std::to_string(i)).c_str()));
    const auto& parts = red->GetPartSprites();
    const int width = 92 / int(parts.size());
    for (size_t p = 0; p < parts.size(); ++p)
      parts[p]->SetTexture(gl_frame::Band(92, 60, int(p) * width, int(p + 1) * width, colours[i]));
  }
  for (const auto& cell : chooser->GetCells()) {
    cell.frame->SetTexture(gl_frame::Solid(26, 40, 0xFF808080));
    cell.check->SetTexture(gl_frame::Solid(10, 10, 0xFFFFFFFF));
  }
  chooser->GetSelectionSprite()->SetTexture(gl_frame::Solid(26, 40, 0xFFE0C000));
  chooser->RefreshTextures();
  view.UpdateSprites();

  // Cell centres: the row at (-69, 186) from the list, cells at x 30, 72,
  // 114 and y 10.
  const int rowY = int(kAt.y) - 101 + 186 + 10;
  auto cellX = [](int i) { return int(kAt.x) - 69 + (i == 0 ? 30 : i == 1 ? 72 : 114); };
  DrawFrame(view.GetSprite());
  SaveFrame("card_view_red_before.png");
  EXPECT_EQ(0xE02020u, Pixel(int(kAt.x) - 23, int(kAt.y) - 101 + 84)) << "p0 on show: its first part";
  EXPECT_EQ(0xE02020u, Pixel(int(kAt.x) + 23, int(kAt.y) - 101 + 84)) << "p0 on show: its second part";
  EXPECT_EQ(0xE02020u, Pixel(cellX(0) - 3, rowY)) << "p0's cell shows its parts small";
  EXPECT_EQ(0x20E020u, Pixel(cellX(1), rowY)) << "p1's cell";
  EXPECT_EQ(0xE0C000u, Pixel(cellX(0) - 11, rowY - 18)) << "the shown cell on the highlight";
  EXPECT_EQ(0x808080u, Pixel(cellX(2) - 11, rowY - 18)) << "the others in their frames";

  // p2 comes in once p0 has left, then is found: checked, and the first
  // of the reserve (p1) comes in.
  view.Choose("p2");
  for (int i = 0; i < 40; ++i) view.Update(0.05f);
  view.HideClueImage("p2_3");
  for (int i = 0; i < 40; ++i) view.Update(0.05f);
  // Pictures drawn again: the ones in reserve or faded show whole.
  chooser->RefreshTextures();
  DrawFrame(view.GetSprite());
  SaveFrame("card_view_red_after.png");
  EXPECT_EQ(0x20E020u, Pixel(int(kAt.x), int(kAt.y) - 101 + 84)) << "p1 on show";
  EXPECT_EQ(0xFFFFFFu, Pixel(cellX(2), rowY)) << "p2 done: checked";
  EXPECT_EQ(0x808080u, Pixel(cellX(2) - 11, rowY - 18)) << "a done cell in its frame";
  EXPECT_EQ(0xE0C000u, Pixel(cellX(1) - 11, rowY - 18)) << "p1's cell on the highlight";
  EXPECT_EQ(0x808080u, Pixel(cellX(0) - 11, rowY - 18));
  EXPECT_EQ(0xE02020u, Pixel(cellX(0) - 3, rowY)) << "p0 in reserve: its picture whole";
}

}  // namespace
