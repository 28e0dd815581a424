// Loading of ".dae" (Collada) model files.
#include <string>

#include "core/files/file.h"
#include "core/files/xml_document.h"
#include "model3d/container_file.h"
#include "model3d/dae_parser.h"

namespace LS50 {

namespace {

// Documents are parsed whole in memory; a larger file is refused before it
// is read. Mends: a size read from a broken file allocated at will.
const int kSizeLimit = 64 << 20;

template <class T>
void Append(TQmLinkList<T>& to, const TQmList<T>& from) {
  for (auto it = from.Begin(), end = from.End(); it != end; ++it) to.PushBack(*it);
}

}  // namespace

bool TDaeFile::Read() {
  std::string text;
  {
    TFile file;
    if (mFileName.ByteLength() == 0 || !file.Open(mFileName, 0)) return false;
    const int64_t bytes = file.Size();
    if (bytes < 0 || bytes > kSizeLimit) {
      Trace(str::Printf("ERROR: Collada File %s is larger than %d bytes.", mFileName.c_str(), kSizeLimit));
      return false;
    }
    const int size = static_cast<int>(bytes);
    text.resize(static_cast<size_t>(size));
    if (size > 0 && file.Read(&text[0], size) != size) return false;
  }
  // The engine's document, parsed from the text read whole above (for the
  // size limit): its parse mends the library stepping over a whole
  // multi-byte sequence from its lead byte, past the end of a text cut
  // inside one.
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  text.clear();
  // Mends a model read from half a document: a parse error counts as no
  // root, and the line says why.
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) {
    if (document.Error())
      Trace(str::Printf("ERROR: Collada File %s has no root element (%s).", mFileName.c_str(), document.ErrorDesc()));
    else
      Trace(str::Printf("ERROR: Collada File %s has no root element.", mFileName.c_str()));
    return false;
  }
  if (str(root->Value()) != "COLLADA") {
    Trace(str::Printf("ERROR: Collada File %s missing 'COLLADA' element.", mFileName.c_str()));
    return false;
  }
  bool success;
  {
    TDAEModelParser reader(GetBaseName(), root, str());
    Append(mCameras, reader.GetCameras());
    Append(mModels, reader.GetModels());
    Append(mMeshes, reader.GetMeshes());
    Append(mAnimations, reader.GetAnimations());
    success = reader.Succeeded();
  }
  RegisterSubAssets();
  SetLoadState(success ? kLoaded : kFailed);
  return success;
}

}  // namespace LS50
