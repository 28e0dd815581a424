#include "extras/extras_button.h"

#include "play/resource_manager.h"

// Stand-in until the puzzle buttons are on this branch: pictures only.
TMyButton* NewExtrasButton(int x, int y, const LS50::str& normal, const LS50::str& hover, const LS50::str&,
                           const LS50::str&, const LS50::TVec2&) {
  TMyButton* button = new TMyButton;
  TResourceManager* resources = TResourceManager::Instance();
  button->SetStateTexture(resources->GetTexture(normal), 0);
  button->SetStateTexture(resources->GetTexture(normal), 1);
  button->SetStateTexture(resources->GetTexture(hover), 2);
  button->SetPosition(x, y);
  button->SetType(0);
  return button;
}
