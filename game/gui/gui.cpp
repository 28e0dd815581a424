/*
 * Runs the heads-up display over the scene: it owns the frame, the bag, the note, the clue cards
 * with hints and shines, the room list and the dialogue panel. The constructor builds what belongs
 * to the frame and Init the remaining parts, so most calls test their part for null and do nothing
 * before Init. The timer drives Update, which advances the parts and slides the frame. The slide
 * offset mGuiPos is shared: PlaceSlid hands it to the parts that move along. Mouse events are
 * offered to the parts in turn, and script calls are forwarded to the part concerned.
 */
#include "gui/gui.h"

#include <memory>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "base/window_clock.h"
#include "core/base/task.h"
#include "gui/card.h"
#include "gui/card_element.h"
#include "gui/card_view.h"
#include "gui/card_deck.h"
#include "gui/card_deck_move.h"
#include "gui/clue_hud.h"
#include "gui/clue_system.h"
#include "scene/card_def.h"
#include "scene/card_listener.h"
#include "gui/gui_game_guide_button.h"
#include "gui/gui_note.h"
#include "gui/gui_widgets.h"
#include "gui/hint_button.h"
#include "gui/hint_system.h"
#include "gui/inventory.h"
#include "gui/room_list.h"
#include "gui/shine_system.h"
#include "gui/wide_fx_panel.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "scene/hint_db.h"
#include "scene/shine_db.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "gui/puzzle_mode_panel.h"
#include "scene/scene.h"
#include "gui/puzzle_buttons.h"
#include "gui/puzzle_display.h"
#include "render/renderer.h"

using LS50::str;

namespace {

const float kSlideSpeed = 300;  // px/s
// The slide runs between 0 and this offset; at kSlideSpeed the 200 pixels take about two thirds of
// a second.
const float kHiddenX = -200;

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

// Asks the running puzzle display, which need not be this window, whereas the bare IsPuzzleMode()
// calls below ask this window. No running display counts as no puzzle mode.
bool PuzzleMode() {
  TPuzzleDisplay* display = TPuzzleDisplay::GetRunning();
  return display && display->IsPuzzleMode();
}

}  // namespace

// The frame covers the whole screen and is clear over the scene: only its
// painted pixels take the pointer.
bool TGui::HitsFrame(const LS50::TPoint& point) const { return mRoot->HitTest(point, Plain(), 10, 10); }

// The note and the frame sprites are made here and used below without a null test; the parts
// behind tested pointers wait for Init.
TGui::TGui() {
  SetName("Gui_Window");
  SetPosition(0, 0);
  SetSize(1024, 768);
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.centre = LS50::TVec2(0, 0);
  mRoot->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  BuildFlashlight();
  mNote.reset(new TGuiNote);
  BuildCloseButton();
  TResourceManager* resources = TResourceManager::Instance();
  auto frameSprite = [resources](const char* key, int layer = 100) {
    LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, resources->GetTexture(key));
    sprite->mSpec.centre = LS50::TVec2(0, 0);
    sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    return sprite;
  };
  mShadowTop = frameSprite("gui.shdwrt");
  mShadowBottom = frameSprite("gui.shdwrb");
  mCandlesRight = frameSprite("gui.candlesr");
  mCandlesLeft = frameSprite("gui.candlesl");
  mShadowTop->mSpec.matrix.SetPosition(LS50::TVec2(804, 0));
  mShadowBottom->mSpec.matrix.SetPosition(LS50::TVec2(814, 599));
  // The frame's hint path slides with the frame but is never drawn: the hint
  // corner draws the path that lights up over it.
  mHintPath = frameSprite("gui.hintsystem.hint_ind_path.png", 0);
  // Dereferences the shadow, candle and path sprites, so it has to come after the last of them is
  // created.
  PlaceFrameSprites();
}

// The sprite names say which side of the picture the flame leans to: the
// "left" candles stand on the right, and move half as far as the frame.
void TGui::PlaceFrameSprites() {
  const float x = mGuiPos.x, y = mGuiPos.y;
  // With the frame fully hidden (x = -200) the left candles stand at 1029, just past the 1024 wide
  // screen, and the right candles at -14.
  mCandlesLeft->mSpec.matrix.SetPosition(LS50::TVec2(929 - x / 2, 711 - y));
  mCandlesRight->mSpec.matrix.SetPosition(LS50::TVec2(186 + x, 711 + y));
  mHintPath->mSpec.matrix.SetPosition(LS50::TVec2(30 + x, 134 + y));
  // The shadows fade with the slide: x = 0 gives 1, x = -100 gives 0.5 and x = -200 gives 0.
  const float alpha = 1 - x / kHiddenX;
  mShadowTop->mSpec.alpha = mShadowBottom->mSpec.alpha = alpha;
}

