/*
 * Gives puzzles a common way to the things outside them: the chapter's global states, the frame
 * panel, the cursor and the inventory. The state helpers reach the chapter through ChapterOf, and
 * numbers and flags are kept as text on top of the same get and set calls. HandOutItem and IsFound
 * share the key made by FoundKey, so what one marks the other reads. Nothing is stored here
 * between calls.
 */
#include "puzzles/puzzle_kit.h"

#include <algorithm>
#include <cstdlib>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "core/services/platform.h"
#include "gui/gui.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle.h"
#include "gui/puzzle_display.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "render/draw_spec.h"

namespace PuzzleKit {

namespace {

TChapter* ChapterOf(const TPuzzle& puzzle) { return puzzle.GetHost() ? puzzle.GetHost()->GetChapter() : nullptr; }

}  // namespace

LS50::str GetState(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& def) {
  TChapter* chapter = ChapterOf(puzzle);
  return chapter ? chapter->GetGlobalState(key, def) : def;
}

void SetState(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& value) {
  // Without a host or chapter the write is dropped silently, and a later read gives the caller's
  // default again.
  if (TChapter* chapter = ChapterOf(puzzle)) chapter->SetGlobalState(key, value);
}

void SetSilent(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& value) {
  if (TChapter* chapter = ChapterOf(puzzle)) chapter->SetGlobalStateSilent(key, value);
}

int GetInt(const TPuzzle& puzzle, const LS50::str& key, int def) {
  // The default travels as text too, so a missing state and a saved one take the same path: 5
  // becomes "5" and is read back as 5.
  return GetState(puzzle, key, LS50::str::Printf("%d", def)).ToInt();
}

void SetIntSilent(const TPuzzle& puzzle, const LS50::str& key, int value) {
  SetSilent(puzzle, key, LS50::str::Printf("%d", value));
}

bool IsTrue(const TPuzzle& puzzle, const LS50::str& key, bool def) {
  // Only the exact text "true" counts; a state holding "1" reads as false whatever the default is.
  return GetState(puzzle, key, def ? "true" : "false") == "true";
}

bool TakeFirstRun(const TPuzzle& puzzle, const LS50::str& prefix) {
  const LS50::str key = prefix + ".first_run.state";
  // A missing state counts as true, so the first call answers true and writes "false", and later
  // calls answer false. Without a chapter nothing is written, and the answer stays true.
  if (!IsTrue(puzzle, key, true)) return false;
  SetState(puzzle, key, "false");
  return true;
}

bool ReadIndices(const TPuzzle& puzzle, const LS50::str& what, const LS50::str* keys, int n, int count, int* out) {
  for (int k = 0; k < n; ++k) {
    const LS50::str text = GetState(puzzle, keys[k], "");
    const char* s = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(s, &end, 10);
    // Mends a damaged or foreign save indexing past the puzzle's tables: such a layout is dealt afresh.
    if (end == s || value < 0 || value >= count) {
      LS50::Trace(what + ": saved state '" + keys[k] + "' = '" + text + "' is out of range; the puzzle starts afresh");
      return false;
    }
    // Entries are stored as they pass, so after a false answer out may be partly filled and the
    // caller must set all of it.
    out[k] = int(value);
  }
  return true;
}

int Wrap(int value, int count) {
  // Guards the remainder below against a division by zero.
  if (count <= 0) return 0;
  const int r = value % count;
  // The remainder takes the sign of the value: for count 8, -1 gives -1 and is lifted to 7, while
  // 9 gives 1 directly.
  return r < 0 ? r + count : r;
}

LS50::TRandom FreshRandom() {
  LS50::TRandom random;
  random.Seed(LS50::TPlatform::GetTimer());
  return random;
}

LS50::TSpritePtr AddSprite(const LS50::TSpritePtr& parent, int layer, const LS50::str& textureKey,
                           const LS50::TVec2& at, const LS50::TVec2& centre, bool anchored) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(textureKey));
  if (anchored) sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.centre = centre;
  sprite->mSpec.matrix.SetPosition(at);
  // With a null parent the sprite is returned unattached, and the caller has to keep or attach it.
  if (parent) parent->AddChild(sprite, false);
  return sprite;
}

