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
#include "ui/text_graphic.h"

using LS50::str;

namespace {

const LS50::TVec2 kShown(95, 319), kHidden(-155, 319);

// An animation drawn from its corner, or about its frame's middle.
LS50::TAnimatedSpritePtr Animation(const char* key, const LS50::TVec2& at, bool centred) {
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::Create(0);
  auto animation = TResourceManager::Instance()->GetAnimation(key);
  if (animation) sprite->SetTexture(animation);
  sprite->mSpec.centre = centred && animation ? LS50::TVec2(animation->GetWidth() / 2.0f, animation->GetHeight() / 2.0f)
                                              : LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(at);
  return sprite;
}

float Smooth(float u) {
  u = std::min(1.0f, std::max(0.0f, u));
  return u * u * (3 - 2 * u);
}


}  // namespace

TGuiNote::TGuiNote() : mGraphic(new LS50::TTextGraphic) {
  mCard = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("gui.cluesystem.card_list1.png"));
  mCard->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  if (const LS50::TTexturePtr& t = mCard->GetTexture())
    mCard->mSpec.centre = LS50::TVec2(t->GetWidth() / 2.0f, t->GetHeight() / 2.0f);
  mGraphic->Init("", 130, 200, 5, "fonts/georgia.mvec", 16, LS50::TColor(0, 0, 0, 1));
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
  if (index < 0 || index > 2) return str();
  for (const SQuest& q : mQuests)
    if (q.name == name) return q.longText[index];
  return str();
}

void TGuiNote::Show() {
  if (bShown || !bEnabled) return;
  bShown = bAppear = true;
  bDisappear = false;
  mAngle = -0.25f;
  mSlideTime = 0;
  TSoundSystem::Instance()->PlaySoundIfFound("card_change", false);
}

void TGuiNote::Hide() {
  if (!bShown || !bEnabled) return;
  bDisappear = true;
  bAppear = false;
  mAngle = 0;
  mSlideTime = 0;
  TSoundSystem::Instance()->PlaySoundIfFound("card_change", false);
}

void TGuiNote::ShowNow() {
  if (bShown || !bEnabled) return;
  mSlideTime = mAngle = 0;
  bShown = true;
  mPos = kShown;
  mGraphic->SetText("");
}

void TGuiNote::StartTextOut() {
  mTypeTime = 0;
  mCharCount = 0;
  bTypingOut = true;
  bTypingIn = false;
}

void TGuiNote::SetText(const str& questName, int fontSize) {
  if (mName.ByteLength() > 0) {
    TSoundSystem::Instance()->PlaySoundIfFound("card_change", false);
    bTypingOut = false;
  } else {
    mAngle = 0;
  }
  mName = questName;
  bTypingIn = true;
  mFullText = GuiText(GetQuestShort(questName));
  LS50::Trace("Note: the quest '" + questName + "': " + mFullText);
  mCharCount = 0;
  mOutText = "";
  mTypeTime = 0;
  mQuestNum = 0;
  mGraphic->SetFontSize(fontSize);
}

void TGuiNote::PostLetter(unsigned n, float x, float y) const {
  auto* table = new TLuaTableWrapper;
  table->SetStr("name1", str::Printf("note_disappear1%u", n));
  table->SetStr("name2", str::Printf("note_disappear2%u", n));
  table->SetReal("x", x);
  table->SetReal("y", y);
  PostDefaultScript("NoteAppear", table);
}

void TGuiNote::Slide(float dt) {
  const float period = 1.0f / (2 * mSlideRate);
  if (bDisappear) {
    mSlideTime += dt;
    const float s = Smooth(mSlideTime / period);
    mPos = kShown * (1 - s) + kHidden * s;
    bOut = true;
    mAngle += 0.5f * dt * 1.5f;
    if (mSlideTime >= period) {
      mSlideTime = 0, mAngle = 0.25f, mPos = kHidden;
      bShown = bDisappear = bOut = false;
    }
  } else if (bAppear) {
    mSlideTime += dt;
    const float s = Smooth(mSlideTime / period);
    mPos = kHidden * (1 - s) + kShown * s;
    mPos.x += 400 * dt;
    bOut = false;
    mAngle += 0.5f * dt * 1.5f;
    if (mSlideTime >= period) {
      mSlideTime = 0, mAngle = 0, mPos = kShown;
      bAppear = false;
      bShown = true;
    }
  }
}

