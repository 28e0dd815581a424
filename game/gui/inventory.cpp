/*
 * Keeps the player's items, lays the active ones out in a strip of cells and opens and closes the
 * bag. Items are registered with AddObject; AddItem, RemoveItem, AllItems and Load then change
 * their flags and end in RebuildCells, which lays out the strip anew from those flags. The opening
 * methods share bOpen, bStripShown and bInsideWhileOpen, play the bag's animation and sound, and
 * differ in when they refuse and in whether they tell the scripts. Save and Load match items by
 * name, so Load needs the items registered first.
 */
#include "gui/inventory.h"

#include <algorithm>

#include <tinyxml.h>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "gui/gui_text.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "base/xml_attributes.h"

using LS50::str;
using LS50::TSpritePtr;
using LS50::TVec3;

namespace {

const float kFirstItemX = 44, kItemY = 42;
const float kLastVisibleX = 800;
const int kVisibleCells = 10;

LS50::TTexturePtr Texture(const char* key) {
  return *key ? TResourceManager::Instance()->GetTexture(key) : LS50::TTexturePtr();
}

// With the centre at (0, 0), x and y place the corner of the sprite, not its middle.
TSpritePtr Sprite(int layer, const char* key, float x, float y) {
  TSpritePtr sprite = LS50::TSprite::Create(layer, Texture(key));
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
  return sprite;
}

void Move(const TSpritePtr& sprite, float x, float y) {
  if (sprite) sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
}

float Width(const TSpritePtr& sprite) {
  const LS50::TTexturePtr& texture = sprite ? sprite->GetTexture() : LS50::TTexturePtr();
  return texture ? float(texture->GetWidth()) : 0.0f;
}

float Height(const TSpritePtr& sprite) {
  const LS50::TTexturePtr& texture = sprite ? sprite->GetTexture() : LS50::TTexturePtr();
  return texture ? float(texture->GetHeight()) : 0.0f;
}

}  // namespace

// Leaves the bag and the strip out. The other constructor sets bBuilt; RebuildCells returns at
// once without it, and the bag methods test mBag first.
TInventory::TInventory() = default;

TInventory::TInventory(const LS50::TVec2& position, const LS50::TClockPtr& clock)
    : bBuilt(true), mPosition(position.x, position.y, 1) {
  mBag = LS50::TAnimatedSprite::Create(0);
  if (auto animation = TResourceManager::Instance()->GetAnimation("gui_inventory_bag"))
    mBag->SetTexture(animation);
  else
    mBag->SetTexture(Texture("gui_inventory_bag"));
  if (clock) mBag->SetClock(clock);
  mBag->mSpec.centre = LS50::TVec2(0, 0);
  mBag->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  for (int i = 0; i < 5; ++i) {
    mGlows[i] = Sprite(1, str::Printf("gui_inventory_glow%d", i).c_str(), 0, 0);
  }
  const float qx = position.x + 35, qy = position.y - 25;
  mContainer = Sprite(0, "", qx, qy);
  mBeginCap = Sprite(2, "gui_inventory_begin", 0, 0);
  const float wb = Width(mBeginCap);
  mStrip = Sprite(1, "", wb, 0);
  mEndCap = Sprite(2, "gui_inventory_cell_end", wb, 0);
  for (const TSpritePtr& part : {mBeginCap, mStrip, mEndCap}) mContainer->AddChild(part, false);
  // RebuildCells places cells by this width and adds them to mStrip, so both must be ready before
  // it is called below.
  mCellWidth = float(TResourceManager::Instance()->GetTextureWidth("gui_inventory_cell"));
  mCellHeight = float(TResourceManager::Instance()->GetTextureHeight("gui_inventory_cell"));
  mStrip->mSpec.flags = LS50::TDrawSpec::kUseCentre | LS50::TDrawSpec::kUseSourceRect;
  const int crop[4] = {0, 0, 0, int(mCellHeight)};
  std::copy(crop, crop + 4, mStrip->mSpec.sourceRect);
  RebuildCells();
  mTooltip = GuiText("INVENTORY_text");
  Publish("close");
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->mInventory = this;
  mLeft1 = Sprite(0, "gui_inventory_scr_left1", 449, 605);
  mLeft2 = Sprite(0, "gui_inventory_scr_left2", 449, 605);
  mRight1 = Sprite(0, "gui_inventory_scr_right1", 590, 605);
  mRight2 = Sprite(0, "gui_inventory_scr_right2", 590, 605);
  mBorder = Sprite(0, "gui_inventory_scr_border", 404, 599);
  mLeft2->SetVisible(false);
  mRight2->SetVisible(false);
  // The rectangles repeat the corners given to mRight1 and mLeft1 above and must change with them;
  // a missing picture leaves a rectangle of zero size.
  mRightRect = LS50::TRect(590, 605, 590 + int(Width(mRight1)), 605 + int(Height(mRight1)));
  mLeftRect = LS50::TRect(449, 605, 449 + int(Width(mLeft1)), 605 + int(Height(mLeft1)));
}

