/*
 * Turns state changes into lines of a comma-separated log and keeps the total play time across
 * runs. OnSetState first writes blocks that have come due, then lets ProcessKey consume block
 * definitions; other keys, apart from the folder and file settings, become a status and drive a
 * timer of the same name. A block stores only what to look up, and its texts are fetched when it
 * is written. Status blocks are written at their end key, elapsed blocks once the total play time
 * reaches their minute, and session blocks at Shutdown. Finish then saves the play time and logs
 * the computer's specifications.
 */
#include "core/services/metrics.h"

#include <ctime>
#include <string>

#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/files/saved_file.h"
#include "core/base/str_format.h"
#include "core/base/time_source.h"
#include "core/files/xml_document.h"

namespace LS50 {

namespace {

bool StartsWith(const str& text, const char* prefix) {
  const int n = static_cast<int>(std::char_traits<char>::length(prefix));
  // The length test comes first so that the comparison never runs past a shorter text.
  return text.ByteLength() >= n && std::char_traits<char>::compare(text.c_str(), prefix, n) == 0;
}

// The name of the timer an "elapsed-time..." key speaks of: from its 14th
// character on.
str TimerName(const str& key) { return key.Substr(13); }

}  // namespace

// ---- The context -----------------------------------------------------------

TMetricsContext::TMetricsContext() : mRunStart(GetEngineTimer()), mOutputFile("/metrics.txt") {}

// Milliseconds of this run plus those of earlier ones. The unsigned subtraction stays right if the
// engine timer wraps once.
unsigned TMetricsContext::GetTotalPlayTime() const { return GetEngineTimer() - mRunStart + mEarlierPlayTime; }

str TMetricsContext::QuoteValue(const str& value) {
  str text = value;
  // Quotes inside are doubled, the usual CSV escape: say "hi" becomes "say ""hi""" once the outer
  // pair is added.
  text.Replace(str("\""), str("\"\""), str::TFlags(str::kAll));
  const char first = value.c_str()[0];
  // Only the first character and commas decide: 12 stays bare, while 3,5 and -5 are quoted.
  if (first >= '0' && first <= '9' && value.FindChar(',') < 0) return text;
  return str("\"") + text + str("\"");
}

void TMetricsContext::WriteRecord(const str& name, const std::vector<str>& values) {
  // Without a data folder there is no path, and the record is dropped rather than kept for later.
  if (mOutputPath.ByteLength() == 0) return;
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  str line = name + str(",");
  // tm_mon counts from 0 and tm_year from 1900, hence the additions. Play time is cut to whole
  // seconds, so 90500 ms is logged as 90.
  line += str::Printf("%02d.%02d.%04d,%02d:%02d:%02d,%u", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                      local.tm_hour, local.tm_min, local.tm_sec, GetTotalPlayTime() / 1000);
  for (const str& value : values) line += str(",") + QuoteValue(value);
  line += str("\r\n");
  TFile file;
  if (!file.Open(str("::") + mOutputPath, kFileAppend)) return;
  file.WriteString(line);
}

int TMetricsContext::GetTimer(const str& name) {
  TTimer& timer = mTimers[name];
  // A running timer adds the time since its last start without storing it, so reading does not
  // disturb it. The lookup above adds an unknown name to the map.
  return timer.running ? timer.elapsed + static_cast<int>(GetEngineTimer() - timer.since) : timer.elapsed;
}

void TMetricsContext::SetTimer(const str& key, const str& value) {
  // Sets the named timer to a given number of milliseconds and leaves it stopped; "restart"
  // continues from there.
  if (StartsWith(key, "elapsed-time")) {
    TTimer& timer = mTimers[TimerName(key)];
    timer.running = false;
    timer.elapsed = value.ToInt();
    return;
  }
  const unsigned now = GetEngineTimer();
  auto it = mTimers.find(key);
  // "0" pauses, "restart" resumes, and any other value starts again from zero. Started at 1000,
  // paused at 4000, resumed at 10000 and read at 12000, a timer gives 3000 + 2000 = 5000 ms.
  if (value == str("0")) {
    if (it != mTimers.end() && it->second.running) {
      it->second.elapsed += static_cast<int>(now - it->second.since);
      it->second.running = false;
    }
  } else if (value == str("restart")) {
    // A timer already running is left alone; moving its start to now would lose the time since
    // then.
    if (it != mTimers.end() && !it->second.running) {
      it->second.running = true;
      it->second.since = now;
    }
  } else {
    TTimer& timer = mTimers[key];
    timer.running = true;
    timer.elapsed = 0;
    timer.since = now;
  }
}

void TMetricsContext::SetDataFolder(const str& folder) {
  mDataFolder = folder;
  // Both paths are derived from the folder. An empty folder clears them, which turns off the log
  // and the play-time file.
  mOutputPath = folder.ByteLength() ? folder + mOutputFile : str();
  mTimePath = folder.ByteLength() ? folder + str("/time.dat") : str();
}

bool TMetricsContext::SetOutputFile(str name) {
  // Refused: a script's name with ".." (or a backslash) would write outside the data folder.
  if (name.Find(str("..")) >= 0 || name.FindChar('\\') >= 0) return false;
  // The name is appended directly to the folder, so "log.txt" must become "/log.txt".
  if (name.c_str()[0] != '/') name = str("/") + name;
  mOutputFile = name;
  // Rebuilds the output path with the new name, whether or not a folder is known yet.
  SetDataFolder(mDataFolder);
  return true;
}

void TMetricsContext::ReadPlayTime() {
  std::string bytes;
  if (mTimePath.ByteLength() == 0 || !ReadWholeFile(str("::") + mTimePath, &bytes)) return;
  // A file of another size is damaged: its first bytes would give a wrong play time.
  if (bytes.size() != 4) {
    Trace(str::Printf("Metrics: %s is not a play time; it is left as it is.", mTimePath.c_str()));
    return;
  }
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // Lowest byte first, matching WritePlayTime: bytes 96, 234, 0, 0 are 96 + 234 * 256 = 60000 ms,
  // one minute. The value is assigned, not added, so reading again does not count it twice. The
  // cast keeps a high top byte out of the sign bit.
  mEarlierPlayTime = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24);
}