TGui::~TGui() {
  // Cleared only while it still points here, so a window registered since then keeps its place.
  if (GetHud() == this) SetHud(nullptr);
  if (TPuzzleDisplay::GetRunning() == this) TPuzzleDisplay::SetRunning(nullptr);
  mMenuButton.reset();
  mGuideButton.reset();
  mRoomList.reset();
  mInventory.reset();
  // The clue source set in Init holds a bare pointer to the clue HUD, so it has to be cleared
  // before that object is destroyed.
  if (mClueHud) TCardDeckMove::SetClueSource(nullptr);
  mClueHud.reset();
  mLocation.reset();
  mPanel.reset();
  mCloseButton.reset();
  mPuzzleMode.reset();
  // A game left during a cut-scene or dialogue gives the pointer back its
  // shapes and tooltips for the next game.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    // Re-enabled only when HideForCinematic turned it off and ShowAfterCinematic has not run
    // since.
    if (bCursorHeld) cursor->SetCursorEnabled(true);
    cursor->SetCursor("cur_normal", false, false);
  }
}

// Appends the name and screen rectangle of the parts now showing, with the slide offset added
// where a part is given relative to the frame.
void TGui::DescribeParts(std::vector<TPart>* parts) const {
  // The pieces of the frame picture (images/hud/frame.png) that hide the scene.
  const int x = int(mGuiPos.x), y = int(mGuiPos.y);
  parts->push_back({"hud.bar", LS50::TRect(x, y + 704, x + 1024, y + 768)});
  parts->push_back({"hud.corner", LS50::TRect(x, y + 648, x + 200, y + 768)});
  parts->push_back({"hud.plaque", LS50::TRect(x + 6, y + 496, x + 190, y + 546)});
  LS50::TRect torch;
  if (GetShownTorch(&torch)) parts->push_back({"hud.switch", torch});
  LS50::TRect note;
  // Named by its quest and saying its text, so that a run reads what the card asks.
  if (mNote && mNote->GetShownRect(&note))
    parts->push_back({str("hud.note.") + mNote->GetQuestName(), note, mNote->GetQuestText()});
  // The puzzle card, unturned, about its pivot (88, 128).
  if (IsPuzzleMode() && mPuzzleMode && mPuzzleMode->GetCard() && mPuzzleMode->GetCard()->GetTexture()) {
    const LS50::TTexturePtr& card = mPuzzleMode->GetCard()->GetTexture();
    // Subtracting the pivot gives the top-left corner: a card position of (88, 128) puts the
    // corner at (0, 0).
    const int left = int(mPuzzleMode->GetCardPos().x) - 88, top = int(mPuzzleMode->GetCardPos().y) - 128;
    parts->push_back({"hud.card", LS50::TRect(left, top, left + card->GetWidth(), top + card->GetHeight())});
  }
  // The hint bar and its filled part: a run reads how fast it fills.
  if (mClueHud && !PuzzleMode()) {
    const TButterflyIndicator* indicator = mClueHud->GetHints()->GetIndicator();
    const LS50::TRect bar = indicator->GetBarRect();
    parts->push_back({"hint.bar", bar});
    // Cut to whole pixels, so a fill of 0.6 counts as empty and no filled part is reported.
    const int filled = int(indicator->GetFill());
    if (filled > 0) parts->push_back({"hint.fill", LS50::TRect(bar.left, bar.top, bar.left + filled, bar.bottom)});
  }
  // The things the open bag shows, by name: a run reads what the bag holds.
  if (mInventory)
    for (const auto& item : mInventory->GetShownItems()) parts->push_back({"inv." + item.first, item.second});
  // The shown clue cards of the room, each by its name and face.
  TCardDeck* deck = mClueHud ? mClueHud->GetClues()->GetActiveDeck() : nullptr;
  // Leaves the whole method when the room has no deck, so a part that does not depend on a deck
  // has to be added above this line.
  if (!deck) return;
  for (const auto& card : deck->GetCards()) {
    if (!card->IsVisible()) continue;
    LS50::TRect rect = card->GetBounds();
    // Card bounds are relative to the frame, so the slide offset is added to all four sides.
    rect.left += x, rect.right += x, rect.top += y, rect.bottom += y;
    parts->push_back({str("card.") + card->mName + (card->IsOpen() ? ".open" : ".closed"), rect});
    // An open card's lines, each by the thing it names and whether it is
    // struck, where it is written: a run reads which line a find struck.
    if (!card->IsOpen() || !card->GetView()) continue;
    for (const TCardViewElement* element : card->GetView()->GetVisible())
      for (const cdb_Element& entry : element->GetEntries()) {
        const LS50::TVec2 at = card->GetObjectPosition(entry.name);
        // The position is the middle of a 120 by 18 box: an entry at (300, 200) with the frame at
        // rest gives 240 to 360 across and 191 to 209 down.
        const int left = x + int(at.x) - 60, top = y + int(at.y) - 9;
        parts->push_back({str("card.") + card->mName + "." + entry.name + (entry.picked ? ".struck" : ""),
                          LS50::TRect(left, top, left + 120, top + 18)});
      }
  }
}

