// Makes the demo game's sounds at build time:
//   make_demo_sounds <assets folder>
// writes audio/music/theme.ogg (44.1 kHz stereo, long, streamed), the
// extras' soundtrack (audio/music/extras_*.ogg and intro0.ogg, and the same
// tunes under extras/soundtrack/ for copying to the desktop), audio/sfx/
// coolbutton.ogg, audio/sfx/ring.ogg (a bell struck twice), the puzzles'
// short sounds (audio/sfx/tick, clunk, slide, chime, buzz, whirr, creak),
// audio/sfx/click.ogg (22.05 kHz mono, short) and audio/ambient/loop.ogg
// (11.025 kHz mono, seamless loop), audio/sfx/spray.ogg (a spray can's hiss),
// the pianos' seven keys (audio/sfx/note1 to note7, a scale upwards),
// three pen scratches (audio/sfx/writing1 to writing3) and the name field's
// four key strokes (audio/sfx/gui/sfx_typing_01 to 04).
#include "tone_encoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using qmtools::TPcm;

namespace {

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A slow arpeggio: each note a decaying sine, the right channel a fifth above.
// The soundtrack's tunes are the same figure moved up or down and played
// faster or slower, over the first notes only.
TPcm MakeTheme(int transpose = 0, double noteLen = 1.0, size_t noteCount = 24)
{
    static const int kNotes[] = {-9, -5, -2, 3, -2, -5, -7, -4, 0, 5, 0, -4,
                                 -12, -8, -5, 0, -5, -8, -10, -7, -3, 2, -3, -7};
    const int rate = 44100;
    TPcm pcm;
    pcm.rate = rate;
    pcm.channels = 2;
    for (size_t n = 0; n < noteCount && n < sizeof kNotes / sizeof kNotes[0]; ++n) {
        const int note = kNotes[n] + transpose;
        const double fl = NoteHz(note), fr = NoteHz(note + 7);
        const size_t frames = size_t(noteLen * rate);
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            const double env = std::min(1.0, t * 50.0) * std::exp(-2.5 * t);
            pcm.samples.push_back(float(0.35 * env * std::sin(2 * M_PI * fl * t)));
            pcm.samples.push_back(float(0.30 * env * std::sin(2 * M_PI * fr * t)));
        }
    }
    return pcm;
}

// A mono sound of the given length, one sample of sample(t) at each time t.
template <typename F>
TPcm Mono(int rate, double seconds, F sample)
{
    TPcm pcm;
    pcm.rate = rate;
    pcm.channels = 1;
    const size_t frames = size_t(seconds * rate);
    for (size_t i = 0; i < frames; ++i) pcm.samples.push_back(float(sample(double(i) / rate)));
    return pcm;
}

TPcm MakeClick()
{
    return Mono(22050, 0.12, [](double t) { return 0.6 * std::exp(-40.0 * t) * std::sin(2 * M_PI * 1200.0 * t); });
}

// A small bell struck twice: a few inharmonic partials dying away.
TPcm MakeRing()
{
    static const double kPartials[][2] = {{1320.0, 0.35}, {3140.0, 0.2}, {3640.0, 0.12}};
    return Mono(22050, 0.9, [](double time) {
        double v = 0;
        for (double stroke : {0.0, 0.22}) {
            const double t = time - stroke;
            if (t < 0) continue;
            for (const auto& partial : kPartials)
                v += partial[1] * std::exp(-6.0 * t) * std::sin(2 * M_PI * partial[0] * t);
        }
        return v;
    });
}

// Whole cycles of every partial over the loop's length, so the end meets
// the start without a step.
TPcm MakeLoop()
{
    return Mono(11025, 2.0, [](double t) {
        const double hum = 0.25 * std::sin(2 * M_PI * 110.0 * t) + 0.1 * std::sin(2 * M_PI * 165.0 * t);
        const double swell = 0.6 + 0.4 * std::sin(2 * M_PI * 0.5 * t);
        return hum * swell;
    });
}

// The hiss of a spray can: high-passed noise from a fixed generator, so
// every build writes the same file.
TPcm MakeSpray()
{
    uint32_t state = 12345;
    double low = 0;
    return Mono(22050, 0.5, [&](double) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        low += 0.35 * (white - low);
        return 0.3 * (white - low);
    });
}

