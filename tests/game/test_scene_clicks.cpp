// Click zones, scene pictures, zoom views and the scene's click routing on
// a headless window manager: what each posts, what it swallows, and what
// it saves.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "message_recorder.h"
#include "scene/card_listener.h"
#include "scene/click_zone.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/zoom.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

namespace {

using LS50::TPoint;

// Builds zones, pictures, zooms and scenes in memory and drives them with mouse points, frame
// times and saved elements. What they post goes through the window manager to a recorder; reading
// the recorder empties it, so a check sees just the posts made since the last reading. Zones and
// zooms created with new and added to a scene are left to that scene, while free-standing ones
// belong to the test. Saved elements are loaded into fresh objects with different starting values
// to show what is restored.
TClickZone* Rect(const char* name, int l, int t, int r, int b, bool active = true) {
  return new TClickZone(active, name, "rect", {}, l, t, r, b, false, false);
}

// An opaque memory texture of that size.
LS50::TTexturePtr Opaque(int w, int h) {
  LS50::TTexturePtr texture = LS50::TTexture::Create(w, h, true, 3);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (texture->Lock(&pixels, &pitch, LS50::TTexture::kLockWrite)) {
    // The pitch steps a pointer to 32-bit pixels, so it counts pixels, not bytes, and may differ
    // from the width.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * pitch + x] = 0xFF808080u;
    // Reached only after a successful lock; if locking fails, the texture is returned unfilled.
    texture->Unlock();
  }
  return texture;
}

LS50::TSpritePtr Box(int layer, float x, float y, int w, int h) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, Opaque(w, h));
  // The third matrix row holds the position.
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  // Assigned, not added: this replaces whatever flags the sprite was created with.
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  return sprite;
}

class SceneClicks : public ::testing::Test {
 protected:
  // A "game" post becomes command and three parameters joined by colons, so empty ones still show:
  // "MouseClick:door::". Other posts become kind and script name.
  std::vector<std::string> Posted() {
    std::vector<std::string> out;
    for (const TPosted& p : recorder.Take()) {
      if (p.kind == "game")
        out.push_back(std::string(p.command.c_str()) + ":" + p.param1.c_str() + ":" + p.param2.c_str() + ":" +
                      p.param3.c_str());
      else
        out.push_back(std::string(p.kind.c_str()) + ":" + p.scriptName.c_str());
    }
    return out;
  }
  LS50::TWindowManager manager;
  // Declared after the manager whose address it takes, so it is built after it and destroyed
  // before it.
  TMessageRecorder recorder{&manager};
};

using Posts = std::vector<std::string>;

TEST_F(SceneClicks, RectangleZonesHitTheirHalfOpenRectangleAndPostClicks) {
  std::unique_ptr<TClickZone> zone(Rect("door", 10, 10, 20, 20));
  const struct {
    int x, y;
    bool hit;
  } points[] = {{10, 10, true}, {19, 19, true}, {20, 15, false}, {15, 20, false}, {9, 15, false}};
  // Left and top edges belong to the zone, right and bottom do not: 19 hits, 20 misses. Two of the
  // five points hit, hence two posts below.
  for (const auto& p : points) EXPECT_EQ(p.hit, zone->OnMouseDown(TPoint(p.x, p.y), false)) << p.x << "," << p.y;
  EXPECT_EQ((Posts{"MouseClick:door::", "MouseClick:door::"}), Posted());
  zone->OnMouseDown(TPoint(12, 12), true);
  EXPECT_EQ((Posts{"MouseClick:door:ClickedFromZoom:"}), Posted());
  zone->SetActive(false);
  EXPECT_FALSE(zone->OnMouseDown(TPoint(12, 12), false));
  // An inactive zone still answers its position, the middle of the rectangle: (10 + 20) / 2 = 15.
  EXPECT_EQ(LS50::TVec2(15, 15).x, zone->GetPosition(true).x);
  std::unique_ptr<TClickZone> small(Rect("s", 0, 0, 5, 3));
  // The halves are whole numbers: 5 / 2 gives 2 and 3 / 2 gives 1.
  EXPECT_FLOAT_EQ(2, small->GetPosition(true).x);
  EXPECT_FLOAT_EQ(1, small->GetPosition(true).y);
}

