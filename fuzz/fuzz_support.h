#pragma once
// Shared set-up of the fuzz targets: each target hands one input to one
// reader of outside data, through the engine's own file layer, as the game
// would meet it in its assets or user folder.

#include <cstddef>
#include <cstdint>
#include <string>

namespace qmfuzz {

// A scratch folder tree (assets, user, common) for the file layer and the
// engine settings a reader needs; once per process.
void Setup();

// The input as a file of the file layer under a virtual name, for the
// scope; each instance has a name of its own (the asset caches go by name).
class TMemoryInput {
 public:
  TMemoryInput(const char* stem, const char* extension, const uint8_t* data, size_t size);
  ~TMemoryInput();
  TMemoryInput(const TMemoryInput&) = delete;
  TMemoryInput& operator=(const TMemoryInput&) = delete;
  const std::string& Name() const { return mName; }

 private:
  std::string mName;
  std::string mBytes;
};

// Marks that the input got through the target's reader to a result (a
// loaded model, a decoded picture, a parsed document): the replay of a
// corpus counts them, and a target none of whose inputs reach its reader
// fuzzes nothing.
void Reached();
int ReachedCount();

// Writes the input as a native file in the scratch user folder (readers
// that open a native path: packs, the preferences database); answers the
// native path.
std::string WriteUserFile(const char* name, const uint8_t* data, size_t size);
// Writes a text file into the scratch assets folder (and makes the file
// layer see it).
void WriteAssetFile(const std::string& relative, const std::string& text);
// Empties the scratch user folder (readers move damaged files aside there).
void ClearUserFolder();
// The scratch user folder's native path.
std::string UserFolder();

}  // namespace qmfuzz
