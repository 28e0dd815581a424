// The real program (build/bin/hoagame) on OpenAL Soft's wave-file back end:
// what the player hears of the demo content.
#include "sound_test_util.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

TEST(SoundGameRun, DemoMusicFromStartUpAndClickOfTheDialogButton)
{
    const std::string dir = soundtest::MakeTempDir("gamerun");
    const std::string wav = dir + "/out.wav";
    soundtest::UseWaveBackEnd(dir, wav);
    const std::string bin = std::string(QM_BINARY_DIR) + "/bin";
    std::ostringstream command;
    command << "cd '" << bin << "' && env -u ALSOFT_DRIVERS ALSOFT_CONF='" << dir << "/alsoft.conf'"
            << " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" << dir << "' XDG_DATA_HOME='" << dir
            << "/data' QM_TEST_EVENTS='2400:move:562,464;2500:down:562,464;2550:up:562,464;3500:close' timeout 60 ./hoagame --nointro > '" << dir << "/log.txt' 2>&1";
    const int status = std::system(command.str().c_str());
    std::ifstream logFile(dir + "/log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    soundtest::TWave out;
    ASSERT_TRUE(soundtest::ReadWave(wav, out));
    const size_t onset = out.FirstAbove(0.01);
    ASSERT_NE(onset, std::string::npos) << "nothing heard";
    EXPECT_LT(double(onset) / out.rate, 2.0);
    auto at = [&](double s) { return onset + size_t(s * out.rate); };
    // The theme's first two notes: left the note, right a fifth above.
    EXPECT_GT(out.ToneShare(0, NoteHz(-9), at(0.2), at(0.9)), 0.6);
    EXPECT_GT(out.ToneShare(1, NoteHz(-2), at(0.2), at(0.9)), 0.6);
    EXPECT_GT(out.ToneShare(0, NoteHz(-5), at(1.1), at(1.9)), 0.6);

    // The OK button's click (a 1200 Hz blip, absent from the music): heard
    // once, after the press, and the dialog closes. The player's profile
    // plays sounds at three quarters of the music's level.
    EXPECT_NE(log.find("mainloop: dialog closed with ok"), std::string::npos);
    const size_t window = size_t(0.04 * out.rate), step = size_t(0.01 * out.rate);
    size_t first = std::string::npos, last = 0;
    for (size_t f = 0; f + window < out.Frames(); f += step) {
        if (out.ToneShare(0, 1200.0, f, f + window) > 0.1) {
            first = std::min(first, f);
            last = f;
        }
    }
    ASSERT_NE(first, std::string::npos) << "no click heard";
    EXPECT_GT(double(first) / out.rate, 2.0);
    EXPECT_LT(double(last - first) / out.rate, 0.15) << "one short click";
}

}  // namespace
