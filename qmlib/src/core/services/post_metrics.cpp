// Posting the metrics file and fetching the service's posting settings.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/simple_http.h"
#include "core/base/str_format.h"
#include "core/files/xml_document.h"
#include "platform/platform_data.h"

namespace LS50 {

namespace {

// The metrics service of the publisher.
const char kDefaultSite[] = "metrics.vantorgames.example";
const int kMaxMetricsBytes = 65536;

bool IsHostName(const std::string& site) {
  if (site.empty()) return false;
  const size_t colon = site.find(':');
  const std::string host = site.substr(0, colon);
  if (host.empty() || host.front() == '-' || host.front() == '.') return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  if (colon == std::string::npos) return true;
  const std::string port = site.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Characters a URL may not carry as they are; the query's own separators
// stay.
str EscapeQuery(const str& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str()); *p; ++p) {
    if (*p <= 0x20 || *p >= 0x7f || std::strchr("\"#<>\\^`{|}", *p)) {
      out += '%';
      out += kHex[*p >> 4];
      out += kHex[*p & 15];
    } else {
      out += static_cast<char>(*p);
    }
  }
  return str(out.c_str());
}

// Runs the request to its end: the run loop is turned, then the status asked.
int Wait(TSimpleHttp* http) {
  int status;
  do {
    PumpRunLoop();
  } while ((status = http->GetStatus()) == 0);
  return status;
}

// Shows only the end of an identifier in the log.
str Masked(const str& id) {
  const int n = id.Length();
  if (n <= 4) return str(n > 0 ? "****" : "");
  return str("****") + id.Substr(n - 4);
}

}  // namespace

str TPlatform::MakeServiceUrl(const char* path) {
  const str site = GetSetting("site", str(kDefaultSite));
  // Unsafe input: a "site" with a path, a user part or a blank would send the player's data elsewhere.
  if (!IsHostName(site.c_str())) {
    Trace("The setting \"site\" is not a host name; nothing is sent to the metrics service.");
    return str();
  }
  return str("http://") + site + str(path);
}

bool TPlatform::IsMetricsPostingDisabled() {
  if (!TFile::Exists(str("user:postsettings.xml"))) return false;
  TiXmlDocument document;
  if (!document.LoadFile(str("user:postsettings.xml"))) {
    // A damaged file is said once rather than passed over in silence.
    Trace("postsettings.xml is not readable; metrics posting follows the setting \"postmetrics\".");
    return false;
  }
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* element = root ? root->FirstChildElement("disablepostmetrics") : nullptr;
  const char* until = element ? element->Attribute("until") : nullptr;
  const int value = until ? std::atoi(until) : 0;
  if (value < 0) return true;
  if (value == 0) return false;
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  return today < value;
}

bool TPlatform::CheckPostSettings(bool download) {
  if (!GetSettingBool("postmetrics") || IsMetricsPostingDisabled()) return false;
  if (!download) return true;
  // Encoded: a game name or parameter with a blank or '&' would break the request line or add fields.
  const str defaultParam = qmStrFormat::Format("?game=%s", UrlEncode(GetSetting(kGameName, str())));
  const str param = EscapeQuery(GetSetting("postsettingsparam", defaultParam));
  const str url = MakeServiceUrl("/servlet/postSettings");
  if (url.ByteLength() > 0) {
    TSimpleHttp http;
    http.SetRequest(url + param, false, str("user:postsettings.xml"));
    http.Start();
    Wait(&http);
  }
  return !IsMetricsPostingDisabled();
}

void TPlatform::PostMetrics() {
  if (!TFile::Exists(str("user:metrics.txt"))) return;
  TFile file;
  if (!file.Open(str("user:metrics.txt"), kFileRead)) return;
  std::string text(kMaxMetricsBytes, '\0');
  const int n = file.Read(&text[0], kMaxMetricsBytes);
  if (n <= 0) return;
  text.resize(static_cast<size_t>(n));
  text.resize(std::strlen(text.c_str()));  // up to a NUL
  const str url = MakeServiceUrl("/servlet/exitStats");
  if (url.ByteLength() == 0) return;
  const str game = GetSetting("qmgamehandle", str());
  const str version = GetSetting("version", str());
  const str variant("macintosh");
  const str portal = GetSetting("portalname", str());
  const str guid = GetSetting("postmetricsid", GetSetting("computerid", str()));
  TSimpleHttp* http = new TSimpleHttp();
  http->SetRequest(url, true, str());
  http->AddField(str("game"), game);
  http->AddField(str("game_version"), version);
  http->AddField(str("game_variant"), variant);
  http->AddField(str("portalname"), portal);
  http->AddField(str("guid"), guid);
  http->AddField(str("game_data"), str(text.c_str()));
  // The machine identifier stays out of the log: logs travel with bug reports,
  // and the identifier would give away the player's computer (a privacy leak).
  Trace(qmStrFormat::Format(
      "PostMetrics{ game = '%s', game_version = '%s', game_variant = '%s', portalname = '%s', guid = '%s' }",
      game, version, variant, portal, Masked(guid)));
  http->Start();
  Wait(http);
  delete http;
}

}  // namespace LS50