// The puzzles' short sounds (22.05 kHz mono): a mechanical tick, a low
// clunk, a sliding scrape, a win chime, an error buzz, a gear whirr and a
// creak. A fixed-seed noise keeps every build's files the same.
TPcm Effect(double seconds, double (*wave)(double t, double noise))
{
    unsigned seed = 12345;
    return Mono(22050, seconds, [&](double t) {
        seed = seed * 1103515245u + 12345u;
        return wave(t, double((seed >> 16) & 0x7fff) / 16384.0 - 1.0);
    });
}
double Tick(double t, double n) { return std::exp(-90.0 * t) * (0.5 * n + 0.4 * std::sin(2 * M_PI * 2400.0 * t)); }
double Clunk(double t, double n) { return std::exp(-18.0 * t) * (0.6 * std::sin(2 * M_PI * 140.0 * t) + 0.15 * n); }
double Slide(double t, double n) { return 0.35 * n * std::sin(M_PI * t / 0.4) * (0.6 + 0.4 * std::sin(2 * M_PI * 30.0 * t)); }
double Chime(double t, double)
{
    double v = 0;
    for (int k = 0; k < 3; ++k) {
        const double start = 0.15 * k;
        if (t >= start) v += 0.25 * std::exp(-4.0 * (t - start)) * std::sin(2 * M_PI * NoteHz(3 + 4 * k) * (t - start));
    }
    return v;
}
double Buzz(double t, double) { return 0.3 * std::exp(-3.0 * t) * (std::sin(2 * M_PI * 110.0 * t) > 0 ? 1 : -1); }
// Whole cycles over one second: it loops without a step.
double Whirr(double t, double) { return 0.2 * std::sin(2 * M_PI * 180.0 * t) * (0.7 + 0.3 * std::sin(2 * M_PI * 12.0 * t)); }
double Creak(double t, double) { return 0.3 * std::sin(M_PI * t / 0.6) * std::sin(2 * M_PI * (220.0 * t + 8.0 * std::sin(2 * M_PI * 5.0 * t))); }
// The bonus chapter's wind: noise swelling and dying over three seconds,
// for the ambience of the valley road.
double Wind(double t, double n) { return 0.25 * n * std::pow(std::sin(M_PI * t / 3.0), 2) * (0.7 + 0.3 * std::sin(2 * M_PI * 0.9 * t)); }
// The storm at the mill: steady rain, and thunder that cracks and rolls away.
double Rain(double t, double n) { return 0.18 * n * (0.85 + 0.15 * std::sin(2 * M_PI * 1.0 * t)); }
double Thunder(double t, double n) {
  return std::exp(-1.6 * t) * (0.5 * n * std::exp(-20.0 * t) + 0.35 * n * (0.6 + 0.4 * std::sin(2 * M_PI * 3.0 * t)));
}

// A piano key: a few harmonics of the note, struck and dying away, the
// higher ones sooner. Key 1 is middle C, each next key a step up the scale.
TPcm PianoNote(int key)
{
    static const int kScale[7] = {-9, -7, -5, -4, -2, 0, 2};
    const double f = NoteHz(kScale[(key - 1) % 7]);
    return Mono(22050, 1.2, [f](double t) {
        double v = 0;
        for (int h = 1; h <= 4; ++h) v += std::exp(-(2.0 + h) * t) * std::sin(2 * M_PI * f * h * t) / (h * h);
        return 0.45 * std::min(1.0, t * 400.0) * v;
    });
}

// A pen on paper: strokes of scratchy noise, each writing its own rhythm
// (stroke count and length), from a fixed generator.
TPcm Writing(int strokes, double strokeLen)
{
    uint32_t state = 777u + uint32_t(strokes);
    double low = 0;
    const double gap = 0.06;
    return Mono(22050, strokes * (strokeLen + gap), [&](double t) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        low += 0.5 * (white - low);
        const double within = std::fmod(t, strokeLen + gap);
        if (within > strokeLen) return 0.0;
        const double shape = std::sin(M_PI * within / strokeLen);
        return 0.35 * shape * (white - low) * (0.7 + 0.3 * std::sin(2 * M_PI * 35.0 * t));
    });
}

