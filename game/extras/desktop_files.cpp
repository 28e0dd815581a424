#include "extras/desktop_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fstream>
#include <sstream>

#include "core/base/str.h"
#include "core/files/file.h"
#include "core/services/platform.h"

#if QM_HAVE_GIO
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#endif

namespace {

bool HasParentStep(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool SafeSourceName(const std::string& name) {
  return !name.empty() && name[0] != '/' && !HasParentStep(name);
}

bool SafeDesktopName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// Linux: the desktop folder the user's settings name may not exist yet
// (nothing makes it on a home without a desktop session).
bool EnsureFolder(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  return mkdir(folder.c_str(), 0755) == 0;
}

// Copies byte for byte into a file that must not exist yet; a partial copy
// is removed again.
bool CopyNew(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return false;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  ok = (close(out) == 0) && ok;
  close(in);
  if (!ok) unlink(to.c_str());
  return ok;
}

// Copies into a new file beside the target, then puts it in the target's
// place: an earlier copy of the same picture is replaced whole.
bool CopyReplacing(const std::string& from, const std::string& to) {
  const std::string part = to + ".part";
  unlink(part.c_str());
  if (!CopyNew(from, part)) return false;
  if (rename(part.c_str(), to.c_str()) == 0) return true;
  unlink(part.c_str());
  return false;
}

// The desktop folder that the user's "user-dirs.dirs" names, as an
// absolute path; empty when it names none.
std::string UserDirsDesktop(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config && config[0] == '/' ? std::string(config) : home + "/.config";
  std::ifstream in(folder + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DESKTOP_DIR=\"";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    const size_t quote = value.rfind('"');
    if (quote == std::string::npos) return std::string();
    value.resize(quote);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    return !value.empty() && value[0] == '/' ? value : std::string();
  }
  return std::string();
}

#if QM_HAVE_GIO
struct TPortalAnswer {
  bool done = false;
  unsigned code = 2;
};

void OnPortalResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                      gpointer data) {
  TPortalAnswer* answer = static_cast<TPortalAnswer*>(data);
  guint32 code = 2;
  g_variant_get(parameters, "(u@a{sv})", &code, nullptr);
  answer->code = code;
  answer->done = true;
}

// The desktop portal's Wallpaper call; its answer comes as a signal on the
// request object. 1: set, 0: refused or failed, -1: no portal, -2: no
// desktop session at all (no session bus); why says what went wrong.
int SetWallpaperThroughPortal(const std::string& uri, std::string* why) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    *why = std::string("no desktop session (") + error->message + ")";
    g_clear_error(&error);
    return -2;
  }
  // The answer is waited for on a context of our own, so that nothing else
  // of the program's loop runs meanwhile.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  static unsigned serial = 0;
  const std::string token = "hollowlantern" + std::to_string(++serial);
  std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
  for (char& c : sender)
    if (c == '.') c = '_';
  const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
  TPortalAnswer answer;
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, OnPortalResponse, &answer, nullptr);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "show-preview", g_variant_new_boolean(FALSE));
  g_variant_builder_add(&options, "{sv}", "set-on", g_variant_new_string("background"));
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Wallpaper",
      "SetWallpaperURI", g_variant_new("(ssa{sv})", "", uri.c_str(), &options), G_VARIANT_TYPE("(o)"),
      G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  int result = -1;
  if (reply) {
    g_variant_unref(reply);
    // The desktop may ask the player first: a generous wait.
    GSource* timeout = g_timeout_source_new_seconds(120);
    bool timedOut = false;
    g_source_set_callback(
        timeout, [](gpointer flag) -> gboolean { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; },
        &timedOut, nullptr);
    g_source_attach(timeout, context);
    while (!answer.done && !timedOut) g_main_context_iteration(context, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
    result = answer.done && answer.code == 0 ? 1 : 0;
    if (result == 0)
      *why = answer.done ? "the desktop portal turned it down (answer " + std::to_string(answer.code) + ")"
                         : std::string("the desktop portal did not answer");
  } else {
    // A desktop without the portal (or without its wallpaper part).
    const bool missing = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
                         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
    *why = std::string(missing ? "no desktop portal for it (" : "the desktop portal refused it (") + error->message +
           ")";
    result = missing ? -1 : 0;
    g_clear_error(&error);
  }
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  g_object_unref(bus);
  return result;
}

// Whether the running desktop shows the picture of GNOME's background
// settings ($XDG_CURRENT_DESKTOP, a list of names split by ':').
bool DesktopReadsGnomeSettings() {
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  std::stringstream list(desktops ? desktops : "");
  std::string name;
  while (std::getline(list, name, ':'))
    if (name == "GNOME" || name == "GNOME-Classic" || name == "Unity" || name == "Budgie") return true;
  return false;
}

