// The HTTP client, the metrics post and the posting settings, against a
// server on 127.0.0.1 only.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "core/services/platform.h"
#include "core/services/simple_http.h"
#include "core/files/file_test_folder.h"
#include "core/services/http_test_server.h"

namespace {

using LS50::str;
using LS50::TPlatform;
using LS50::TSimpleHttp;

// Status 0 means the request is still under way, 1 that it succeeded and 2 that it failed. A
// result of 0 from here means the rounds ran out first.
int Wait(TSimpleHttp* http) {
  int status;
  for (int i = 0; (status = http->GetStatus()) == 0 && i < 3000; ++i) {
  }
  return status;
}

// Each test gets its own folders and server, so Requests() starts empty and counts only what that
// test sent.
class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loopback server is reached directly, never through a proxy.
    setenv("no_proxy", "*", 1);
    // Both spellings are set, as programs differ in which one they read.
    setenv("NO_PROXY", "*", 1);
    TPlatform::GetSettingsMap().clear();
    TPlatform::SetSetting("site", server.Host().c_str());
  }
  void TearDown() override { TPlatform::GetSettingsMap().clear(); }

  std::string Url(const char* path) const { return "http://" + server.Host() + path; }

  qmtest::TTestFolders folders;
  qmtest::THttpTestServer server;
};

