#include "platform/flash_movie.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/string_table.h"
#include "core/script/fiber.h"
#include "core/services/platform.h"
#include "core/services/simple_http.h"
#include "platform/display.h"
#include "platform/host/host.h"
#include "platform/host/test_hooks.h"
#include "platform/key_input_view.h"
#include "platform/web/web_engine.h"
#include "render/texture.h"

namespace LS50 {

namespace {

// The player's files and the wrapper movie, in the assets.
const char kPlayerFolder[] = "flashplayer/";
const char kWrapperFile[] = "flashplayer/wrapper.swf";
// The wrapper as served: the real movie's stage size and rate written in.
const char kWrapperAddress[] = "__flash/wrapper.swf";

// The page a movie is shown in. Its first load compiles the player, which
// takes seconds: one page is made before a movie is due and kept, and each
// movie replaces its body.
const char kPlayerPage[] =
    "<html><head><script>\n"
    "window.RufflePlayer = {config: {autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false,\n"
    "  letterbox: 'off', contextMenu: 'off', allowScriptAccess: true, backgroundColor: '#000000',\n"
    "  warnOnUnsupportedContent: false, showSwfDownload: false, logLevel: 'error',\n"
    "  publicPath: '%s'}};\n"
    // The player replaces the object named 'flash' by its own element.
    "Object.defineProperty(document, 'flash', {get: function() {\n"
    "  return document.querySelector('body > ruffle-object, body > ruffle-embed'); }});\n"
    "window.qmShow = function(html, keys) {\n"
    "  var d = new DOMParser().parseFromString(html, 'text/html');\n"
    "  document.body.replaceWith(document.adoptNode(d.body));\n"
    // The player takes keys while its element has the page's focus.
    "  if (keys) { var tries = 0; var focus = function() { var f = document.flash;\n"
    "    if (f) { f.tabIndex = 0; f.focus(); } else if (++tries < 400) setTimeout(focus, 50); }; focus(); }\n"
    "  return true; };\n"
    "window.qmHide = function() { document.body.replaceWith(document.createElement('body')); return true; };\n"
    "</script><script src='%s'></script></head>\n"
    "<body style='margin: 0px' bgcolor='#000000'><div style='position: absolute; left: -8px; width: 1px;"
    " height: 1px; overflow: hidden'><object type='application/x-shockwave-flash' data='%s' width='1'"
    " height='1'></object></div></body></html>\n";

// The page of one movie.
const char kPageTemplate[] =
    "<html>\n<body style='margin: 0px' bgcolor='#000000'>\n<object name='flash' data='%s' bgcolor='#000000' "
    "border='0' width='%d' height='%d' loop='%s' >\n<param name='FlashVars' value=\"%s\"></object>\n</body>\n"
    "</html>\n";

const char kVersionScript[] = "navigator.plugins['Shockwave Flash'].description.split(' ')[2].split('.')[0]";
const char kPlayingScript[] = "document.flash.IsPlaying()";
const char kFrameScript[] = "document.flash.CurrentFrame()";
const char kPlayerStateScript[] = "document.flash ? 'element, ready state ' + document.flash.readyState : 'none'";
// How often a movie that shows no frame has the player's state looked at.
const double kSlowMovieCheckMs = 15000;
// The answer of a version probe that could not wait (on a script's stack).
const int kVersionUnknown = 1 << 20;

// A movie that never answers is taken as stopped after this long, so that
// a damaged file cannot hold a caller that waits for the end.
const int kNoAnswerLimitMs = 90000;
// On a test run's virtual clock, which stands while a movie loads, a cold
// player on a loaded machine may take longer; but a player that never
// shows a frame must still end the wait, well before the run's own guard.
const int kTestNoFrameLimitMs = 300000;
// Questions to the page are spaced: the page's script engine answers them
// on the thread the player runs on, and a stream of questions asked as fast
// as they are answered starves the player on a loaded machine.
const double kAskIntervalMs = 25;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A JavaScript string literal of any text. Mends a fault: a quote in a
// variable's name or value broke out of the script's quotes.
std::string JsString(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c == '\\' || c == '\'' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

// ---- the wrapper's header ----

struct TBits {
  const uint8_t* data;
  size_t size;
  size_t bit = 0;
  bool Get(int n, uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) {
      if (bit / 8 >= size) return false;
      v = (v << 1) | ((data[bit / 8] >> (7 - bit % 8)) & 1);
    }
    *out = v;
    return true;
  }
};

// The stage size in twips and the rate (8.8) of a movie's header.
bool ReadMovieHeader(const std::string& bytes, int* widthTwips, int* heightTwips, uint16_t* rate) {
  if (bytes.size() < 8) return false;
  std::string head;
  if (bytes[0] == 'F') {
    head = bytes.substr(8, 64);
  } else if (bytes[0] == 'C') {
    head.resize(64);
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + 8));
    z.avail_in = static_cast<uInt>(bytes.size() - 8);
    z.next_out = reinterpret_cast<Bytef*>(&head[0]);
    z.avail_out = static_cast<uInt>(head.size());
    const int r = inflate(&z, Z_SYNC_FLUSH);
    head.resize(z.total_out);
    inflateEnd(&z);
    if (r != Z_OK && r != Z_STREAM_END) return false;
  } else {
    return false;  // LZMA movies keep the wrapper's own size and rate
  }
  if (bytes[1] != 'W' || bytes[2] != 'S') return false;
  TBits bits{reinterpret_cast<const uint8_t*>(head.data()), head.size()};
  uint32_t n, v[4];
  if (!bits.Get(5, &n) || n == 0) return false;
  for (uint32_t& x : v) {
    if (!bits.Get(static_cast<int>(n), &x)) return false;
    if (n < 32 && (x >> (n - 1)) & 1) x |= ~0u << n;  // sign
  }
  const size_t at = (bits.bit + 7) / 8;
  if (at + 2 > head.size()) return false;
  *widthTwips = static_cast<int>(v[1]) - static_cast<int>(v[0]);
  *heightTwips = static_cast<int>(v[3]) - static_cast<int>(v[2]);
  *rate = static_cast<uint16_t>(static_cast<uint8_t>(head[at]) | static_cast<uint8_t>(head[at + 1]) << 8);
  return *widthTwips > 0 && *heightTwips > 0;
}

