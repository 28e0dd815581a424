/*
 * Runs the extras hub, whose three tabs (0 wallpapers, 1 soundtrack, 2 sketches) share one sheet
 * of paper. The constructor builds all of them at once, and SelectTab then switches between them
 * by sprite visibility and by mEnabled on the buttons. OnMouseDown acts on presses, while
 * OnMouseMove leaves hover flags that Update turns into thumbnail positions. Saving a track first
 * asks a question: bDialogOpen holds back the other controls meanwhile, and mSaveTrack carries the
 * track to the Yes button. mPlayingTrack is the track now sounding, -1 for none.
 */
#include "extras/extras_hub.h"

#include "widgets/my_button.h"
#include "widgets/overlay_cursor.h"
#include "core/script/window_script.h"
#include "extras/desktop_files.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "ui/window_manager.h"

using LS50::TVec2;

namespace {
const TVec2 kWallpaperThumbs[8] = {TVec2(124, 192), TVec2(331, 233), TVec2(532, 233), TVec2(725, 192),
                                   TVec2(131, 402), TVec2(335, 452), TVec2(532, 452), TVec2(724, 402)};
const TVec2 kSketchThumbs[9] = {TVec2(160, 198), TVec2(421, 206), TVec2(668, 198), TVec2(170, 353), TVec2(421, 356),
                                TVec2(665, 353), TVec2(186, 516), TVec2(423, 516), TVec2(648, 516)};
// In the order of kTrackIcons, but in screen coordinates, while the icons are placed relative to
// the paper at (86, 121). Track 0's icon is thus at (270, 367) on screen and its save button at
// (316, 402); moving the paper means moving these too.
const TVec2 kSaveButtons[6] = {TVec2(316, 402), TVec2(721, 402), TVec2(383, 612),
                               TVec2(483, 622), TVec2(583, 622), TVec2(683, 612)};
const TVec2 kTrackIcons[6] = {TVec2(184, 246), TVec2(589, 246), TVec2(251, 456),
                              TVec2(351, 466), TVec2(451, 466), TVec2(551, 456)};
// Shares its index with kTrackFiles and the icons. Entry 0 must stay the menu's own music, since
// PlayTrackMusic takes track 0 for it.
const char* const kTrackMusic[6] = {"mainmenu_music", "music_intro0",   "extras_music_1",
                                    "extras_music_2", "extras_music_3", "extras_music_4"};
// Ogg Vorbis, as the project's sound tools write the soundtrack (none of them
// encodes MP3).
const char* const kTrackFiles[6] = {
    "Harrowvale Music - Twilight.ogg",   "Harrowvale Music - Road to the Ghost Town.ogg",
    "Harrowvale Music - Enigma.ogg",     "Harrowvale Music - The Fog.ogg",
    "Harrowvale Music - Perception.ogg", "Harrowvale Music - Ghost Town.ogg"};

sHelpText HubText(const char* label, float x, float y, int width, int height, int size, float r, float g, float b) {
  return sHelpText(ExtrasString(label), TVec2(x, y), 0, 0, width, height, size, r, g, b, 1, 5, false,
                   "fonts/trajanpro.mvec", false);
}

void SetMagnifyCursor() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_magnify", true, true);
}
}  // namespace

