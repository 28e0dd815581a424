/*
 * Runs a scripted test inside the program and reports what was drawn and heard. GetTestHooks reads
 * the environment once; TakeDueEvents hands input entries to its caller and turns the others into
 * pending state in the globals, from which FrameWanted, FrameAwaited and FrameCheckWanted answer
 * and which OnFrameDrawn and TakeCheckFrame clear once served. TakeDueEvents comes first in a
 * frame, since it sets the gNowMs the others compare with, and CountFrameDrawn comes before
 * OnFrameDrawn, which logs its value. FinishTestRun comes last and writes what was gathered. The
 * globals have no lock, so the calls belong on one thread.
 */
#include "platform/host/test_hooks.h"

#include <errno.h>
#include <png.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "audio/sound_stepper.h"
#include "platform/host/host.h"

namespace LS50 {
namespace host {

namespace {

// Set while the program's globals are initialised, so that the time to the first frame includes
// nearly the whole start-up.
const std::chrono::steady_clock::time_point gProcessStart = std::chrono::steady_clock::now();
// Negative until a frame has been shown; OnFrameDrawn sets it once, and the report prints -1.0 if
// that did not happen.
double gFirstFrameMs = -1;
// Index into gEvents of the first entry not yet taken. Entries before it are spent, and
// AwaitAnswer rearranges only those from here on, so the index stays valid.
size_t gNextEvent = 0;
int gFrameWidth = 0, gFrameHeight = 0;
// The last pixels read, four bytes to a pixel. They outlive the frame they came from: later snaps
// and the snapshot at exit are written from them.
std::vector<uint8_t> gFrame;
std::vector<std::string> gPendingSnaps;
std::vector<unsigned> gTreeAtMs;
TOverlayReader gOverlayReader;
std::function<std::string()> gTreeReporter;
// QM_TEST_SHOWN: the watched parts of the last frame drawn.
std::vector<std::string> gShownParts;
unsigned gSkipMs = 0;
bool gFinalFrame = false;
// Once set, gFrame is not read again, so the snapshot at exit shows the frame kept then.
bool gFinalFrameKept = false;
int gFramesDrawn = 0;
std::vector<std::string> gPendingChecks;
// The first of the two readings of a check, held from TakeCheckFrame's first call to its second.
std::vector<uint8_t> gCheckFrame;
int gCheckHow = 0;
unsigned gFramesByHow[4] = {0, 0, 0, 0};
// A "fill:" event's end: until then every frame is filled.
unsigned gFillUntilMs = 0, gDamageUntilMs = 0, gNowMs = 0;
// The thread's CPU time at the previous OnFrameDrawn; the difference from the next reading is one
// frame's cost.
double gLastFrameCpuMs = 0;
std::vector<double> gFrameCpuMs;
// With QM_TEST_FRAME_CPU_LOG: each measured frame's number, engine time and
// how it was drawn, beside gFrameCpuMs.
struct TFrameCpuEntry {
  // Counted from 0, as gFramesDrawn stands before OnFrameDrawn raises it.
  int frame;
  unsigned gameMs;
  int how;
  double endNs;  // CLOCK_MONOTONIC, to match a profiler's samples to frames
  double systemMs;  // of the CPU time, in the kernel
  long faults;      // minor page faults
};
// The main thread's kernel time and page faults so far.
void ThreadKernelUse(double* systemMs, long* faults) {
  rusage use{};
  // RUSAGE_THREAD counts the calling thread alone, so this must be called on the thread whose
  // frames are measured.
  getrusage(RUSAGE_THREAD, &use);
  *systemMs = static_cast<double>(use.ru_stime.tv_sec) * 1e3 + static_cast<double>(use.ru_stime.tv_usec) / 1e3;
  *faults = use.ru_minflt;
}
double gLastSystemMs = 0;
long gLastFaults = 0;
std::vector<TFrameCpuEntry> gFrameCpuEntries;
int gLastHow = -1;
std::unique_ptr<TSoundStepper> gSoundStepper;  // made on first use

// CPU time of the calling thread, not elapsed time: what it spends asleep or waiting for the
// display is not counted.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Reads "x,y" and leaves what follows a second comma in rest: "10,20,right" gives 10, 20 and
// "right". Without a second comma rest is left as it was, so for an event the button name stays
// empty.
bool ParsePair(const std::string& text, float* a, float* b, std::string* rest) {
  std::istringstream in(text);
  char comma = 0;
  if (!(in >> *a >> comma >> *b) || comma != ',') return false;
  if (in.peek() == ',') {
    in.get();
    std::getline(in, *rest);
  }
  return true;
}

}  // namespace

namespace {

// The entries of the script still to come, with the answers to its awaits.
std::vector<TScriptedEvent> gEvents;
bool gEventsTaken = false;

bool ReadWholeFile(const std::string& path, std::string* text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text->append(buffer, n);
  std::fclose(file);
  return true;
}

// Blocks until `path` is in its folder: the test renames the finished
// answer into place. No deadline: a test that never answers is ended by its
// runner's hang guard.
bool WaitForFile(const std::string& path) {
  // The folder is watched rather than the file, since the file need not exist yet and inotify can
  // only watch what does. A bare name is looked for in the current folder.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE) < 0) {
    // Without a watch there is nothing to block on, so the file is looked for once and the wait
    // ends either way.
    if (watch >= 0) close(watch);
    return access(path.c_str(), F_OK) == 0;
  }
  char events[4096];
  // Watched before the look, so that an answer renamed in between wakes us.
  while (access(path.c_str(), F_OK) != 0)
    if (read(watch, events, sizeof events) < 0 && errno != EINTR) break;
  close(watch);
  return access(path.c_str(), F_OK) == 0;
}

// Waits with the clock standing for the answer file; its entries go in after
// the await, each at its place in time.
void AwaitAnswer(const std::string& path, unsigned nowMs) {
  std::fprintf(stderr, "qmtest: await %s at %u ms\n", path.c_str(), nowMs);
  // The message must be out before the wait begins: the test reads it to know that an answer is
  // due, and both sides would otherwise wait for each other.
  std::fflush(stderr);
  std::string text;
  if (!WaitForFile(path) || !ReadWholeFile(path, &text)) {
    std::fprintf(stderr, "qmtest: no answer came to %s; the script goes on\n", path.c_str());
    return;
  }
  std::vector<TScriptedEvent> answer;
  if (!ParseEventScript(text, &answer)) {
    std::fprintf(stderr, "qmtest: the answer in %s could not be read; none is injected\n", path.c_str());
    return;
  }
  // Entries still to come and the answer's are sorted together by time. The sort is stable and the
  // answer is appended last, so at equal times the script's own entries go first: with 500 and 900
  // left and an answer of 500 and 700, the order is 500 (script), 500 (answer), 700, 900. Answer
  // entries timed before now are simply due at once.
  std::vector<TScriptedEvent> rest(gEvents.begin() + static_cast<std::ptrdiff_t>(gNextEvent), gEvents.end());
  rest.insert(rest.end(), answer.begin(), answer.end());
  std::stable_sort(rest.begin(), rest.end(),
                   [](const TScriptedEvent& a, const TScriptedEvent& b) { return a.atMs < b.atMs; });
  // Keeps the entries already taken, the await among them, so that gNextEvent now points at the
  // first merged entry.
  gEvents.resize(gNextEvent);
  gEvents.insert(gEvents.end(), rest.begin(), rest.end());
}

}  // namespace

// Entries are appended as they are read, so after a false return the list still holds those before
// the bad one; callers must drop it.
bool ParseEventScript(const std::string& script, std::vector<TScriptedEvent>* events) {
  std::istringstream entries(script);
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    // Blank entries are passed over, so a trailing ";" or a line break between entries does no
    // harm.
    if (entry.find_first_not_of(" \t\n") == std::string::npos) continue;
    TScriptedEvent event;
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    event.atMs = static_cast<unsigned>(std::strtoul(entry.c_str(), &end, 10));
    // The number must run right up to the colon: in "120:key:A" strtoul stops at index 3, where
    // the colon is, while "12x:key:A" stops at 2 and is refused.
    if (end != entry.c_str() + colon) return false;
    // Only the first two colons divide an entry; later ones belong to the arguments, so
    // "5:text:a:b" types "a:b". A ";" cannot be part of them, as it has already ended the entry.
    const size_t colon2 = entry.find(':', colon + 1);
    event.kind = entry.substr(colon + 1, colon2 == std::string::npos ? std::string::npos : colon2 - colon - 1);
    const std::string args = colon2 == std::string::npos ? "" : entry.substr(colon2 + 1);
    const std::string& k = event.kind;
    if (k == "move" || k == "down" || k == "up" || k == "wheel") {
      if (!ParsePair(args, &event.x, &event.y, &event.arg)) return false;
    } else if (k == "keydown" || k == "keyup" || k == "key" || k == "text" || k == "signal" || k == "snap" ||
               k == "await" || k == "check") {
      if (args.empty()) return false;
      event.arg = args;
    } else if (k == "skip" || k == "fill" || k == "damage") {
      char* last = nullptr;
      // Only checks that the whole argument is a number; TakeDueEvents converts the text again
      // when the entry falls due.
      std::strtoul(args.c_str(), &last, 10);
      if (args.empty() || *last != '\0') return false;
      event.arg = args;
    } else if (k != "focus" && k != "blur" && k != "close" && k != "quit" && k != "tree") {
      return false;
    }
    events->push_back(event);
  }
  return true;
}