TInventory::~TInventory() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // Another inventory may have registered with the cursor since, and its pointer must stay.
  if (cursor && cursor->mInventory == this) cursor->mInventory = nullptr;
}

TInventory::stObject* TInventory::Find(const str& name) const {
  for (const auto& object : mObjects)
    if (object->name == name) return object.get();
  return nullptr;
}

void TInventory::AddObject(const str& name, const str& text, const TSpritePtr& sprite, const TSpritePtr& handSprite,
                           const str& secondName, const str& objectName, bool special, const str& complex) {
  // Names stay unique this way, so the first match in Find is the only one. The layout is not
  // rebuilt here: a new item reaches the strip at a later rebuild, once it is active.
  if (Find(name)) return;
  std::unique_ptr<stObject> object(new stObject);
  object->name = name;
  object->text = text;
  // An item without a picture still gets a sprite: every operation shows,
  // hides and places it (a null one crashed them).
  object->sprite = sprite ? sprite : LS50::TSprite::Create(3, LS50::TTexturePtr());
  object->handSprite = handSprite;
  object->secondName = secondName;
  object->objectName = objectName;
  object->special = special;
  object->complex = complex;
  const LS50::TVec2 at = object->sprite->mSpec.matrix.GetPosition();
  object->position = object->target = TVec3(at.x, at.y, 1);
  mObjects.push_back(std::move(object));
}

void TInventory::AddItem(const str& name) {
  for (const auto& object : mObjects) {
    if (object->name != name) continue;
    object->sprite->SetVisible(true);
    object->mActive = true;
    object->mGoingToBeAcquired = false;
  }
  // Rebuilt even when the name is unknown, which also sends the strip back to its first item.
  RebuildCells();
}

void TInventory::RemoveItem(const str& name) {
  if (stObject* object = Find(name)) {
    object->mActive = false;
    object->mGoingToBeAcquired = false;
  }
  // Nothing hides the sprite here: the rebuild takes it out of the strip and puts back just the
  // active items.
  RebuildCells();
}

void TInventory::AllItems() {
  for (const auto& object : mObjects) {
    object->sprite->SetVisible(true);
    object->mActive = true;
    object->mGoingToBeAcquired = false;
  }
  RebuildCells();
}

bool TInventory::HasItem(const str& name) const {
  for (const auto& object : mObjects)
    if (object->name == name && object->mActive) return true;
  return false;
}

void TInventory::SetItemVisible(const str& name, bool visible) {
  // This lasts until the next RebuildCells, which sets the visibility of active items by its own
  // rule.
  if (stObject* object = Find(name)) object->sprite->SetVisible(visible);
}

TSpritePtr TInventory::GetItemSprite(const str& name) const {
  stObject* object = Find(name);
  return object ? object->handSprite : TSpritePtr();
}

TSpritePtr TInventory::GetInventorySprite(const str& name) const {
  stObject* object = Find(name);
  return object ? object->sprite : TSpritePtr();
}

