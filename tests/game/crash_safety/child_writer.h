#pragma once
// A writer program of the crash-safety tests run as a child process with a
// user folder and a count, its standard output read line by line, killed
// with SIGKILL when the test says so.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class TChildWriter {
 public:
  TChildWriter(const char* programName, const std::string& folder, int count) {
    int pipes[2];
    if (pipe(pipes) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      dup2(pipes[1], 1);
      close(pipes[0]);
      const std::string program = std::string(QM_BINARY_DIR) + "/bin/" + programName;
      const std::string text = std::to_string(count);
      execl(program.c_str(), program.c_str(), folder.c_str(), text.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipes[1]);
    mOut = fdopen(pipes[0], "r");
  }
  ~TChildWriter() {
    if (mOut) std::fclose(mOut);
    if (mPid > 0) waitpid(mPid, nullptr, 0);
  }
  TChildWriter(const TChildWriter&) = delete;
  TChildWriter& operator=(const TChildWriter&) = delete;
  // The next line, "" at the end of the output.
  std::string Line() {
    char buffer[256];
    return mOut && std::fgets(buffer, sizeof buffer, mOut) ? std::string(buffer) : std::string();
  }
  void Kill() { kill(mPid, SIGKILL); }

 private:
  pid_t mPid = -1;
  FILE* mOut = nullptr;
};