// Creates the parts the constructor left out. The order matters where one part is given to
// another: the clue HUD before the clue source, the caption before the room list receives it.
void TGui::Init() {
  bTextHintEnabled = false;
  SetTimer(13, LS50::TAnimTask::kRelative);
  mLastTimeMs = WindowClockTime(this);
  mRoot->SetTexture(TResourceManager::Instance()->GetTexture("Gui"));
  mMenuButton.reset(new TGuiMainMenuButton(LS50::TVec2(0, 730)));
  mGuideButton.reset(new TGuiGameGuideButton);
  mGuideButton->Init(this);
  mRoomList.reset(new TRoomList(LS50::TVec2(2, 477)));
  // The null world makes the hints and shines use the running game's hint world.
  mClueHud.reset(new TClueHud(nullptr, CurrentGameMode()));
  TClueHud* hud = mClueHud.get();
  // Captures the raw pointer, which stays valid until the destructor clears the source.
  TCardDeckMove::SetClueSource([hud] { return hud->GetClues(); });
  mInventory.reset(new TInventory(LS50::TVec2(89, 687), GetClock()));
  mLocation.reset(new TGuiLocation(LS50::TVec2(0, 0)));
  mPanel.reset(new TWide_FX_Panel);
  mPanel->SetHud(this);
  mRoomList->SetCaption(mLocation.get());
  InitPuzzleMode();
  // Registered last, so whoever fetches the HUD finds its parts already made.
  SetHud(this);
}

void TGui::SetVisible(bool visible) {
  mVisible = visible;
  LS50::Trace(str::Printf("GUI: mVisible set to '%s'", visible ? "true" : "false"));
  // Hidden, it takes no pointer either: its unseen bag and cards would swallow the scene's clicks.
  if (visible)
    AddFlags(LS50::kWindowVisible);
  else
    ClearFlags(LS50::kWindowVisible);
}

// Clearing mActive sends the mouse handlers into their inactive branch, and bDialogueMode lets
// that branch still serve the dialogue panel, the menu button and the guide tab.
void TGui::SetDialogueMode(bool on) {
  bDialogueMode = on;
  mActive = !on;
}

// Only sets the direction of the slide; UpdateSlide does the moving. The two direction flags are
// kept opposite, so a call in the middle of a slide turns it round from where the frame stands.
void TGui::HideForCinematic() {
  bGuiDisappear = true;
  bGuiAppear = false;
  if (mInventory) mInventory->ForceCloseBag();
  if (mClueHud) mClueHud->GetClues()->MoveDecksOut(0);
  // The plain pointer stays until the scene is back.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursorEnabled(false);
  // Remembered so that the destructor can give the cursor back if the window dies before
  // ShowAfterCinematic.
  bCursorHeld = true;
  FonarikOff();
  if (mGuideButton) mGuideButton->SetEnabled(false);
}

// The clue decks are not called back here: UpdateSlide brings them in once the frame has arrived.
void TGui::ShowAfterCinematic() {
  bGuiAppear = true;
  bGuiDisappear = false;
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursorEnabled(true);
  bCursorHeld = false;
  if (mGuideButton) mGuideButton->SetEnabled(true);
}

