#pragma once

#include <string>

#include "core/base/str.h"

namespace LS50 {

class THttpData;

// One plain HTTP request at a time: GET or POST with form fields, the answer
// kept in memory or saved to a file. The transfer advances while the caller
// polls GetStatus (0 running, 1 finished, 2 failed), typically between
// PumpRunLoop calls. Redirects are not followed, so a request reaches only
// the host of its URL; a transfer fails 15 seconds after its answer began
// or after 15 seconds without progress. Main thread only; deleting the
// client (or a new request) cancels its transfer.
class TSimpleHttp {
 public:
  TSimpleHttp();
  virtual ~TSimpleHttp();
  TSimpleHttp(const TSimpleHttp&) = delete;
  TSimpleHttp& operator=(const TSimpleHttp&) = delete;

  // destination: a virtual file name for the answer, "" to keep it in
  // memory. A saved answer replaces the file only when the transfer ends
  // well.
  void SetRequest(str url, bool post, str destination);
  // Appends name=value, both percent-encoded, joined by "&".
  void AddField(str name, str value);
  // A POST body that replaces the form text.
  void SetBody(const void* data, int size);
  void Start();
  int GetStatus();

  // The answer of a request without destination, once finished.
  std::string GetAnswer() const;
  // The request line's target as sent (URL with the query of a GET).
  str GetRequestUrl() const;

 private:
  THttpData* mData;
};

// Percent-encodes the characters that would change a URL or form text's
// meaning (" \"#$%&+,/:;<=>?@[\\]^`{|}"), control characters and every byte
// outside ASCII, as "%" and two upper-case hexadecimal digits.
str UrlEncode(str text);

}  // namespace LS50