// The wrapper's header is written with 31-bit fields, so that its size and
// rate sit at fixed places.
void PatchWrapper(std::string* wrapper, int widthTwips, int heightTwips, uint16_t rate) {
  if (wrapper->size() < 27 || static_cast<uint8_t>((*wrapper)[8]) >> 3 != 31) return;
  std::vector<uint8_t> out(17, 0);
  size_t bit = 0;
  auto put = [&](uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i, ++bit)
      if ((value >> i) & 1) out[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
  };
  put(31, 5);
  for (int v : {0, widthTwips, 0, heightTwips}) put(static_cast<uint32_t>(v) & 0x7FFFFFFFu, 31);
  std::memcpy(&(*wrapper)[8], out.data(), out.size());
  (*wrapper)[25] = static_cast<char>(rate & 0xFF);
  (*wrapper)[26] = static_cast<char>(rate >> 8);
}

std::string QueryValue(const std::string& query, const std::string& name) {
  size_t start = 0;
  while (start < query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (pair.compare(0, name.size() + 1, name + "=") == 0) {
      std::string value = pair.substr(name.size() + 1);
      for (char& c : value)
        if (c == '+') c = ' ';
      std::string decoded;
      for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && isxdigit(static_cast<unsigned char>(value[i + 1])) &&
            isxdigit(static_cast<unsigned char>(value[i + 2]))) {
          decoded += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          decoded += value[i];
        }
      }
      return decoded;
    }
    start = end + 1;
  }
  return std::string();
}