const TTestHooks& GetTestHooks() {
  // A static local is initialised on the first call only, so changes to the environment after that
  // have no effect.
  static const TTestHooks hooks = [] {
    TTestHooks h;
    const char* value = std::getenv("QM_TEST_VIRTUAL_CLOCK");
    h.virtualClock = value && std::atoi(value) != 0;
    value = std::getenv("QM_TEST_REPORT");
    h.report = value && std::atoi(value) != 0;
    value = std::getenv("QM_TEST_TRACES");
    h.discardedTraces = value && std::string(value) == "all";
    value = std::getenv("QM_TEST_WHOLE_FRAMES");
    h.wholeFrames = value && std::atoi(value) != 0;
    value = std::getenv("QM_TEST_DRAW");
    // Needs h.virtualClock, so that variable has to be read before this one; the same holds for
    // the sound path below.
    h.drawOnlyNeeded = h.virtualClock && value && std::string(value) == "needed";
    value = std::getenv("QM_TEST_SNAPSHOT");
    if (value) h.snapshotPath = value;
    value = std::getenv("QM_TEST_SOUND");
    if (value && h.virtualClock) h.soundPath = value;
    else if (value) std::fprintf(stderr, "qmtest: QM_TEST_SOUND needs the virtual clock; it is left out.\n");
    value = std::getenv("QM_TEST_FRAME_CPU");
    // Both numbers must be read. With "100" alone cpuFrames goes back to 0, which turns the
    // measuring off.
    if (value && std::sscanf(value, "%d:%d", &h.cpuFirstFrame, &h.cpuFrames) != 2) h.cpuFrames = 0;
    value = std::getenv("QM_TEST_FRAME_MS");
    // Negative values become 0, as does text that is no number, and 0 leaves the timer at its own
    // interval.
    if (value) h.frameMs = std::max(0.0, std::atof(value));
    value = std::getenv("QM_TEST_FRAME_CPU_LOG");
    if (value) h.frameCpuLogPath = value;
    value = std::getenv("QM_TEST_SHOWN");
    for (std::istringstream prefixes(value ? value : ""); prefixes.good();) {
      std::string prefix;
      std::getline(prefixes, prefix, ',');
      if (!prefix.empty()) h.shownPrefixes.push_back(prefix);
    }
    value = std::getenv("QM_TEST_EVENTS");
    if (value && !ParseEventScript(value, &h.events)) {
      std::fprintf(stderr, "qmtest: QM_TEST_EVENTS could not be read; no events are injected.\n");
      // Drops the entries parsed before the bad one, so that a script runs whole or not at all.
      h.events.clear();
    }
    return h;
  }();
  return hooks;
}