TBonus::TBonus() : TExtrasScreen("ChangeBonusAlpha") {
  mCloseButton = AddButton(934, 108, "bh_close_0", "bh_close_1");
  mTabButtons[0] = AddButton(307, 92, "b_wp", "b_wp_a");
  mTabButtons[1] = AddButton(667, 92, "b_snd", "b_snd_a");
  mTabButtons[2] = AddButton(486, 93, "b_ca", "b_ca_a");
  for (int i = 0; i < 8; ++i) {
    // Numbered from 1, so i = 0 gives "wp_thumbnail_01.tex". Both looks use the same picture;
    // hovering shows only in the position that Update sets.
    const LS50::str key = LS50::str::Printf("wp_thumbnail_%02d.tex", i + 1);
    mWallpaperButtons[i] = AddButton(int(kWallpaperThumbs[i].x), int(kWallpaperThumbs[i].y), key.c_str(), key.c_str());
    mWallpaperBase[i] = kWallpaperThumbs[i];
  }
  for (int i = 0; i < 9; ++i) {
    const LS50::str key = LS50::str::Printf("ca_thumbnail_%02d", i + 1);
    mSketchButtons[i] = AddButton(int(kSketchThumbs[i].x), int(kSketchThumbs[i].y), key.c_str(), key.c_str());
    mSketchButtons[i]->mEnabled = false;
    mSketchBase[i] = kSketchThumbs[i];
  }
  mYesButton = AddButton(377, 405, "b_sm1", "b_sm2", "Yes", "white", TVec2(30, 0));
  mNoButton = AddButton(577, 405, "b_sm1", "b_sm2", "no", "white", TVec2(35, 0));
  mYesButton->mEnabled = false;
  mNoButton->mEnabled = false;
  for (int i = 0; i < 6; ++i) {
    mSaveButtons[i] = AddButton(int(kSaveButtons[i].x), int(kSaveButtons[i].y), "b_st_save_0", "b_st_save_1");
    mSaveButtons[i]->mEnabled = false;
  }

  mRoot = MakeExtrasSprite("bonus_bg", 0, 47, 54);
  PlaceExtrasSprite(mBlackOverlay, 47, 54);
  for (auto& page : mTabPages) page = MakeExtrasSprite("", 0, 0, 0);
  mPaper = MakeExtrasSprite("pagepaper", 0, 86, 121);
  mCover = MakeExtrasSprite("txt_cover", 3, -7, -62);
  mSoundtrackPicture = MakeExtrasSprite("st_mm_1", 1, 75, 44);
  mPaper->AddChild(mCover, false);
  mPaper->AddChild(mSoundtrackPicture, false);
  for (int i = 0; i < 5; ++i) {
    mSlidesA[i] = MakeExtrasSprite(LS50::str::Printf("st_mov_%d", i + 1).c_str(), 1, 478, 44);
    mSlidesB[i] = MakeExtrasSprite(LS50::str::Printf("st_gp_%d", i + 1).c_str(), 1, 281, 275);
  }
  for (int show = 0; show < 2; ++show) {
    for (int i = 0; i < 5; ++i) {
      // One slide of each show starts opaque. StepSlideshow writes only the current slide and the
      // next, so the others must already be at 0.
      Slides(show)[i]->mSpec.alpha = i == 0 ? 1 : 0;
      mPaper->AddChild(Slides(show)[i], false);
    }
  }
  mDialogPanel = MakeExtrasSprite("menu_2", 5, 187, 50);
  mDialogPanel->SetVisible(false);
  mPaper->AddChild(mDialogPanel, false);
  // Each track has three looks in one place: playing, idle and under the pointer. All start
  // hidden, and SelectTab, ClickTrack and OnMouseMove choose what shows.
  for (int i = 0; i < 6; ++i) {
    mTrackAnim[i] = LS50::TAnimatedSprite::Create(2);
    mTrackAnim[i]->SetTexture(TResourceManager::Instance()->GetAnimation("sndplay.xml"));
    PlaceExtrasSprite(mTrackAnim[i], kTrackIcons[i].x, kTrackIcons[i].y);
    mTrackIdle[i] = MakeExtrasSprite("b_sndplay_0", 2, kTrackIcons[i].x, kTrackIcons[i].y);
    mTrackHover[i] = MakeExtrasSprite("b_sndplay_1", 2, kTrackIcons[i].x, kTrackIcons[i].y);
    for (const LS50::TSpritePtr& sprite : {LS50::TSpritePtr(mTrackAnim[i]), mTrackIdle[i], mTrackHover[i]}) {
      sprite->SetVisible(false);
      mPaper->AddChild(sprite, false);
    }
  }
  // Must come after the pages, slides, track sprites and buttons are made, because SelectTab goes
  // through all of them.
  SelectTab(0);

  struct TPlaced {
    sHelpText text;
    LS50::TSpritePtr parent;
    // The slot in mTexts for a text that is kept by number, or -1 for none. OnMouseDown reaches
    // the question's title and body through slots 6 and 7.
    int record;
  };
  const TPlaced texts[] = {
      {HubText("extras_text1", 637, 250, 360, 192, 22, 0, 0, 0), mTabPages[0], -1},
      {HubText("extras_wall_title", 412, 70, 140, 30, 24, 0.1f, 0.1f, 0.3f), mPaper, 0},
      {HubText("extras_title", 215, 33, 140, 50, 40, 0.6f, 0.16f, 0.25f), mPaper, -1},
      {HubText("extras_ost_title", 780, 70, 140, 30, 22, 0.1f, 0.1f, 0.3f), mPaper, 1},
      {HubText("extras_ost_text1", 637, 250, 360, 192, 22, 0, 0, 0), mTabPages[1], -1},
      {HubText("extras_sketches_title", 595, 70, 140, 30, 22, 0.1f, 0.1f, 0.3f), mPaper, 2},
      {HubText("extras_text1", 657, 250, 360, 192, 22, 0, 0, 0), mTabPages[2], -1},
      {HubText("copy_music_dialog_title", 363, 107, 140, 30, 20, 1, 1, 1), mDialogPanel, 6},
      {HubText("copy_music_dialog_body", 375, 200, 240, 100, 20, 1, 1, 1), mDialogPanel, 7},
  };
  for (const TPlaced& placed : texts) {
    placed.parent->AddChild(placed.text.mTextSprite, false);
    if (placed.parent == mDialogPanel) placed.text.mTextSprite->SetVisible(false);
    if (placed.record >= 0) mTexts[placed.record] = placed.text;
    mHelpTexts.push_back(placed.text);
  }
}

