/*
 * Runs the quest card: its slides, the writing and erasing of its text, its clicks and its saved
 * state. Show, Hide, StartNoteTextOut and SetNoteText only set flags and counters; Update then
 * does the work, first Slide, then EraseStep and TypeIn. TypeIn appends to mNoteText, so the old
 * text has to be erased before SetNoteText starts a new one. Slide changes only mNotePos and
 * mNoteAngle, and PlaceCard turns these and the display's offset into the card's matrix. While the
 * note is not enabled, Update does nothing and slides and typing stand still.
 */
#include "gui/gui_note.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "core/files/xml_document.h"
#include "gui/gui_text.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "base/xml_attributes.h"
#include "ui/text_sprite.h"

using LS50::str;

namespace {

const LS50::TVec2 kShown(95, 319), kHidden(-155, 319);

// An animation drawn from its corner, or about its frame's middle.
LS50::TAnimatedSpritePtr Animation(const char* key, const LS50::TVec2& at, bool centred) {
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::Create(0);
  auto animation = TResourceManager::Instance()->GetAnimation(key);
  if (animation) sprite->SetTexture(animation);
  // Without an animation there is no size to halve, so the centre stays at the corner.
  sprite->mSpec.centre = centred && animation ? LS50::TVec2(animation->GetWidth() / 2.0f, animation->GetHeight() / 2.0f)
                                              : LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(at);
  return sprite;
}

// Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156 and 0.5 gives 0.5. The clamp keeps a slide
// time beyond the period from carrying the card past its end.
float Smooth(float u) {
  u = std::min(1.0f, std::max(0.0f, u));
  return u * u * (3 - 2 * u);
}


}  // namespace

TGuiNote::TGuiNote() {
  mCard = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("gui.cluesystem.card_list1.png"));
  mCard->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  if (const LS50::TTexturePtr& t = mCard->GetTexture())
    mCard->mSpec.centre = LS50::TVec2(t->GetWidth() / 2.0f, t->GetHeight() / 2.0f);
  mTextSprite = LS50::TTextSprite::Create(130, 200, 5, "fonts/georgia.mvec", 16, LS50::TColor(0, 0, 0, 1), 0);
  mTextSprite->SetLineSpacing(10);
  mTextSprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mTextSprite->mSpec.matrix.SetPosition(LS50::TVec2(0, -10));
  mCard->AddChild(mTextSprite, false);
  PlaceCard();
  // The flying card turns about its own middle along its path.
  mFly = Animation("gui.note_fly.xml", LS50::TVec2(512, 384), true);
  mArrival = Animation("gui.note_appear.xml", LS50::TVec2(0, 124), false);
  LoadQuests("quests.xml");
}

TGuiNote::~TGuiNote() = default;

void TGuiNote::LoadQuests(const str& fileName) {
  LS50::TiXmlDocument document;
  if (!document.LoadFile(fileName)) return;
  const TiXmlElement* quests = document.FirstChildElement("quests");
  if (!quests) return;
  // Quests are added to those already loaded, and the lookups return the first match, so a later
  // quest with the same name is never found.
  for (const TiXmlElement* q = quests->FirstChildElement("quest"); q; q = q->NextSiblingElement("quest")) {
    SQuest quest;
    quest.name = XmlText(q, "name");
    quest.shortText = XmlText(q, "short");
    for (int i = 0; i < 3; ++i) quest.longText[i] = XmlText(q, str::Printf("long%d", i + 1).c_str());
    mQuests.push_back(quest);
  }
}

str TGuiNote::GetQuestShort(const str& name) const {
  for (const SQuest& q : mQuests)
    if (q.name == name) return q.shortText;
  return str();
}

str TGuiNote::GetQuestLong(const str& name, int index) const {
  if (index < 0 || index > 2) return str();  // a corrupt "quest_num" would read past the three texts
  for (const SQuest& q : mQuests)
    if (q.name == name) return q.longText[index];
  return str();
}

void TGuiNote::Show() {
  if (bNoteShown || !bNoteEnabled) return;
  // bNoteShown is set at the start of the slide in, and after Hide it stays set until the slide
  // out ends, because Draw needs it to show the moving card. A Show during the slide out therefore
  // does nothing.
  bNoteShown = bNoteAppear = true;
  bNoteDisappear = false;
  mNoteAngle = -0.25f;
  mNoteSlideTime = 0;
  TSoundSystem::Instance()->PlaySound("card_change", false);
}

void TGuiNote::Hide() {
  if (!bNoteShown || !bNoteEnabled) return;
  bNoteDisappear = true;
  bNoteAppear = false;
  mNoteAngle = 0;
  mNoteSlideTime = 0;
  TSoundSystem::Instance()->PlaySound("card_change", false);
}

void TGuiNote::ShowNoteNow() {
  if (bNoteShown || !bNoteEnabled) return;
  mNoteSlideTime = mNoteAngle = 0;
  bNoteShown = true;
  mNotePos = kShown;
  mTextSprite->SetText("");
  PlaceCard();
}