std::vector<TScriptedEvent> TakeDueEvents(unsigned nowMs) {
  // Works on a copy, because the hooks are const and an await adds entries to the list.
  if (!gEventsTaken) {
    gEvents = GetTestHooks().events;
    gEventsTaken = true;
  }
  gNowMs = nowMs;
  std::vector<TScriptedEvent> due;
  // The size is looked up again on each round, since an await in the loop can lengthen the list.
  // Several entries may fall due together: at 300 ms, entries for 100, 250 and 300 are all taken
  // in this one call.
  while (gNextEvent < gEvents.size() && gEvents[gNextEvent].atMs <= nowMs) {
    // A copy, not a reference: AwaitAnswer resizes gEvents, which would leave a reference into it
    // dangling.
    const TScriptedEvent event = gEvents[gNextEvent++];
    if (event.kind == "await")
      AwaitAnswer(event.arg, nowMs);
    else if (event.kind == "snap")
      gPendingSnaps.push_back(event.arg);
    else if (event.kind == "check")
      gPendingChecks.push_back(event.arg);
    else if (event.kind == "skip")
      gSkipMs += static_cast<unsigned>(std::strtoul(event.arg.c_str(), nullptr, 10));
    else if (event.kind == "fill")
      gFillUntilMs = nowMs + static_cast<unsigned>(std::strtoul(event.arg.c_str(), nullptr, 10));
    else if (event.kind == "damage")
      gDamageUntilMs = nowMs + static_cast<unsigned>(std::strtoul(event.arg.c_str(), nullptr, 10));
    else if (event.kind == "tree")
      gTreeAtMs.push_back(nowMs);
    else
      due.push_back(event);
  }
  return due;
}