TBonus::~TBonus() {
  // Done here rather than in the close button's branch, so that it holds however the window goes.
  if (!bMenuMusic) {
    if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->PlayMusic("mainmenu_music");
  }
  SetNormalCursor();
}

// Changing tabs neither stops the music nor clears mPlayingTrack, so after coming back a click on
// the sounding track still stops it.
void TBonus::SelectTab(int tab) {
  mTab = tab;
  for (int i = 0; i < 3; ++i) mTabPages[i]->SetVisible(i == tab);
  const bool music = tab == 1;
  mSoundtrackPicture->SetVisible(music);
  for (int i = 0; i < 5; ++i) {
    mSlidesA[i]->SetVisible(music);
    mSlidesB[i]->SetVisible(music);
  }
  for (int i = 0; i < 6; ++i) {
    mTrackIdle[i]->SetVisible(music);
    if (!music) {
      mTrackHover[i]->SetVisible(false);
      mTrackAnim[i]->SetVisible(false);
    }
    // Draw and the mouse methods go through the buttons of every tab. A disabled button neither
    // draws nor answers, and that alone keeps the other tabs' buttons out of the way.
    mSaveButtons[i]->mEnabled = music;
  }
  for (auto* button : mWallpaperButtons) button->mEnabled = tab == 0;
  for (auto* button : mSketchButtons) button->mEnabled = tab == 2;
}

void TBonus::PlayTrackMusic(int track) {
  TSoundSystem* sound = TSoundSystem::GetExisting();
  if (sound) sound->StopMusic();
  // Set before the range check: a track outside 0 to 5 leaves silence and a false flag, so the
  // destructor will start the menu's music.
  bMenuMusic = track == 0;
  if (track < 0 || track >= 6) return;
  LS50::Trace(LS50::str::Printf("Extras: soundtrack track %d plays '%s'.", track, kTrackMusic[track]));
  if (sound) sound->PlayMusic(kTrackMusic[track]);
}

bool TBonus::SaveTrackToDesktop(int track) {
  if (track < 0 || track >= 6) return false;
  // True means failure, as OnMouseDown expects. A file of that name already in the desktop folder
  // is not overwritten, so saving the same track twice answers true the second time.
  return CopyExtraToDesktop(LS50::str("soundtrack/") + kTrackFiles[track], kTrackFiles[track]);
}

bool TBonus::InTrackSquare(int track, LS50::TPoint point) const {
  // Adds the paper's place (86, 121) to the icon's. For track 0 the square runs from x 270 to 325
  // and from y 367 to 422, edges excluded.
  const float left = kTrackIcons[track].x + 86, top = kTrackIcons[track].y + 121;
  return point.x > left && point.x < left + 55 && point.y > top && point.y < top + 55;
}

