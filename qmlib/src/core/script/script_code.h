#pragma once
// The stripped bytecode of one script file: compiled once per name and kept
// in the asset cache, so later runs only load the bytes.
#include "core/assets/asset.h"
#include "core/base/str.h"

#include <boost/shared_ptr.hpp>

namespace LS50 {

class TScriptCode : public TAsset {
public:
  QM_SELF_CLASS_ID

  TScriptCode(str bytes, int length) : mBytes(bytes), mLength(length) { SetLoadState(kLoaded); }

  const char* GetClassName() const override { return "TScriptCode"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAsset::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }

  // The cached or newly compiled bytecode of a script file (asset options
  // after "?" are cut off); empty on failure, with Lua's message in
  // *errorText when given. Failures are cached too.
  static boost::shared_ptr<TScriptCode> Compile(str fileName, str packagePath, str* errorText);
  // Lets the asset manager make ".lua" assets; once, before scripts load.
  static void RegisterAssetType();

  str mBytes;  // raw bytes; may hold zero bytes
  int mLength;
};

} // namespace LS50