bool FrameWanted() {
  // Without QM_TEST_DRAW=needed the first test already answers true. Otherwise the frame is filled
  // for a reader of its pixels, during a fill: period, or because it is the first.
  return !GetTestHooks().drawOnlyNeeded || gFinalFrame || !gPendingSnaps.empty() || gFramesDrawn == 0 ||
         gNowMs < gFillUntilMs || !gPendingChecks.empty();
}

bool FrameAwaited() { return gFinalFrame || !gPendingSnaps.empty() || !gTreeAtMs.empty() || gFramesDrawn == 0; }

bool TakeFinalFrame() {
  // Asks for the frame only when a snapshot was requested and none has been kept. The flag stays
  // up until OnFrameDrawn has a shown frame to read, so calling this again before then gives the
  // same answer.
  gFinalFrame = !gFinalFrameKept && !GetTestHooks().snapshotPath.empty();
  return gFinalFrame;
}

unsigned TakeSkipMs() {
  // Skips add up until taken: "skip:200" and "skip:300" due together return 500 once, then 0.
  const unsigned skip = gSkipMs;
  gSkipMs = 0;
  return skip;
}

void OnFrameDrawn(THost* host, bool shown) {
  const TTestHooks& hooks = GetTestHooks();
  // The reading is refreshed on frames outside the measured range too, so that the first measured
  // one has a start to subtract. With "10:3" the costs kept are those of frames 11, 12 and 13,
  // counted from 0.
  if (hooks.cpuFrames > 0) {
    const double now = ThreadCpuMs();
    if (gFramesDrawn > hooks.cpuFirstFrame && static_cast<int>(gFrameCpuMs.size()) < hooks.cpuFrames) {
      gFrameCpuMs.push_back(now - gLastFrameCpuMs);
      if (!hooks.frameCpuLogPath.empty()) {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        double systemMs = 0;
        long faults = 0;
        ThreadKernelUse(&systemMs, &faults);
        // Pushed together with gFrameCpuMs, so that equal indexes mean the same frame when the log
        // is written. A frame that was not shown is logged as kept, whatever gLastHow says.
        gFrameCpuEntries.push_back({gFramesDrawn, gNowMs, shown ? gLastHow : 0,
                                    static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec),
                                    systemMs - gLastSystemMs, faults - gLastFaults});
      }
    }
    gLastFrameCpuMs = now;
    if (!hooks.frameCpuLogPath.empty()) ThreadKernelUse(&gLastSystemMs, &gLastFaults);
  }
  ++gFramesDrawn;
  // Comes before the return for frames not shown, so the tree is compared after those as well.
  if (!hooks.shownPrefixes.empty() && gTreeReporter)
    std::fputs(NewlyShownParts(gTreeReporter(), hooks.shownPrefixes, gNowMs, &gShownParts).c_str(), stderr);
  // Snaps and tree requests stay pending past this point and are served by the next frame that is
  // shown.
  if (!shown) return;
  if (gFirstFrameMs < 0) {
    gFirstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gProcessStart).count();
  }
  // The pixels are read once, however many snaps wait. After the final frame has been kept, snaps
  // are written from it, so that a closing window cannot replace it.
  if ((gFinalFrame || (!gPendingSnaps.empty() && !gFinalFrameKept)) && host) {
    // The overlay reader goes first; where it is unset or returns false, the game's own view is
    // read instead.
    if (!gOverlayReader || !gOverlayReader(&gFrameWidth, &gFrameHeight, &gFrame))
      host->ReadViewPixels(&gFrameWidth, &gFrameHeight, &gFrame);
  }
  if (gFinalFrame) {
    gFinalFrame = false;
    gFinalFrameKept = true;
  }
  for (const std::string& path : gPendingSnaps) {
    if (gFrame.empty() || !WriteSnapshotPng(path, gFrameWidth, gFrameHeight, gFrame))
      std::fprintf(stderr, "qmtest: no frame could be saved to %s\n", path.c_str());
  }
  gPendingSnaps.clear();
  for (unsigned atMs : gTreeAtMs)
    std::fprintf(stderr, "qmtest: tree at %u ms\n%s", atMs, gTreeReporter ? gTreeReporter().c_str() : "");
  gTreeAtMs.clear();
}

