#pragma once
// Pieces the FX layers share: the fader and text sprites they make, the
// task that steps a layer's particle systems, and the reading of a particle
// variable out of an older saved statement. Main thread only.

#include <memory>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/str.h"

class TFxSpriteAnimTask;
namespace LS50 {
class TClock;
class TModalWindow;
class TSprite;
class TWindow;
}  // namespace LS50

// The modal layer a window lives in: itself when it is modal (null for none).
LS50::TModalWindow* ModalLayerOf(LS50::TWindow* window);

// A transparent black full-screen sprite at position (0, 0), centre (0, 0).
// Black from the start: a fade raised before, or without, "Screen_Fader"
// would otherwise darken nothing.
boost::shared_ptr<LS50::TSprite> MakeFaderSprite(int layer);
// The fader's picture from the resource key "Screen_Fader"; without that key
// the plain black picture stays.
void SetFaderTexture(LS50::TSprite& fader);
// Position and alpha; with useCentre the picture's corner sits there.
void PlaceFxSprite(LS50::TSprite& sprite, float x, float y, float alpha, bool useCentre);
// A text laid out in a width by height box from the sprite's position;
// without useCentre the text stands centred on that position.
boost::shared_ptr<LS50::TSprite> MakeTextSprite(const LS50::str& text, const LS50::str& font, int size,
                                                const LS50::TColor& colour, int layer, int width, int height,
                                                bool useCentre);
// The layer's particle task, one per layer and reached through its slot,
// which empties when the list deletes the task: mends pausing through an
// entry's own pointer to a task that had ended and been deleted. Made on
// first use, on the task list of the owner's modal window (the owner itself
// when it is modal) with its clock. Null without a modal window: the
// systems then join the shared effect task.
TFxSpriteAnimTask* GetParticleTask(LS50::TWindow* owner, const boost::shared_ptr<LS50::TClock>& clock,
                                   const std::shared_ptr<TFxSpriteAnimTask*>& slot);
// Lets the task end once it holds no live system: mends a task that stayed
// in the modal window's list, stepping, after its layer was gone.
void ReleaseParticleTask(const std::shared_ptr<TFxSpriteAnimTask*>& slot);
// Whether a saved particle entry's effect may be made: its name must select
// an effect file of the assets (a saved game is data, never code); one log
// line for any other.
bool IsSavedEffectFile(const LS50::str& entry, const LS50::str& file);
// "name = value;" with an identifier name; false for anything else.
bool SplitParticleStatement(const LS50::str& statement, LS50::str* name, LS50::str* value);
