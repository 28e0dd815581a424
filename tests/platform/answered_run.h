#pragma once
// A run of the real program whose event script waits ("await:file") for the
// test's answer to what the program has shown so far: the clock stands until
// the answer, an event script, is in the file, so the run stays exact.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/game_run_fixture.h"

namespace game_run {

// The entry that makes the program wait at atMs for the file.
inline std::string AwaitAt(unsigned atMs, const std::string& file) {
  return std::to_string(atMs) + ":await:" + file + ";";
}

// The answer to an await at engine time atMs, given the program's log up to
// it: an event script whose times are at or after atMs.
using TAnswer = std::function<std::string(const std::string& log, unsigned atMs)>;

// Start with the answers: each "qmtest: await <file> at <T> ms" line the
// program writes is answered in that file.
inline TRunResult StartAnswered(GameRun& fixture, const std::string& events, const TAnswer& answer) {
  const std::string logFile = fixture.mTemp + "/log.txt";
  std::remove(logFile.c_str());
  // The log's folder is watched, and the runner wakes the loop when the
  // program has ended: the loop blocks on those two, never on a clock.
  const int watch = inotify_init1(IN_CLOEXEC);
  int ended[2] = {-1, -1};
  if (watch < 0 || inotify_add_watch(watch, fixture.mTemp.c_str(), IN_MODIFY | IN_CREATE) < 0 || pipe(ended) != 0) {
    ADD_FAILURE() << "no watch on " << fixture.mTemp;
    if (watch >= 0) close(watch);
    return TRunResult();
  }
  std::atomic<bool> done{false};
  TRunResult result;
  std::thread runner([&] {
    result = fixture.Start(fixture.mProgram, events, "");
    done = true;
    const char byte = 1;
    if (write(ended[1], &byte, 1) != 1) ADD_FAILURE() << "the answer loop was not woken";
  });
  const std::string head = "qmtest: await ";
  std::string log;
  size_t searchFrom = 0;
  while (!done) {
    std::ifstream in(logFile, std::ios::binary);
    if (in) {
      in.seekg(static_cast<std::streamoff>(log.size()));
      log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = log.find(head, searchFrom), end = at == std::string::npos ? at : log.find('\n', at);
    if (end == std::string::npos) {
      pollfd wait[2] = {{watch, POLLIN, 0}, {ended[0], POLLIN, 0}};
      if (poll(wait, 2, -1) > 0 && (wait[0].revents & POLLIN)) {
        char events[4096];
        if (read(watch, events, sizeof events) < 0) break;
      }
      continue;
    }
    const std::string line = log.substr(at + head.size(), end - at - head.size());
    const size_t timeAt = line.rfind(" at ");
    const std::string file = line.substr(0, timeAt);
    const unsigned ms = unsigned(std::stoul(line.substr(timeAt + 4)));
    const std::string text = answer(log.substr(0, at), ms);
    // Written whole before the program can see it.
    std::ofstream(file + ".part", std::ios::binary) << text;
    std::rename((file + ".part").c_str(), file.c_str());
    searchFrom = end;
  }
  runner.join();
  close(watch);
  close(ended[0]);
  close(ended[1]);
  return result;
}

}  // namespace game_run
