// The strategy-guide book read from an XML fixture: its parts, pages,
// button kinds, texts, and paging with and without disabled pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/files/xml_document.h"
#include "extras/gg_book.h"

using LS50::TPoint;

namespace {

// Buttons are rectangles so the tests need no pictures.
const char* kFixture = R"(<?xml version="1.0"?>
<GameGuide>
  <Background><Pos x="0" y="0"/></Background>
  <ButtonPrev hittype="rect"><Pos x="100" y="700"/><Rect x="0" y="0" w="50" h="40"/>
    <ImageIdle/><ImageDisabled/></ButtonPrev>
  <ButtonNext hittype="rect"><Pos x="900" y="700"/><Rect x="0" y="0" w="50" h="40"/>
    <ImageIdle/><ImageDisabled/></ButtonNext>
  <ButtonContent hittype="rect"><Pos x="500" y="700"/><Rect x="0" y="0" w="50" h="40"/>
    <ImageIdle/><ImageDisabled/></ButtonContent>
  <ButtonClose hittype="circle"><Pos x="950" y="20"/><ImageIdle/></ButtonClose>
  <ZoomStructure scale="4">
    <ButtonClose hittype="rect"><Pos x="10" y="10"/><Rect x="0" y="0" w="30" h="30"/><ImageIdle/></ButtonClose>
    <ZoomImage layer="5"><Pos x="200" y="100"/></ZoomImage>
  </ZoomStructure>
  <Page>
    <Button type="page" page_number="2" hittype="rect" layer="3"><Pos x="300" y="300"/>
      <Rect x="0" y="0" w="100" h="20"/><ImageIdle/></Button>
    <Button type="Zoom" hittype="rect"><Pos x="10" y="10"/><Rect x="0" y="0" w="5" h="5"/><ImageIdle/></Button>
    <Button type="zoom" zoom_texture="" hittype="rect"><Pos x="600" y="400"/>
      <Rect x="0" y="0" w="60" h="60"/><ImageIdle/></Button>
    <Image><Text text="gg_title"><Pos x="10" y="20" w="300" h="40" justify="5"/>
      <Font size="20" r="1" g="0.5" b="0" outline="322107"/></Text></Image>
    <Other/>
  </Page>
  <Page>
    <Image><Text text="gg_body"><Pos x="0" y="0" w="200" h="100"/><Font size="16"/>
      <Shadow r="0.2" ox="2" oy="3"/></Text></Image>
  </Page>
  <Chapter/>
</GameGuide>)";

struct TBookFixture : ::testing::Test {
  void SetUp() override {
    document.Parse(kFixture);
    book.reset(TGGBook::FromElement(document.FirstChildElement("GameGuide")));
    ASSERT_TRUE(book);
  }
  void Click(int x, int y) { book->OnMouseDown(TPoint(x, y)); }
  LS50::TiXmlDocument document;
  std::unique_ptr<TGGBook> book;
};

