// The game's XML files; the first byte chooses the reader: the game map,
// a resource list (with imports), the sound catalogue or the movie
// catalogue.
#include "core/files/file.h"
#include "media/movie_catalogue.h"
#include "media/sound_system.h"
#include "base/game_elements.h"
#include "base/game_map_reader.h"
#include "media/resource_manager.h"
#include "fuzz_support.h"

namespace {

// Catalogues are read under their fixed names when first asked for.
void ReadFixedName(const char* name, const uint8_t* data, size_t size, void (*read)()) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LS50::TFile::RegisterMemoryFile(LS50::str(name), bytes.data(), unsigned(bytes.size()));
  read();
  LS50::TFile::Delete(LS50::str(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  if (size < 1) return 0;
  const int reader = data[0] % 4;
  ++data;
  --size;
  if (reader == 0) {
    qmfuzz::TMemoryInput input("map", ".xml", data, size);
    std::vector<tElement*> elements, order;
    if (TGameMapReader().Load(LS50::str(input.Name().c_str()), elements, order) && !elements.empty()) qmfuzz::Reached();
    for (tElement* element : elements) delete element;
  } else if (reader == 1) {
    qmfuzz::TMemoryInput input("res", ".xml", data, size);
    TResourceManager::Instance()->ReadFile(LS50::str(input.Name().c_str()));
    if (!TResourceManager::Instance()->Groups().empty()) qmfuzz::Reached();
    TResourceManager::Destroy();
  } else if (reader == 2) {
    ReadFixedName("sound.xml", data, size, [] {
      if (TSoundSystem::Instance()->GetEntryCount() > 0) qmfuzz::Reached();
      TSoundSystem::Destroy();
    });
  } else {
    ReadFixedName("movies.xml", data, size, [] {
      TMovieCatalogue::Instance()->GetFile(LS50::str("intro"));
      if (!TMovieCatalogue::Instance()->GetMovies().empty()) qmfuzz::Reached();
      TMovieCatalogue::Destroy();
    });
  }
  return 0;
}
