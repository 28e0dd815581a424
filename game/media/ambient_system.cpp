/*
 * Owns the ambient streams and steps them from a task in a window's task list. The calls build on
 * each other: SetOwnerWindow supplies the task, LoadAmbience reads a description into a stream,
 * InitAmbient hands that stream to the task and loads its sounds, and PlayAmbient starts it while
 * the others fade. A stream's volume is a factor passed down to its elements at each step. Sound
 * ends travel back through OnElementSoundEnded, which finds the element by stream and element
 * name.
 */
#include "media/ambient_system.h"

#include "core/files/xml_document.h"
#include "media/ambient_element.h"
#include "ui/modal_window.h"

using LS50::str;

namespace {
TAmbientSystem* sAmbientSystem = nullptr;
constexpr int kStepMs = 13;
}  // namespace

// ---- TAmbientStream -----------------------------------------------------------------

TAmbientStream::TAmbientStream(const str& name) : mName(name) { SetTimer(kStepMs, kRelative); }

TAmbientStream::~TAmbientStream() {
  for (TAmbientElement* element : mElements) delete element;
}

void TAmbientStream::Init() {
  mStarted = false;
  mActive = true;
  mState = kInitialised;
  for (TAmbientElement* element : mElements) element->LoadSound();
}

// Sets the full factor at once, which also calls off a fade-out in progress; only the elements'
// own fade-in softens the start.
void TAmbientStream::Play() {
  mState = kPlaying;
  mFactor = 1.0f;
  for (TAmbientElement* element : mElements) element->Begin();
}

void TAmbientStream::FadeOut() {
  if (mState != kStoppedNow) mState = kFadingOut;
}

void TAmbientStream::StopNow() {
  mState = kStoppedNow;
  for (TAmbientElement* element : mElements) element->Stop();
}

// Unlike StopNow, this lets the sounds go too, so Init has to run before the stream can be heard
// again.
void TAmbientStream::Stop() {
  mStarted = false;
  mActive = false;
  mState = kStopped;
  for (TAmbientElement* element : mElements) element->Release();
}

bool TAmbientStream::Animate() {
  const unsigned now = GetTime();
  // The first step after Init only notes the time, or dt would include the whole wait before it.
  if (!mStarted) {
    mLastTime = now;
    mStarted = true;
    return true;
  }
  const float dt = static_cast<float>(now - mLastTime) / 1000.0f;
  mLastTime = now;
  if (mState == kFadingOut && mFactor > 0.0f) {
    // The factor loses 1 per second, so a stream at full level is silent after one second and then
    // stops its elements.
    mFactor -= dt;
    if (mFactor <= 0.0f) {
      StopNow();
      mFactor = 0.0f;
    }
  }
  for (TAmbientElement* element : mElements) element->Update(dt, mFactor);
  return true;
}

// ---- TStreamTask ---------------------------------------------------------------------

TStreamTask::TStreamTask(LS50::TModalWindow* window) {
  SetTimer(kStepMs, kRelative);
  if (window) window->AddTask(this);
}

TStreamTask::~TStreamTask() {
  // Only the current task: one that a new owner replaced would otherwise
  // forget the new task and stop the streams it now steps.
  if (sAmbientSystem && sAmbientSystem->GetStreamTask() == this) {
    sAmbientSystem->ForgetStreamTask();
    sAmbientSystem->StopAllStreams();
  }
  mStreams.clear();
}

bool TStreamTask::Animate() {
  for (TAmbientStream* stream : mStreams) stream->Animate();
  return true;
}

// ---- TAmbientSystem ---------------------------------------------------------------------

TAmbientSystem* TAmbientSystem::Instance() {
  if (!sAmbientSystem) sAmbientSystem = new TAmbientSystem;
  return sAmbientSystem;
}

void TAmbientSystem::Destroy() {
  delete sAmbientSystem;
  sAmbientSystem = nullptr;
}