// A key struck on a keyboard: a short click of noise over a low knock, each
// of the four keys a little higher and shorter than the one before.
TPcm Typing(int key)
{
    uint32_t state = 4242u + uint32_t(key);
    const double knock = 180.0 + 35.0 * key, decay = 70.0 + 12.0 * key;
    return Mono(22050, 0.09, [&](double t) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        return std::exp(-decay * t) * (0.4 * white + 0.35 * std::sin(2 * M_PI * knock * t));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    struct {
        const char* name;
        TPcm pcm;
    } outputs[] = {
        {"audio/music/theme.ogg", MakeTheme()},
        {"audio/sfx/click.ogg", MakeClick()},
        {"audio/sfx/ring.ogg", MakeRing()},
        {"audio/ambient/loop.ogg", MakeLoop()},
        {"audio/sfx/spray.ogg", MakeSpray()},
    };
    // The extras' soundtrack: six tunes, each played by the music system
    // and offered as a file to copy.
    struct TTrack {
        const char* music;
        const char* file;
        int transpose;
        double noteLen;
    };
    static const TTrack kTracks[] = {
        {nullptr, "Twilight", 0, 1.0},
        {"audio/music/intro0.ogg", "Road to the Ghost Town", 5, 0.5},
        {"audio/music/extras_1.ogg", "Enigma", -3, 0.75},
        {"audio/music/extras_2.ogg", "The Fog", -7, 1.25},
        {"audio/music/extras_3.ogg", "Perception", 2, 0.6},
        {"audio/music/extras_4.ogg", "Ghost Town", -5, 0.8},
    };
    std::vector<std::pair<std::string, TPcm>> more;
    for (const TTrack& t : kTracks) {
        TPcm pcm = MakeTheme(t.transpose, t.noteLen, 12);
        if (t.music) more.emplace_back(t.music, pcm);
        more.emplace_back(std::string("extras/soundtrack/Harrowvale Music - ") + t.file + ".ogg", pcm);
    }
    TPcm cool = MakeClick();
    more.emplace_back("audio/sfx/coolbutton.ogg", cool);
    for (auto& o : outputs) more.emplace_back(o.name, std::move(o.pcm));
    const std::pair<const char*, TPcm> puzzleSounds[] = {
        {"audio/sfx/tick.ogg", Effect(0.08, Tick)},   {"audio/sfx/clunk.ogg", Effect(0.3, Clunk)},
        {"audio/sfx/slide.ogg", Effect(0.4, Slide)},  {"audio/sfx/chime.ogg", Effect(1.2, Chime)},
        {"audio/sfx/buzz.ogg", Effect(0.35, Buzz)},   {"audio/sfx/whirr.ogg", Effect(1.0, Whirr)},
        {"audio/sfx/creak.ogg", Effect(0.6, Creak)},  {"audio/ambients/bonus_wind_gust.ogg", Effect(3.0, Wind)},
        {"audio/ambients/bonus_rain.ogg", Effect(2.0, Rain)}, {"audio/ambients/bonus_thunder.ogg", Effect(2.5, Thunder)},
    };
    for (const auto& o : puzzleSounds) more.emplace_back(o.first, o.second);
    for (int key = 1; key <= 7; ++key) more.emplace_back("audio/sfx/note" + std::to_string(key) + ".ogg", PianoNote(key));
    const std::pair<int, double> kPens[3] = {{3, 0.12}, {2, 0.2}, {4, 0.09}};
    for (int n = 0; n < 3; ++n)
        more.emplace_back("audio/sfx/writing" + std::to_string(n + 1) + ".ogg", Writing(kPens[n].first, kPens[n].second));
    for (int key = 1; key <= 4; ++key) {
        char name[48];
        std::snprintf(name, sizeof name, "audio/sfx/gui/sfx_typing_%02d.ogg", key);
        more.emplace_back(name, Typing(key));
    }
    for (auto& o : more) {
        const fs::path p = root / o.first;
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        std::string err;
        if (!qmtools::WriteOggVorbis(p.string(), o.second, 0.4f, &err)) {
            std::fprintf(stderr, "make_demo_sounds: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}
