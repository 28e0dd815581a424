// The settings store writing profiles, scores and medals in a loop on a
// given user folder, until killed (the crash-safety test kills it at
// random moments). At start it reports what it finds:
//   start users=<n> corrupted=<0|1> scores=<rows> medals=<count>
// then, after each step is complete: done <n> (n profiles exist).
#include <cstdio>
#include <string>

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "app/game_main.h"
#include "core/files/file.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crash_writer <user folder> <steps>\n");
    return 2;
  }
  const std::string user = argv[1];
  const int steps = std::stoi(argv[2]);
  LS50::TFile::SetFileFolders(LS50::str(user.c_str()), LS50::str(user.c_str()), LS50::str(user.c_str()));
  LS50::TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
  TSettings::Create();
  TSettings& settings = *TSettings::Instance();
  int scores = 0;
  {
    LS50::TQmHiscores hiscores(false);
    if (const LS50::TQmHiscoreTable* table = hiscores.FindTable(settings.GetQMGameModeName(0)))
      scores = static_cast<int>(table->rows.size());
    std::printf("start users=%d corrupted=%d scores=%d medals=%d\n", settings.GetNumUsers(), gPrefsCorrupted ? 1 : 0,
                scores, hiscores.GetMedalCount());
  }
  std::fflush(stdout);
  for (int step = 0; step < steps; ++step) {
    const int n = settings.GetNumUsers();
    settings.CreateNewUser(LS50::str::Printf("Player%d", n));
    settings.ToggleSoundMute();
    settings.LogHighScore(100 + n, n % 2 == 0, n % 3 == 0);
    std::printf("done %d\n", settings.GetNumUsers());
    std::fflush(stdout);
  }
  TSettings::Destroy();
  OverlayCursor::Destroy();
  return 0;
}
