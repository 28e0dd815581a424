#include "puzzles/puzzle_launcher.h"

#include <memory>

#include "widgets/overlay_cursor.h"
#include "core/script/lua_value.h"
#include "scene/game_screen.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle.h"
#include "gui/gui.h"
#include "gui/puzzle_display.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_registry.h"
#include "ui/image.h"

TPuzzleLauncher::~TPuzzleLauncher() {
  if (!mHost) return;
  mHost->SetLauncher(nullptr);
  // Mends a call into a deleted display: the display may go before the host does.
  mHost->SetGui(nullptr);
}

TPuzzleLauncher::TRequest TPuzzleLauncher::ReadRequest(const LS50::TLuaObjectWrapper& table) {
  TRequest request;
  request.name = table.GetString("name", table.GetStringAt(1));
  request.large = table.GetString("large", "0") == "1";
  std::unique_ptr<LS50::TLuaTable> appear(table.GetTable("appear"));
  if (!appear) appear.reset(table.GetTableAt(2));
  if (appear) {
    request.hasAppear = true;
    request.appear.x = float(appear->GetNumber("x", appear->GetNumberAt(1)));
    request.appear.y = float(appear->GetNumber("y", appear->GetNumberAt(2)));
  }
  return request;
}

TPuzzle* TPuzzleLauncher::CreatePuzzle(const LS50::str& name) {
  // Recognised by the scripts, but no puzzle stands behind the name.
  if (name == "clock_puzzle") {
    LS50::Trace("PuzzleLauncher: 'clock_puzzle' names no puzzle; nothing opens");
    return nullptr;
  }
  return MakePuzzleByName(name);
}

bool TPuzzleLauncher::OpenPuzzle(LS50::TLuaTable* table) {
  // A binding called without a table must not read through null.
  if (mHost || !table) return false;
  const TRequest request = ReadRequest(*table);
  // A table with no name at all is a script fault the author needs to see:
  // one log line, then refused like an unknown name.
  if (request.name.ByteLength() == 0) LS50::Trace("PuzzleLauncher: Puzzle was given no puzzle name; nothing opens");
  return Open(request);
}

bool TPuzzleLauncher::Open(const TRequest& request) {
  if (mHost) return false;
  TPuzzle* puzzle = CreatePuzzle(request.name);
  return puzzle && OpenWith(puzzle, request);
}

bool TPuzzleLauncher::OpenWith(TPuzzle* puzzle, const TRequest& request) {
  if (mHost) {
    delete puzzle;
    return false;
  }
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ForgetClickZone();
  mHost = new TPuzzle_base(request.large);
  mHost->SetPuzzleName(request.name);
  mHost->AttachPuzzle(puzzle);
  if (mGui) mGui->SetHintSystemActive(false);
  auto* dim = new LS50::TImage(true);
  const LS50::TTexturePtr black = TResourceManager::Instance()->GetTexture("blackbg");
  dim->SetTexture(black, 1.0f);
  // Without its picture the image would have no size and clip the puzzle.
  if (!black) dim->SetSize(1024, 768);
  dim->SetAlpha(0);
  if (mGameScreen) mGameScreen->AddChild(dim, false);
  if (request.hasAppear) mHost->SetAppearPoint(request.appear);
  mHost->SetChapter(mChapter);
  if (mGameScreen) mGameScreen->SetActive(false);
  if (mGui) mGui->SetRoomButtonsActive(false);
  mHost->SetLauncher(this);
  mHost->SetGui(mGui);
  dim->AddChild(mHost, false);
  mHost->Init();
  return true;
}

void TPuzzleLauncher::PuzzleClosed() {
  mHost = nullptr;
  if (bClosing) return;
  if (mGui) mGui->SetHintSystemActive(true);
  if (mGameScreen) mGameScreen->SetActive(true);
  if (mGui) mGui->SetRoomButtonsActive(true);
}

void TPuzzleLauncher::SaveOpenPuzzle() {
  if (mHost && mHost->GetPuzzle()) mHost->GetPuzzle()->SaveState();
}