TEST_F(SceneClicks, HiddenObjectEntrancesAndOutZones) {
  TClickZone entrance(true, "ho_kitchen", "rect", {}, 100, 200, 300, 260, true, false);
  // For an entrance the name is taken as the scene to open, and the object name stays empty.
  EXPECT_EQ("", entrance.mObjectName);
  EXPECT_EQ("ho_kitchen", entrance.mHoScene);
  EXPECT_TRUE(entrance.OnMouseDown(TPoint(150, 220), false));
  // Taken raw, because Posted() would drop the script parameters checked here.
  std::vector<TPosted> posted = recorder.Take();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ("ScaleAndAlphaSetScene", posted[0].scriptName);
  EXPECT_EQ("ho_kitchen", posted[0].params->GetStr("scene"));
  EXPECT_DOUBLE_EQ(1.5, posted[0].params->GetDouble("dur", 0));
  // The script gets the middle of the zone: (100 + 300) / 2 = 200 and (200 + 260) / 2 = 230.
  EXPECT_DOUBLE_EQ(200, posted[0].params->GetDouble("centerx", 0));
  EXPECT_DOUBLE_EQ(230, posted[0].params->GetDouble("centery", 0));

  // An out-zone takes clicks only while the card listener is open: not
  // while an object flies.
  TClickZone out(true, "card", "rect", {}, 0, 0, 10, 10, false, true);
  TCardListener* listener = TCardListener::Instance();
  listener->ObjectFly(true);
  EXPECT_FALSE(out.OnMouseDown(TPoint(1, 1), false));
  // The listener is shared, so this also leaves it open for later tests.
  listener->ObjectFly(false);
  EXPECT_TRUE(out.OnMouseDown(TPoint(1, 1), false));
  EXPECT_EQ((Posts{"MouseClick:card::"}), Posted());
}

TEST_F(SceneClicks, ChangesAreSavedAndTheSortPutsTopZonesFirst) {
  std::unique_ptr<TClickZone> zone(Rect("door", 0, 0, 5, 5));
  TiXmlElement list("clickzonelist");
  // An untouched zone writes nothing and answers null.
  EXPECT_EQ(nullptr, zone->Save(&list));
  zone->SetActive(true);
  EXPECT_TRUE(zone->bChanged);
  // The zone was active already: the call sets bChanged, but bChange waits for a real change of
  // state.
  EXPECT_FALSE(zone->bChange);
  zone->SetActive(false);
  EXPECT_TRUE(zone->bChange);
  zone->mId = 4;
  TiXmlElement* saved = zone->Save(&list);
  ASSERT_NE(nullptr, saved);
  EXPECT_STREQ("0", saved->Attribute("active"));
  EXPECT_STREQ("4", saved->Attribute("id"));
  std::unique_ptr<TClickZone> other(Rect("door", 0, 0, 5, 5));
  other->Load(saved);
  EXPECT_FALSE(other->bActive);
  // Taking over a saved state counts as a change.
  EXPECT_TRUE(other->bChanged);

  TClickZone low(true, "low", "alpha", Box(1, 0, 0, 10, 10), 0, 0, 0, 0, false, false);
  TClickZone high(true, "high", "alpha", Box(5, 0, 0, 10, 10), 0, 0, 0, 0, false, false);
  TClickZone off(false, "off", "alpha", Box(9, 0, 0, 10, 10), 0, 0, 0, 0, false, false);
  std::unique_ptr<TClickZone> rect(Rect("rect", 0, 0, 10, 10));
  TScene scene(nullptr);
  // Added in exactly the reverse of the expected order, so an unsorted list cannot pass.
  for (TClickZone* z : {&off, rect.get(), &low, &high}) scene.AddClickZone(z);
  scene.SortClickZones();
  std::vector<std::string> order;
  for (TClickZone* z : scene.GetClickZones()) order.push_back(z->GetName().c_str());
  // Sprite zones go by layer, 5 before 1, and come before the rectangle. The inactive zone is last
  // despite its layer 9.
  EXPECT_EQ((std::vector<std::string>{"high", "low", "rect", "off"}), order);
  // (Sprite zones test pixels through the renderer, which a headless test
  // has not: here the first zone that answers is the rectangle.)
  EXPECT_TRUE(scene.OnMouseDown(TPoint(3, 3)));
  EXPECT_EQ((Posts{"MouseClick:rect::"}), Posted());
  // The scene does not own stack zones: take them off before it is destroyed.
  while (!scene.GetClickZones().empty()) const_cast<std::vector<TClickZone*>&>(scene.GetClickZones()).pop_back();
}

