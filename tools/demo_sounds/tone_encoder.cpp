/*
 * Synthesises sine tones as interleaved float PCM and encodes such PCM to an Ogg Vorbis file.
 * Encoding runs in a fixed order: the encoder is set up from the rate, channel count and quality,
 * the three header packets go out, then samples pass in chunks through analysis into packets, and
 * packets into pages that are written to disk. One success flag runs through the encoding steps,
 * so the first failed write stops the loops and control still reaches the shared cleanup.
 */
#include "tone_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qmtools {

TPcm MakeTone(int rate, const std::vector<double>& freqs, double seconds,
              double amp, bool noRamp)
{
    TPcm pcm;
    pcm.rate = rate;
    pcm.channels = static_cast<int>(freqs.size());
    // Adding 0.5 rounds to the nearest frame: 0.1 s at 11025 Hz is 1102.5 frames and becomes 1103.
    const size_t frames = static_cast<size_t>(seconds * rate + 0.5);
    pcm.samples.resize(frames * pcm.channels);
    // The ramp lasts 5 ms (220 frames at 44100 Hz), cut to half the tone so that fade-in and
    // fade-out never overlap.
    const size_t ramp = noRamp ? 0 : std::min<size_t>(frames / 2, rate / 200);
    for (size_t i = 0; i < frames; ++i) {
        double env = 1.0;
        if (ramp) {
            if (i < ramp)
                env = double(i) / ramp;
            else if (frames - 1 - i < ramp)
                env = double(frames - 1 - i) / ramp;
        }
        for (int c = 0; c < pcm.channels; ++c) {
            const double ph = 2.0 * M_PI * freqs[c] * double(i) / rate;
            pcm.samples[i * pcm.channels + c] = float(amp * env * std::sin(ph));
        }
    }
    return pcm;
}

void Append(TPcm& a, const TPcm& b)
{
    a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
}

namespace {

// With flush set, this drains everything the stream holds, even into a part-filled page; without
// it, only pages that libogg considers full come out. The page points into the stream's own
// buffers, so it is written before the next call.
bool WritePages(FILE* f, ogg_stream_state& os, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        if (fwrite(page.header, 1, page.header_len, f) != size_t(page.header_len) ||
            fwrite(page.body, 1, page.body_len, f) != size_t(page.body_len))
            return false;
    }
    return true;
}

}  // namespace

bool WriteOggVorbis(const std::string& path, const TPcm& pcm, float quality,
                    std::string* err)
{
    auto fail = [&](const char* what) {
        if (err)
            *err = std::string(what) + ": " + path;
        return false;
    };
    if (pcm.channels < 1 || pcm.rate < 1)
        return fail("bad sample format");

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return fail("vorbis encoder refused the format");
    }
    // Opened only once the encoder has accepted the format, so a refused format leaves an existing
    // file untouched.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        vorbis_info_clear(&vi);
        return fail("cannot create file");
    }

    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "qm demo_sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51d0);  // fixed serial: identical output every build

    bool ok = true;
    {
        ogg_packet hdr, hdrComm, hdrCode;
        vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
        ogg_stream_packetin(&os, &hdr);
        ogg_stream_packetin(&os, &hdrComm);
        ogg_stream_packetin(&os, &hdrCode);
        // The flush ends the header page, because Vorbis in Ogg requires audio to begin on a fresh
        // page.
        ok = WritePages(f, os, true);
    }

    const size_t frames = pcm.Frames();
    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (ok && !eos) {
        const size_t n = std::min(chunk, frames - pos);
        if (n == 0) {
            // Submitting zero samples tells the encoder that the input has ended, so it can emit
            // its last blocks. 2500 frames go in as 1024, 1024, 452 and then 0.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buf[c][i] = pcm.samples[(pos + i) * pcm.channels + c];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (ok && vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                ok = WritePages(f, os, false);
                if (op.e_o_s)
                    eos = true;
            }
        }
        // Ends the loop after the zero submission even if no packet carried the end flag.
        if (n == 0)
            eos = true;
    }
    ok = ok && WritePages(f, os, true);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may reach the disk only at close, so a failure here counts as a failed write.
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok) {
        std::remove(path.c_str());
        return fail("write failed");
    }
    return true;
}

}  // namespace qmtools
