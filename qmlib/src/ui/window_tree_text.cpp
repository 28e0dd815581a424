// The window tree as text: the shown windows and their drawn parts, for runs
// of the real program that check where things are.
#include <string>

#include "render/screen.h"
#include "ui/modal_window.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace LS50 {

namespace {

std::string Box(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

void Describe(const TWindow* window, int depth, std::string* out) {
  if (!window->IsShown()) return;
  const std::string indent(size_t(depth) * 2, ' ');
  const str& name = window->GetName();
  *out += indent + "window " + (name.ByteLength() ? name.c_str() : "-") + " " + Box(window->GetScreenRect()) + "\n";
  std::vector<TWindowParts::TPart> parts;
  if (const auto* described = dynamic_cast<const TWindowParts*>(window)) described->DescribeParts(&parts);
  // Where a text window's laid-out lines fall, which may be outside its own
  // rectangle when they do not fit.
  if (const auto* text = dynamic_cast<const TText*>(window)) {
    const TRect lines = text->GetTextRect(), at = window->GetScreenRect();
    if (lines.right > lines.left)
      parts.push_back({"text", TRect(at.left + lines.left, at.top + lines.top, at.left + lines.right, at.top + lines.bottom)});
  }
  for (const TWindowParts::TPart& part : parts) {
    *out += indent + "  part " + part.name.c_str() + " " + Box(part.rect) + "\n";
    if (part.words.ByteLength() > 0) *out += indent + "    says \"" + part.words.c_str() + "\"\n";
  }
  // What a text window says, so that a run can check the words shown.
  if (const auto* text = dynamic_cast<const TText*>(window)) {
    const str words = const_cast<TText*>(text)->GetText();
    if (words.ByteLength() > 0) *out += indent + "  says \"" + words.c_str() + "\"\n";
  }
  for (const TWindow* child : window->GetChildren()) Describe(child, depth + 1, out);
}

}  // namespace

str DescribeWindowTree() {
  const TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return str();
  const TWindow* screen = manager->GetScreen();
  std::string out;
  if (screen) Describe(screen, 0, &out);
  const std::list<TModalWindow*>& stack = manager->GetModalStack();
  // A layer that is a window of the tree already was described there.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (static_cast<const TWindow*>(*it) != screen && !(*it)->GetParent()) Describe(*it, 0, &out);
  return str(out.c_str());
}

}  // namespace LS50