void TGuiNote::StartNoteTextOut() {
  mNoteTypeTime = 0;
  mNoteCharCount = 0;
  bNoteTypingOut = true;
  bNoteTypingIn = false;
}

void TGuiNote::SetNoteText(const str& questName, int fontSize) {
  if (mNoteName.ByteLength() > 0) {
    TSoundSystem::Instance()->PlaySound("card_change", false);
    bNoteTypingOut = false;
  } else {
    mNoteAngle = 0;
  }
  mNoteName = questName;
  bNoteTypingIn = true;
  mNoteFullText = GuiText(GetQuestShort(questName));
  mNoteCharCount = 0;
  mNoteOutText = "";
  mNoteTypeTime = 0;
  // A new quest starts with its first long text, until SetQuestNum picks another.
  mQuestNum = 0;
  mTextSprite->SetFontSize(fontSize);
}

// The number keeps the names of one pass apart: letter 3 sends "note_disappear13" and
// "note_disappear23".
void TGuiNote::PostLetter(unsigned n, float x, float y) const {
  auto* table = new TLuaTableWrapper;
  table->SetStr("name1", str::Printf("note_disappear1%u", n));
  table->SetStr("name2", str::Printf("note_disappear2%u", n));
  table->SetReal("x", x);
  table->SetReal("y", y);
  PostDefaultScript("NoteAppear", table);
}

void TGuiNote::Slide(float dt) {
  // With the rate of 1.5 a slide lasts 1/3 s. The angle grows by 0.75 rad/s, so it covers 0.25 rad
  // in that time: from -0.25 to 0 on the way in and from 0 to 0.25 on the way out.
  const float period = 1.0f / (2 * mNoteSlideRate);
  if (bNoteDisappear) {
    mNoteSlideTime += dt;
    const float s = Smooth(mNoteSlideTime / period);
    mNotePos = kShown * (1 - s) + kHidden * s;
    bNoteOut = true;
    mNoteAngle += 0.5f * dt * 1.5f;
    if (mNoteSlideTime >= period) {
      mNoteSlideTime = 0, mNoteAngle = 0.25f, mNotePos = kHidden;
      bNoteShown = bNoteDisappear = bNoteOut = false;
    }
  } else if (bNoteAppear) {
    mNoteSlideTime += dt;
    const float s = Smooth(mNoteSlideTime / period);
    mNotePos = kHidden * (1 - s) + kShown * s;
    // The position is worked out afresh on each step, so this lead does not add up: at 60 updates
    // a second the card runs about 6.7 px ahead, and the last step sets it exactly to kShown.
    mNotePos.x += 400 * dt;
    bNoteOut = false;
    mNoteAngle += 0.5f * dt * 1.5f;
    if (mNoteSlideTime >= period) {
      mNoteSlideTime = 0, mNoteAngle = 0, mNotePos = kShown;
      bNoteAppear = false;
      bNoteShown = true;
    }
  }
}

// Erases one letter per update, with no timer. mNoteText stays whole until the end; only the
// sprite gets the shortened text, with two blanks for each erased letter. After three steps "Find
// key" shows as six blanks and "d key". One more call after the last letter clears the text, and
// an empty text ends at once.
void TGuiNote::EraseStep() {
  const unsigned k = unsigned(mNoteText.Length());
  if (mNoteCharCount >= k) {
    bNoteTypingOut = false;
    mNoteCharCount = 0;
    mNoteText = "";
    mTextSprite->SetText("");
    return;
  }
  // The place of the letter's effect is an estimate of 3 px per letter, not measured from the
  // font. With the card at x = 95, letter 12 would be at 131, so it wraps to 66 and 18 px down.
  float x = mNotePos.x + 3.0f * float(mNoteCharCount), y = mNotePos.y - 10;
  if (k > 21) y -= 8;
  if (x > 130) x -= 65, y += 18;
  ++mNoteCharCount;
  str blanks;
  for (unsigned i = 0; i < mNoteCharCount; ++i) blanks += "  ";
  mNoteOutText = blanks + mNoteText.Substr(int(mNoteCharCount));
  mTextSprite->SetText(mNoteOutText);
  PostLetter(mNoteCharCount, x, y);
}

void TGuiNote::TypeIn(float dt) {
  mNoteTypeTime += dt;
  if (mNoteTypeTime <= 0.1f) return;
  // The remainder is kept, so the pace holds at one letter per 0.1 s whatever the frame rate. A
  // long frame still types a single letter, and the following updates catch up.
  mNoteTypeTime -= 0.1f;
  if (mNoteCharCount < unsigned(mNoteFullText.Length())) {
    mNoteText += mNoteFullText.Substr(int(mNoteCharCount), 1);
    const unsigned n = ++mNoteCharCount;
    float x = mNotePos.x + 3.0f * float(n), y = mNotePos.y - 10;
    if (x > 150) x -= 65, y += 18;
    PostLetter(n, x, y);
    mTextSprite->SetText(mNoteText);
    return;
  }
  // Reached one tick after the last letter. The full text is put in whole, so the card ends with
  // exactly that text whatever mNoteText held before.
  bNoteTypingIn = false;
  mNoteText = mNoteFullText;
  mTextSprite->SetText(mNoteText);
  mNoteOutText = "";
}

