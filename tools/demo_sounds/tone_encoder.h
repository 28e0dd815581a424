// Tone synthesis and Ogg Vorbis encoding for generated sound content: the
// demo game's sounds (made at build time) and the sound tests' fixtures.
#pragma once

#include <string>
#include <vector>

namespace qmtools {

// Interleaved float samples in -1..1, frames x channels.
struct TPcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// A sine per channel (freqs[c] Hz, amplitude amp) of the given length; a
// short linear ramp at both ends keeps the edges click-free unless noRamp.
TPcm MakeTone(int rate, const std::vector<double>& freqs, double seconds,
              double amp, bool noRamp = false);

// Appends b after a (same rate and channel count).
void Append(TPcm& a, const TPcm& b);

// Writes an Ogg Vorbis file; quality is vorbisenc's VBR quality (-0.1..1).
// Returns false with a message in err on failure.
bool WriteOggVorbis(const std::string& path, const TPcm& pcm, float quality,
                    std::string* err = nullptr);

}  // namespace qmtools