void TBonus::ClickTrack(int track) {
  if (track == mPlayingTrack) {
    mTrackIdle[track]->SetVisible(false);
    // The hover look and not the idle one, since the pointer is still on the square that was
    // clicked.
    mTrackHover[track]->SetVisible(true);
    mTrackAnim[track]->SetVisible(false);
    mTrackAnim[track]->StopAnimation();
    if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->StopMusic();
    // Silence now; the hub's close brings the menu's music back only when
    // the last track started was not the menu's own (stopped, it stays
    // stopped).
    mPlayingTrack = -1;
    return;
  }
  // Only the old track's animation is taken down here. Its idle or hover look returns with the
  // next OnMouseMove, which by then passes over the new track instead.
  if (mPlayingTrack >= 0) {
    mTrackAnim[mPlayingTrack]->SetVisible(false);
    mTrackAnim[mPlayingTrack]->StopAnimation();
  }
  mTrackIdle[track]->SetVisible(false);
  mTrackHover[track]->SetVisible(false);
  mTrackAnim[track]->SetVisible(true);
  mTrackAnim[track]->PlayAnimation("main");
  PlayTrackMusic(track);
  mPlayingTrack = track;
  PlayClick();
}

// Shared by Yes and No. The save buttons stay as they are, so the caller has to enable them again.
void TBonus::CloseQuestion() {
  mDialogPanel->SetVisible(false);
  mYesButton->mEnabled = false;
  mNoButton->mEnabled = false;
  bDialogOpen = false;
  PlayClick();
}

void TBonus::OpenViewer(TMyButton* thumb, LS50::TPoint point, const char* global, int index, const char* line) {
  thumb->OnMouseMove(point);
  PlayClick();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  // The viewer's script gets the index as a global string, so it has to be set before the line
  // runs. Without a script object only this step is skipped.
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr)
    script->SetGlobalString(global, LS50::str::Printf("%d", index));
  RunScript(line);
  SetNormalCursor();
}

// No branch returns early: a press is tried on each group in turn, and what one group changes
// already holds for the next.
bool TBonus::OnMouseDown(LS50::TPoint point) {
  if (!bDialogOpen && mCloseButton->OnMouseUp(point)) {
    PlayClick();
    SetNormalCursor();
    CloseMe();
  }
  for (int i = 0; i < 3; ++i) {
    if (!bDialogOpen && mTabButtons[i]->OnMouseUp(point)) {
      SelectTab(i);
      PlayClick();
    }
  }
  for (int i = 0; i < 8; ++i) {
    if (!bDialogOpen && mWallpaperButtons[i]->OnMouseUp(point))
      OpenViewer(mWallpaperButtons[i], point, "wallpaper_count", i, "DoModal('scripts/wallpapers.lua');");
  }
  for (int i = 0; i < 9; ++i) {
    if (!bDialogOpen && mSketchButtons[i]->OnMouseUp(point))
      OpenViewer(mSketchButtons[i], point, "sketch_count", i, "DoModal('scripts/sketches.lua');");
  }
  for (int i = 0; i < 6; ++i) {
    // The track squares are plain areas, not buttons that can be disabled, so the tab has to be
    // tested here.
    if (!bDialogOpen && mTab == 1 && InTrackSquare(i, point)) ClickTrack(i);
    if (mSaveButtons[i]->OnMouseUp(point) && !bDialogOpen) {
      mDialogPanel->SetVisible(true);
      mYesButton->mEnabled = true;
      mNoButton->mEnabled = true;
      mTexts[6].mTextSprite->SetVisible(true);
      mTexts[7].mTextSprite->SetVisible(true);
      bDialogOpen = true;
      mSaveTrack = i;
      // Draw paints the save buttons after the paper and its question panel. These two stand level
      // with Yes and No (y 402 against 405), so they are switched off; the lower four stay drawn
      // but their presses are ignored.
      mSaveButtons[0]->mEnabled = false;
      mSaveButtons[1]->mEnabled = false;
    }
  }
  // Needs no test of bDialogOpen, because Yes and No are enabled only while the question is open.
  if (mYesButton->OnMouseUp(point)) {
    CloseQuestion();
    RunScript(SaveTrackToDesktop(mSaveTrack) ? "DoModal('scripts/extras_error.lua');"
                                             : "DoModal('scripts/extras_ok.lua');");
    // All six can be enabled without asking for the tab: the question opens only on the soundtrack
    // tab, and the tabs do not react while it is open.
    for (auto* button : mSaveButtons) button->mEnabled = true;
  }
  if (mNoButton->OnMouseUp(point)) {
    CloseQuestion();
    for (auto* button : mSaveButtons) button->mEnabled = true;
  }
  return false;
}

