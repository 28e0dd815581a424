#pragma once
// The stripped bytecode of one script file, compiled once per name.
#include "core/str.h"

#include <boost/shared_ptr.hpp>

namespace LS50 {

class TScriptCode {
public:
  TScriptCode(str bytes, int length) : mBytes(bytes), mLength(length) {}
  virtual ~TScriptCode() = default;
  virtual const char* GetClassName() const { return "TScriptCode"; }

  // The bytecode of a script file (asset options after "?" are ignored);
  // empty on failure, with Lua's message in *errorText when given.
  static boost::shared_ptr<TScriptCode> Compile(str fileName, str packagePath, str* errorText);

  str mBytes;  // raw bytes; may hold zero bytes
  int mLength;
};

} // namespace LS50