// The movie the engine started: its address as the wrapper's query names
// it, and its header's stage size and rate.
struct TWrappedMovie {
  std::string address;
  bool sized = false;
  int widthTwips = 0, heightTwips = 0;
  uint16_t rate = 0;
};
TWrappedMovie gWrapped;

bool ServeWrapper(const std::string&, const std::string& query, std::string* bytes, std::string* type) {
  if (!ReadWholeFile(str(kWrapperFile), bytes)) return false;
  *type = "application/x-shockwave-flash";
  // Mends a fault: the hook read whatever file its query named (any address
  // a movie or a page asked for), crashed on a bad escape, blocked on a
  // pipe and read files of any size. The size and rate now come only from
  // the record of the movie the engine started; another address gets the
  // wrapper as it is.
  if (gWrapped.sized && QueryValue(query, "qmmovie") == gWrapped.address)
    PatchWrapper(bytes, gWrapped.widthTwips, gWrapped.heightTwips, gWrapped.rate);
  return true;
}

// The head of a movie file, enough for its header. Only plain files: a pipe
// or a device named as a movie would hold the game in open() or read.
bool ReadMovieHead(const str& file, std::string* head) {
  const std::string location = TFile::ResolvePath(file, true).c_str();
  if (location.empty()) return false;
  struct stat status;
  const bool packed = location[0] == '@' || location[0] == '&';
  if (!packed && (stat(location.c_str(), &status) != 0 || !S_ISREG(status.st_mode))) return false;
  TFile in;
  if (!in.Open(file, kFileRead)) return false;
  const int kHeadBytes = 4096;
  head->resize(kHeadBytes);
  const int got = in.Read(&(*head)[0], kHeadBytes);
  head->resize(got > 0 ? static_cast<size_t>(got) : 0);
  return got > 0;
}

// Text for an HTML attribute, in either kind of quotes.
std::string HtmlAttribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// ---- the one player page ----

class TPlayer : public web::TPageListener {
 public:
  static TPlayer& Get() {
    static TPlayer player;
    return player;
  }

  // Makes the page (and starts the player's compile) once.
  bool Prepare() {
    if (mPage) return true;
    const double begun = NowMs();
    if (!web::Available()) return false;
    web::SetServeHook(kWrapperAddress, ServeWrapper);
    mPage = web::CreatePage(this);
    if (!mPage) return false;
    mLoaded = false;
    mPreparedAt = NowMs();
    const std::string player = web::AssetUrl(kPlayerFolder);
    std::string page = str::Printf(kPlayerPage, player.c_str(), (player + "ruffle.js").c_str(),
                                   web::AssetUrl(kWrapperAddress).c_str())
                           .c_str();
    web::LoadHtml(mPage, page, web::AssetUrl("__flash/page.html"));
    // The game stands meanwhile (the web engine's start in this process).
    Trace(str::Printf("Flash player page made in %.0f ms", NowMs() - begun));
    return true;
  }

  web::TPage* Page() const { return mPage; }
  bool Loaded() const { return mLoaded; }
  bool Failed() const { return mFailed; }
  double PreparedAt() const { return mPreparedAt; }

  // Shows a movie's page; it waits for the player's page when needed.
  void ShowMovie(const std::string& html, bool inputToPage) {
    mPendingHtml = html;
    mPendingKeys = inputToPage;
    mHasPending = true;
    web::Show(mPage, true, inputToPage);
    if (mLoaded) Flush();
  }

  // A movie slow to show its first frame: the log says how the player
  // stands, and a movie element the player never took up is given again.
  void CheckSlowMovie(const std::string& file, double waitedMs) {
    if (!mLoaded || mHasPending) return;
    web::Evaluate(mPage, kPlayerStateScript, [this, file, waitedMs](bool defined, const std::string& text) {
      const std::string state = defined ? text : "no answer";
      Trace(str::Printf("Flash movie %s: no frame after %.0f s (player: %s)", file.c_str(), waitedMs / 1000,
                        state.c_str()));
      if (state == "none" && !mHasPending && !mPendingHtml.empty()) Flush();
    });
  }

