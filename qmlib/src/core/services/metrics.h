#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <map>
#include <vector>

#include "core/services/game_state.h"
#include "core/base/str.h"

namespace LS50 {

// What the metrics handler knows: the last value of every state, a timer
// per state, the play time and where the files go. Main thread only.
class TMetricsContext {
 public:
  // A running timer keeps its start apart: a start folded into a negative
  // value would read as stopped when it came out 0 or above.
  struct TTimer {
    bool running = false;
    int elapsed = 0;     // ms, while stopped
    unsigned since = 0;  // engine timer when it was (re)started
  };

  TMetricsContext();

  // Appends one CSV line (name, date, time, play seconds, the values) to
  // the output file; dropped when the file cannot be opened.
  void WriteRecord(const str& name, const std::vector<str>& values);
  // This run's time plus the earlier runs', in ms.
  unsigned GetTotalPlayTime() const;
  int GetTimer(const str& name);  // ms; a missing timer is made stopped at 0
  void SetTimer(const str& key, const str& value);
  // The folder of the metrics and time files (a native path); the output
  // file name is kept.
  void SetDataFolder(const str& folder);
  // A file name under the data folder; false when it would leave it.
  bool SetOutputFile(str name);
  bool IsReady() const { return mDataFolder.ByteLength() > 0; }
  void ReadPlayTime();
  void WritePlayTime();
  // A CSV field: doubled quotes, quoted unless it starts with a digit and
  // has no comma.
  static str QuoteValue(const str& value);

  std::map<str, str> mStatus;
  std::map<str, TTimer> mTimers;
  unsigned mRunStart;
  unsigned mEarlierPlayTime = 0;
  str mDataFolder;
  str mOutputFile;
  str mOutputPath;
  str mTimePath;
};

class TGameStateValue {
 public:
  virtual ~TGameStateValue() {}
  virtual str GetText(TMetricsContext& context) = 0;
};

// The last value set for a state ("" when none).
class TStatusValue : public TGameStateValue {
 public:
  explicit TStatusValue(const str& name) : mName(name) {}
  str GetText(TMetricsContext& context) override;

 private:
  str mName;
};

// A state's timer in whole seconds.
class TElapsedTimeValue : public TGameStateValue {
 public:
  explicit TElapsedTimeValue(const str& name) : mName(name) {}
  str GetText(TMetricsContext& context) override;

 private:
  str mName;
};

class TConstValue : public TGameStateValue {
 public:
  explicit TConstValue(const str& text) : mText(text) {}
  str GetText(TMetricsContext&) override { return mText; }

 private:
  str mText;
};

// A named record definition: the values a record is made of.
class TStatusBlock {
 public:
  explicit TStatusBlock(const str& name = str()) : mName(name) {}
  virtual ~TStatusBlock() {}
  std::vector<str> Evaluate(TMetricsContext& context) const;

  str mName;
  std::list<boost::shared_ptr<TGameStateValue>> mValues;
};

// Records game play as told by the scripts through game states:
//   begin-status=<name>   a record written at its end key
//   begin-session=<name>  a record written at shutdown
//   begin-elapsed-<min>=<name>  a record written once the play time
//                         (over all runs) reaches that many minutes
//   add-state / add-timer / add-value, then any key "end-..." closes it.
// Every other state is remembered with a timer of its own.
class TMetricsGameStateHandler : public TGameStateHandler {
 public:
  TMetricsGameStateHandler();
  ~TMetricsGameStateHandler() override;

  bool OnSetState(const char* key, const char* value) override;
  str OnGetState(const char* key, const char* value) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QuerySpare() override;
  void Shutdown() override;

  virtual void WriteBlock(const TStatusBlock& block, TMetricsContext& context) = 0;
  void WriteError(const str& message);

  TMetricsContext& GetContext() { return mContext; }

 protected:
  // The last writes, for the derived destructor (WriteBlock is its own):
  // due elapsed blocks, "time.dat", the computer description records.
  void Finish();

 private:
  enum { kIdle = 0, kSession = 1, kStatus = 2, kElapsed = 3, kSkipping = 4 };

  bool ProcessKey(const str& key, const str& value);
  void FlushDueBlocks();
  void BecomeReady();

  TMetricsContext mContext;
  int mParseState = kIdle;
  bool mReady = false;
  TStatusBlock* mBlock = nullptr;  // owned while a status block is defined; else its map holds it
  std::map<str, TStatusBlock> mSessionBlocks;
  std::map<unsigned, TStatusBlock> mElapsedBlocks;
  TStatusBlock mSkipBlock;
  bool mFinished = false;
};

// The engine's metrics handler: records as CSV lines in the output file.
class TQuickglanceHandler : public TMetricsGameStateHandler {
 public:
  TQuickglanceHandler() {}
  ~TQuickglanceHandler() override { Finish(); }
  void WriteBlock(const TStatusBlock& block, TMetricsContext& context) override;
};

}  // namespace LS50