TEST_F(SceneClicks, PicturesSaveOnlyChangesAndKeepEveryBlendModeAndFlag) {
  TPic still("lamp", Box(2, 10, 20, 4, 4), true);
  TiXmlElement parent("piclist");
  EXPECT_EQ(nullptr, still.Save(&parent));
  TPic animated("fire", LS50::TAnimatedSprite::Create(0), true);
  animated.Play("noplayed");
  // The name is remembered although this sprite was given no animations, and the picture now has
  // something to save.
  EXPECT_EQ("noplayed", animated.mLastPlayed);
  EXPECT_NE(nullptr, animated.Save(&parent));

  // The flags are written lowest bit first: 5 is 1 + 4 and gives "1010", 12 is 4 + 8 and gives
  // "0011". Blend mode 9 does not survive the trip and comes back as -1.
  const struct {
    int flags;
    const char* text;
    int blend;
    int blendBack;
  } cases[] = {{5, "1010", 5, 5}, {8, "0001", 6, 6}, {12, "0011", 2, 2}, {0, "0000", 9, -1}};
  for (const auto& c : cases) {
    TPic pic("p", Box(2, 10, 20, 4, 4), true);
    pic.GetSprite()->mSpec.flags = c.flags;
    pic.GetSprite()->mSpec.blendMode = c.blend;
    pic.Hide();
    TiXmlElement* saved = pic.Save(&parent);
    ASSERT_NE(nullptr, saved);
    const TiXmlElement* spec = saved->FirstChildElement("sprite")->FirstChildElement("drawspec");
    EXPECT_STREQ(c.text, spec->Attribute("flags"));
    // Starts visible on layer 0 at (0, 0), so the layer, position and hidden state checked below
    // can come only from the saved element.
    TPic loaded("p", Box(0, 0, 0, 4, 4), true);
    loaded.Load(saved);
    // The text holds four flags, so only the low four bits are compared.
    EXPECT_EQ(c.flags, loaded.PeekSprite()->mSpec.flags & 0xF) << c.text;
    EXPECT_EQ(c.blendBack, loaded.PeekSprite()->mSpec.blendMode) << c.text;
    EXPECT_FALSE(loaded.PeekSprite()->IsVisible());
    EXPECT_EQ(2, loaded.PeekSprite()->GetLayer());
    EXPECT_FLOAT_EQ(20, loaded.PeekSprite()->mSpec.matrix.row[2].y);
    EXPECT_TRUE(loaded.IsChanged());
  }
}

// A zoom at (100, 100) with one zone inside.
struct TZoomBed {
  TZoomBed() : zoom(new TZoom("drawer", "", LS50::TVec2(100, 100))) {
    // The coordinates are relative to the zoom's corner: a click at (120, 130) reaches this zone
    // as (20, 30).
    zoom->AddClickZone(Rect("key", 10, 10, 50, 50));
    // Covers the whole screen, so a click that slips past the zoom shows up as a "desk" post.
    scene.AddClickZone(Rect("desk", 0, 0, 1024, 768));
    scene.AddZoom(zoom);
  }
  void Open() {
    scene.SetZoomOpen("drawer", true);
  }
  TScene scene{nullptr};
  // Borrowed: the zoom is handed to the scene, and this pointer is for the checks.
  TZoom* zoom;
};