void TGui::OpenGameGuide() { OpenGameGuideDialog(); }

void TGui::CloseGuideTab() {
  if (mGuideButton) mGuideButton->CloseNow();
}

float TGui::GetInventoryItemX(const str& item) { return mInventory ? mInventory->GetItemX(item) : 0.0f; }

bool TGui::OnTimer() {
  if (!bClockStarted) {
    // The clock is restarted on the first tick, so the time spent between Init and that tick does
    // not count as one long step.
    mLastTimeMs = WindowClockTime(this);
    bClockStarted = true;
  }
  Update(TakeWindowElapsed(this, &mLastTimeMs));
  return true;
}

void TGui::Update(float dt) {
  // Also in puzzle mode: the hint bar recharges behind the puzzle.
  if (mClueHud) mClueHud->Update(dt);
  if (mInventory) mInventory->Update(dt);
  if (mMenuButton) mMenuButton->Update(dt);
  if (mGuideButton) mGuideButton->Update(dt);
  if (mPanel) mPanel->Update(dt);
  UpdateSlide(dt);
  UpdateFlashlight(dt);
  UpdateCloseButton(dt);
  // The skip button, help page and card, and the card's slides, which
  // run on after puzzle mode has ended. The tick that ends puzzle mode ends
  // here: the note shown again starts on the next one.
  if (mPuzzleMode) {
    // Read before the tick, because the tick itself may end puzzle mode and the change can only be
    // seen by comparing.
    const bool wasPuzzleMode = IsPuzzleMode();
    mPuzzleMode->TickPuzzleMode(dt);
    if (wasPuzzleMode && !IsPuzzleMode()) return;
  }
  mNote->Update(dt);
}

// Moves the frame one step and stops it at either end. Appearing is tested first, so it wins if
// both flags are set.
void TGui::UpdateSlide(float dt) {
  if (bGuiAppear) {
    mGuiPos.x += kSlideSpeed * dt;
    // Overshoot is cut back to the resting place: with steps of 30 pixels the seventh step from
    // -200 gives 10, which becomes 0. Landing exactly on 0 finishes on the next step that moves.
    if (mGuiPos.x > 0) {
      mGuiPos.x = 0;
      bGuiAppear = false;
      bGuiShown = true;
      // Called once, since bGuiAppear has just been cleared.
      if (mClueHud) mClueHud->GetClues()->MoveDecksIn(0);
    }
  } else if (bGuiDisappear) {
    mGuiPos.x -= kSlideSpeed * dt;
    if (mGuiPos.x < kHiddenX) {
      mGuiPos.x = kHiddenX;
      bGuiDisappear = bGuiShown = false;
    }
  } else {
    // Nothing is sliding, so the parts need not be placed again.
    return;
  }
  PlaceSlid();
}

// Gives the current offset to everything that slides with the frame. A new part that should move
// along has to be placed here as well.
void TGui::PlaceSlid() {
  mRoot->mSpec.matrix.SetPosition(LS50::TVec2(mGuiPos.x, mGuiPos.y));
  PlaceFrameSprites();
  if (mLocation) mLocation->SetPosition(LS50::TVec2(mGuiPos.x, mGuiPos.y));
  if (mInventory) mInventory->SetOffset(LS50::TVec3(mGuiPos.x, mGuiPos.y, 0));
  PlaceFlashlight(LS50::TVec2(mGuiPos.x, mGuiPos.y));
  mNote->SetOffset(LS50::TVec2(mGuiPos.x, mGuiPos.y));
  if (mClueHud) mClueHud->GetHints()->mPosition = mGuiPos;
  // The offset is subtracted, so the guide button leaves the other way: from 130 at rest to 330
  // with the frame hidden.
  if (mGuideButton) mGuideButton->GetRoot()->mSpec.matrix.SetPosition(LS50::TVec2(130 - mGuiPos.x, 0));
}

