#pragma once
// The picture element of scene descriptions, shared by the scene reader and
// the main menu's reader. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TiXmlElement;
class TPic;
class TSceneHost;
namespace LS50 {
class TAnimatedSprite;
class TSprite;
}  // namespace LS50

// Position, explicit centre (unless "usecenter" is "0"), alpha and blend
// mode of a still picture or video.
void PlaceSprite(const boost::shared_ptr<LS50::TSprite>& sprite, const TiXmlElement* pic);
TPic* NewVideoPic(const TiXmlElement* pic, const LS50::str& name, int layer, bool visible);
// The frame is centred on the position whatever the description says; the
// sprite runs on the chapter's clock when there is a chapter.
boost::shared_ptr<LS50::TAnimatedSprite> NewAnimatedSprite(const TiXmlElement* pic, const LS50::str& texture, int layer,
                                                           TSceneHost* chapter);
