// The demo keeps its player profile in the preferences database across runs.
#include "core/services/http_test_server.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
namespace fs = std::filesystem;

TEST_F(GameRun, PlayerProfileSurvivesBetweenRuns) {
  const game_run::TRunResult first = Start(mProgram, "300:close", "");
  EXPECT_EQ(0, first.exitCode);
  EXPECT_NE(std::string::npos, first.log.find("Player profile 0 \"Player\": run 1.")) << first.log;
  const game_run::TRunResult second = Start(mProgram, "300:close", "");
  EXPECT_NE(std::string::npos, second.log.find("Player profile 0 \"Player\": run 2.")) << second.log;
}

}  // namespace

// With metrics and posting on, the engine records the play time at shutdown,
// fetches the posting settings and posts the metrics file, here to a server
// on the loopback address.
TEST_F(GameRun, MetricsArePostedAtShutdownWhenEnabled) {
  setenv("no_proxy", "*", 1);
  qmtest::THttpTestServer server;
  server.SetReply("200 OK", "<postsettings/>");
  const fs::path folder = fs::path(mTemp) / "game";
  WriteWaitingMainScript(folder / "assets");
  fs::copy_file(mProgram, folder / "hoagame");
  std::ofstream(folder / "assets" / "settings.xml")
      << "<settings><windowed>1</windowed><quickglance>1</quickglance><postmetrics>1</postmetrics><site>"
      << server.Host() << "</site></settings>";
  const fs::path user = fs::path(mTemp) / "data" / "Ombrelune 3 - RAVQEN CE";
  fs::create_directories(user);
  std::ofstream(user / "metrics.txt") << "Earlier,1\r\n";
  const game_run::TRunResult run = Start((folder / "hoagame").string(), "300:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_TRUE(fs::exists(user / "time.dat"));
  const auto requests = server.Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(0u, requests[0].target.find("/servlet/postSettings?game="));
  EXPECT_EQ("/servlet/exitStats", requests[1].target);
  EXPECT_NE(std::string::npos, requests[1].body.find("&game_data=Earlier%2C1%0D%0A"));
  EXPECT_NE(std::string::npos, run.log.find("PostMetrics{ game = 'HO'"));
}