  void HideMovie() {
    mHasPending = false;
    mPendingHtml.clear();
    if (!mPage) return;
    web::Show(mPage, false, false);
    if (mLoaded) web::Evaluate(mPage, "qmHide()", nullptr);
  }

  void OnLoadFinished() override {
    mLoaded = true;
    AskVersion();
    if (mHasPending) Flush();
  }

  // The plug-in's major version: -1 until the page has answered (0 when it
  // answered nothing usable).
  int Version() const { return mVersion; }
  void AskVersion() {
    const double now = NowMs();
    if (!mLoaded || mVersion >= 0 || mAskingVersion || now - mVersionAskedAt < kAskIntervalMs) return;
    mVersionAskedAt = now;
    mAskingVersion = true;
    web::Evaluate(mPage, kVersionScript, [this](bool defined, const std::string& text) {
      mAskingVersion = false;
      const int version = defined ? std::atoi(text.c_str()) : 0;
      // The player's script may not have run yet: asked again later.
      if (version > 0) mVersion = version;
    });
  }
  void OnLoadFailed(int code, const std::string& description) override {
    mFailed = true;
    Trace(str::Printf("Flash player page failed to load (%d): %s", code, description.c_str()));
  }

 private:
  void Flush() {
    mHasPending = false;
    web::Evaluate(mPage, "qmShow(" + JsString(mPendingHtml) + (mPendingKeys ? ", true)" : ", false)"), nullptr);
  }

  web::TPage* mPage = nullptr;
  bool mLoaded = false;
  bool mFailed = false;
  int mVersion = -1;
  bool mAskingVersion = false;
  double mVersionAskedAt = -1e9;
  bool mHasPending = false;
  std::string mPendingHtml;
  bool mPendingKeys = false;
  double mPreparedAt = 0;
};

std::vector<TFlashMovie*> gShown;

}  // namespace