bool FrameCheckWanted() { return !gPendingChecks.empty(); }

// Called twice for one check, with whole false and then true. The first call stores the pixels,
// the second compares, writes both pictures and removes the check, so FrameCheckWanted remains
// true between them. Each pair serves one path; further checks wait for later frames.
void TakeCheckFrame(THost* host, int how, bool whole) {
  if (gPendingChecks.empty()) return;
  int width = 0, height = 0;
  std::vector<uint8_t> frame;
  if (!host || !host->ReadViewPixels(&width, &height, &frame)) frame.clear();
  if (!whole) {
    gCheckFrame.swap(frame);
    gCheckHow = how;
    return;
  }
  const std::string path = gPendingChecks.front();
  gPendingChecks.erase(gPendingChecks.begin());
  // Remains -1 when the two readings cannot be compared, because one failed or their sizes differ;
  // 0 means they match.
  long differing = -1;
  size_t first = 0;
  if (!frame.empty() && frame.size() == gCheckFrame.size()) {
    differing = 0;
    // Goes pixel by pixel and compares three of the four bytes, leaving out alpha. first is the
    // index of the first differing pixel, printed as column and row: at width 640, byte 5128 is
    // pixel 1282, which is 2,2.
    for (size_t i = 0; i < frame.size(); i += 4)
      if (std::memcmp(&frame[i], &gCheckFrame[i], 3) != 0 && differing++ == 0) first = i / 4;
  }
  WriteSnapshotPng(path + "_parts.png", width, height, gCheckFrame);
  WriteSnapshotPng(path + "_whole.png", width, height, frame);
  static const char* const kHow[] = {"kept", "parts", "whole", "whole"};
  std::fprintf(stderr, "qmtest: check %s how=%s differing=%ld first=%zu,%zu\n", path.c_str(),
               kHow[gCheckHow & 3], differing, width > 0 ? first % width : 0, width > 0 ? first / width : 0);
  // Swapping with an empty vector gives the memory back, which clear() would not, and leaves
  // nothing for the next check to be compared with by mistake.
  std::vector<uint8_t>().swap(gCheckFrame);
}

