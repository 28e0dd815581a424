// The HTTP client over libcurl's multi interface: the transfer moves on
// whenever the caller polls its status, on the caller's thread.
#include "core/services/simple_http.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "core/files/file.h"
#include "core/files/saved_file.h"
#include "core/base/time_source.h"

namespace LS50 {

namespace {

const long kTimeOutSeconds = 15;
const unsigned kAnswerTimeOutMs = 14999;
// Answers are small (settings, acknowledgements); a larger one is refused.
const size_t kMaxAnswerBytes = 4u << 20;

const char kEncoded[] = " \"#$%&+,/:;<=>?@[\\]^`{|}";

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

str UrlEncode(str text) {
  // Control characters and bytes outside ASCII too: sent raw, a line end in
  // a GET's query split the request line, and no URL may carry such bytes.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str()); *p; ++p) {
    const unsigned char c = *p;
    if (c < 0x20 || c >= 0x7f || std::strchr(kEncoded, c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return str(out.c_str());
}

class THttpData {
 public:
  THttpData(const str& url, bool post, const str& destination)
      : mUrl(url), mDestination(destination), mPost(post),
        mHeader("Content-Type:application/x-www-form-urlencoded") {}
  virtual ~THttpData() { Cancel(); }

  void Start();
  void Cancel();
  int GetStatus();

  str mUrl;
  str mDestination;
  bool mPost;
  str mForm;
  str mHeader;
  std::string mBody;
  bool mHasBody = false;

  // What the transfer reports: libcurl's callbacks fill here what the
  // system URL-loading delegate holds elsewhere (no such classes on Linux).
  int mStatus = 0;  // 0 running, 1 finished, 2 failed
  long long mDownloadLength = -1;
  std::string mRedirectedUrl;
  std::string mReceivedData;
  bool mAnswerBegun = false;
  // The delegate's clock, which never pauses, kept as its start on the engine's time source (tests drive it).
  unsigned mAnswerStart = 0;
  CURL* mEasy = nullptr;
  CURLM* mMulti = nullptr;
  curl_slist* mHeaders = nullptr;

  bool mFailedToStart = false;
  bool mStarted = false;
  str mRequestUrl;

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnData(char* data, size_t size, size_t count, void* self);
  void Fail();
  void Finish(CURLcode result);
};

size_t THttpData::OnHeader(char* data, size_t size, size_t count, void* self) {
  THttpData* http = static_cast<THttpData*>(self);
  const size_t n = size * count;
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    // A new answer (after a "100 Continue" too): its clock starts now.
    http->mReceivedData.clear();
    http->mAnswerBegun = true;
    http->mAnswerStart = GetMilliseconds();
    char* effective = nullptr;
    if (curl_easy_getinfo(http->mEasy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
      http->mRedirectedUrl = effective;
  } else if (n <= 2) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(http->mEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
      http->mDownloadLength = length;
  }
  return n;
}

size_t THttpData::OnData(char* data, size_t size, size_t count, void* self) {
  THttpData* http = static_cast<THttpData*>(self);
  const size_t n = size * count;
  // A server may not fill the memory: an answer past the limit ends the transfer as failed.
  if (http->mReceivedData.size() + n > kMaxAnswerBytes) return 0;
  http->mReceivedData.append(data, n);
  return n;
}

void THttpData::Start() {
  Cancel();
  InitCurlOnce();
  mStatus = 0;
  mFailedToStart = false;
  mReceivedData.clear();
  mAnswerBegun = false;
  mDownloadLength = -1;
  mRequestUrl = mUrl;
  if (!mPost && mForm.ByteLength() > 0) mRequestUrl += str("?") + mForm;
  if (mDestination.ByteLength() > 0 && TFile::ResolvePath(mDestination, false).ByteLength() == 0) {
    mFailedToStart = true;
    return;
  }
  mEasy = curl_easy_init();
  mMulti = mEasy ? curl_multi_init() : nullptr;
  if (!mMulti) {
    mFailedToStart = true;
    Cancel();
    return;
  }
  curl_easy_setopt(mEasy, CURLOPT_URL, mRequestUrl.c_str());
  // Plain HTTP to the URL's own host only: a redirect must not carry the player's data to another host or scheme.
  curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(mEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  curl_easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(mEasy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT, kTimeOutSeconds);
  curl_easy_setopt(mEasy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(mEasy, CURLOPT_LOW_SPEED_TIME, kTimeOutSeconds);
  curl_easy_setopt(mEasy, CURLOPT_HEADERFUNCTION, &THttpData::OnHeader);
  curl_easy_setopt(mEasy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &THttpData::OnData);
  curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
  if (mPost) {
    if (!mHasBody) mBody = mForm.c_str();
    curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mBody.size()));
    curl_easy_setopt(mEasy, CURLOPT_COPYPOSTFIELDS, mBody.c_str());
  } else {
    curl_easy_setopt(mEasy, CURLOPT_HTTPGET, 1L);
  }
  // Header lines "Name:value"; a line without a colon is skipped.
  const std::string headers = mHeader.c_str();
  size_t begin = 0;
  while (begin < headers.size()) {
    size_t end = headers.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(begin, end - begin);
    if (line.find(':') != std::string::npos) mHeaders = curl_slist_append(mHeaders, line.c_str());
    begin = end + 1;
  }
  curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaders);
  if (curl_multi_add_handle(mMulti, mEasy) != CURLM_OK) {
    mFailedToStart = true;
    Cancel();
    return;
  }
  mStarted = true;
}

void THttpData::Cancel() {
  if (mMulti && mEasy) curl_multi_remove_handle(mMulti, mEasy);
  if (mEasy) curl_easy_cleanup(mEasy);
  if (mMulti) curl_multi_cleanup(mMulti);
  curl_slist_free_all(mHeaders);
  mEasy = nullptr;
  mMulti = nullptr;
  mHeaders = nullptr;
}

void THttpData::Fail() {
  Cancel();
  mReceivedData.clear();
  mStatus = 2;
}

void THttpData::Finish(CURLcode result) {
  if (result != CURLE_OK) {
    Fail();
    return;
  }
  Cancel();
  mStatus = 1;
  if (mDestination.ByteLength() > 0) {
    if (!WriteFileReplacing(mDestination, mReceivedData.data(), static_cast<int>(mReceivedData.size()))) mStatus = 2;
    mReceivedData.clear();
  }
}

int THttpData::GetStatus() {
  if (mFailedToStart) return 2;
  if (!mStarted || mStatus != 0 || !mMulti) return mStatus;
  int running = 0;
  curl_multi_perform(mMulti, &running);
  if (running) {
    curl_multi_poll(mMulti, nullptr, 0, 10, nullptr);
    curl_multi_perform(mMulti, &running);
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
    if (message->msg == CURLMSG_DONE) {
      Finish(message->data.result);
      return mStatus;
    }
  }
  // A slow answer fails 15 seconds after it began; a finished one stays
  // finished however late it is asked about (calling it failed would be a wrong result).
  if (mAnswerBegun && GetMilliseconds() - mAnswerStart > kAnswerTimeOutMs) Fail();
  return mStatus;
}

TSimpleHttp::TSimpleHttp() : mData(nullptr) {}

TSimpleHttp::~TSimpleHttp() { delete mData; }

void TSimpleHttp::SetRequest(str url, bool post, str destination) {
  delete mData;
  mData = new THttpData(url, post, destination);
}

void TSimpleHttp::AddField(str name, str value) {
  if (!mData) return;
  if (mData->mForm.ByteLength() > 0) mData->mForm += str("&");
  // The name is encoded as well: one holding "&" or "=" split the field.
  mData->mForm += UrlEncode(name) + str("=") + UrlEncode(value);
}

void TSimpleHttp::SetBody(const void* data, int size) {
  if (!mData) return;
  mData->mBody.assign(static_cast<const char*>(data), size > 0 ? static_cast<size_t>(size) : 0);
  mData->mHasBody = true;
}

void TSimpleHttp::Start() {
  if (mData) mData->Start();
}

int TSimpleHttp::GetStatus() { return mData ? mData->GetStatus() : 2; }

std::string TSimpleHttp::GetAnswer() const { return mData ? mData->mReceivedData : std::string(); }

str TSimpleHttp::GetRequestUrl() const { return mData ? mData->mRequestUrl : str(); }

}  // namespace LS50