void TMetricsContext::WritePlayTime() {
  if (mTimePath.ByteLength() == 0) return;
  // Already includes the earlier runs, so the file is replaced with the new total.
  const unsigned total = GetTotalPlayTime();
  const unsigned char bytes[4] = {static_cast<unsigned char>(total), static_cast<unsigned char>(total >> 8),
                                  static_cast<unsigned char>(total >> 16), static_cast<unsigned char>(total >> 24)};
  WriteNativeFileReplacing(mTimePath, bytes, 4);
}

str TStatusValue::GetText(TMetricsContext& context) {
  auto it = context.mStatus.find(mName);
  return it == context.mStatus.end() ? str() : it->second;
}

str TElapsedTimeValue::GetText(TMetricsContext& context) {
  // Tested first because GetTimer would add the missing name to the map.
  if (context.mTimers.find(mName) == context.mTimers.end()) return str("0");
  return qmStrFormat::Format("%d", context.GetTimer(mName) / 1000);
}

std::vector<str> TStatusBlock::Evaluate(TMetricsContext& context) const {
  std::vector<str> texts;
  for (const auto& value : mValues) texts.push_back(value->GetText(context));
  return texts;
}

// ---- The handler -----------------------------------------------------------

TMetricsGameStateHandler::TMetricsGameStateHandler() {}

TMetricsGameStateHandler::~TMetricsGameStateHandler() {
  // Only a status block is allocated on its own; session and elapsed blocks live in their maps,
  // and deleting one here would free it twice.
  if (mParseState == kStatus) delete mBlock;
}

void TMetricsGameStateHandler::WriteError(const str& message) {
  mContext.WriteRecord(str("TQuickglanceHandlerError"), std::vector<str>{message});
}

void TMetricsGameStateHandler::FlushDueBlocks() {
  while (mReady && !mElapsedBlocks.empty()) {
    auto first = mElapsedBlocks.begin();
    // Whole minutes are compared: at 185000 ms the total is 3, so a block for minute 3 is written
    // and one for 4 waits. Returning at the first block not yet due relies on the map being
    // ordered by minute.
    if (mContext.GetTotalPlayTime() / 60000 < first->first) return;
    WriteBlock(first->second, mContext);
    mElapsedBlocks.erase(first);
  }
}

void TMetricsGameStateHandler::BecomeReady() {
  mContext.ReadPlayTime();
  // An output file named before the folder would be written at the file system's root.
  mReady = mContext.IsReady();
}