TEST_F(SceneClicks, ZoomsPublishTheirStatesFadeAndSwallowClicks) {
  TZoomBed bed;
  EXPECT_TRUE(bed.scene.OnMouseDown(TPoint(5, 5)));  // closed: the scene's zone
  EXPECT_EQ((Posts{"MouseClick:desk::"}), Posted());
  bed.Open();
  EXPECT_EQ((Posts{"SetGlobalState:zoom.drawer:open:", "SetGlobalState:isanyzoomopen.state:open:"}), Posted());
  EXPECT_EQ("drawer", bed.scene.GetOpenZoomName());
  bed.scene.Update(0.25f);
  EXPECT_TRUE(bed.zoom->IsFadingIn());
  // The click is also kept from the desk zone beneath: the next reading of the posts holds the
  // key's click alone.
  EXPECT_FALSE(bed.scene.OnMouseDown(TPoint(5, 5)));  // outside during the fade: not consumed
  // The fade-in has now had 0.55 seconds, which is enough to end it.
  bed.scene.Update(0.3f);
  EXPECT_FALSE(bed.zoom->IsFadingIn());
  // Inside: the zone in zoom pixels (the picture's own swallowing tests
  // pixels through the renderer: the GL test has it).
  EXPECT_TRUE(bed.scene.OnMouseDown(TPoint(120, 130)));
  EXPECT_EQ((Posts{"MouseClick:key:ClickedFromZoom:"}), Posted());
  EXPECT_FALSE(bed.zoom->IsFadingOut());
  // Outside while idle: consumed, the fade-out starts; close states follow it.
  EXPECT_TRUE(bed.scene.OnMouseDown(TPoint(5, 5)));
  EXPECT_TRUE(bed.zoom->IsFadingOut());
  bed.scene.Update(0.3f);
  // Halfway through the fade-out nothing is published; the close states wait until the zoom has
  // really closed.
  EXPECT_EQ(Posts{}, Posted());
  bed.scene.Update(0.3f);
  bed.scene.Update(0.01f);
  EXPECT_FALSE(bed.zoom->IsOpen());
  EXPECT_EQ((Posts{"SetGlobalState:zoom.drawer:close:", "SetGlobalState:isanyzoomopen.state:close:"}), Posted());
  EXPECT_EQ("", bed.scene.GetOpenZoomName());
  bed.zoom->Update(0.01f);  // a stray update of the closed zoom does not close it again
  EXPECT_EQ(Posts{}, Posted());
  // The same point reaches the desk again once the zoom is closed.
  EXPECT_TRUE(bed.scene.OnMouseDown(TPoint(5, 5)));
  EXPECT_EQ((Posts{"MouseClick:desk::"}), Posted());
}

TEST_F(SceneClicks, ZoomOrderLookupsAndASavedOpenZoomLoadsClosed) {
  TZoomBed bed;
  auto* second = new TZoom("shelf", "", LS50::TVec2(0, 0));
  bed.scene.AddZoom(second);
  bed.Open();
  // Opened directly on the zoom, which leaves its place in the list alone.
  second->SetOpen(true);
  // With both open, the later one in the list answers. Asking repeatedly must not change the
  // answer.
  for (int i = 0; i < 3; ++i) EXPECT_EQ("shelf", bed.scene.GetOpenZoomName());
  EXPECT_EQ("drawer", bed.scene.GetZooms()[0]->GetZoomName());  // SetZoomOpen moved it to the front
  // An unknown picture has this fixed fallback key, not an empty one.
  EXPECT_EQ("FlyingSausage", bed.scene.GetPicKey("nothing"));
  EXPECT_EQ(nullptr, bed.scene.FindPic("nothing"));
  EXPECT_FALSE(bed.scene.ShowPic("nothing"));
  EXPECT_TRUE(bed.scene.ClickByName("key"));  // through the open zoom
  // Discards what the opening and the click posted.
  Posted();
  TiXmlElement root("Chapter");
  bed.scene.Save(&root);
  TZoomBed other;
  other.scene.Load(root.FirstChildElement("scene"));
  EXPECT_FALSE(other.zoom->IsOpen());
}

