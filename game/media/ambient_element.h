#pragma once
// Ambience descriptions and their elements. A description (a text file
// under "audio/environmental/") lists the elements of one ambient stream;
// each element plays one short sound again and again: a random delay, the
// sound, a random pause after its end, fresh random values, and again.
// Main thread only: elements step from their stream's step, and the end
// notices come through the sound manager's main-thread pump.

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "audio/sound_manager.h"
#include "core/base/str.h"

namespace LS50 {
class TSound;
class TSoundInstance;
}  // namespace LS50

class TAmbientStream;

// One key's values for one element: numbers, or ranges "low/high".
struct sElementParam {
  std::map<int, LS50::str> values;  // numbered from 1
  int count = 0;

  void Add(const LS50::str& item);
  // One of the values at random; a range gives low + k/10 below high.
  float Pick() const;
};

// Tells the ambient system that an element's sound instance has ended.
class TAmbientSoundDeadNotifier : public LS50::TSoundCallBack {
 public:
  TAmbientSoundDeadNotifier(unsigned key, const LS50::str& element, const LS50::str& stream)
      : mKey(key), mElementName(element), mStreamName(stream) {}
  void OnSoundEvent(boost::shared_ptr<LS50::TSoundInstance> instance, int code) override;

 private:
  unsigned mKey;
  LS50::str mElementName;
  LS50::str mStreamName;
};

class TAmbientElement {
 public:
  struct sInstanseWithCB {
    boost::shared_ptr<LS50::TSoundInstance> instance;
    TAmbientSoundDeadNotifier* notifier = nullptr;  // owned
  };

  TAmbientElement() = default;
  ~TAmbientElement();
  TAmbientElement(const TAmbientElement&) = delete;
  TAmbientElement& operator=(const TAmbientElement&) = delete;

  void Init(const LS50::str& name, const LS50::str& streamName);
  void SetParam(const LS50::str& key, const sElementParam& param) { mParams[key] = param; }
  void LoadSound();
  void Release();
  void Begin();
  void Update(float dt, float streamFactor);
  void Play();
  void ApplyVolume();
  void Pause(bool paused);
  void Stop();
  void KillInstances();
  void OnInstanceEnded(unsigned key);

  const LS50::str& GetName() const { return mName; }
  const LS50::str& GetState() const { return mState; }
  float GetVolume() const { return mVolume; }
  float GetDelay() const { return mDelay; }
  float GetFadeLevel() const { return mFadeLevel; }
  bool IsLooped() const { return mLoop; }
  size_t GetInstanceCount() const { return mInstances.size(); }
  const std::map<unsigned, sInstanseWithCB>& GetInstances() const { return mInstances; }
  const std::map<LS50::str, sElementParam>& GetParams() const { return mParams; }

 private:
  boost::shared_ptr<LS50::TSound> mSound;
  std::map<unsigned, sInstanseWithCB> mInstances;
  bool mPaused = true;
  // A description without "volume" or "pause" plays at full volume and
  // starts again at once.
  float mVolume = 1.0f;
  float mPauseElapsed = 0.0f;
  float mPause = 0.0f;
  float mDelay = 0.0f;
  bool mLoop = false;
  float mFadeLevel = 0.0f;
  float mStreamFactor = 1.0f;
  float mFadeSpeed = 1.0f;
  bool mActive = false;
  bool mFading = false;
  LS50::str mState = "stop";
  LS50::str mName;
  LS50::str mStreamName;
  std::map<LS50::str, sElementParam> mParams;
};

// Turns one description into a stream of elements.
class TAmbientDescriptionReader {
 public:
  // Null when the file does not open or holds no line feed.
  TAmbientStream* Read(const LS50::str& name);
  // Takes the line before lineEnd off the front of text, setting the current
  // key and value ("name" for an element head; "empty" for other lines).
  void ParseLine(std::string& text, size_t lineEnd);

  char mLineSeparator = '\n';
  LS50::str mKeys[6] = {"volume", "pan", "pause", "loop", "fade", "delay"};
  LS50::str mCurrentKey;
  LS50::str mCurrentValue;
};