// Returns true when the click is used up and must not go on to what lies below.
bool TGui::OnMouseDown(LS50::TPoint point) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // A click on the frame's painted pixels clears the cursor's count of misclicks.
  if (cursor && HitsFrame(point)) cursor->mMisclickCount = 0;
  // The flashlight and the note see the press before the tests below, so they also get it while
  // the display is inactive.
  FlashlightMouseDown(point);
  if (!IsPuzzleMode()) mNote->OnMouseDown(point);
  // While the text hint is enabled, a press with both coordinates from 25 to 169 is used up, even
  // when the hint text is empty and no message is posted.
  if (mClueHud && bTextHintEnabled && point.x > 24 && point.x <= 169 && point.y > 24 && point.y <= 169) {
    if (mTextHint.ByteLength() > 0) {
      PostOverlayMessage(mTextHint, 6.0);
    }
    return true;
  }
  // An inactive display takes the press whether or not a part used it, so the scene gets no clicks
  // during a dialogue.
  if (!mActive) {
    if (bDialogueMode) {
      if (mPanel) mPanel->OnClick();
      if (mMenuButton) mMenuButton->OnMouseDown(point);
      if (GuideTab()) GuideTab()->OnMouseDown(point);
    }
    return true;
  }
  // From here the parts are called before the old result is or-ed in. Turning the operands round
  // would skip a part as soon as an earlier one had taken the press.
  bool handled = mMenuButton && mMenuButton->OnMouseDown(point);
  handled = (GuideTab() && GuideTab()->OnMouseDown(point)) || handled;
  if (mClueHud) handled = mClueHud->GetClues()->OnMouseDown(point) || handled;
  handled = (mInventory && mInventory->OnMouseDown(point)) || handled;
  if (mClueHud && !PuzzleMode() && !(mBlocks && mBlocks->IsBlocked(kHintButton)))
    handled = mClueHud->GetHints()->OnMouseDown(point) || handled;
  // The puzzle controls get only a press that no part above has taken; outside puzzle mode, or
  // once the press is taken, the close button is tried instead.
  if (!IsPuzzleMode() || handled) {
    if (!PuzzleMode() && CloseButtonMouseDown(point)) {
      // With an item in hand the press on the close button is used up, but the scene stays open.
      if (cursor && cursor->IsItemInHand()) return true;
      CloseCardScene();
    }
  } else {
    // The card, the help page, the close and the large skip button; a
    // click on none of them slides the puzzle frame's help down and goes
    // on to the puzzle below.
    handled = mPuzzleMode->OnPuzzleMouseDown(point);
  }
  if (!handled && HitsFrame(point)) return true;
  // While mMessageBlocks is above zero the press is reported as taken, even when no part used it.
  return mMessageBlocks > 0 || handled;
}

bool TGui::OnMouseUp(LS50::TPoint point) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // An inactive display passes the release to the dialogue controls but reports it as not taken,
  // unlike the press.
  if (!mActive) {
    if (bDialogueMode) {
      if (mMenuButton) mMenuButton->OnMouseUp(point);
      if (GuideTab()) GuideTab()->OnMouseUp(point);
    }
    return false;
  }
  // In puzzle mode with an item in hand the close button is not told of the release.
  if (!PuzzleMode() || !(cursor && cursor->IsItemInHand())) CloseButtonMouseUp(point);
  if (IsPuzzleMode()) mPuzzleMode->OnPuzzleMouseUp(point);
  // Unlike the press, the release ends with the first part that takes it; the parts after that one
  // do not see it.
  if (mMenuButton && mMenuButton->OnMouseUp(point)) return true;
  if (GuideTab() && GuideTab()->OnMouseUp(point)) return true;
  if (mClueHud && mClueHud->GetClues()->OnMouseUp(point)) return true;
  if (mInventory && mInventory->OnMouseUp(point)) return true;
  if (mClueHud && mClueHud->GetHints()->OnMouseUp(point)) return true;
  return HitsFrame(point);
}

// Code 1 switches the flashlight off in any case and then sends an item in hand back to the bag.
// The event counts as taken only when there was such an item.
bool TGui::OnExtendedMouseEvent(LS50::TPoint, int code) {
  if (code != 1) return false;
  FonarikOff();
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (!cursor || !cursor->IsItemInHand()) return false;
  PostGamewindowMessage("Action", "Cursor", "MoveItemToInventory", "", "", "", 0);
  return true;
}

