/*
 * Parses ambience description files into elements and runs each element through a repeating cycle
 * kept in mState: delay, begin_play, play, pause, and back to delay. Begin draws fresh random
 * values for a round, and Update moves the cycle on by at most one state a step. The move from
 * play to pause comes from outside Update: the instance's notifier goes by way of the ambient
 * system to OnInstanceEnded. LoadSound has to precede playing, since Update does nothing without
 * mSound.
 */
#include "media/ambient_element.h"

#include <cstdlib>
#include <cstring>

#include "audio/sound.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/base/random.h"
#include "media/ambient_system.h"
#include "media/resource_manager.h"

using LS50::str;

namespace {

float GroupVolume(int group) {
  LS50::TSoundManager* manager = LS50::TSoundManager::GetInstance();
  return manager ? manager->GetGroupVolume(group) : 1.0f;
}

constexpr int kAmbienceGroup = 4;

}  // namespace

// ---- sElementParam ----------------------------------------------------------------

void sElementParam::Add(const str& item) {
  ++count;
  values[count] = item;
}

// An item is drawn first: with three items a draw of 0.5 gives int(1.5) + 1, the second. An item
// "1/2.5" then spans 25 - 10 = 15 steps of a tenth, so results run from 1.0 to 2.4 and the high
// end is not reached. No items at all give 0.
float sElementParam::Pick() const {
  LS50::TRandom random;
  random.Seed(LS50::TPlatform::GetTimer());
  random.RandomDouble();  // the first draw of a fresh seed is skipped
  const int index = static_cast<int>(random.RandomDouble() * count) + 1;
  auto found = values.find(index);
  if (found == values.end()) return 0.0f;
  const std::string item = found->second.c_str();
  const size_t slash = item.find('/');
  if (slash == std::string::npos) return found->second.ToFloat();
  // The low end is the number before the slash, written with or without a
  // blank before it.
  float low = static_cast<float>(std::atof(item.substr(0, slash).c_str()));
  float high = static_cast<float>(std::atof(item.substr(slash + 1).c_str()));
  if (low > high) std::swap(low, high);
  const int steps = static_cast<int>(high * 10.0f) - static_cast<int>(low * 10.0f);
  // Ends closer than a tenth give the low end.
  if (steps <= 0) return low;
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Mends a crash where no platform exists (the tools' and tests' readers).
  const unsigned r = (platform ? platform->RandUInt() : static_cast<unsigned>(std::rand())) % steps;
  return low + static_cast<float>(r) / 10.0f;
}

// ---- TAmbientSoundDeadNotifier -----------------------------------------------------

void TAmbientSoundDeadNotifier::OnSoundEvent(boost::shared_ptr<LS50::TSoundInstance>, int) {
  // The element may delete this notifier: copy what the call needs first.
  const unsigned key = mKey;
  const str element = mElementName, stream = mStreamName;
  TAmbientSystem::Instance()->OnElementSoundEnded(key, element, stream);
}

// ---- TAmbientElement --------------------------------------------------------------

TAmbientElement::~TAmbientElement() { KillInstances(); }

void TAmbientElement::Init(const str& name, const str& streamName) {
  mName = name;
  mStreamName = streamName;
  mState = "stop";
}

void TAmbientElement::LoadSound() { mSound = TResourceManager::Instance()->GetSound(mName); }

void TAmbientElement::Release() {
  mSound.reset();
  KillInstances();
  mState = "stop";
}

// Runs at the start and again when a pause has run out. mFadeLevel is left alone, so the
// one-second fade-in happens once and later rounds carry on from the level reached. A missing
// "delay" means none, a missing "volume" or "pause" keeps the value held, and a loop once set
// stays set.
void TAmbientElement::Begin() {
  mPauseElapsed = 0.0f;
  mFadeSpeed = 1.0f;
  auto param = [this](const char* key) -> const sElementParam* {
    auto found = mParams.find(key);
    return found == mParams.end() ? nullptr : &found->second;
  };
  if (const sElementParam* p = param("volume")) mVolume = p->Pick();
  mDelay = param("delay") ? param("delay")->Pick() : 0.0f;
  if (const sElementParam* p = param("pause")) mPause = p->Pick();
  if (const sElementParam* p = param("loop"))
    if (p->Pick() == 1.0f) mLoop = true;
  mActive = true;
  mPaused = false;
  mState = "delay";
}

void TAmbientElement::Update(float dt, float streamFactor) {
  // Stored before the early return, because Pause applies the volume even to an element that is
  // not stepping.
  mStreamFactor = streamFactor;
  if (!mActive || mPaused || !mSound) return;
  if (mState == "delay") {
    mDelay -= dt;
    if (mDelay <= 0.0f) mState = "begin_play";
  } else if (mState == "begin_play") {
    Play();
    ApplyVolume();
  } else if (mState == "play") {
    if (mFadeLevel < 1.0f) {
      mFading = true;
      mFadeLevel += dt * mFadeSpeed;
    } else {
      mFadeLevel = 1.0f;
      mFading = false;
    }
    ApplyVolume();
  } else if (mState == "pause") {
    mPauseElapsed += dt;
    if (mPauseElapsed >= mPause) Begin();
  }
}

