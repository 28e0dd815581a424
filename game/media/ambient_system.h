#pragma once
// The scenes' ambient streams: every stream read from the resource list's
// descriptions, stepped by one task in the gameplay window's task list (so
// the ambience runs only while that window lives), played, faded out and
// stopped by name, paused together, and saved as the child "AmbientSystem".
// Main thread only.

#include <list>

#include "core/base/str.h"
#include "core/base/task.h"

class TiXmlElement;
class TAmbientElement;
class TAmbientDescriptionReader;
namespace LS50 {
class TModalWindow;
}

// One description's elements. A timed task by kind, but only the stream task
// steps it (it is never in a task list of its own).
class TAmbientStream : public LS50::TAnimTask {
 public:
  enum { kStopped = 0, kInitialised = 1, kPlaying = 2, kFadingOut = 3, kStoppedNow = 4 };

  explicit TAmbientStream(const LS50::str& name);
  ~TAmbientStream() override;

  void Init();
  void Play();
  void FadeOut();
  void StopNow();
  void Stop();
  void AddElement(TAmbientElement* element) { mElements.push_back(element); }
  bool Animate() override;

  const LS50::str& GetName() const { return mName; }
  int GetState() const { return mState; }
  float GetFactor() const { return mFactor; }
  bool IsActive() const { return mActive; }
  const std::list<TAmbientElement*>& GetElements() const { return mElements; }

 private:
  std::list<TAmbientElement*> mElements;  // owned
  bool mStarted = false;
  LS50::str mName;
  unsigned mLastTime = 0;
  bool mActive = false;
  int mState = kStopped;
  float mFactor = 1.0f;
};

// Steps the initialised streams; lives in the owner window's task list.
class TStreamTask : public LS50::TAnimTask {
 public:
  explicit TStreamTask(LS50::TModalWindow* window);
  ~TStreamTask() override;
  bool Animate() override;
  void AddStream(TAmbientStream* stream) { mStreams.push_back(stream); }

 private:
  std::list<TAmbientStream*> mStreams;  // not owned
};

class TAmbientSystem {
 public:
  static TAmbientSystem* Instance();
  static void Destroy();

  // Reads a description; the new list of its element names (the caller
  // owns it), or null when it gave no stream.
  std::list<LS50::str>* LoadAmbience(const LS50::str& name);
  void SetOwnerWindow(LS50::TModalWindow* window);
  void InitAmbient(const LS50::str& name);
  void PlayAmbient(const LS50::str& name);
  void StopAmbient();
  void StopNowAmbient();
  void StopAllStreams();
  void SetPause(bool paused);
  void OnElementSoundEnded(unsigned key, const LS50::str& elementName, const LS50::str& streamName);

  TiXmlElement* Save(TiXmlElement* parent);
  void Load(TiXmlElement* element);

  const std::list<TAmbientStream*>& GetStreams() const { return mStreams; }
  TStreamTask* GetStreamTask() const { return mStreamTask; }
  void ForgetStreamTask() { mStreamTask = nullptr; }
  const LS50::str& GetCurrentAmbienceName() const { return mCurrentAmbienceName; }
  bool IsPaused() const { return mPause; }

 private:
  TAmbientSystem() = default;
  ~TAmbientSystem();

  TAmbientDescriptionReader* mReader = nullptr;
  std::list<TAmbientStream*> mStreams;  // owned
  TStreamTask* mStreamTask = nullptr;    // owned by the window's task list
  LS50::str mCurrentAmbienceName;
  bool mPause = false;
};