// The flashlight and the note follow the pointer even while the display is inactive.
bool TGui::OnMouseMove(LS50::TPoint point) {
  FlashlightMouseMove(point);
  mNote->OnMouseMove(point, IsPuzzleMode());
  if (!mActive) {
    if (bDialogueMode && mMenuButton) mMenuButton->OnMouseMove(point);
    return false;
  }
  CloseButtonMouseMove(point);
  if (IsPuzzleMode()) mPuzzleMode->OnPuzzleMouseMove(point);
  // The move goes on to the other parts even after one reports the pointer over it, so the part
  // the pointer has just left hears of it too.
  bool over = mMenuButton && mMenuButton->OnMouseMove(point);
  over = (GuideTab() && GuideTab()->OnMouseMove(point)) || over;
  if (mClueHud) over = mClueHud->GetClues()->OnMouseMove(point) || over;
  over = (mInventory && mInventory->OnMouseMove(point)) || over;
  // The hint corner gets no moves in puzzle mode, just as it is neither drawn nor clicked then.
  if (mClueHud && !PuzzleMode()) over = mClueHud->GetHints()->OnMouseMove(point) || over;
  return over;
}

// Draws from back to front, so the order of the calls decides what covers what.
void TGui::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!mVisible || !renderer) return;
  // The window pass may already be drawing in 2D; a second scope would nest.
  std::unique_ptr<LS50::T2dDrawGuard> guard;
  if (!renderer->Is2d()) guard.reset(new LS50::T2dDrawGuard);
  // The light spot and the puzzle help come before the frame and so lie under it; the light ray
  // follows and lies over it.
  mLightSpot->Draw(Plain(), 0);
  if (mPuzzleMode) mPuzzleMode->DrawHelpLayer();
  mRoot->Draw(Plain(), 0);
  mSwitchOff->Draw(Plain(), 0);
  mSwitchOn->Draw(Plain(), 0);
  if (bFonarikOn) mLightRay->Draw(Plain(), 0);
  for (const LS50::TSpritePtr& sprite : {mShadowTop, mShadowBottom, mCandlesRight, mCandlesLeft})
    sprite->Draw(Plain(), 0);
  // The location caption is drawn too: named and slid with the frame but
  // never drawn, it would leave the frame's caption plate blank.
  if (mLocation) mLocation->Draw();
  if (mInventory) mInventory->Draw();
  if (mClueHud && !PuzzleMode()) mClueHud->GetHints()->Draw();
  mNote->Draw(IsPuzzleMode());
  if (mClueHud) mClueHud->GetClues()->Draw();
  if (mPanel) mPanel->Draw();
  if (mMenuButton && !bDialogueMode) mMenuButton->Draw();
  if (GuideTab()) GuideTab()->Draw();
  if (mPuzzleMode) mPuzzleMode->DrawControls();
  DrawCloseButton();
}

// The hidden-object zone that leads here is named after the scene, so the
// scene itself finds the way back; the active card's item is asked only
// when it names none (it is empty until its item has been collected).
void TGui::CloseCardScene() {
  TCardListener* listener = TCardListener::Instance();
  TScene* current = mChapter ? mChapter->GetCurrentScene() : nullptr;
  // Without a chapter or current scene the name stays empty and the active item is asked next.
  str scene = current ? listener->GetSceneForItem(current->mName) : str();
  if (scene.ByteLength() == 0) scene = listener->GetSceneForItem(mActiveItem);
  // With no way back known, the scene stays as it is.
  if (scene.ByteLength() == 0) return;
  auto* table = new TLuaTableWrapper;
  table->SetStr("scene", scene);
  table->SetReal("fade_speed", 2.0);
  PostDefaultScript("FadeAndSetScene", table);
}

