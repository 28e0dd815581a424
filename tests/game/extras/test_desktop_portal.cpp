// Setting the desktop picture through the desktop portal, against a
// stand-in portal of the test's own on a private session bus (a dbus-daemon
// started for the test): the picture's copy on the desktop is handed over
// by its address, every press works, and a refusal or a desktop without a
// way to set it is reported as a picture left in the desktop folder.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "extras/desktop_files.h"

namespace fs = std::filesystem;

namespace {

const char kPortalXml[] =
    "<node><interface name='org.freedesktop.portal.Wallpaper'>"
    "<method name='SetWallpaperURI'><arg type='s' name='parent_window' direction='in'/>"
    "<arg type='s' name='uri' direction='in'/><arg type='a{sv}' name='options' direction='in'/>"
    "<arg type='o' name='handle' direction='out'/></method></interface></node>";

// The portal: answers each call with its request object, then the
// Response signal on it with the code the test chose.
class TStandInPortal {
 public:
  explicit TStandInPortal(const std::string& address) : mAddress(address) {
    mThread = std::thread([this] { Run(); });
    while (!mReady) std::this_thread::yield();
  }
  ~TStandInPortal() {
    g_main_loop_quit(mLoop);
    mThread.join();
  }
  void SetAnswer(unsigned code) { mAnswer = code; }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
  }

 private:
  static void OnCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    TStandInPortal* self = static_cast<TStandInPortal*>(data);
    const gchar *parent = nullptr, *uri = nullptr;
    GVariant* options = nullptr;
    g_variant_get(parameters, "(&s&s@a{sv})", &parent, &uri, &options);
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    gboolean preview = TRUE;
    g_variant_lookup(options, "show-preview", "b", &preview);
    std::string senderPart = sender + 1;
    for (char& c : senderPart)
      if (c == '.') c = '_';
    const std::string path = std::string("/org/freedesktop/portal/desktop/request/") + senderPart + "/" + token;
    {
      std::lock_guard<std::mutex> lock(self->mMutex);
      self->mCalls.push_back(std::string(uri) + (preview ? " preview" : ""));
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_dbus_connection_emit_signal(connection, sender, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", self->mAnswer.load(), &results), nullptr);
    g_variant_unref(options);
  }

  void Run() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    mLoop = g_main_loop_new(context, FALSE);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        mAddress.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPortalXml, nullptr);
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {nullptr}};
    g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, this,
                                      nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
    if (owned) g_variant_unref(owned);
    mReady = true;
    g_main_loop_run(mLoop);
    g_dbus_node_info_unref(node);
    g_object_unref(bus);
    g_main_loop_unref(mLoop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::string mAddress;
  std::thread mThread;
  std::atomic<bool> mReady{false};
  std::atomic<unsigned> mAnswer{0};
  GMainLoop* mLoop = nullptr;
  std::mutex mMutex;
  std::vector<std::string> mCalls;
};

// A session bus of the test's own.
class TPrivateBus {
 public:
  TPrivateBus() {
    int out[2];
    if (pipe(out) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
      _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
    close(out[0]);
  }
  ~TPrivateBus() {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }
  std::string address;

 private:
  pid_t mPid = -1;
};

TEST(DesktopPortal, SetsThePictureEveryTimeAndReportsARefusal) {
  char pattern[] = "/tmp/qm_portal_XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path oldDir = fs::current_path();
  fs::current_path(root);
  fs::create_directories(root / "assets/extras/wallpapers");
  std::ofstream(root / "assets/extras/wallpapers/w01.bmp") << "picture";
  fs::create_directories(root / "home");
  setenv("HOME", (root / "home").c_str(), 1);
  unsetenv("XDG_DESKTOP_DIR");
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);

  TPrivateBus bus;
  ASSERT_FALSE(bus.address.empty()) << "dbus-daemon did not start";
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
  // A session without the portal, on a desktop that does not read GNOME's
  // background settings (writing them would set nothing that shows): the
  // picture is left in the desktop folder, in one log line.
  testing::internal::CaptureStderr();
  EXPECT_EQ(TDesktopPicture::kInFolderOnly, SetExtraAsDesktopPicture("wallpapers/w01.bmp"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Extras: the desktop picture was not set: no desktop portal for it")) << log;
  EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_TRUE(fs::exists(root / "home/Desktop/w01.bmp"));
  {
    TStandInPortal portal(bus.address);
    const std::string uri = "file://" + (root / "home/Desktop/w01.bmp").string();
    // Pressed twice: both work (the second replaces the first copy).
    EXPECT_EQ(TDesktopPicture::kSet, SetExtraAsDesktopPicture("wallpapers/w01.bmp"));
    std::ofstream(root / "assets/extras/wallpapers/w01.bmp") << "picture, again";
    EXPECT_EQ(TDesktopPicture::kSet, SetExtraAsDesktopPicture("wallpapers/w01.bmp"));
    std::ifstream in(root / "home/Desktop/w01.bmp");
    std::string copy;
    std::getline(in, copy);
    EXPECT_EQ("picture, again", copy);
    // The player turned it down (the desktop asked): in the folder only.
    portal.SetAnswer(1);
    EXPECT_EQ(TDesktopPicture::kInFolderOnly, SetExtraAsDesktopPicture("wallpapers/w01.bmp"));
    // A picture that is not there reaches no desktop.
    EXPECT_EQ(TDesktopPicture::kNotCopied, SetExtraAsDesktopPicture("wallpapers/w02.bmp"));
    const std::vector<std::string> calls = portal.Calls();
    ASSERT_EQ(3u, calls.size());
    for (const std::string& call : calls) EXPECT_EQ(uri, call) << "the file's address, no preview asked";
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_CURRENT_DESKTOP");
  fs::current_path(oldDir);
  fs::remove_all(root);
}

}  // namespace
