#pragma once

// Test-only hooks, not a player feature: environment variables that let a
// test (or a person) run the real program on a clock of its own, feed it
// input and keep the last frame.
//
//   QM_TEST_VIRTUAL_CLOCK=1   engine time moves only when the frame loop
//                             waits, straight to the next tick: runs are
//                             exact and as fast as the machine allows. It
//                             stands while background loads or the
//                             desktop's opener of a link run.
//   QM_TEST_EVENTS=script     synthetic input pushed into SDL's queue when
//                             engine time reaches each entry. Entries are
//                             separated by ";", each "ms:kind[:args]":
//                               move:x,y  down:x,y[,right|middle]
//                               up:x,y[,right|middle]  wheel:dx,dy
//                               keydown:Name  keyup:Name  key:Name (both)
//                               text:abc  focus  blur  close  quit
//                               signal:INT|TERM|KILL (raised in the
//                               process; KILL ends it at once)
//                               snap:file.png (the next frame drawn
//                               is written there; nothing is injected)
//                               skip:ms (virtual clock only: the next
//                               frame comes ms later, as after a stall,
//                               so that a long wait costs one frame)
//                               check:path (the next frame, drawn by
//                               parts over the frame before, is drawn
//                               again whole; both are written to
//                               path_parts.png and path_whole.png and
//                               "qmtest: check path how=H differing=N"
//                               goes to the error stream, H kept, parts
//                               or whole: how the first was drawn)
//                               fill:ms (with QM_TEST_DRAW=needed:
//                               every frame of the next ms is filled)
//                               tree (after the next frame drawn, the
//                               window tree's description goes to the
//                               error stream: "qmtest: tree at T ms",
//                               then a line per window and drawn part)
//                               await:file (virtual clock only:
//                               "qmtest: await file at T ms" goes to
//                               the error stream and the clock stands
//                               until the file exists; its text, an
//                               event script, joins the entries still
//                               to come, so that a test can answer
//                               what the program showed)
//                             Names are SDL key names ("Return", "A",
//                             "Left Alt", "F5"); modifier keys held down
//                             apply to later key events.
//   QM_TEST_SNAPSHOT=file.png the last frame drawn, written at exit.
//   QM_TEST_DRAW=needed       (virtual clock only) the display's pixels
//                             are filled only in frames a snap: waits for,
//                             and in one more frame at exit when the
//                             snapshot is asked; every frame is drawn as
//                             ever otherwise. The software renderer's fill
//                             is most of a long run's cost and no check
//                             reads the frames between.
//   QM_TEST_SOUND=file.wav    with the virtual clock: the sound plays on a
//                             loopback device in step with the clock (no
//                             sound thread) and what was heard is written
//                             there at exit, 44.1 kHz 16-bit stereo.
//   QM_TEST_WHOLE_FRAMES=1    every frame is drawn whole, never by parts
//                             over the frame before (to compare the two).
//   QM_TEST_REPORT=1          one line at exit on the error stream:
//                             "qmtest: updates=U draws=D gamems=T
//                             firstframems=F" (F: wall-clock ms from process
//                             start to the first frame presented).
//   QM_TEST_TRACES=all        the trace lines the program composes and
//                             otherwise discards (a task launch's
//                             "TaskManager: task:..." line) go to the
//                             error stream too, for runs that check what
//                             was launched.
//   QM_TEST_SHOWN=a.,b.       after each frame drawn, every part of the
//                             window tree whose name starts with one of
//                             the prefixes and that the frame before did
//                             not show (by name and words) goes to the
//                             error stream: "qmtest: shown \"words\" in
//                             name at T ms" (no words: "shown in name"),
//                             so that a run can tell what the player was
//                             shown however briefly.
//   QM_TEST_FRAME_MS=50       the frame timer fires every 50 ms of engine
//                             time instead of at 60 Hz, on either clock:
//                             the game as a slow machine runs it.
//   QM_TEST_FRAME_CPU=F:N     with the report: the main thread's CPU time
//                             from each drawn frame to the next, for N
//                             frames after frame F, as one more line
//                             "qmtest: frames=N cpums median=M mean=A
//                             p10=L p90=H p99=P" (for benchmarks, never
//                             tests).
//   QM_TEST_FRAME_CPU_LOG=file with QM_TEST_FRAME_CPU: each measured frame
//                             as a line "frame gamems cpums how endns sysms
//                             faults" (how as CountFrameDrawn says; endns:
//                             its end on CLOCK_MONOTONIC, to match a
//                             profiler's samples; sysms: of cpums, in the
//                             kernel; faults: minor page faults), to find
//                             the slow ones.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/rect.h"
#include "core/base/time_source.h"