// Rooms.
void TGui::SetRoomButtonsActive(bool active) {
  if (mRoomList) mRoomList->SetActive(active);
}
void TGui::SetRoomButtonActive(str room, bool active) {
  if (mRoomList) mRoomList->SetRoomOpen(room, active);
}
// Hints, shines, the room list and the cards are all switched by the same room name. A room
// without a deck leaves no deck active, so no cards are shown.
void TGui::SetActiveRoom(str room) {
  if (mClueHud) mClueHud->GetHints()->SetCurrentLevel(room);
  if (mClueHud) mClueHud->GetShines()->SetCurrentLevel(room);
  if (mRoomList) mRoomList->SetActiveRoom(room);
  if (mClueHud) mClueHud->GetClues()->SetActiveDeck(room);
}
void TGui::AllRooms(bool on) {
  if (mRoomList) mRoomList->AllRooms(on);
}
void TGui::ShowAllRooms(bool on) {
  if (mRoomList) mRoomList->ShowAllRooms(on);
}
void TGui::AddRoom(const str& name, const str& text, const str& icon, bool locked) {
  if (mRoomList) mRoomList->AddRoom(name, text, icon, locked);
}
str TGui::GetCurrentQuestText() const { return mNote->GetQuestLong(mNote->GetQuestName(), mNote->GetQuestNum()); }
void TGui::NoteHide() { mNote->Hide(); }
void TGui::NoteShow() { mNote->Show(); }
void TGui::GetNote() { mNote->GetNote(); }
void TGui::SetNoteVisible(bool visible) { mNote->SetAllowed(visible); }
bool TGui::IsNoteEnabled() const { return mNote->IsEnabled(); }
// Callers count quests from 1 and the note from 0. Values outside 1 to 3 are pulled in: 0 gives 0,
// 2 gives 1 and 7 gives 2.
void TGui::SetQuestNum(int n) { mNote->SetQuestNum(n < 1 ? 0 : (n > 3 ? 2 : n - 1)); }
// Gives the note's own number, counted from 0, without adding back the one that SetQuestNum takes
// off.
int TGui::GetQuestNum() const { return mNote->GetQuestNum(); }

// Inventory.
void TGui::OpenBag(bool open) {
  if (mInventory) mInventory->OpenBag(open);
}
void TGui::OpenBag2(bool open) {
  if (mInventory) mInventory->OpenBag2(open);
}
void TGui::ForceCloseBag() {
  if (mInventory) mInventory->ForceCloseBag();
}
bool TGui::IsMouseInInventory() { return mInventory && mInventory->IsMouseInInventory(); }
void TGui::SetItemVisible(str item, bool visible) {
  if (mInventory) mInventory->SetItemVisible(item, visible);
}
bool TGui::IsItemInInventory(str item) { return HasItem(item); }
bool TGui::HasItem(const str& item) const { return mInventory && mInventory->HasItem(item); }
void TGui::AddItemToInventory(str item) {
  if (mInventory) mInventory->AddItem(item);
}
void TGui::RemoveObjectFromInventory(str item) {
  if (mInventory) mInventory->RemoveItem(item);
}
void TGui::AllItems() {
  if (mInventory) mInventory->AllItems();
}
void TGui::AddInventoryObject(const str& invName, const str& text, const LS50::TSpritePtr& sprite,
                              const LS50::TSpritePtr& dragSprite, const str& invName2, const str& name, bool special,
                              const str& complex) {
  if (mInventory) mInventory->AddObject(invName, text, sprite, dragSprite, invName2, name, special, complex);
}
// An empty name is also the answer before the inventory exists.
str TGui::InventoryNameOf(const str& objectName) const {
  return mInventory ? mInventory->NameOfObject(objectName) : str();
}
LS50::TSpritePtr TGui::GetItemSprite(const str& item) const {
  return mInventory ? mInventory->GetItemSprite(item) : LS50::TSpritePtr();
}
LS50::TSpritePtr TGui::GetInventorySprite(const str& item) const {
  return mInventory ? mInventory->GetInventorySprite(item) : LS50::TSpritePtr();
}

