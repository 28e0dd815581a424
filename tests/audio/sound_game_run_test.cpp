// The real program (build/bin/hoagame) on the virtual clock, its sound mixed
// in step with it and written to a wave file: what the player hears of the
// demo content.
#include "sound_test_util.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The pause menu's controls on the screen: the thumbs of its sliders at the
// first-run levels, the rails' rows, a fifth of the way
// along, the resume button.
const int kSoundX = 601, kMusicX = 611, kSoundY = 430, kMusicY = 475, kFifthX = 510;
const char kResume[] = "427,549";

// The RGBA pixels of a PNG file, rows top to bottom.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    pixels->resize(PNG_IMAGE_SIZE(image));
    *width = int(image.width);
    *height = int(image.height);
    return png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
}

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Runs the program in bin on the virtual clock with its data folders in dir,
// what it plays written to dir/out.wav; the settings and arguments follow
// the fixed ones. The exit status and the program's log.
struct TRun {
    int status = -1;
    std::string log;
};
TRun RunGame(const std::string& dir, const std::string& settings, const std::string& arguments)
{
    const std::string bin = std::string(QM_BINARY_DIR) + "/bin";
    std::ostringstream command;
    command << "cd '" << bin << "' && QM_TEST_VIRTUAL_CLOCK=1 QM_TEST_SOUND='" << dir << "/out.wav'"
            << " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" << dir << "' XDG_DATA_HOME='" << dir
            << "/data' " << settings << " ./hoagame " << arguments << " > '" << dir << "/log.txt' 2>&1";
    TRun run;
    run.status = std::system(command.str().c_str());
    std::ifstream logFile(dir + "/log.txt");
    run.log.assign(std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>());
    return run;
}

TEST(SoundGameRun, DemoMusicFromStartUpAndClickOfTheDialogButton)
{
    const std::string dir = soundtest::MakeTempDir("gamerun");
    const std::string wav = dir + "/out.wav";
    const TRun run = RunGame(dir, "QM_TEST_EVENTS='2400:move:562,464;2500:down:562,464;2550:up:562,464;3500:close'",
                             "--nointro");
    const std::string& log = run.log;
    const int status = run.status;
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

// The pause menu's sliders in the game: the music slider drawn to its left
// end silences the music while the menu is open, the effects slider drawn
// to a fifth makes the menu's closing click quieter than before, and both
// levels are kept in the player's profile: the menu opened again shows them.
TEST(SoundGameRun, PauseMenuSlidersChangeMusicAndSoundLevelsLiveAndKeepThem)
{
    const std::string dir = soundtest::MakeTempDir("pausevolume");
    const std::string wav = dir + "/out.wav";
    auto at = [](unsigned ms, const std::string& event) { return std::to_string(ms) + ":" + event + ";"; };
    auto click = [&](unsigned ms, const char* point) {
        return at(ms, std::string("move:") + point) + at(ms + 10, std::string("down:") + point) +
               at(ms + 30, std::string("up:") + point);
    };
    auto drag = [&](unsigned ms, int x0, int x1, int y) {
        const std::string from = std::to_string(x0) + "," + std::to_string(y), to = std::to_string(x1) + "," + std::to_string(y);
        return at(ms, "move:" + from) + at(ms + 10, "down:" + from) +
               at(ms + 60, "move:" + std::to_string((x0 + x1) / 2) + "," + std::to_string(y)) + at(ms + 110, "move:" + to) +
               at(ms + 160, "up:" + to);
    };
    std::string events = click(4000, "512,288");                            // New Game
    // The study's music plays for 8 s before the menu opens; the steps are
    // 2 s apart or more, so that each click stands alone in the wave file.
    events += at(14000, "key:Escape") + at(15000, "snap:" + dir + "/pause.png");
    events += drag(15200, kMusicX, 380, kMusicY);                           // music off
    events += click(18000, kResume);                                        // the click at the old level
    events += at(21000, "key:Escape");                                      // and again on opening
    events += drag(22000, kSoundX, kFifthX, kSoundY);                       // effects to a fifth
    events += click(24000, kResume);                                        // a quieter click
    events += at(27000, "key:Escape") + at(28000, "snap:" + dir + "/pause_again.png");
    events += at(28500, "close");
    const TRun run = RunGame(dir, "QM_TEST_EVENTS='" + events + "'", "--menu");
    const std::string& log = run.log;
    const int status = run.status;
    SCOPED_TRACE(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    soundtest::TWave out;
    ASSERT_TRUE(soundtest::ReadWave(wav, out));
    // Heard in order: the music (the title screen's, then the study's, its
    // tail fading out once the music slider is down), then four clicks on
    // their own: closing and opening at the first level, closing and opening
    // at a fifth of it.
    const auto segments = out.Segments(0.01);
    ASSERT_GE(segments.size(), 5u);
    const size_t n = segments.size();
    auto peak = [&](size_t k) {
        return std::max(out.Peak(0, segments[k].first, segments[k].second), out.Peak(1, segments[k].first, segments[k].second));
    };
    auto seconds = [&](size_t k) { return double(segments[k].second - segments[k].first) / out.rate; };
    int music = 0;
    for (size_t k = 0; k + 4 < n; ++k) music += seconds(k) > 1.0;
    EXPECT_GE(music, 1) << "the study's music";
    for (size_t k = n - 4; k < n; ++k) EXPECT_LT(seconds(k), 0.3) << "a lone click " << k;
    EXPECT_NEAR(peak(n - 3), peak(n - 4), 0.25 * peak(n - 4));
    EXPECT_LT(peak(n - 2), 0.5 * peak(n - 4));
    EXPECT_LT(peak(n - 1), 0.5 * peak(n - 3));
    EXPECT_GT(peak(n - 1), 0.01);

    // Kept in the player's profile: the menu opened again shows the effects
    // thumb at a fifth and the music thumb at the left end.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadPng(dir + "/pause_again.png", &w, &h, &rgba));
    auto thumbNear = [&](int x, int y) {
        for (int dx = -6; dx <= 6; ++dx) {
            const uint8_t* p = rgba.data() + (size_t(y) * w + x + dx) * 4;
            if (p[0] > 200 && p[1] > 160 && p[2] < 140) return true;
        }
        return false;
    };
    EXPECT_TRUE(thumbNear(kFifthX, kSoundY));
    EXPECT_FALSE(thumbNear(kSoundX, kSoundY));
    EXPECT_TRUE(thumbNear(484, kMusicY));
    EXPECT_FALSE(thumbNear(kMusicX, kMusicY));
}

}  // namespace
