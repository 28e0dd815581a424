#pragma once
// Runs the real program (build/bin/hoagame) headless on a virtual clock,
// with synthetic input and a saved last frame, for tests that look at what
// it did and showed.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace game_run {

namespace fs = std::filesystem;

// One entry of a run's event script: "down:x,y", "snap:name.png" and so on,
// as QM_TEST_EVENTS writes them.
struct TStep {
  unsigned atMs;
  const char* event;
};

// The event script of the steps, snapshots written into the folder.
template <size_t N>
std::string EventScript(const TStep (&steps)[N], const std::string& folder) {
  std::string script;
  for (const TStep& step : steps) {
    std::string event = step.event;
    if (event.rfind("snap:", 0) == 0) event = "snap:" + folder + "/" + event.substr(5);
    script += std::to_string(step.atMs) + ":" + event + ";";
  }
  return script;
}

// The entries of an event script with their times; the last entry needs
// no closing ';'.
inline std::vector<std::pair<unsigned, std::string>> ScriptEntries(const std::string& script) {
  std::vector<std::pair<unsigned, std::string>> entries;
  for (size_t at = 0; at < script.size();) {
    size_t end = script.find(';', at);
    if (end == std::string::npos) end = script.size();
    const size_t colon = script.find(':', at);
    if (colon < end) entries.emplace_back(unsigned(std::stoul(script.substr(at, colon - at))),
                                          script.substr(colon + 1, end - colon - 1));
    at = end + 1;
  }
  return entries;
}

inline std::string ScriptText(const std::vector<std::pair<unsigned, std::string>>& entries) {
  std::string out;
  for (const auto& entry : entries) out += std::to_string(entry.first) + ":" + entry.second + ";";
  return out;
}

// The script with every event at or after fromMs moved on by byMs.
inline std::string Shifted(const std::string& script, unsigned fromMs, unsigned byMs) {
  std::vector<std::pair<unsigned, std::string>> entries = ScriptEntries(script);
  for (auto& entry : entries)
    if (entry.first >= fromMs) entry.first += byMs;
  return ScriptText(entries);
}

// The script with a stretch of events put in at atMs, the script's events
// from then on as much later as the stretch lasts (to stretchEndMs); the
// program plays a script in its written order, so all stays in time order.
inline std::string Inserted(const std::string& script, unsigned atMs, const std::string& stretch,
                            unsigned stretchEndMs) {
  std::vector<std::pair<unsigned, std::string>> entries = ScriptEntries(Shifted(script, atMs, stretchEndMs - atMs));
  for (const auto& entry : ScriptEntries(stretch)) entries.push_back(entry);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return ScriptText(entries);
}

// The title screen's first visit in a run shows the animated loading card,
// which waits for a press once its prompt is up: the press at atMs, and the
// script's events from atMs on 2 s later. The program plays a script in its
// written order, so the press goes in at its place in time.
inline std::string PastMenuCard(const std::string& script, unsigned atMs) {
  std::vector<std::pair<unsigned, std::string>> entries = ScriptEntries(Shifted(script, atMs, 2000));
  const auto place = std::find_if(entries.begin(), entries.end(), [atMs](const auto& e) { return e.first > atMs; });
  entries.insert(entries.insert(place, {atMs + 20, "up:500,300"}), {atMs, "down:500,300"});
  return ScriptText(entries);
}

// Where the log says a part whose name starts with prefix ("message." for
// the message boards, "tip." for the tutorial tips) came into view showing
// text that starts with words, at or after from (QM_TEST_SHOWN); npos when
// never.
inline size_t ShownAt(const std::string& log, const std::string& words, const std::string& prefix,
                      size_t from = 0) {
  const std::string mark = "qmtest: shown \"" + words;
  for (size_t at = log.find(mark, from); at != std::string::npos; at = log.find(mark, at + 1))
    if (log.find("\" in " + prefix, at) < log.find('\n', at)) return at;
  return std::string::npos;
}
inline size_t MessageAt(const std::string& log, const std::string& words, size_t from = 0) {
  return ShownAt(log, words, "message.", from);
}

struct TRunResult {
  int exitCode = -1;
  std::string log;
  unsigned updates = 0, draws = 0, gameMs = 0;
  double firstFrameMs = -1;
};