void TAmbientElement::Play() {
  // At most one instance runs. After a Begin during a running sound, the element stays in
  // begin_play until that sound's end notice sends it into pause.
  if (!mSound || !mInstances.empty()) return;
  boost::shared_ptr<LS50::TSoundInstance> instance = mSound->Play(mLoop, 0.0f);
  if (!instance) return;  // no empty instance is kept (its volume would crash); next step tries again
  instance->SetVolume(GroupVolume(kAmbienceGroup) * mVolume * mFadeLevel * mStreamFactor);
  unsigned key = 0;
  while (mInstances.count(key)) ++key;
  sInstanseWithCB& entry = mInstances[key];
  entry.instance = instance;
  entry.notifier = new TAmbientSoundDeadNotifier(key, mName, mStreamName);
  instance->SetCallBack(entry.notifier);
  mState = "play";
}

void TAmbientElement::ApplyVolume() {
  // All four factors multiply: group 0.8, element 0.5, fade 1 and stream 0.5 give 0.2.
  const float volume = GroupVolume(kAmbienceGroup) * mVolume * mFadeLevel * mStreamFactor;
  for (auto& entry : mInstances)
    if (entry.second.instance) entry.second.instance->SetVolume(volume);
}

void TAmbientElement::Pause(bool paused) {
  for (auto& entry : mInstances)
    if (entry.second.instance) entry.second.instance->Pause(paused, 0.0f);
  ApplyVolume();
  mPaused = paused;
}

// Keeps mSound, so Begin can start the element again; after Release it needs LoadSound first.
void TAmbientElement::Stop() {
  mActive = false;
  mPauseElapsed = 0.0f;
  mState = "stop";
  KillInstances();
}

void TAmbientElement::KillInstances() {
  for (auto& entry : mInstances) {
    delete entry.second.notifier;
    if (entry.second.instance) entry.second.instance->Stop(0.0f);
  }
  mInstances.clear();
}

void TAmbientElement::OnInstanceEnded(unsigned key) {
  auto found = mInstances.find(key);
  if (found != mInstances.end()) {
    // This runs inside the notifier's own OnSoundEvent, so the notifier is deleted last, after its
    // pointer was taken out of the erased entry.
    TAmbientSoundDeadNotifier* notifier = found->second.notifier;
    mInstances.erase(found);
    delete notifier;
  }
  if (mInstances.empty()) mState = "pause";
}

// ---- TAmbientDescriptionReader ------------------------------------------------------

void TAmbientDescriptionReader::ParseLine(std::string& text, size_t lineEnd) {
  std::string line = text.substr(0, lineEnd);
  // Lines end with CR LF; a bare LF ends a line too, without cutting its
  // last character (that lost the last digit of a value).
  if (!line.empty() && line.back() == '\r') line.pop_back();
  text.erase(0, lineEnd + 1);
  // A bracket anywhere makes the line an element head: "[wind]" gives the name "wind", and without
  // a closing bracket the rest of the line is the name.
  const size_t open = line.find('[');
  if (open != std::string::npos) {
    const size_t close = line.find(']', open + 1);
    mCurrentKey = "name";
    mCurrentValue = str(line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1).c_str());
    return;
  }
  // The first key in mKeys order found anywhere in the line wins. In "pause=2,4/6" the key takes 5
  // characters, one separator character is skipped, and the value becomes "2,4/6,"; the added
  // comma lets Read cut off the last item like the others.
  for (const str& key : mKeys) {
    const size_t at = line.find(key.c_str());
    if (at == std::string::npos) continue;
    const size_t valueAt = at + static_cast<size_t>(key.ByteLength()) + 1;
    mCurrentKey = key;
    mCurrentValue = str((valueAt < line.size() ? line.substr(valueAt) : std::string()).c_str()) + ",";
    return;
  }
}

// The caller owns the returned stream, and the stream owns the elements it was given.
TAmbientStream* TAmbientDescriptionReader::Read(const str& name) {
  std::string text;
  if (!LS50::ReadWholeFile(str("audio/environmental/") + name, &text)) return nullptr;
  if (text.find(mLineSeparator) == std::string::npos) return nullptr;
  TAmbientStream* stream = new TAmbientStream(name);
  TAmbientElement* element = nullptr;
  for (size_t end = text.find(mLineSeparator); end != std::string::npos; end = text.find(mLineSeparator)) {
    // ParseLine leaves these untouched on lines with no head or key, which is how such lines are
    // recognised.
    mCurrentKey = "empty";
    mCurrentValue = "empty";
    ParseLine(text, end);
    if (mCurrentKey == "empty") continue;
    if (mCurrentKey == "name") {
      // An element is complete only when the next head appears; the last one is added after the
      // loop.
      if (element) stream->AddElement(element);
      element = new TAmbientElement;
      element->Init(mCurrentValue, name);
      continue;
    }
    // A key line before the first element head belongs to no element.
    if (!element) continue;
    sElementParam param;
    const std::string value = mCurrentValue.c_str();
    for (size_t start = 0, comma = value.find(','); comma != std::string::npos;
         start = comma + 1, comma = value.find(',', start))
      param.Add(str(value.substr(start, comma - start).c_str()));
    element->SetParam(mCurrentKey, param);
  }
  if (element) stream->AddElement(element);
  return stream;
}