void TGuiNote::Update(float dt) {
  if (!bNoteEnabled) return;
  // Read before Slide, which clears both flags on its last step; read afterwards, the final
  // position and angle would not reach the card's matrix.
  const bool sliding = bNoteAppear || bNoteDisappear;
  Slide(dt);
  if (sliding) PlaceCard();
  if (bNoteTypingOut) EraseStep();
  if (bNoteTypingIn) TypeIn(dt);
}

bool TGuiNote::Hits(const LS50::TPoint& p) const {
  if (!bNoteShown || !bNoteEnabled) return false;  // a card out of view would answer clicks on the scene
  return mCard->HitTest(p, LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1, 0);
}

bool TGuiNote::GetShownRect(LS50::TRect* rect) const {
  const LS50::TTexturePtr& card = mCard->GetTexture();
  if (!bNoteShown || !bNoteEnabled || !card) return false;
  // The right and bottom edges take the rest of the halved size, so an odd width stays whole: 151
  // px about x = 95 gives 20 to 171.
  const int w = int(card->GetWidth()), h = int(card->GetHeight());
  *rect = LS50::TRect(int(mNotePos.x) - w / 2, int(mNotePos.y) - h / 2, int(mNotePos.x) + w - w / 2, int(mNotePos.y) + h - h / 2);
  return true;
}

void TGuiNote::OnMouseDown(const LS50::TPoint& p) {
  if (!Hits(p) || mNoteName.ByteLength() == 0) return;
  PostOverlayMessage(GetQuestLong(mNoteName, mQuestNum), 6.0);
}

void TGuiNote::OnMouseMove(const LS50::TPoint& p, bool puzzleMode) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (!cursor) return;
  const str tip = GuiText("gui_note_text");
  if (!puzzleMode && Hits(p))
    cursor->ShowCursorText(tip, false);
  else
    cursor->HideCursorText(tip);
}

void TGuiNote::Draw(bool puzzleMode) {
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  if (!puzzleMode && bNoteShown && bNoteEnabled && bNoteAllowed) mCard->Draw(plain, -1);
  // These two depend on their own flags alone, so they are drawn in puzzle mode and without an
  // enabled note as well.
  if (bNoteFlyShown) mFly->Draw(plain, 0);
  if (bNoteAppearShown) mArrival->Draw(plain, 0);
}

void TGuiNote::SetOffset(const LS50::TVec2& offset) {
  mOffset = offset;
  PlaceCard();
}

void TGuiNote::PlaceCard() {
  // The rotation replaces the whole matrix, so the position must be set after it.
  mCard->mSpec.matrix = LS50::RotationMatrix(mNoteAngle);
  mCard->mSpec.matrix.SetPosition(mNotePos + mOffset);
}

void TGuiNote::Save(TiXmlElement* element) {
  // A slide under way is saved as if it had ended. This changes the live flag too, not only the
  // saved one.
  if (bNoteDisappear) bNoteShown = false;
  if (bNoteAppear) bNoteShown = true;
  // While a text is being typed in, mNoteText holds only its first letters, so the full text is
  // saved and a load shows it complete.
  element->SetAttribute("note_text", (IsTyping() ? mNoteFullText : mNoteText).c_str());
  element->SetAttribute("note_vis", XmlFlag(bNoteShown));
  element->SetAttribute("note_enabled", XmlFlag(bNoteEnabled));
  element->SetAttribute("note_out", XmlFlag(bNoteOut));
  element->SetAttribute("note_text_name", mNoteName.c_str());
  element->SetAttribute("note_visible", XmlFlag(bNoteAllowed));
}

void TGuiNote::Load(const TiXmlElement* element) {
  mNoteText = XmlText(element, "note_text");
  mTextSprite->SetText(mNoteText);
  bNoteShown = XmlIsOne(element, "note_vis");
  bNoteEnabled = XmlIsOne(element, "note_enabled");
  bNoteOut = XmlIsOne(element, "note_out");
  mNoteName = XmlText(element, "note_text_name");
  bNoteAllowed = XmlIsOne(element, "note_visible");
  // Slide sets bNoteOut only while the card is on its way out, so a game saved in that slide loads
  // with the card already gone. In the other case the card is put at kShown even if it is not
  // shown; a later Show still slides it in from kHidden.
  if (bNoteOut) {
    mNotePos = kHidden, mNoteAngle = 0.5f;
    bNoteShown = bNoteDisappear = false;
  } else {
    mNotePos = kShown, mNoteAngle = 0;
    bNoteAppear = false;
  }
  PlaceCard();
}