namespace LS50 {
namespace host {

class THost;

struct TScriptedEvent {
  unsigned atMs = 0;
  std::string kind;
  float x = 0, y = 0;
  std::string arg;  // key name, text or button name
};

// Parses a QM_TEST_EVENTS script; false on the first bad entry.
bool ParseEventScript(const std::string& script, std::vector<TScriptedEvent>* events);

struct TTestHooks {
  bool virtualClock = false;
  bool drawOnlyNeeded = false;
  bool report = false;
  bool discardedTraces = false;
  bool wholeFrames = false;
  int cpuFirstFrame = -1, cpuFrames = 0;
  double frameMs = 0;  // 0: the frame timer's own interval
  std::string snapshotPath;
  std::string soundPath;  // only with the virtual clock
  std::string frameCpuLogPath;
  std::vector<TScriptedEvent> events;
  std::vector<std::string> shownPrefixes;  // QM_TEST_SHOWN
};

// Read from the environment on the first call.
const TTestHooks& GetTestHooks();

// Scripted events due at this engine time, each once, in order.
std::vector<TScriptedEvent> TakeDueEvents(unsigned nowMs);
// The milliseconds of the skips taken since the last call.
unsigned TakeSkipMs();

// Whether the frame about to be drawn fills the display's pixels (always,
// unless QM_TEST_DRAW=needed and nothing waits for it).
bool FrameWanted();
// Whether something waits for the next frame's pixels on the display (a
// snap, the final frame, a tree report, the first frame): a frame that
// changed nothing is then put on the display again all the same.
bool FrameAwaited();
// When a close or quit request arrives from outside (before the game acts on it), or
// at the end of the run: whether one more frame is drawn, for the snapshot.
// Nothing has moved since the last frame, so it is that frame, read once
// instead of after every frame; the first one read is kept, since the
// game's quit path may close its windows before the end.
bool TakeFinalFrame();

// After each frame is drawn, before it is presented (view context current).
// shown: the frame was put on the display; false when nothing changed and
// the display keeps the frame before (then nothing is read from it).
void OnFrameDrawn(THost* host, bool shown = true);

// Whether a "check:" event waits for the next frame; TakeCheckFrame reads
// the display's pixels: first of the frame as drawn (how: 0 kept, 1 by
// parts, 2 or 3 whole), then of the same frame drawn again whole.
bool FrameCheckWanted();
void TakeCheckFrame(THost* host, int how, bool whole);

// Whether a "damage:" event asks for the frames' damage now; ReportDamage
// writes it: rects null when the frame is drawn whole, empty when kept.
bool DamageWanted();
void ReportDamage(const std::vector<TRect>* rects);

// With the report: how the frames of the run were drawn (0 left as they
// were, 1 by parts, 2 whole after a first pass that recorded, 3 whole).
void CountFrameDrawn(int how);
// How the last frame was drawn (as counted above; -1 before any).
int LastFrameDrawnHow();

// While a window over the game's (a movie's page) is what the player sees,
// a snap reads its pixels instead of the game view's (nullptr: the game's).
typedef std::function<bool(int* width, int* height, std::vector<uint8_t>* rgba)> TOverlayReader;
void SetOverlayReader(TOverlayReader reader);

// What a "tree" event writes: set by the program that owns the window tree.
void SetTreeReporter(std::function<std::string()> reporter);

// The lines QM_TEST_SHOWN writes for a tree description (as the tree
// reporter gives it), given the parts the description before showed;
// shown becomes this one's.
std::string NewlyShownParts(const std::string& tree, const std::vector<std::string>& prefixes, unsigned atMs,
                            std::vector<std::string>* shown);

// Whether the sound manager runs without its thread on a loopback device,
// stepped by AdvanceVirtualTime (QM_TEST_SOUND).
bool IsSoundStepped();

class TVirtualTimeSource;
// Moves the virtual clock to ms; stepped sound follows it a millisecond at
// a time.
void AdvanceVirtualTime(TVirtualTimeSource* time, double ms);

// At the end of the run: the snapshot, the sound heard and the report line.
void FinishTestRun(unsigned updates, unsigned draws);

// Engine time that moves only when told (QM_TEST_VIRTUAL_CLOCK).
class TVirtualTimeSource : public TTimeSource {
 public:
  unsigned Now() override { return static_cast<unsigned>(mNowMs); }
  double NowMs() const { return mNowMs; }
  void AdvanceTo(double ms) {
    if (ms > mNowMs) mNowMs = ms;
  }

 private:
  double mNowMs = 0;
};

bool WriteSnapshotPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace host
}  // namespace LS50
