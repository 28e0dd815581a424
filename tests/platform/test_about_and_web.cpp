// The About box shown with F1 and a web view's address handed to the
// desktop's browser, on the headless host.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/host/host.h"
#include "platform/web_view.h"
#include "platform_fixture.h"

namespace {

class AboutAndWeb : public PlatformFixture {};

TEST_F(AboutAndWeb, F1ShowsTheAboutBoxFromTheApplicationsInformation) {
  LS50::SetBundleInfo("Hollow Lantern", "2.0.0.0", "Copyright Vantor Games");
  LS50::host::THostEvent key;
  key.kind = LS50::host::THostEvent::kKeyDown;
  key.key = LS50::host::kKeyF1;
  testing::internal::CaptureStderr();
  input->HandleHostEvent(key);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ("Hollow Lantern", host.messageTitle);
  EXPECT_EQ("Hollow Lantern\nVersion 2.0.0.0\nCopyright Vantor Games", host.messageText);
  EXPECT_NE(std::string::npos, log.find("About Hollow Lantern: Hollow Lantern Version 2.0.0.0 Copyright Vantor Games"));
  EXPECT_TRUE(Events().empty()) << "the game does not see the key";
  LS50::SetBundleInfo("", "");
}

// Without a web engine an address opens in the desktop's browser: a
// stand-in opener on the PATH writes down what it was given.
TEST_F(AboutAndWeb, AWebViewHandsItsAddressToTheDesktop) {
  const std::filesystem::path bin = std::filesystem::path(mDataHome) / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path opened = std::filesystem::path(mDataHome) / "opened.txt";
  {
    std::ofstream script((bin / "xdg-open").string());
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part' && mv '" << opened.string()
           << ".part' '" << opened.string() << "'\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  LS50::TWebView view(LS50::TRect(0, 0, 1024, 768));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(view.LoadURL("https://www.example.com/more?game=1"));
  EXPECT_FALSE(view.LoadURL("javascript:alert(1)"));
  const std::string log = testing::internal::GetCapturedStderr();
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_NE(std::string::npos, log.find("opened in the desktop's browser"));
  EXPECT_NE(std::string::npos, log.find("page javascript:alert(1) not loaded"));
  // The opener runs on its own; its note appears whole once it has run.
  for (int i = 0; i < 1000 && !std::filesystem::exists(opened); ++i) usleep(10000);
  std::ifstream in(opened.string());
  std::string given;
  std::getline(in, given);
  EXPECT_EQ("https://www.example.com/more?game=1", given);
}

}  // namespace