void TGuiNote::EraseStep() {
  const unsigned k = unsigned(mText.Length());
  if (mCharCount >= k) {
    bTypingOut = false;
    mCharCount = 0;
    mText = "";
    mGraphic->SetText("");
    return;
  }
  float x = mPos.x + 3.0f * float(mCharCount), y = mPos.y - 10;
  if (k > 21) y -= 8;
  if (x > 130) x -= 65, y += 18;
  ++mCharCount;
  str blanks;
  for (unsigned i = 0; i < mCharCount; ++i) blanks += "  ";
  mOutText = blanks + mText.Substr(int(mCharCount));
  mGraphic->SetText(mOutText);
  PostLetter(mCharCount, x, y);
}

void TGuiNote::TypeIn(float dt) {
  mTypeTime += dt;
  if (mTypeTime <= 0.1f) return;
  mTypeTime -= 0.1f;
  if (mCharCount < unsigned(mFullText.Length())) {
    mText += mFullText.Substr(int(mCharCount), 1);
    const unsigned n = ++mCharCount;
    float x = mPos.x + 3.0f * float(n), y = mPos.y - 10;
    if (x > 150) x -= 65, y += 18;
    PostLetter(n, x, y);
    mGraphic->SetText(mText);
    return;
  }
  bTypingIn = false;
  mText = mFullText;
  mGraphic->SetText(mText);
  mOutText = "";
}

void TGuiNote::Update(float dt) {
  if (!bEnabled) return;
  Slide(dt);
  if (bTypingOut) EraseStep();
  if (bTypingIn) TypeIn(dt);
}

bool TGuiNote::Hits(const LS50::TPoint& p) const {
  if (!bShown || !bEnabled) return false;
  LS50::TDrawSpec at(mPos, 1.0f, 1.0f, 0);
  return mCard->HitTest(p, at, -1, 0);
}

bool TGuiNote::GetShownRect(LS50::TRect* rect) const {
  const LS50::TTexturePtr& card = mCard->GetTexture();
  if (!bShown || !bEnabled || !card) return false;
  const int w = int(card->GetWidth()), h = int(card->GetHeight());
  *rect = LS50::TRect(int(mPos.x) - w / 2, int(mPos.y) - h / 2, int(mPos.x) + w - w / 2, int(mPos.y) + h - h / 2);
  return true;
}

void TGuiNote::OnMouseDown(const LS50::TPoint& p) {
  if (!Hits(p) || mName.ByteLength() == 0) return;
  PostOverlayMessage(GetQuestLong(mName, mQuestNum), 6.0);
}

void TGuiNote::OnMouseMove(const LS50::TPoint& p) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (!cursor) return;
  const str tip = GuiText("gui_note_text");
  if (Hits(p))
    cursor->ShowCursorText(tip, false);
  else
    cursor->HideCursorText(tip);
}

void TGuiNote::Draw(const LS50::TVec2& offset) {
  DrawCard(offset);
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  if (bFlyShown) mFly->Draw(plain, 0);
  if (bArrivalShown) mArrival->Draw(plain, 0);
}

void TGuiNote::DrawCard(const LS50::TVec2& offset) {
  if (!bShown || !bEnabled || !bAllowed) return;
  LS50::TDrawSpec at(mPos + offset, 1.0f, 1.0f, 0);
  at.matrix.Rotate(mAngle);
  at.matrix.SetPosition(mPos + offset);
  mCard->Draw(at, 0);
  mGraphic->Draw(mPos + offset + LS50::TVec2(-65, -110), 200, 1.0f, 1.0f, LS50::TTexturePtr());
}

void TGuiNote::Save(TiXmlElement* element) {
  if (bDisappear) bShown = false;
  if (bAppear) bShown = true;
  element->SetAttribute("note_text", (IsTyping() ? mFullText : mText).c_str());
  element->SetAttribute("note_vis", XmlFlag(bShown));
  element->SetAttribute("note_enabled", XmlFlag(bEnabled));
  element->SetAttribute("note_out", XmlFlag(bOut));
  element->SetAttribute("note_text_name", mName.c_str());
  element->SetAttribute("note_visible", XmlFlag(bAllowed));
}

void TGuiNote::Load(const TiXmlElement* element) {
  mText = XmlText(element, "note_text");
  mGraphic->SetText(mText);
  bShown = XmlIsOne(element, "note_vis");
  bEnabled = XmlIsOne(element, "note_enabled");
  bOut = XmlIsOne(element, "note_out");
  mName = XmlText(element, "note_text_name");
  bAllowed = XmlIsOne(element, "note_visible");
  if (bOut) {
    mPos = kHidden, mAngle = 0.5f;
    bShown = bDisappear = false;
  } else {
    mPos = kShown, mAngle = 0;
    bAppear = false;
  }
}