void Pose(const LS50::TSpritePtr& sprite, const LS50::TVec2& at, float angle) {
  // This replaces the whole matrix, including any earlier scale and position, so the position has
  // to be set after it.
  sprite->mSpec.matrix = LS50::RotationMatrix(angle);
  sprite->mSpec.matrix.SetPosition(at);
}

LS50::TVec2 HalfSize(const LS50::str& textureKey) {
  TResourceManager* resources = TResourceManager::Instance();
  return LS50::TVec2(resources->GetTextureWidth(textureKey) * 0.5f, resources->GetTextureHeight(textureKey) * 0.5f);
}

bool LeaveToDisplay(LS50::TPoint p) {
  const TPuzzleDisplay* display = TPuzzleDisplay::GetRunning();
  return display && display->HitsControl(p);
}

void SetHelpAndSkip(const TPuzzle& puzzle, const LS50::str& helpName, bool skipEnabled) {
  TPuzzle_Frame* frame = puzzle.GetHost() ? puzzle.GetHost()->GetFrame() : nullptr;
  if (!frame) return;
  frame->SetSkipEnabled(skipEnabled);
  frame->SetHelpName(helpName);
}

void SetSkipRefusal(const TPuzzle& puzzle, const LS50::str& label) {
  if (TPuzzle_Frame* frame = puzzle.GetHost() ? puzzle.GetHost()->GetFrame() : nullptr) frame->SetSkipRefusal(label);
}

TItemUse UseHeldItem(std::initializer_list<const char*> accepted) {
  TItemUse use;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // The untouched result already says empty hand with index -1.
  if (!cursor || !cursor->IsItemInHand()) return use;
  // The name is copied before the hand is cleared, because the inventory removal still needs it.
  const LS50::str held = cursor->GetItemInHand();
  int index = 0;
  for (const char* item : accepted) {
    if (held == item) {
      cursor->ClearHand();
      // Without a gui the inventory step is left out, but the item still counts as taken.
      if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory(held);
      use.held = EHeld::kTaken;
      // The index is the place in the accepted list: for {"key", "coin"} a held coin gives 1.
      use.index = index;
      return use;
    }
    ++index;
  }
  // No accepted item matched: the hand keeps its item and the index stays -1.
  PostOverlayMessage("universal.wrong", 6.0);
  use.held = EHeld::kWrongItem;
  return use;
}

LS50::str FoundKey(const LS50::str& item) { return item + ".grobj"; }

bool IsFound(const TPuzzle& puzzle, const LS50::str& item) {
  return GetState(puzzle, FoundKey(item), "not found") == "found";
}

void HandOutItem(const TPuzzle& puzzle, const LS50::str& item, const LS50::str& textureKey, const LS50::TVec2& at) {
  // Pictures taller than 80 are scaled up in proportion: height 160 gives 2.0, so the flight goes
  // from 1.6 to 3.0. A height of 40 is held at 1.0 and gives 0.8 and 1.5.
  const double scale = std::max(1.0, TResourceManager::Instance()->GetTextureHeight(textureKey) / 80.0);
  auto* table = new TLuaTableWrapper;
  table->SetStr("name", FoundKey(item));
  table->SetStr("inv_name", item);
  table->SetStr("circle", "gui.circle.tex");
  table->SetStr("rays", "gui.rays.tex");
  table->SetStr("texture", textureKey);
  table->SetReal("x", at.x);
  table->SetReal("y", at.y);
  table->SetStr("inzoom", "false");
  table->SetStr("zoomname", "");
  TLuaTableWrapper* zoom = table->GetChild("zoom");
  zoom->SetReal("x", 0);
  zoom->SetReal("y", 0);
  table->SetReal("scale_start", 0.8 * scale);
  table->SetReal("scale_dest", 1.5 * scale);
  PostDefaultScript("GreenObjectClicked1", table);
  // The item is marked found as soon as the script is posted, without waiting for a result from
  // it.
  SetState(puzzle, FoundKey(item), "found");
}

bool SetCursor(ECursor kind) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const bool held = kind != ECursor::kNormal;
  // The same held value goes to the cursor and back to the caller, so the answer is right even
  // when no cursor exists.
  if (cursor) cursor->SetCursor(kind == ECursor::kTake ? "cur_take" : held ? "cur_puzzle" : "cur_normal", true, held);
  return held;
}

}  // namespace PuzzleKit