TEST_F(SceneClicks, TheZoneDisplayMarksEveryZoneAndGoesAgain) {
  TScene scene(nullptr);
  LS50::TSpritePtr picture = Box(4, 10, 10, 8, 8);
  scene.AddClickZone(Rect("a", 0, 0, 30, 20));
  scene.AddClickZone(new TClickZone(true, "b", "alpha", picture, 0, 0, 0, 0, false, false));
  // The front layer may have children of its own, so the markers are counted relative to this.
  const int before = static_cast<int>(scene.GetFrontLayer()->GetChildren().Size());
  scene.ShowAllClickZones(true);
  scene.ShowAllClickZones(true);  // already shown: nothing more
  // One more, not two: the rectangle's marker hangs on the front layer, the sprite zone's on its
  // own picture.
  EXPECT_EQ(before + 1, static_cast<int>(scene.GetFrontLayer()->GetChildren().Size()));
  ASSERT_EQ(1, static_cast<int>(picture->GetChildren().Size()));
  EXPECT_EQ(2, picture->GetChildren().Front()->mSpec.blendMode);
  EXPECT_TRUE(scene.bZonesShown);
  scene.ShowAllClickZones(false);
  EXPECT_EQ(before, static_cast<int>(scene.GetFrontLayer()->GetChildren().Size()));
  EXPECT_EQ(0, static_cast<int>(picture->GetChildren().Size()));
  EXPECT_FALSE(scene.bZonesShown);
}

TEST_F(SceneClicks, TheScalePivotHoldsBothLayersAndIsSavedWithTheScene) {
  TScene scene(nullptr);
  scene.SetScale(2.0f);  // no pivot: nothing
  EXPECT_FLOAT_EQ(0, scene.mScale);
  LS50::TSpritePtr pivot = scene.CreateScalePivot(300, 200);
  EXPECT_EQ(pivot.get(), scene.GetFrontLayer()->GetParent());
  EXPECT_EQ(pivot.get(), scene.GetBackLayer()->GetParent());
  // The layer is shifted back by the pivot's position, so at normal scale it stays where it was:
  // 300 - 300 = 0.
  EXPECT_FLOAT_EQ(-300, scene.GetFrontLayer()->mSpec.matrix.row[2].x);
  scene.SetScale(1.5f);
  EXPECT_FLOAT_EQ(1.5f, pivot->mSpec.matrix.row[0].x);
  EXPECT_FLOAT_EQ(1.5f, pivot->mSpec.matrix.row[1].y);
  TiXmlElement root("Chapter");
  TiXmlElement* saved = scene.Save(&root);
  EXPECT_STREQ("1", saved->Attribute("activated"));
  // Scale and centre are written with two decimals.
  EXPECT_STREQ("1.50", saved->Attribute("scale"));
  EXPECT_STREQ("300.00", saved->Attribute("fullpapa_centerx"));
  scene.RemoveScalePivot();
  EXPECT_EQ(nullptr, scene.GetFrontLayer()->GetParent());
  // Removing the pivot also takes back the shift, or the scene would stay displaced.
  EXPECT_FLOAT_EQ(0, scene.GetFrontLayer()->mSpec.matrix.row[2].x);
  EXPECT_TRUE(scene.bPivotActive);  // kept as it was
  TScene loaded(nullptr);
  loaded.Load(saved);
  // Loading builds the pivot anew from the saved centre and applies the saved scale to it.
  ASSERT_TRUE(loaded.GetScalePivot());
  EXPECT_FLOAT_EQ(1.5f, loaded.GetScalePivot()->mSpec.matrix.row[0].x);
  EXPECT_FLOAT_EQ(200, loaded.mPivotCentre.y);
  scene.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(0.25f, scene.GetBackLayer()->mSpec.alpha);
  // An unknown particle still gives a position, with z = 1.
  EXPECT_FLOAT_EQ(1, scene.GetParticlePosition("none").z);
}

TEST_F(SceneClicks, AnEmptySceneActivatesUpdatesAndTakesNoClick) {
  TScene scene(nullptr);
  scene.Activate();
  scene.Update(0.016f);
  EXPECT_FALSE(scene.OnMouseDown(TPoint(10, 10)));
  EXPECT_FALSE(scene.OnMouseUp(TPoint(10, 10)));
  // With no pictures there is nothing to wait for, so the scene counts as ready.
  EXPECT_TRUE(scene.AreTexturesReady());
  scene.Deactivate();
}

}  // namespace