bool DamageWanted() { return gNowMs < gDamageUntilMs; }

void ReportDamage(const std::vector<TRect>* rects) {
  std::string line = "qmtest: damage at " + std::to_string(gNowMs) + " ms:";
  // Null and empty differ: null means the whole frame, an empty list that nothing was redrawn.
  // Otherwise each rectangle is written as left,top,right,bottom.
  if (!rects) line += " whole";
  else if (rects->empty()) line += " kept";
  for (size_t i = 0; rects && i < rects->size(); ++i) {
    const TRect& r = (*rects)[i];
    line += " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom);
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void CountFrameDrawn(int how) {
  // The range test guards the array; gLastHow takes the value even when it is not counted.
  if (how >= 0 && how < 4) ++gFramesByHow[how];
  gLastHow = how;
}

int LastFrameDrawnHow() { return gLastHow; }

void SetOverlayReader(TOverlayReader reader) { gOverlayReader = std::move(reader); }

void SetTreeReporter(std::function<std::string()> reporter) { gTreeReporter = std::move(reporter); }

// Picks out the "part" lines whose name starts with a prefix and reports those not in shown. With
// the prefix "a.", the line "part a.title" followed by a deeper line 'says "Hi"' gives the entry
// '"Hi" in a.title'. Changed words make a new entry, so the same part is then reported again.
std::string NewlyShownParts(const std::string& tree, const std::vector<std::string>& prefixes, unsigned atMs,
                            std::vector<std::string>* shown) {
  std::vector<std::string> now;
  std::string out;
  std::istringstream lines(tree);
  std::string line, next;
  // Reads one line ahead, because a part's words stand on the line after it.
  bool haveNext = static_cast<bool>(std::getline(lines, next));
  while (haveNext) {
    line.swap(next);
    haveNext = static_cast<bool>(std::getline(lines, next));
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || line.compare(indent, 5, "part ") != 0) continue;
    const size_t nameAt = indent + 5;
    // The name ends at the next space, or at the end of the line where there is none.
    const std::string name = line.substr(nameAt, line.find(' ', nameAt) - nameAt);
    if (std::none_of(prefixes.begin(), prefixes.end(),
                     [&name](const std::string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; }))
      continue;
    // Its words, when the next line, deeper in, says them.
    std::string words;
    const size_t saysAt = haveNext ? next.find_first_not_of(' ') : std::string::npos;
    if (saysAt != std::string::npos && saysAt > indent && next.compare(saysAt, 5, "says ") == 0)
      words = next.substr(saysAt + 5) + " ";
    std::string entry = words + "in " + name;
    if (std::find(shown->begin(), shown->end(), entry) == shown->end())
      out += "qmtest: shown " + entry + " at " + std::to_string(atMs) + " ms\n";
    now.push_back(std::move(entry));
  }
  // Replaces the old list rather than adding to it, so a part that goes away and comes back is
  // reported a second time.
  shown->swap(now);
  return out;
}

bool IsSoundStepped() { return !GetTestHooks().soundPath.empty(); }

void AdvanceVirtualTime(TVirtualTimeSource* time, double ms) {
  if (IsSoundStepped()) {
    if (!gSoundStepper) gSoundStepper.reset(new TSoundStepper);
    // Ticks once for each whole millisecond passed. From 10.4 to 13.2 it stops at 11, 12 and 13,
    // and the last step below adds the 0.2; going on to 13.9 then ticks nothing, as 14 is not
    // reached. Fractions therefore neither lose nor repeat a tick.
    for (double next = std::floor(time->NowMs()) + 1; next <= ms; ++next) {
      // The clock moves before the tick, so that sound code asking for the time sees the
      // millisecond being played.
      time->AdvanceTo(next);
      gSoundStepper->Tick();
    }
  }
  time->AdvanceTo(ms);
}

void FinishTestRun(unsigned updates, unsigned draws) {
  const TTestHooks& hooks = GetTestHooks();
  // If the clock was not advanced through AdvanceVirtualTime there is no stepper, and this too is
  // reported as no sound saved.
  if (IsSoundStepped() && !(gSoundStepper && gSoundStepper->WriteWave(hooks.soundPath)))
    std::fprintf(stderr, "qmtest: no sound could be saved to %s\n", hooks.soundPath.c_str());
  if (!hooks.snapshotPath.empty()) {
    if (gFrame.empty() || !WriteSnapshotPng(hooks.snapshotPath, gFrameWidth, gFrameHeight, gFrame)) {
      std::fprintf(stderr, "qmtest: no frame could be saved to %s\n", hooks.snapshotPath.c_str());
    }
  }
  if (hooks.report) {
    std::fprintf(stderr, "qmtest: updates=%u draws=%u gamems=%u firstframems=%.1f\n", updates, draws,
                 GetEngineTimer(), gFirstFrameMs);
    std::fprintf(stderr, "qmtest: frames kept=%u parts=%u wholeafterrecord=%u whole=%u\n", gFramesByHow[0],
                 gFramesByHow[1], gFramesByHow[2], gFramesByHow[3]);
    if (!gFrameCpuMs.empty()) {
      // Sorts a copy: gFrameCpuMs has to keep its drawing order, since the log below pairs it with
      // gFrameCpuEntries by index.
      std::vector<double> sorted(gFrameCpuMs);
      std::sort(sorted.begin(), sorted.end());
      double sum = 0;
      for (double ms : sorted) sum += ms;
      // The percentiles are plain positions in the sorted list: with 200 frames, p10 is item 20,
      // the median 100, p90 180 and p99 198. Integer division keeps each below n, even when n is
      // 1.
      const size_t n = sorted.size();
      std::fprintf(stderr, "qmtest: frames=%zu cpums median=%.3f mean=%.3f p10=%.3f p90=%.3f p99=%.3f\n", n,
                   sorted[n / 2], sum / static_cast<double>(n), sorted[n / 10], sorted[n * 9 / 10],
                   sorted[n * 99 / 100]);
      if (FILE* log = hooks.frameCpuLogPath.empty() ? nullptr : std::fopen(hooks.frameCpuLogPath.c_str(), "w")) {
        for (size_t i = 0; i < gFrameCpuEntries.size(); ++i)
          std::fprintf(log, "%d %u %.3f %d %.0f %.3f %ld\n", gFrameCpuEntries[i].frame, gFrameCpuEntries[i].gameMs,
                       gFrameCpuMs[i], gFrameCpuEntries[i].how, gFrameCpuEntries[i].endNs, gFrameCpuEntries[i].systemMs,
                       gFrameCpuEntries[i].faults);
        std::fclose(log);
      }
    }
  }
}

bool WriteSnapshotPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Refuses a buffer shorter than the picture, since the rows below are read without further
  // checks: 640 by 480 needs 1,228,800 bytes. The cast makes the product a size_t, so that it is
  // not computed in int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back here with a non-zero value. The block is then skipped,
  // ok is still false, and the clean-up below runs on both paths.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      // Rows are packed without padding and written from the start of the buffer, which becomes
      // the top of the picture. The const_cast is for libpng versions whose parameter is not
      // const; the row is only read.
      png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4));
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Also reached when one of the structures could not be made, hence the null arguments.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  std::fclose(file);
  return ok;
}

}  // namespace host
}  // namespace LS50
