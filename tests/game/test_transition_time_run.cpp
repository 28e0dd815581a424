// Scene transitions keep their length on a slow machine: the real program
// walks the demo chapter's road with its frame timer at 60 Hz and at 20 Hz
// (a frame every 50 ms, as a slow machine runs it) into the shelf and back
// to the study, and each transition on the way (the zoom into the shelf,
// the fade back) ends on the first slow frame at or after the time it ends
// at 60 Hz.
#include <algorithm>
#include <map>
#include <regex>

#include "hall_road.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

class TransitionTimeRun : public GameRun {
 public:
  // Each transition's "type to 'scene'" and the ms it took, from the trace.
  std::map<std::string, unsigned> Lengths(const char* frameMs) {
    mIntro = true;
    mArguments = " --menu";
    // Each run starts without the other's saved profile.
    const std::string home = mTemp + "/home" + frameMs;
    mExtraEnv = " HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' QM_TEST_TRACES=all QM_TEST_FRAME_MS=" + frameMs;
    // The road into the shelf, whose cards lead back to the study.
    const TRunResult run = Start(mProgram, Road() + "19500:close;", "");
    EXPECT_EQ(0, run.exitCode) << run.log;
    std::map<std::string, unsigned> lengths;
    const std::regex line("SceneTransition: (\\w+ to '\\w+') took (\\d+) ms");
    for (std::sregex_iterator it(run.log.begin(), run.log.end(), line), end; it != end; ++it)
      lengths[(*it)[1]] = static_cast<unsigned>(std::stoul((*it)[2]));
    return lengths;
  }
  // The hall road's entries before 17.9 s.
  static std::string Road() {
    std::vector<std::pair<unsigned, std::string>> entries = game_run::ScriptEntries(game_run::HallRoad());
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e.first >= 17900; }),
                  entries.end());
    return game_run::ScriptText(entries);
  }
};

TEST_F(TransitionTimeRun, ATransitionAtTwentyFramesASecondEndsOnTheFirstFrameAfterItsEnd) {
  const std::map<std::string, unsigned> design = Lengths("0");
  const std::map<std::string, unsigned> slow = Lengths("50");
  ASSERT_EQ(1u, design.count("ScaleAndAlphaSetScene to 'shelf'")) << "the road zooms into the shelf";
  ASSERT_EQ(1u, design.count("FadeAndSetScene to 'study'")) << "the shelf's cards lead back to the study";
  for (const auto& transition : design) {
    SCOPED_TRACE(transition.first);
    ASSERT_EQ(1u, slow.count(transition.first));
    const unsigned at60 = transition.second, at20 = slow.at(transition.first);
    EXPECT_GE(at20 + 1, at60);
    EXPECT_LT(at20, at60 + 50);
  }
}

}  // namespace