float TInventory::GetItemX(const str& name) const {
  // The x is measured in the strip, not on the screen. An inactive item gives 0 here, while
  // GetItemPosition still gives the place of its sprite.
  for (const auto& object : mObjects)
    if (object->name == name && object->mActive) return object->sprite->mSpec.matrix.GetPosition().x;
  return 0;
}

str TInventory::NameOfObject(const str& objectName) const {
  for (const auto& object : mObjects)
    if (object->objectName == objectName) return object->name;
  return str();
}

TVec3 TInventory::GetItemPosition(const str& name) {
  stObject* object = Find(name);
  if (!object) return TVec3(0, 0, 1);
  const LS50::TVec2 at = object->sprite->mSpec.matrix.GetPosition();
  return TVec3(at.x, at.y, 1);
}

bool TInventory::IsSpecialItem(const str& name) {
  stObject* object = Find(name);
  return object && object->special;
}

std::vector<std::pair<str, LS50::TRect>> TInventory::GetShownItems() const {
  std::vector<std::pair<str, LS50::TRect>> shown;
  if (!StripDrawn() || mStripAlpha <= 0) return shown;
  // Chaining the container and the strip onto a neutral spec gives rectangles with both offsets in
  // them, not just places within the strip.
  const LS50::TDrawSpec strip =
      mStrip->mSpec.GetRelative(mContainer->mSpec.GetRelative(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0)));
  for (const auto& object : mObjects)
    if (object->mActive && object->sprite->IsVisible() && object->alpha > 0)
      shown.push_back({object->name, object->sprite->GetRect(strip, -1)});
  return shown;
}

void TInventory::RebuildCells() {
  if (!bBuilt) return;  // no strip to put the cells in
  // mPlaced remembers what the last rebuild put in. Without this step a removed item would stay in
  // the strip and a kept one could be added twice.
  for (const TSpritePtr& placed : mPlaced) mStrip->RemoveChild(placed);
  mPlaced.clear();
  // Items are laid out from the first cell again, so an old scroll state would no longer fit them.
  mFirstVisible = 0;
  bScrolling = bMovingLeft = bMovingRight = false;
  mRemaining = 0;
  size_t count = 0;
  for (const auto& object : mObjects) {
    if (!object->mActive) continue;
    // The count rises for active items alone, so inactive ones leave no gap: with an mStep of 60
    // the third active item stands at 44 + 2 * 60 = 164.
    const float x = kFirstItemX + mStep * float(count++);
    TSpritePtr& sprite = object->sprite;
    Move(sprite, x, kItemY);
    sprite->SetLayer(3, true);
    sprite->mSpec.alpha = 1;
    // The item in the cursor's hand stays hidden: shown, it would be in the
    // cell and on the pointer at once.
    sprite->SetVisible(!object->inHand && x <= kLastVisibleX);
    object->position = object->target = TVec3(x, kItemY, 1);
    object->alpha = 1;
    mStrip->AddChild(sprite, false);
    mPlaced.push_back(sprite);
  }
  const size_t before = mCells.size();
  // Cells are kept and just the difference is added or removed: going from 5 cells to 3 items, the
  // last two go.
  while (mCells.size() < count) {
    TSpritePtr cell = Sprite(2, "gui_inventory_cell", mCellWidth * float(mCells.size()), 0);
    mStrip->AddChild(cell, false);
    mCells.push_back(cell);
  }
  while (mCells.size() > count) {
    mStrip->RemoveChild(mCells.back());
    mCells.pop_back();
  }
  if (before != count && count > 0)
    for (const TSpritePtr& cell : mCells) cell->SetTexture(Texture("gui_inventory_cell"));
  // True from 11 cells on; exactly ten do not count.
  bMoreThanTen = mCells.size() >= size_t(kVisibleCells + 1);
  mStripWidth = float(mCells.size()) * mCellWidth;
}

void TInventory::Publish(const char* value) const {
  PostGamewindowMessage("Action", "Chapter", "SetGlobalState", "player.gui_bag_action", value, "", 0);
}

void TInventory::PlayBagSound() const { TSoundSystem::Instance()->PlaySoundIfFound("bag", false); }

void TInventory::PlayBag(const char* animation) {
  if (mBag) mBag->PlayAnimation(animation);
  PlayBagSound();
}