class GameRun : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/qm_game_run_XXXXXX";
    mTemp = mkdtemp(pattern);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!std::getenv("QM_TEST_KEEP_FRAMES")) fs::remove_all(mTemp, ignored);
  }

  // Runs the program with the test hooks; the data folders go to the
  // temporary folder.
  // Without a wrapper the program runs on SDL's offscreen driver; with
  // "xvfb" it opens a real X window on a virtual X server.
  // The start-up screens (splash, loading card, title screen); off unless a
  // test asks for them, so event times count from the demo dialog's start.
  bool mIntro = false;
  // More environment for the program, after the fixture's own (a later
  // assignment wins), e.g. " SDL_VIDEODRIVER=x11 DISPLAY=:97".
  std::string mExtraEnv;
  // Extra command-line text.
  std::string mArguments;
  // The display's pixels are filled only in the frames a snap: or the
  // last-frame snapshot reads; a test about drawing itself fills every frame.
  bool mDrawEveryFrame = false;
  // A hang guard only, far above any run's time on a slow, busy machine:
  // runs end by their event script on the virtual clock.
  static constexpr int kHangGuardSeconds = 1700;

  TRunResult Start(const std::string& program, const std::string& events, const std::string& snapshot,
                   bool xvfb = false) {
    const std::string logFile = mTemp + "/log.txt";
    std::ostringstream command;
    command << "cd '" << fs::path(program).parent_path().string() << "' && "
            << (xvfb ? "xvfb-run -a -s '-screen 0 1280x1024x24' env SDL_VIDEODRIVER=x11"
                     : "env SDL_VIDEODRIVER=offscreen")
            << " ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy HOME='" << mTemp << "' XDG_DATA_HOME='" << mTemp
            << "/data'" << (mDrawEveryFrame ? "" : " QM_TEST_DRAW=needed") << " QM_TEST_SHOWN=message.,tip." << mExtraEnv
            << " QM_TEST_VIRTUAL_CLOCK=1 QM_TEST_REPORT=1 QM_TEST_EVENTS='" << events << "'"
            << (snapshot.empty() ? "" : " QM_TEST_SNAPSHOT='" + snapshot + "'") << " timeout " << kHangGuardSeconds
            << " '" << program << "'" << (mIntro ? "" : " --nointro") << mArguments << " > '" << logFile << "' 2>&1";
    TRunResult run;
    const int status = std::system(command.str().c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    const size_t report = run.log.find("qmtest: updates=");
    if (report != std::string::npos) {
      std::sscanf(run.log.c_str() + report, "qmtest: updates=%u draws=%u gamems=%u firstframems=%lf", &run.updates,
                  &run.draws, &run.gameMs, &run.firstFrameMs);
    }
    ExpectNoSanitizerReport(run.log);
    return run;
  }

  // A sanitized game's report fails the test whatever the test checks, and
  // is shown here: the run's log goes with the temporary folder.
  static void ExpectNoSanitizerReport(const std::string& log) {
    size_t first = std::string::npos;
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: "}) {
      first = std::min(first, log.find(mark));
    }
    if (first == std::string::npos) return;
    const size_t from = log.rfind('\n', first);
    ADD_FAILURE() << "The game's run has a sanitizer report:\n"
                  << log.substr(from == std::string::npos ? 0 : from + 1, 16000);
  }

  // A folder of its own with the program in it and, when asked, a copy of
  // the demo's assets that a test may then damage.
  fs::path PrepareFolder(const std::string& name, bool withAssets) {
    const fs::path folder = fs::path(mTemp) / name;
    fs::create_directories(folder);
    std::error_code linkError;
    fs::create_hard_link(mProgram, folder / "hoagame", linkError);
    if (linkError) fs::copy_file(mProgram, folder / "hoagame");
    if (withAssets) fs::copy(fs::path(mProgram).parent_path() / "assets", folder / "assets", fs::copy_options::recursive);
    return folder;
  }
  static void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path.string(), std::ios::binary | std::ios::trunc) << bytes;
  }
  // The main script the game needs, one that waits for ever.
  static void WriteWaitingMainScript(const fs::path& assets) {
    fs::create_directories(assets / "scripts");
    WriteFile(assets / "scripts" / "mainloop.lua", "return function() while true do WaitForMessage() end end");
  }
  // The data folder of the game's player files in a run's environment.
  fs::path UserFolder() const { return fs::path(mTemp) / "data" / "Ombrelune 3 - RAVQEN CE"; }

  // The RGBA pixels of a PNG file, rows top to bottom; false when unreadable.
  static bool ReadImage(const std::string& path, int* width, int* height, std::vector<uint8_t>* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    pixels->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) return false;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
  }

  // Tests read many pixels of one frame: the last frame read is kept,
  // decoded, until its file changes.
  static bool ReadPixel(const std::string& path, int x, int y, int* width, int* height, uint8_t rgba[4]) {
    struct TKept {
      std::string path;
      fs::file_time_type written;
      int width = 0, height = 0;
      std::vector<uint8_t> pixels;
    };
    static TKept kept;
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (error) return false;
    if (kept.path != path || kept.written != written) {
      kept.path.clear();
      if (!ReadImage(path, &kept.width, &kept.height, &kept.pixels)) return false;
      kept.path = path;
      kept.written = written;
    }
    *width = kept.width;
    *height = kept.height;
    if (x < 0 || y < 0 || x >= kept.width || y >= kept.height) return false;
    std::memcpy(rgba, kept.pixels.data() + (static_cast<size_t>(y) * kept.width + x) * 4, 4);
    return true;
  }

  // Some pixel of the rectangle [left, right) x [top, bottom) lies within
  // tolerance of the colour in every channel.
  static bool AnyPixelNearIn(const std::string& path, int left, int top, int right, int bottom, const int rgb[3],
                           int tolerance) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!ReadImage(path, &width, &height, &pixels)) return false;
    for (int y = top; y < bottom && y < height; ++y) {
      for (int x = left; x < right && x < width; ++x) {
        const uint8_t* pixel = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
        bool near = true;
        for (int i = 0; i < 3; ++i) near = near && std::abs(rgb[i] - pixel[i]) <= tolerance;
        if (near) return true;
      }
    }
    return false;
  }

  // The same in the frame of that name that this test's run saved.
  bool Near(const char* frame, int left, int top, int right, int bottom, int r, int g, int b, int tolerance) const {
    const int rgb[3] = {r, g, b};
    return AnyPixelNearIn(mTemp + "/" + frame, left, top, right, bottom, rgb, tolerance);
  }

  // Red + green + blue of a frame's pixel; -1 when unreadable.
  static int Brightness(const std::string& path, int x, int y) {
    int width = 0, height = 0;
    uint8_t rgba[4];
    return ReadPixel(path, x, y, &width, &height, rgba) ? rgba[0] + rgba[1] + rgba[2] : -1;
  }

  // A global state of the saved game the last run left (empty when absent).
  std::string SavedState(const std::string& key) const {
    std::ifstream in((UserFolder() / "savedgame.xml").string());
    std::stringstream text;
    text << in.rdbuf();
    const std::string saved = text.str(), head = "<state name=\"" + key + "\" value=\"";
    const size_t at = saved.find(head);
    if (at == std::string::npos) return std::string();
    const size_t from = at + head.size();
    return saved.substr(from, saved.find('"', from) - from);
  }

  // The mean difference of two frames over [left, right) x [top, bottom),
  // summed over red, green and blue; -1 when a frame is unreadable.
  static int MeanDifference(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
    int w = 0, h = 0, w2 = 0, h2 = 0;
    std::vector<uint8_t> pa, pb;
    if (!ReadImage(a, &w, &h, &pa) || !ReadImage(b, &w2, &h2, &pb) || w != w2 || h != h2) return -1;
    long sum = 0, n = 0;
    for (int y = top; y < bottom && y < h; ++y)
      for (int x = left; x < right && x < w; ++x, ++n) {
        const uint8_t* p = pa.data() + (static_cast<size_t>(y) * w + x) * 4;
        const uint8_t* q = pb.data() + (static_cast<size_t>(y) * w + x) * 4;
        sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
      }
    return n ? static_cast<int>(sum / n) : -1;
  }

  std::string mTemp;
  const std::string mProgram = std::string(QM_BINARY_DIR) + "/bin/hoagame";
};

// One entry of an event script: engine ms and the event with its arguments.
struct TTimedEvent {
  unsigned atMs;
  const char* event;
};

// The QM_TEST_EVENTS text of the steps, with "snap:" files put in folder.
template <size_t N>
std::string EventScript(const TTimedEvent (&steps)[N], const std::string& folder) {
  std::string script;
  for (const TTimedEvent& step : steps) {
    std::string event = step.event;
    if (event.rfind("snap:", 0) == 0) event = "snap:" + folder + "/" + event.substr(5);
    script += std::to_string(step.atMs) + ":" + event + ";";
  }
  return script;
}

}  // namespace game_run
