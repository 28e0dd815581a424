// The sound thread's cost per 30 ms tick: 32 streamed Ogg Vorbis sounds
// (44.1 kHz stereo) playing on OpenAL Soft's null back end, which consumes
// buffers in real time, so each tick refills what the last 30 ms played.
// Both cases count the CPU time of the measuring thread, not wall time, so
// other work on a loaded machine does not enter the figure; the sound
// thread's is scaled to 30 ms of playback (a late tick refills more), and
// each case runs several times for a median ("cpu_us_per_30ms").
#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "tone_encoder.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const int kRepetitions = 7;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string MakeStreamFile()
{
    char dir[] = "/tmp/qm_bench_sound_XXXXXX";
    if (!mkdtemp(dir))
        return "";
    const std::string path = std::string(dir) + "/stream.ogg";
    qmtools::WriteOggVorbis(path, qmtools::MakeTone(44100, {440, 550}, 20.0, 0.4), 0.4f);
    return "::" + path;  // the engine's name of a native path
}

void BM_SoundThreadTick32Streams(benchmark::State& state)
{
    using namespace LS50;
    setenv("ALSOFT_DRIVERS", "null", 0);
    TOggDataSourceBuilder::Register();
    static const std::string file = MakeStreamFile();
    TSoundManager mgr(false);  // the benchmark is the sound thread
    std::vector<boost::shared_ptr<TSoundInstance>> playing;
    for (int i = 0; i < 32; ++i) {
        // Each its own asset name, so each streams from its own decoder.
        boost::shared_ptr<TSound> sound = TSound::Get((file + "?group=" + std::to_string(i + 1)).c_str(), true);
        playing.push_back(sound->Play(true, 0.0f));
    }
    // The queues fill first: those ticks decode more than 30 ms each.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        mgr.ThreadUpdate();
    }
    double cpu = 0;
    auto last = std::chrono::steady_clock::now();
    const auto first = last;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const double c0 = ThreadCpuSeconds();
        mgr.ThreadUpdate();
        const double spent = ThreadCpuSeconds() - c0;
        cpu += spent;
        state.SetIterationTime(spent);
        last = std::chrono::steady_clock::now();
    }
    const double played = std::chrono::duration<double>(last - first).count();
    state.counters["cpu_us_per_30ms"] = played > 0 ? cpu / played * 0.030 * 1e6 : 0;
    state.counters["instances"] = double(mgr.GetInstanceCount());
}
BENCHMARK(BM_SoundThreadTick32Streams)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The floor for the tick above: the same 32 streams decoded by the Vorbis
// library alone, 30 ms of 16-bit stereo each per tick.
void BM_BareVorbisTick32Streams(benchmark::State& state)
{
    static const std::string file = MakeStreamFile();
    std::vector<OggVorbis_File> streams(32);
    for (OggVorbis_File& vf : streams)
        if (ov_fopen(file.c_str() + 2, &vf) != 0) {
            state.SkipWithError("no stream");
            return;
        }
    const int tickBytes = 44100 * 30 / 1000 * 2 * 2;
    std::vector<char> pcm(static_cast<size_t>(tickBytes));
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        for (OggVorbis_File& vf : streams) {
            int got = 0, section = 0;
            while (got < tickBytes) {
                const long n = ov_read(&vf, pcm.data() + got, tickBytes - got, 0, 2, 1, &section);
                if (n <= 0) {
                    ov_raw_seek(&vf, 0);  // loop, as the playing sounds do
                    continue;
                }
                got += static_cast<int>(n);
            }
        }
        benchmark::DoNotOptimize(pcm.data());
        cpu += ThreadCpuSeconds() - c0;
    }
    state.counters["cpu_us_per_30ms"] = cpu / double(state.iterations()) * 1e6;
    for (OggVorbis_File& vf : streams) ov_clear(&vf);
}
BENCHMARK(BM_BareVorbisTick32Streams)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
