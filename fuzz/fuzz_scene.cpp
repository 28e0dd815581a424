// Scene descriptions of a chapter: the whole scene built from the text, as
// the chapter builds each of its scenes.
#include "core/files/xml_document.h"
#include "scene/global_states.h"
#include "scene/scene.h"
#include "scene/scene_host.h"
#include "scene/scene_loader.h"
#include "scene/scene_object.h"
#include "ui/window_manager.h"
#include "support/lone_scene_host.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  // Scene objects post their messages through the window manager.
  static LS50::TWindowManager* manager = new LS50::TWindowManager;
  (void)manager;
  qmfuzz::TMemoryInput input("scene", ".xml", data, size);
  LS50::TiXmlDocument document;
  if (!document.LoadFile(input.Name().c_str()) || !document.RootElement()) return 0;
  unsigned seed = 7;
  TSceneLoader::SetRandomSource([&seed] { return seed = seed * 1103515245u + 12345u; });
  TLoneSceneHost host;
  TScene scene(nullptr);
  { TSceneLoader loader(document.RootElement(), &scene, &host, nullptr); }
  qmfuzz::Reached();
  TSceneLoader::SetRandomSource(nullptr);
  return 0;
}