struct TFlashMovieData {
  bool valid = false;
  str file;
  bool shown = false;
  bool savedCursor = true;
  // The last answers of the page; the questions run while the game goes on.
  bool asking = false;
  bool answered = false;
  bool playing = false;
  double startedAt = 0;
  double firstFrameMs = -1;
  int required = 0;
  bool askingFrame = false;
  double askedAt = -1e9;
  double slowCheckedAt = 0;
  // The movie's pace: frames seen since the first, at its own rate, from
  // the engine time of the first.
  double rate = 0;
  int lastFrame = 0;
  long framesSeen = 0;
  double firstFrameEngineMs = 0;
  double frameMovedAt = 0;
  bool noFrameTold = false;  // the line that the clock stopped waiting
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

TFlashMovie::TFlashMovie(str file) : mData(new TFlashMovieData) {
  mData->valid = TFile::Exists(file);
  mData->file = file;
}

TFlashMovie::~TFlashMovie() {
  Stop();
  *mData->alive = false;
  delete mData;
}

bool TFlashMovie::IsValid() const { return mData->valid; }
bool TFlashMovie::IsShown() const { return mData->valid && mData->shown; }

int TFlashMovie::RequiredMajorVersion(bool stringTableVariables) {
  int minimum = stringTableVariables ? 6 : 4;
  const str setting = TPlatform::GetSetting("flashmajorversion", str());
  if (setting.ByteLength() != 0 && setting.ToInt() > minimum) minimum = setting.ToInt();
  return minimum;
}

bool TFlashMovie::Prepare() { return TPlayer::Get().Prepare(); }

int TFlashMovie::InstalledMajorVersion() {
  // The player answers for the plug-in once its script has run in the kept
  // page, the probe's view. It does not change: asked once.
  if (!Prepare()) return 0;
  TPlayer& player = TPlayer::Get();
  if (player.Version() >= 0) return player.Version();
  // The web engine's loop must not run on a script's own stack (its script
  // engine checks the thread's stack): there the answer comes later, and a
  // movie started meanwhile ends if the player proves too old.
  if (TFiber::Current()) return kVersionUnknown;
  // While the player compiles, the page may be slow to answer.
  const double begun = NowMs(), end = begun + 30000;
  while (player.Version() < 0 && !player.Failed() && NowMs() < end) {
    web::Pump();
    player.AskVersion();
    usleep(1000);
  }
  Trace(str::Printf("Flash player's version waited for %.0f ms", NowMs() - begun));
  return player.Version() < 0 ? 0 : player.Version();
}

str TFlashMovie::FlashVars() {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  if (!table) return str();
  std::vector<str> labels;
  table->GetFlashLabels(&labels);
  std::string vars;
  for (const str& label : labels) {
    if (!vars.empty()) vars += "&";
    const std::string name = label.c_str();
    vars += name.compare(0, 6, "FLASH_") == 0 ? name.substr(6) : name;
    vars += "=";
    vars += UrlEncode(table->GetString(label)).c_str();
  }
  return str(vars.c_str());
}

bool TFlashMovie::Start(bool loop, bool stringTableVariables, bool keyboardToMovie) {
  if (!mData->valid) return false;
  const int required = RequiredMajorVersion(stringTableVariables);
  const int installed = InstalledMajorVersion();
  mData->required = required;
  if (installed < required) {
    Trace(str::Printf("Flash movie %s not shown: Flash player %d or later needed, %d installed", mData->file.c_str(),
                      required, installed));
    return false;
  }
  TDisplay* display = TDisplay::GetInstance();
  const TDisplaySettings mode = display->GetDisplayMode();
  // Mends a movie laid out 0 by 0 (never seen) where the display has no mode set yet.
  const int width = mode.width > 0 ? mode.width : 1024, height = mode.height > 0 ? mode.height : 768;
  const str vars = stringTableVariables ? FlashVars() : str();
  // The movie's own address carries its FlashVars, so that the wrapper
  // hands them on; the wrapper's address carries the movie's.
  std::string movie = web::AssetUrl(mData->file.c_str());
  if (vars.ByteLength() != 0) movie += std::string("?") + vars.c_str();
  const std::string data = web::AssetUrl(kWrapperAddress) + "?qmmovie=" + UrlEncode(str(movie.c_str())).c_str() +
                           "&qmloop=" + (loop ? "true" : "false");
  // Mends a fault: a quote in a label or a value (the URL encoding keeps
  // "'") left its attribute and added markup to the player's page.
  const str page = str::Printf(kPageTemplate, HtmlAttribute(data).c_str(), width, height, loop ? "true" : "false",
                               HtmlAttribute(vars.c_str()).c_str());

  std::string header;
  gWrapped = TWrappedMovie();
  gWrapped.address = movie;
  gWrapped.sized = ReadMovieHead(mData->file, &header) &&
                   ReadMovieHeader(header, &gWrapped.widthTwips, &gWrapped.heightTwips, &gWrapped.rate);
  mData->rate = gWrapped.sized ? gWrapped.rate / 256.0 : 0;
  mData->lastFrame = 0;
  mData->framesSeen = 0;

  TPlayer& player = TPlayer::Get();
  display->PushRenderView(player.Page());
  mData->shown = true;
  mData->answered = mData->playing = mData->asking = mData->askingFrame = mData->noFrameTold = false;
  mData->askedAt = -1e9;
  mData->slowCheckedAt = NowMs();
  mData->startedAt = NowMs();
  mData->firstFrameMs = -1;
  gShown.push_back(this);
  player.ShowMovie(page.c_str(), keyboardToMovie);
  // A test run's snap shows what the player sees: the movie's page.
  host::SetOverlayReader([](int* w, int* h, std::vector<uint8_t>* rgba) {
    return web::Snapshot(TPlayer::Get().Page(), w, h, rgba);
  });

  mData->savedCursor = display->IsCursorVisible();
  if (TKeyInputView* input = TKeyInputView::getInstance()) {
    input->setGrabAllInputEvents(!keyboardToMovie);
    input->setGrabFirstResponder(!keyboardToMovie);
  }
  display->ShowCursor(keyboardToMovie);
  Trace(str::Printf("Flash movie %s shown (%s)", mData->file.c_str(),
                    keyboardToMovie ? "keys to the movie" : "the game keeps its keys"));
  return true;
}

void TFlashMovie::Stop() {
  if (!IsShown()) return;
  mData->shown = false;
  gShown.erase(std::remove(gShown.begin(), gShown.end(), this), gShown.end());
  TDisplay* display = TDisplay::GetInstance();
  display->ShowCursor(mData->savedCursor);
  display->PopRenderView();
  TPlayer::Get().HideMovie();
  host::SetOverlayReader(nullptr);
  if (TKeyInputView* input = TKeyInputView::getInstance()) {
    input->setGrabAllInputEvents(false);
    input->setGrabFirstResponder(true);
  }
  // The page is a window of its own over the game's: the game window takes the keyboard back.
  host::THost* h = host::GetHost();
  if (h) h->RaiseWindow();
}

void TFlashMovie::Ask() {
  // A probe answered after the start (see InstalledMajorVersion).
  const int version = TPlayer::Get().Version();
  if (version >= 0 && version < mData->required && !(mData->answered && !mData->playing)) {
    Trace(str::Printf("Flash movie %s not shown: Flash player %d or later needed, %d installed", mData->file.c_str(),
                      mData->required, version));
    mData->answered = true;
    mData->playing = false;
    return;
  }
  if (mData->answered && !mData->playing && version >= 0 && version < mData->required) return;
  const double now = NowMs();
  if (mData->asking || now - mData->askedAt < kAskIntervalMs) return;
  mData->askedAt = now;
  TPlayer::Get().AskVersion();
  if (mData->firstFrameMs < 0 && now - mData->slowCheckedAt > kSlowMovieCheckMs) {
    mData->slowCheckedAt = now;
    TPlayer::Get().CheckSlowMovie(mData->file.c_str(), now - mData->startedAt);
  }
  mData->asking = true;
  std::shared_ptr<bool> alive = mData->alive;
  TFlashMovieData* data = mData;
  web::Evaluate(TPlayer::Get().Page(), kPlayingScript, [alive, data](bool defined, const std::string& text) {
    if (!*alive) return;
    data->asking = false;
    if (!data->shown) return;
    if (defined) {
      data->answered = true;
      data->playing = text == "true" || text == "1";
    }
  });
  // After the first frame only a test run's clock needs the movie's frames
  // (PaceLimitMs): a player's game does not ask the page for them.
  if (!mData->askingFrame && (mData->firstFrameMs < 0 || host::GetTestHooks().virtualClock)) {
    mData->askingFrame = true;
    web::Evaluate(TPlayer::Get().Page(), kFrameScript, [alive, data](bool defined, const std::string& text) {
      if (!*alive) return;
      data->askingFrame = false;
      const int frame = defined ? std::atoi(text.c_str()) : 0;
      if (frame < 1 || !data->shown) return;
      if (data->firstFrameMs < 0) {
        data->firstFrameMs = NowMs() - data->startedAt;
        data->firstFrameEngineMs = GetEngineTimer();
        data->frameMovedAt = NowMs();
        data->lastFrame = frame;
        Trace(str::Printf("Flash movie %s: first frame %.0f ms after Start", data->file.c_str(), data->firstFrameMs));
        return;
      }
      if (frame == data->lastFrame) return;
      // A looping movie starts again from its first frame.
      data->framesSeen += frame > data->lastFrame ? frame - data->lastFrame : frame;
      data->lastFrame = frame;
      data->frameMovedAt = NowMs();
    });
  }
}

bool TFlashMovie::IsPlaying() {
  if (!IsShown()) return false;
  Ask();
  if (!mData->answered) {
    // Mends a movie screen that waited for ever on a player that never
    // answers. A run on the virtual clock waits for the player however slow
    // the machine (its clock stands meanwhile); the run's own guard ends a
    // player that never answers.
    const int limit = host::GetTestHooks().virtualClock ? kTestNoFrameLimitMs : kNoAnswerLimitMs;
    if (NowMs() - mData->startedAt > limit) {
      Trace(str::Printf("Flash movie %s: no answer from the player; taken as stopped", mData->file.c_str()));
      mData->answered = true;
      mData->playing = false;
    }
    return !mData->answered || mData->playing;
  }
  return mData->playing;
}

bool TFlashMovie::IsReady() {
  if (!IsShown()) return false;
  Ask();
  return mData->answered;
}

double TFlashMovie::FirstFrameMs() const { return mData->firstFrameMs; }

str TFlashMovie::GetVariable(str name, str fallback) {
  if (!IsShown()) return fallback;
  std::string answer;
  const std::string script = "document.flash.GetVariable(" + JsString(name.c_str()) + ")";
  if (!web::EvaluateNow(TPlayer::Get().Page(), script, &answer)) return fallback;
  if (answer == "undefined") return fallback;
  return str(answer.c_str());
}

void TFlashMovie::SetVariable(str name, str value) {
  if (!IsShown()) return;
  web::Evaluate(TPlayer::Get().Page(),
                "document.flash.SetVariable(" + JsString(name.c_str()) + ", " + JsString(value.c_str()) + ")",
                nullptr);
}

bool TFlashMovie::AnyShown() { return !gShown.empty(); }

bool TFlashMovie::AnyLoading() {
  for (TFlashMovie* movie : gShown) {
    const TFlashMovieData* data = movie->mData;
    if (data->firstFrameMs >= 0 || (data->answered && !data->playing)) continue;
    if (NowMs() - data->startedAt <= kTestNoFrameLimitMs) return true;
    if (!data->noFrameTold) {
      Trace(str::Printf("Flash movie %s: no frame from the player in %d s; the clock goes on", data->file.c_str(),
                        kTestNoFrameLimitMs / 1000));
      movie->mData->noFrameTold = true;
    }
  }
  return false;
}

bool TFlashMovie::PaceLimitMs(double* engineMs) {
  // A movie whose frames stand (a stopped or stalled one) does not hold the
  // game for long: its end is seen on the game's frames.
  const double kStandingMs = 2000;
  for (auto it = gShown.rbegin(); it != gShown.rend(); ++it) {
    const TFlashMovieData* data = (*it)->mData;
    if (data->firstFrameMs < 0 || data->rate <= 0 || (data->answered && !data->playing)) continue;
    if (NowMs() - data->frameMovedAt > kStandingMs) return false;
    *engineMs = data->firstFrameEngineMs + (data->framesSeen + 1) * 1000.0 / data->rate;
    return true;
  }
  return false;
}

void TFlashMovie::Update() {
  // A copy: nothing here stops a movie, but the list must not move under us.
  const std::vector<TFlashMovie*> shown = gShown;
  for (TFlashMovie* movie : shown) movie->IsPlaying();
}

void TFlashMovie::SetPaused(bool paused) {
  if (gShown.empty()) return;
  web::Evaluate(TPlayer::Get().Page(), paused ? "document.flash.pause()" : "document.flash.play()", nullptr);
}

web::TPage* TFlashMovie::GetPlayerPage() { return TPlayer::Get().Page(); }

bool TextureToImage(const boost::shared_ptr<TTexture>& texture, ::TCursorImage* image) {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockRead)) return false;
  image->width = static_cast<int>(texture->GetWidth());
  image->height = static_cast<int>(texture->GetHeight());
  image->bgra.resize(static_cast<size_t>(image->width) * image->height * 4);
  // The cursor takes the texture's own byte order (B, G, R, A): no swap.
  for (int y = 0; y < image->height; ++y) {
    std::memcpy(image->bgra.data() + static_cast<size_t>(y) * image->width * 4,
                pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(image->width) * 4);
  }
  texture->Unlock();
  return true;
}

}  // namespace LS50