// Clue cards, hints and shines.
void TGui::ShowActiveClueList() {
  if (mClueHud) mClueHud->GetClues()->ShowActiveClueList();
}
void TGui::HideClueList(str) {
  if (mClueHud) mClueHud->GetClues()->HideClueList();
}
void TGui::HideActiveClueList() {
  if (mClueHud) mClueHud->GetClues()->HideActiveClueList();
}
// Opens the card in whichever deck has it; the flag is ignored. Hints and shines are not told
// here, that is the job of SetActiveClueHint.
void TGui::SetActiveClue(str card, bool) {
  if (mClueHud) mClueHud->GetClues()->OpenCard(card);
}
// Tells only the hints and shines which card is current; the card itself is not opened or closed.
void TGui::SetActiveClueHint(str card, bool open) {
  if (mClueHud) mClueHud->SetActiveClueHint(card, open);
}
void TGui::HideClueImage(str card, str object) {
  if (mClueHud) mClueHud->GetClues()->HideClueImage(card, object);
}
void TGui::RemoveClueHint(str card, str object) {
  if (mClueHud) mClueHud->RemoveClueHint(card, object);
}
void TGui::SetHintSystemActive(bool on) {
  if (mClueHud) mClueHud->SetHintSystemActive(on);
}
void TGui::EnableHint(str name, bool on) {
  if (mClueHud) mClueHud->GetHints()->EnableHint(name, on);
}
// Null until Init has run, so callers have to test it.
TClueSystem* TGui::GetClueSystem() const { return mClueHud ? mClueHud->GetClues() : nullptr; }
THintSystem* TGui::GetHintSystem() const { return mClueHud ? mClueHud->GetHints() : nullptr; }
bool TGui::IsCardOpen(str card) { return mClueHud && mClueHud->GetClues()->IsCardOpen(card); }
// Differs from SetUnseenNow only in the last argument, which is passed on to the deck as its now
// flag.
void TGui::SetUnseen(str card, bool on) {
  if (mClueHud) mClueHud->GetClues()->SetUnseen(card, on, false);
}
void TGui::SetUnseenNow(str card, bool on) {
  if (mClueHud) mClueHud->GetClues()->SetUnseen(card, on, true);
}
// The answer is -1 both for an unknown card and before the clue HUD exists.
int TGui::GetCardType(str card) { return mClueHud ? mClueHud->GetClues()->GetCardType(card) : -1; }
str TGui::GetActiveClue() { return mClueHud ? mClueHud->GetClues()->GetActiveClue() : str(); }
bool TGui::ClueInList(str card, str object) { return mClueHud && mClueHud->ClueInList(card, object); }
// An object that is not listed gives 0 as well, so ask ClueInList first when the difference
// matters.
float TGui::GetObj_XCoord(str card, str object) {
  return mClueHud ? mClueHud->GetClues()->GetObjectPosition(card, object).x : 0.0f;
}
float TGui::GetObj_YCoord(str card, str object) {
  return mClueHud ? mClueHud->GetClues()->GetObjectPosition(card, object).y : 0.0f;
}
void TGui::EnableShine(str name, bool on) {
  if (mClueHud) mClueHud->GetShines()->EnableShine(name, on);
}
// The flag becomes mode 1 or 0; the cinematic slide uses mode 0.
void TGui::MoveDecksOut(bool mode) {
  if (mClueHud) mClueHud->GetClues()->MoveDecksOut(mode ? 1 : 0);
}
void TGui::MoveDecksIn(bool mode) {
  if (mClueHud) mClueHud->GetClues()->MoveDecksIn(mode ? 1 : 0);
}
// Takes the deck in every case: it goes to the clue system, or is deleted here when there is no
// clue HUD, so the caller must not free it. AddHintLevel and AddShineLevel follow the same rule.
void TGui::AddCardDeck(cdb_CardDeck* deck, const str& scene) {
  if (deck && mClueHud) mClueHud->GetClues()->AddCardDeck(deck, scene);
  else delete deck;
}
void TGui::AddHintLevel(THintLevels* level) {
  if (level && mClueHud) mClueHud->GetHints()->GetDB()->AddLevel(level);
  else delete level;
}
void TGui::AddShineLevel(TShineLevels* level) {
  if (level && mClueHud) mClueHud->GetShines()->GetDB()->AddLevel(level);
  else delete level;
}
void TGui::RemoveHintLevel(const str& scene) {
  if (mClueHud) mClueHud->GetHints()->RemoveLevel(scene);
  // The chapter names no deck removal of its own: the deck leaves with
  // the scene's hint level.
  RemoveCardDeck(scene);
}
void TGui::RemoveShineLevel(const str& scene) {
  if (mClueHud) mClueHud->GetShines()->RemoveLevel(scene);
}
// Removing a deck that is already gone does nothing, so this may also be called directly next to
// RemoveHintLevel.
void TGui::RemoveCardDeck(const str& scene) {
  if (mClueHud) mClueHud->GetClues()->RemoveCardDeck(scene);
}
void TGui::SetActiveCard(const str& scene, const str& item) {
  TScene* found = mChapter ? mChapter->FindScene(scene) : nullptr;
  // An unknown scene keeps the previous item, which CloseCardScene uses as its second choice for
  // the way back.
  if (found) mActiveItem = found->ActivateCardForItem(item);
}

// Goes to all decks, so the card may belong to a room other than the current one.
void TGui::RevealCard(const LS50::str& redName) {
  if (mClueHud) mClueHud->GetClues()->RevealCard(redName);
}