void TInventory::StopAutoClose() {
  bAutoClose = false;
  mAutoCloseTimer = 0;
}

void TInventory::HideTooltipOverStrip() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (cursor && StripDrawn()) cursor->HideCursorText(mTooltip);
}

// Acts without checking the present state, so opening an open bag plays the animation and sound
// again. OpenBag does check, and posts no player.gui_bag_action.
void TInventory::SetOpen(bool open) {
  if (mBag) mBag->StopAnimation();
  if (open) {
    PlayBag("DoAnim");
    bInsideWhileOpen = true;
    Publish("open");
    bStripShown = bOpen = true;
    HideTooltipOverStrip();
    return;
  }
  PlayBag("DoBackAnim");
  Publish("close");
  StopAutoClose();
  bOpen = bInsideWhileOpen = bStripShown = false;
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->HideCursorText(mTooltip);
}

void TInventory::OpenBag(bool open) {
  // Mends a script closing the bag mid-flight: the item flew into a strip no longer drawn.
  if (mBusy || bOpenedByClick) return;
  if (mBag) mBag->StopAnimation();
  if (open && !bOpen) {
    PlayBag("DoAnim");
    mAutoCloseTimer = 0;
    bStripShown = bOpen = true;
    HideTooltipOverStrip();
  } else if (!open && bOpen) {
    PlayBag("DoBackAnim");
    bStripShown = false;
    if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->HideCursorText(mTooltip);
    bInsideWhileOpen = bOpen = false;
  }
  // Runs even when the bag was already in the wanted state, so each call that gets past the guard
  // cancels a pending auto-close.
  StopAutoClose();
}

void TInventory::OpenBag2(bool open) {
  // A close asked for while the mouse is over the inventory is dropped whole, and a running
  // auto-close is left as it is.
  if (!open && IsMouseInInventory()) return;
  OpenBag(open);
}

void TInventory::ForceCloseBag() {
  // Cleared even when the bag is closed, since OpenBag refuses while it is set. This method has no
  // such guard and closes during mBusy too.
  bOpenedByClick = false;
  if (!bOpen) return;
  if (mBag) mBag->StopAnimation();
  Publish("close");
  bOpen = false;
  PlayBag("DoBackAnim");
  bStripShown = bInsideWhileOpen = false;
  StopAutoClose();
}

TiXmlElement* TInventory::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("Inventory");
  element->SetAttribute("rune_num", str::Printf("%d", mRuneNum).c_str());
  for (const auto& object : mObjects) {
    auto* child = new TiXmlElement("object");
    child->SetAttribute("name", object->name.c_str());
    child->SetAttribute("mActive", XmlFlag(object->mActive));
    child->SetAttribute("mGoingToBeAcquired", XmlFlag(object->mGoingToBeAcquired));
    child->SetAttribute("IsVisible", XmlFlag(object->sprite->IsVisible()));
    element->LinkEndChild(child);
  }
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TInventory::Load(const TiXmlElement* element) {
  if (!element) return;
  int unknown = 0;
  str first;
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const str name = XmlText(child, "name");
    bool known = false;
    for (const auto& object : mObjects) {
      if (object->name != name) continue;
      known = true;
      object->mActive = XmlIsOne(child, "mActive");
      object->mGoingToBeAcquired = XmlIsOne(child, "mGoingToBeAcquired");
      object->sprite->SetVisible(XmlIsOne(child, "IsVisible"));
    }
    // Counts each unknown item but keeps the name of the first: for a and then b the log says 2
    // and 'a'.
    if (!known && unknown++ == 0) first = name;
  }
  // Saved items this chapter lacks are lost: the log says so rather than dropping them silently.
  if (unknown > 0)
    LS50::Trace(str::Printf("Inventory: %d saved item(s) not in this chapter dropped, first '%s'", unknown,
                            first.c_str()));
  mRuneNum = XmlInt(element, "rune_num");
  // On a built inventory the rebuild decides the visibility of active items again, so the loaded
  // IsVisible lasts for inactive ones.
  RebuildCells();
}