TEST_F(TBookFixture, ReadsPagesButtonKindsAndZoom) {
  // The first "Page" and every later sibling, whatever its name.
  EXPECT_EQ(book->GetPageCount(), 3);
  EXPECT_EQ(book->GetLastPage(), 2);
  EXPECT_EQ(book->GetZoomScale(), 4.0f);
  TGGPage* first = book->GetPage(0);
  ASSERT_EQ(first->GetButtons().size(), 3u);
  auto* pageButton = dynamic_cast<TGGPageButton*>(first->GetButtons()[0].get());
  ASSERT_NE(pageButton, nullptr);
  EXPECT_EQ(pageButton->GetTarget(), 2);
  EXPECT_EQ(pageButton->GetRoot()->GetLayer(), 3);
  // Types are case-sensitive: "Zoom" is a plain button.
  EXPECT_EQ(dynamic_cast<TGGZoomButton*>(first->GetButtons()[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<TGGZoomButton*>(first->GetButtons()[2].get()), nullptr);
  EXPECT_EQ(pageButton->GetHitMode(), 1);
  EXPECT_EQ(pageButton->GetAbsoluteRect().left, 300);
  EXPECT_EQ(pageButton->GetAbsoluteRect().bottom, 320);
  // "circle" keeps the pixel test.
  EXPECT_EQ(book->GetClose()->GetHitMode(), 0);
}

TEST_F(TBookFixture, TextsGetOutlineAndShadowLayers) {
  TGGImage* title = book->GetPage(0)->GetImages()[0].get();
  ASSERT_TRUE(title->GetTextSprite());
  ASSERT_TRUE(title->GetOutlineSprite());
  EXPECT_FALSE(title->GetShadowSprite());
  EXPECT_EQ(title->GetTextSprite()->GetLayer(), 2);
  EXPECT_EQ(title->GetOutlineSprite()->GetLayer(), 1);
  TGGImage* body = book->GetPage(1)->GetImages()[0].get();
  ASSERT_TRUE(body->GetShadowSprite());
  EXPECT_EQ(body->GetShadowSprite()->mSpec.alpha, 1.0f);  // no "a": opaque
  EXPECT_EQ(body->GetShadowSprite()->mSpec.matrix.GetPosition().x, 2.0f);
  EXPECT_EQ(body->GetShadowSprite()->mSpec.matrix.GetPosition().y, 3.0f);
  // A rebuild replaces the text sprites instead of stacking them.
  const int before = title->GetSprite()->GetChildren().Size();
  title->RefreshTextures();
  title->RefreshTextures();
  EXPECT_EQ(title->GetSprite()->GetChildren().Size(), before);
}

TEST_F(TBookFixture, PagesForwardAndBackWithDisabledPictures) {
  book->GoToPage(0);
  EXPECT_TRUE(book->GetPage(0)->IsVisible());
  EXPECT_TRUE(book->GetPrev()->IsDisabled());
  EXPECT_TRUE(book->GetContents()->IsDisabled());
  Click(910, 710);  // next
  EXPECT_EQ(book->GetCurrentPage(), 1);
  EXPECT_FALSE(book->GetPage(0)->IsVisible());
  Click(910, 710);
  EXPECT_EQ(book->GetCurrentPage(), 2);
  EXPECT_TRUE(book->GetNext()->IsDisabled());
  Click(910, 710);  // disabled on the last page
  EXPECT_EQ(book->GetCurrentPage(), 2);
  Click(110, 710);  // previous
  EXPECT_EQ(book->GetCurrentPage(), 1);
  Click(510, 710);  // contents
  EXPECT_EQ(book->GetCurrentPage(), 0);
  Click(310, 305);  // the page button to page 2
  EXPECT_EQ(book->GetCurrentPage(), 2);
  // A stored page beyond the book opens page 0.
  book->GoToPage(7);
  EXPECT_EQ(book->GetCurrentPage(), 0);
}

// The contents' entries are rectangles of a page: in a book placed away from
// the screen's corner they are hit where the book draws them, not where
// they would be with the book at the corner.
TEST(GGBook, PageRectanglesAreHitWhereTheBookDrawsThem) {
  std::string placed = kFixture;
  const std::string corner = R"(<Background><Pos x="0" y="0"/></Background>)";
  placed.replace(placed.find(corner), corner.size(), R"(<Background><Pos x="52" y="54"/></Background>)");
  LS50::TiXmlDocument document;
  document.Parse(placed.c_str());
  std::unique_ptr<TGGBook> book(TGGBook::FromElement(document.FirstChildElement("GameGuide")));
  ASSERT_TRUE(book);
  book->GoToPage(0);
  book->OnMouseDown(TPoint(310, 305));  // where the entry would be at the corner
  EXPECT_EQ(book->GetCurrentPage(), 0);
  book->OnMouseDown(TPoint(362, 359));  // where it is drawn
  EXPECT_EQ(book->GetCurrentPage(), 2);
}

TEST_F(TBookFixture, ZoomTakesEveryClickUntilItsCloseButton) {
  book->GoToPage(0);
  Click(610, 410);
  ASSERT_TRUE(book->IsZoomOpen());
  book->Update(0.25f);
  EXPECT_FLOAT_EQ(book->GetZoomProgress(), 0.5f);
  Click(910, 710);  // next is not reached while zoomed
  EXPECT_EQ(book->GetCurrentPage(), 0);
  // A rectangle is tested where it stands, whatever the frame's zoom.
  EXPECT_TRUE(book->OnMouseDown(TPoint(20, 20)));
  book->Update(0.3f);
  EXPECT_FALSE(book->IsZoomOpen());
  EXPECT_EQ(book->GetZoomProgress(), 0.0f);
}

TEST(GGBook, EmptyBookAndZeroScaleAreSafe) {
  LS50::TiXmlDocument document;
  document.Parse(R"(<GameGuide><Background/><ButtonPrev><ImageIdle/></ButtonPrev>
    <ButtonNext><ImageIdle/></ButtonNext><ButtonContent><ImageIdle/></ButtonContent>
    <ButtonClose><ImageIdle/></ButtonClose><ZoomStructure><ButtonClose><ImageIdle/></ButtonClose>
    <ZoomImage/></ZoomStructure></GameGuide>)");
  std::unique_ptr<TGGBook> book(TGGBook::FromElement(document.FirstChildElement("GameGuide")));
  EXPECT_EQ(book->GetPageCount(), 0);
  EXPECT_EQ(book->GetLastPage(), -1);
  book->GoToPage(0);
  book->GoToPage(unsigned(-1));
  EXPECT_FALSE(book->OnMouseDown(TPoint(5, 5)));
  EXPECT_FALSE(book->OnMouseMove(TPoint(5, 5)));
  // No "scale": opening a zoom must not divide by zero.
  book->OpenZoom(LS50::TSprite::Create(-1, LS50::TTexturePtr()), LS50::TVec2(10, 10));
  book->Update(0.1f);
  EXPECT_TRUE(std::isfinite(book->GetZoomProgress()));
  EXPECT_EQ(book->GetZoomFrameScale(), 1.0f);  // s = t + (1 - t) / 1
}

}  // namespace