// Control characters and bytes outside ASCII are encoded too: raw, a line
// end in a GET's query split the request line.
TEST(UrlEncode, ReservedControlAndNonAsciiCharacters) {
  // The encoding works on bytes, not letters: the last row's accented letter is the two UTF-8
  // bytes C3 A9 and becomes %C3%A9. A space becomes %20, not a plus sign.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain-text_1.~*'()!", "plain-text_1.~*'()!"},
      {" \"#$%&+,/:;<=>?@[\\]^`{|}", "%20%22%23%24%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
      {"a\r\nb\t\x7f", "a%0D%0Ab%09%7F"},
      {"caf\xc3\xa9", "caf%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(str(c.out), LS50::UrlEncode(c.in)) << c.in;
}

TEST_F(Http, GetAppendsTheFormAndPostSendsItAsBody) {
  TSimpleHttp http;
  http.SetRequest(Url("/q").c_str(), false, "");
  http.AddField("game", "a b&c");
  http.AddField("n", "1");
  http.Start();
  ASSERT_EQ(1, Wait(&http));
  EXPECT_EQ("ok", http.GetAnswer());
  // SetRequest drops the fields of the request before, so they are added again; otherwise the body
  // checked below would hold them twice.
  http.SetRequest(Url("/p").c_str(), true, "");
  http.AddField("game", "a b&c");
  http.AddField("n", "1");
  http.Start();
  ASSERT_EQ(1, Wait(&http));
  const auto requests = server.Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("GET", requests[0].method);
  // The & inside the value becomes %26, so it can't be taken for the separator before the next
  // field.
  EXPECT_EQ("/q?game=a%20b%26c&n=1", requests[0].target);
  EXPECT_EQ("POST", requests[1].method);
  EXPECT_EQ("/p", requests[1].target);
  EXPECT_EQ("game=a%20b%26c&n=1", requests[1].body);
  EXPECT_NE(std::string::npos, requests[1].headers.find("Content-Type:application/x-www-form-urlencoded"));
}

TEST_F(Http, DownloadReplacesTheFileOnlyWhenItSucceeds) {
  server.SetReply("200 OK", "<settings/>");
  TSimpleHttp http;
  http.SetRequest(Url("/s").c_str(), false, "user:got.xml");
  http.Start();
  ASSERT_EQ(1, Wait(&http));
  EXPECT_EQ("<settings/>", folders.ReadNative("user/got.xml"));
  server.SetReply("404 Not Found", "missing");
  // Start without a new SetRequest repeats the same request, with the same target file.
  http.Start();
  EXPECT_EQ(2, Wait(&http));
  // The body "missing" of the 404 answer must not overwrite the file from the earlier download.
  EXPECT_EQ("<settings/>", folders.ReadNative("user/got.xml"));
  // A redirect is not followed anywhere.
  server.SetReply("302 Found", "", "Location: http://elsewhere.invalid/\r\n");
  http.Start();
  Wait(&http);
  // One request for each of the three calls to Start.
  EXPECT_EQ(3u, server.Requests().size());
}

TEST_F(Http, UnstartableRequestsFail) {
  TSimpleHttp none;
  // An object that was never given a request reports failure, not 0, so a caller doesn't wait for
  // it in vain.
  EXPECT_EQ(2, none.GetStatus());
  TSimpleHttp http;
  // The target climbs out of the user folder. The request is refused by the time Start returns, so
  // the status is read without Wait.
  http.SetRequest(Url("/x").c_str(), false, "user:../outside.xml");
  http.Start();
  EXPECT_EQ(2, http.GetStatus());
  http.SetRequest("ftp://127.0.0.1/x", false, "");
  http.Start();
  EXPECT_EQ(2, Wait(&http));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Http, PostMetricsSendsTheFileWithItsFields) {
  TPlatform::SetSetting("qmgamehandle", "hollowlantern");
  TPlatform::SetSetting("version", "1.0");
  TPlatform::SetSetting("computerid", "0123456789abcdef");
  TPlatform::PostMetrics();  // no metrics file yet: nothing
  EXPECT_TRUE(server.Requests().empty());
  folders.Write("user/metrics.txt", "Rec,\"q\"\r\nNext,1\r\n");
  ::testing::internal::CaptureStderr();
  // The server's records are read right after this call without any wait, so PostMetrics must
  // return only once the request has been received.
  TPlatform::PostMetrics();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            log.find("PostMetrics{ game = 'hollowlantern', game_version = '1.0', game_variant = 'macintosh', "
                     "portalname = '', guid = '****cdef' }"))
      << log;
  // The log shows just the last four characters of the computer id, while the request itself
  // carries the whole id as guid.
  EXPECT_EQ(std::string::npos, log.find("0123456789abcdef"));
  const auto requests = server.Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("/servlet/exitStats", requests[0].target);
  // The line ends go encoded, as every control character (see UrlEncode).
  EXPECT_EQ(
      "game=hollowlantern&game_version=1.0&game_variant=macintosh&portalname=&guid=0123456789abcdef"
      "&game_data=Rec%2C%22q%22%0D%0ANext%2C1%0D%0A",
      requests[0].body);
  EXPECT_EQ("Rec,\"q\"\r\nNext,1\r\n", folders.ReadNative("user/metrics.txt"));  // kept for the next post
}

TEST_F(Http, SiteMustBeAHostName) {
  folders.Write("user/metrics.txt", "Rec\r\n");
  // Each entry breaks the rule in its own way: a path and query after the port, a user name, a
  // space, a leading hyphen, and a colon with no port. The URL is then empty and PostMetrics sends
  // nothing.
  for (const char* site : {"127.0.0.1:1/x?", "user@127.0.0.1", "host name", "-x", "127.0.0.1:"}) {
    TPlatform::SetSetting("site", site);
    EXPECT_EQ(str(), TPlatform::MakeServiceUrl("/servlet/exitStats")) << site;
  }
  TPlatform::PostMetrics();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Http, PostingSettingsDecideWhetherToPost) {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // Builds the date as a number of the form yyyymmdd: 5 March 2024 gives 2024 * 10000 + 3 * 100 +
  // 5 = 20240305. tm_year counts from 1900 and tm_mon from 0, hence the additions. Adding 10000
  // moves it one year on.
  const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  const struct {
    std::string until;
    bool disabled;
  } cases[] = {{"-1", true}, {std::to_string(today + 10000), true}, {std::to_string(today), false},
               {"20000101", false}, {"0", false}};
  // Posting is off for -1 and for a date after today; today itself no longer blocks it.
  for (const auto& c : cases) {
    folders.Write("user/postsettings.xml", "<p><disablepostmetrics until=\"" + c.until + "\"/></p>");
    EXPECT_EQ(c.disabled, TPlatform::IsMetricsPostingDisabled()) << c.until;
  }
  folders.Write("user/postsettings.xml", "<p/>");
  EXPECT_FALSE(TPlatform::IsMetricsPostingDisabled());
  EXPECT_FALSE(TPlatform::CheckPostSettings(true));  // "postmetrics" off: nothing fetched
  EXPECT_TRUE(server.Requests().empty());
  TPlatform::SetSetting("postmetrics", "1");
  TPlatform::SetSetting("gamename", "Hollow Lantern");
  // With false nothing is fetched, which is why the count after the next call is 1 and not 2.
  EXPECT_TRUE(TPlatform::CheckPostSettings(false));
  server.SetReply("200 OK", "<p><disablepostmetrics until=\"-1\"/></p>");
  // The fetched answer counts at once: its -1 turns the result to false in the same call.
  EXPECT_FALSE(TPlatform::CheckPostSettings(true));
  ASSERT_EQ(1u, server.Requests().size());
  EXPECT_EQ("/servlet/postSettings?game=Hollow%20Lantern", server.Requests()[0].target);
  EXPECT_FALSE(TPlatform::CheckPostSettings(true));  // disabled for good: not asked again
  EXPECT_EQ(1u, server.Requests().size());
}

}  // namespace