// GNOME's own background settings, where the desktop has no portal.
bool SetWallpaperThroughSettings(const std::string& uri) {
  // Mends: settings written where no desktop reads them were reported as a
  // desktop picture set.
  if (!DesktopReadsGnomeSettings()) return false;
  // Settings that only live in memory reach no desktop.
  GSettingsBackend* backend = g_settings_backend_get_default();
  const bool inMemory = std::strcmp(G_OBJECT_TYPE_NAME(backend), "GMemorySettingsBackend") == 0;
  g_object_unref(backend);
  if (inMemory) return false;
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.background", TRUE) : nullptr;
  if (!schema) return false;
  GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
  bool ok = g_settings_set_string(settings, "picture-uri", uri.c_str());
  if (g_settings_schema_has_key(schema, "picture-uri-dark"))
    ok = g_settings_set_string(settings, "picture-uri-dark", uri.c_str()) && ok;
  g_settings_sync();
  g_object_unref(settings);
  g_settings_schema_unref(schema);
  return ok;
}
#endif

// Hands the picture file to the desktop's own service.
bool SetDesktopPicture(const std::string& file) {
#if QM_HAVE_GIO
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  if (!uri) return false;
  const std::string text = uri;
  g_free(uri);
  std::string why;
  const int portal = SetWallpaperThroughPortal(text, &why);
  if (portal == 1) return true;
  if (portal == -1) {
    if (SetWallpaperThroughSettings(text)) return true;
    why += ", and no desktop settings that would show it";
  }
  LS50::Trace(LS50::str::Printf("Extras: the desktop picture was not set: %s.", why.c_str()));
  return false;
#else
  (void)file;
  LS50::Trace("Extras: built without the desktop's services; no desktop picture is set.");
  return false;
#endif
}

}  // namespace

LS50::str GetExtrasPath(const LS50::str& name) { return LS50::TFile::GetCurrentDir() + "/assets/extras/" + name; }

LS50::str GetDesktopFolder() {
  const char* xdg = std::getenv("XDG_DESKTOP_DIR");
  if (xdg && xdg[0] == '/') return LS50::str(xdg);
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return LS50::str();
  const std::string named = UserDirsDesktop(home);
  if (!named.empty()) return LS50::str(named.c_str());
  return LS50::str(home) + "/Desktop";
}

bool CopyExtraToDesktop(const LS50::str& source, const LS50::str& desktopName) {
  const std::string from(source.c_str()), name(desktopName.c_str());
  // Mends unsafe input: a name with "/" or ".." wrote outside the desktop folder.
  if (!SafeSourceName(from) || !SafeDesktopName(name)) {
    LS50::Trace(LS50::str("Extras: refused to copy '") + source + "' as '" + desktopName + "'.");
    return true;
  }
  // A Linux desktop folder is the user's setting, not always "~/Desktop".
  const LS50::str folder = GetDesktopFolder();
  if (folder.Length() == 0 || !EnsureFolder(folder.c_str())) {
    LS50::Trace("Extras: no desktop folder to copy to.");
    return true;
  }
  const LS50::str target = folder + "/" + desktopName;
  if (!CopyNew(GetExtrasPath(source).c_str(), target.c_str())) {
    LS50::Trace(LS50::str("Extras: could not copy '") + source + "' to '" + target + "'.");
    return true;
  }
  return false;
}

TDesktopPicture SetExtraAsDesktopPicture(const LS50::str& picture) {
  const std::string name(picture.c_str());
  const size_t slash = name.rfind('/');
  const std::string fileName = name.substr(slash == std::string::npos ? 0 : slash + 1);
  if (!SafeSourceName(name) || !SafeDesktopName(fileName)) {
    LS50::Trace(LS50::str("Extras: refused to set '") + picture + "' as the desktop picture.");
    return TDesktopPicture::kNotCopied;
  }
  // The desktop keeps showing the file it was given: a copy of the
  // picture's own in the desktop folder, replaced by a later press.
  const LS50::str folder = GetDesktopFolder();
  if (folder.Length() == 0 || !EnsureFolder(folder.c_str())) {
    LS50::Trace("Extras: no desktop folder for the picture.");
    return TDesktopPicture::kNotCopied;
  }
  const std::string target = std::string(folder.c_str()) + "/" + fileName;
  if (!CopyReplacing(GetExtrasPath(picture).c_str(), target)) {
    LS50::Trace(LS50::str("Extras: could not copy '") + picture + "' to '" + target.c_str() + "'.");
    return TDesktopPicture::kNotCopied;
  }
  // Mends: a picture copied but not taken by the desktop was reported as
  // set, or as not copied.
  return SetDesktopPicture(target) ? TDesktopPicture::kSet : TDesktopPicture::kInFolderOnly;
}

bool OpenWebAddress(const LS50::str& address) {
  const char* text = address.c_str();
  // Mends unsafe input: a string-table text could hand the desktop a file or
  // a program to open instead of a page.
  if (strncmp(text, "http://", 7) != 0 && strncmp(text, "https://", 8) != 0) {
    LS50::Trace(LS50::str("Extras: not a web address, not opened: '") + address + "'.");
    return false;
  }
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  return platform && platform->OpenURL(address);
}