TAmbientSystem::~TAmbientSystem() {
  // A stream task still in a window's list must not step deleted streams.
  if (mStreamTask) {
    TStreamTask* task = mStreamTask;
    // Cleared before Stop, because ~TStreamTask compares itself with this pointer and would reach
    // back into a system being destroyed if it still matched.
    mStreamTask = nullptr;
    task->Stop();
  }
  for (TAmbientStream* stream : mStreams) delete stream;
}

// Null when the description cannot be read. Otherwise the caller owns the returned list, while the
// stream stays with the system, silent until InitAmbient and PlayAmbient.
std::list<str>* TAmbientSystem::LoadAmbience(const str& name) {
  TAmbientDescriptionReader reader;
  mReader = &reader;
  TAmbientStream* stream = reader.Read(name);
  mReader = nullptr;
  if (!stream) return nullptr;
  mStreams.push_back(stream);
  std::list<str>* names = new std::list<str>;
  for (TAmbientElement* element : stream->GetElements()) names->push_back(element->GetName());
  return names;
}

// A task that a new owner replaces is left to its window, which deletes it
// with its task list; it no longer steps the streams of this system.
void TAmbientSystem::SetOwnerWindow(LS50::TModalWindow* window) { mStreamTask = new TStreamTask(window); }

void TAmbientSystem::InitAmbient(const str& name) {
  if (!mStreamTask) return;
  for (TAmbientStream* stream : mStreams) {
    if (stream->GetName() != name) continue;
    mStreamTask->AddStream(stream);
    stream->Init();
    return;
  }
}

// A name that no stream has fades everything out and leaves the current name cleared.
void TAmbientSystem::PlayAmbient(const str& requested) {
  const str name = requested;  // may be the current name itself, cleared here
  mCurrentAmbienceName = str();
  for (TAmbientStream* stream : mStreams) {
    if (stream->GetName() == name) {
      stream->Play();
      mCurrentAmbienceName = name;
    } else {
      stream->FadeOut();
    }
  }
}

void TAmbientSystem::StopAmbient() {
  for (TAmbientStream* stream : mStreams) stream->FadeOut();
}

void TAmbientSystem::StopNowAmbient() {
  for (TAmbientStream* stream : mStreams) stream->StopNow();
}

void TAmbientSystem::StopAllStreams() {
  for (TAmbientStream* stream : mStreams)
    if (stream->IsActive()) stream->Stop();
}

void TAmbientSystem::SetPause(bool paused) {
  mPause = paused;
  for (TAmbientStream* stream : mStreams)
    for (TAmbientElement* element : stream->GetElements()) element->Pause(paused);
}

void TAmbientSystem::OnElementSoundEnded(unsigned key, const str& elementName, const str& streamName) {
  for (TAmbientStream* stream : mStreams) {
    if (stream->GetName() != streamName) continue;
    for (TAmbientElement* element : stream->GetElements())
      if (element->GetName() == elementName) element->OnInstanceEnded(key);
  }
}

// With a parent, the parent holds a copy and that copy is returned; without one the caller owns
// the new element.
TiXmlElement* TAmbientSystem::Save(TiXmlElement* parent) {
  TiXmlElement element("AmbientSystem");
  element.SetAttribute("mCurrentAmbientName", mCurrentAmbienceName.c_str());
  element.SetAttribute("mPause", mPause ? "1" : "0");
  if (!parent) return new TiXmlElement(element);
  return parent->InsertEndChild(element)->ToElement();
}

// Restores only a name and a flag, so the streams must have been loaded and initialised beforehand
// for anything to sound. A missing attribute counts as no name or not paused.
void TAmbientSystem::Load(TiXmlElement* element) {
  if (!element) return;
  const char* name = element->Attribute("mCurrentAmbientName");
  const char* pause = element->Attribute("mPause");
  mCurrentAmbienceName = name ? name : "";
  mPause = pause && str(pause) == "1";
  PlayAmbient(mCurrentAmbienceName);
  // Comes after PlayAmbient, because Begin clears the pause of the elements it starts.
  SetPause(mPause);
}