bool TMetricsGameStateHandler::ProcessKey(const str& key, const str& value) {
  // The items of a rejected block are swallowed up to its end key, so they do not turn into
  // statuses and timers.
  if (mParseState == kSkipping) {
    if (StartsWith(key, "end-")) mParseState = kIdle;
    return true;
  }
  if (mParseState != kIdle) {
    if (key == str("add-state")) {
      mBlock->mValues.push_back(boost::shared_ptr<TGameStateValue>(new TStatusValue(value)));
    } else if (key == str("add-timer")) {
      mBlock->mValues.push_back(boost::shared_ptr<TGameStateValue>(new TElapsedTimeValue(value)));
    } else if (key == str("add-value")) {
      mBlock->mValues.push_back(boost::shared_ptr<TGameStateValue>(new TConstValue(value)));
    } else if (StartsWith(key, "end-")) {
      // A status block is written at once and freed. The other kinds stay in their maps, and only
      // the pointer to them is dropped.
      if (mParseState == kStatus) {
        WriteBlock(*mBlock, mContext);
        delete mBlock;
      }
      mBlock = nullptr;
      mParseState = kIdle;
    }
    return true;  // inside a definition every key belongs to it
  }
  if (key == str("begin-status")) {
    mBlock = new TStatusBlock(value);
    mParseState = kStatus;
    return true;
  }
  if (key == str("begin-session")) {
    // Beginning a session block again under the same name reuses it, so further items are appended
    // to the earlier ones.
    TStatusBlock& block = mSessionBlocks[value];
    block.mName = value;
    mBlock = &block;
    mParseState = kSession;
    return true;
  }
  if (StartsWith(key, "begin-elapsed")) {
    // The number starts after "begin-elapsed" and one separator, so "begin-elapsed-30" gives 30.
    const int minutes = key.ToInt(14);
    if (minutes <= 0) {
      // Also below 0: as an unsigned minute it would define a block never written, its keys
      // dropped without a word. Its items and end key belong to no block: skip them.
      WriteError(str("Incorrect time value in: ") + key);
      mParseState = kSkipping;
    } else if (mContext.mEarlierPlayTime / 60000 >= static_cast<unsigned>(minutes)) {
      mParseState = kSkipping;  // written in an earlier run
    } else {
      TStatusBlock& block = mElapsedBlocks[static_cast<unsigned>(minutes)];
      block.mName = value;
      mBlock = &block;
      mParseState = kElapsed;
    }
    return true;
  }
  return false;
}

bool TMetricsGameStateHandler::OnSetState(const char* keyText, const char* valueText) {
  // Done before the change is applied, so a block already due shows the values from before it.
  FlushDueBlocks();
  const str key(keyText), value(valueText);
  // True stops the registry from offering definition keys to later handlers.
  if (ProcessKey(key, value)) return true;
  if (key == str("commondatadir")) return false;
  if (key == str("userdatadir")) {
    mContext.SetDataFolder(value);
    TPlatform::SetSetting("collectspecs", value);
    BecomeReady();
    return false;
  }
  if (key == str("outputfile")) {
    if (!mContext.SetOutputFile(value)) {
      Trace(str::Printf("Metrics: the output file name \"%s\" leaves the data folder; it is not used.",
                        value.c_str()));
      return false;
    }
    BecomeReady();
    return false;
  }
  // An ordinary key serves both purposes: setting "level" to "3" stores that status and starts the
  // timer "level" from zero.
  mContext.SetTimer(key, value);
  mContext.mStatus[key] = value;
  return false;
}

str TMetricsGameStateHandler::OnGetState(const char* keyText, const char* value) {
  FlushDueBlocks();
  const str key(keyText);
  if (!StartsWith(key, "elapsed-time")) return str(value);
  // The incoming value is ignored for these keys. The result is in milliseconds, padded on the
  // left to 12 characters: 4500 follows eight spaces.
  return qmStrFormat::Format("%12d", mContext.GetTimer(TimerName(key)));
}

bool TMetricsGameStateHandler::QueryRestartMode() {
  // The queries serve as further occasions to write due blocks; answering false leaves the
  // decision to other handlers.
  FlushDueBlocks();
  return false;
}

bool TMetricsGameStateHandler::QueryJumpToMenu() {
  FlushDueBlocks();
  return false;
}

bool TMetricsGameStateHandler::QueryMuteGame() {
  FlushDueBlocks();
  return false;
}

bool TMetricsGameStateHandler::QuerySpare() {
  FlushDueBlocks();
  return false;
}

void TMetricsGameStateHandler::Shutdown() {
  FlushDueBlocks();
  for (const auto& entry : mSessionBlocks) WriteBlock(entry.second, mContext);
  mShutDown = true;
}

void TMetricsGameStateHandler::Finish() {
  // A second call must not write the play time and the specification records again.
  if (mFinished) return;
  mFinished = true;
  FlushDueBlocks();
  mContext.WritePlayTime();
  TPlatform::SetSetting("getspecs", mContext.mDataFolder);
  const str specs = TPlatform::GetSetting("specs", str());
  if (specs.ByteLength() == 0) return;
  TiXmlDocument document;
  document.Parse(specs.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) return;
  // Filled in step, so a column in the first record names the same column in the second.
  std::vector<str> names, texts;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    names.push_back(str(e->Value()));
    texts.push_back(ElementText(e));
  }
  mContext.WriteRecord(str("ComputerSpecFields"), names);
  mContext.WriteRecord(str("ComputerSpecs"), texts);
}

void TQuickglanceHandler::WriteBlock(const TStatusBlock& block, TMetricsContext& context) {
  // The texts are looked up now, not when the block was defined.
  context.WriteRecord(block.mName, block.Evaluate(context));
}

}  // namespace LS50