bool TBonus::OnMouseMove(LS50::TPoint point) {
  mCloseButton->OnMouseDown(point);
  for (auto* button : mSaveButtons) button->OnMouseDown(point);
  for (auto* button : mTabButtons) button->OnMouseDown(point);
  bool hit = false;
  for (int i = 0; i < 9 && !hit; ++i) {
    bSketchHover[i] = mSketchButtons[i]->OnMouseDown(point);
    if (bSketchHover[i]) {
      // The search ends at the first hit, so the flags after i were not renewed. Without this a
      // sketch the pointer has just left could stay raised.
      for (int j = 0; j < 9; ++j) bSketchHover[j] = j == i;
      hit = true;
    }
  }
  for (int i = 0; i < 8 && !hit; ++i) {
    bWallpaperHover[i] = mWallpaperButtons[i]->OnMouseDown(point);
    hit = bWallpaperHover[i];
  }
  if (hit) {
    // bCursorNormal remembers which cursor is set, so it changes only when the pointer enters or
    // leaves the thumbnails, not on each move.
    if (bCursorNormal) SetMagnifyCursor();
    bCursorNormal = false;
    return false;
  }
  if (!bCursorNormal) {
    SetNormalCursor();
    bCursorNormal = true;
  }
  if (mTab == 1) {
    for (int i = 0; i < 6; ++i) {
      // The playing track keeps its animation; otherwise the idle or hover picture would appear
      // along with it.
      if (i == mPlayingTrack) continue;
      const bool over = InTrackSquare(i, point);
      mTrackHover[i]->SetVisible(over);
      mTrackIdle[i]->SetVisible(!over);
    }
  }
  mYesButton->OnMouseDown(point);
  mNoButton->OnMouseDown(point);
  return false;
}

void TBonus::StepSlideshow(int show, float dt) {
  LS50::TSpritePtr* slides = Slides(show);
  mSlideTime[show] += dt;
  if (bSlideCrossfade[show]) {
    mSlideFade[show] -= dt;
    // The fade runs from 1 down to 0, and slide 4 is followed by slide 0. At 0.25 the current
    // slide has alpha 0.25 and the next 0.75.
    const int current = mSlideIndex[show], next = current == 4 ? 0 : current + 1;
    if (mSlideFade[show] >= 0) {
      slides[current]->mSpec.alpha = mSlideFade[show];
      slides[next]->mSpec.alpha = 1 - mSlideFade[show];
    } else {
      // The step that ends the fade lands below 0, so the exact end values are written here and
      // the fade is reset for the next round.
      slides[current]->mSpec.alpha = 0;
      slides[next]->mSpec.alpha = 1;
      mSlideFade[show] = 1;
      bSlideCrossfade[show] = false;
      mSlideIndex[show] = next;
    }
  } else if (mSlideTime[show] > 3) {
    bSlideCrossfade[show] = true;
    // The time also counts during the fade, so fades start about 3 apart: a fade of 1, then a rest
    // of about 2.
    mSlideTime[show] = 0;
  }
}

void TBonus::Update(float dt) {
  StepSlideshow(0, dt);
  StepSlideshow(1, dt);
  // A thumbnail rests one pixel low and rises when hovered: wallpaper 0 is at y 193, or 192 under
  // the pointer. Working from the stored base keeps it from drifting over many updates.
  for (int i = 0; i < 8; ++i)
    mWallpaperButtons[i]->SetPosition(int(mWallpaperBase[i].x), int(mWallpaperBase[i].y) + (bWallpaperHover[i] ? 0 : 1));
  for (int i = 0; i < 9; ++i)
    mSketchButtons[i]->SetPosition(int(mSketchBase[i].x), int(mSketchBase[i].y) + (bSketchHover[i] ? 0 : 1));
}

void TBonus::Draw() {
  TExtras2dScope scope;
  DrawExtrasTree(mRoot);
  mCloseButton->Draw();
  for (auto* button : mTabButtons) button->Draw();
  DrawExtrasTree(mPaper);
  for (auto* button : mWallpaperButtons) button->Draw();
  for (auto* button : mSketchButtons) button->Draw();
  for (auto& page : mTabPages) DrawExtrasTree(page);
  for (auto* button : mSaveButtons) button->Draw();
  // Drawn last because the question's panel is part of the paper, and Yes and No have to lie on
  // top of it.
  mYesButton->Draw();
  mNoButton->Draw();
}
