// Collada node animations: every matrix channel of a library becomes a
// channel of one skeletal animation.
#include <tinyxml.h>

#include <algorithm>

#include "model3d/dae_parser.h"

namespace LS50 {

bool TDAEModelParser::ReadAnimationLibraries() {
  bool ok = true;
  for (const TiXmlElement* library = mRoot->FirstChildElement("library_animations"); library;
       library = library->NextSiblingElement("library_animations")) {
    std::vector<TAnimationChannel> channels;
    float duration = 0;
    for (const TiXmlElement* animation = library->FirstChildElement("animation"); animation;
         animation = animation->NextSiblingElement("animation"))
      ok = ReadAnimation(animation, channels, duration) && ok;
    if (!channels.empty()) mAnimations.PushBack(TAnimationPtr(new TSkeletalAnimation("animation", channels, duration)));
  }
  return ok;
}

namespace {

// Mends keys that swing round the long way: each key of a channel takes the
// sign that turns the short way from the one before.
void AlignSigns(std::vector<TQuat>& rotations) {
  for (size_t i = 1; i < rotations.size(); ++i) {
    const TQuat& a = rotations[i - 1];
    TQuat& b = rotations[i];
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = TQuat(-b.x, -b.y, -b.z, -b.w);
  }
}

}  // namespace

bool TDAEModelParser::ReadAnimation(const TiXmlElement* animation, std::vector<TAnimationChannel>& channels,
                                    float& duration) {
  bool ok = true;
  for (const TiXmlElement* source = animation->FirstChildElement("source"); source;
       source = source->NextSiblingElement("source"))
    ok = ReadSource(source) && ok;
  for (const TiXmlElement* channel = animation->FirstChildElement("channel"); channel;
       channel = channel->NextSiblingElement("channel")) {
    const str samplerId = RefAttr(channel, "source");
    const str target = Attr(channel, "target");
    int p = target.Find("/transform");
    if (p < 0) p = target.Find("/matrix");
    if (p < 0 || target.FindChar('(', str::TFlags(), p) >= 0) continue;
    const str nodeId = target.Substr(0, p);
    const TiXmlElement* sampler = animation->FirstChildElement("sampler");
    while (sampler && Attr(sampler, "id") != samplerId) sampler = sampler->NextSiblingElement("sampler");
    if (!sampler) continue;
    str timeId, valueId;
    for (const TiXmlElement* input = sampler->FirstChildElement("input"); input;
         input = input->NextSiblingElement("input")) {
      const str semantic = Attr(input, "semantic");
      if (semantic == "INPUT") timeId = RefAttr(input, "source");
      if (semantic == "OUTPUT") valueId = RefAttr(input, "source");
    }
    if (timeId.ByteLength() == 0 || valueId.ByteLength() == 0) continue;
    const str what = "animation channel '" + target + "'";
    const ArrayAccessor<float>* times = FindSource(mMaps.floatSources, timeId, what);
    const ArrayAccessor<float>* values = times ? FindSource(mMaps.floatSources, valueId, what) : nullptr;
    // Mends: a channel lost to a missing source went unreported; it is named and fails the read.
    if (!times || !values) {
      ok = false;
      continue;
    }
    const std::vector<TMat4> matrices = ReadMatrices(*values, mUnitScale);
    // Mends: a time source without items read its item -1 for the duration.
    if (times->count == 0 || matrices.size() < times->count) {
      Fault(str::Printf("%s has %zu matrices for %u keys", what.c_str(), matrices.size(), times->count).c_str());
      ok = false;
      continue;
    }
    duration = std::max(duration, (*times)(times->count - 1, 0));
    TAnimationChannel out;
    out.name = str(nodeId.c_str());
    for (unsigned i = 0; i < times->count; ++i) {
      TMat4 m = matrices[i];
      out.translations.push_back(TVec3(m(0, 3), m(1, 3), m(2, 3)));
      m(0, 3) = m(1, 3) = m(2, 3) = 0;
      TVec3 scale;
      float* lengths[3] = {&scale.x, &scale.y, &scale.z};
      for (int r = 0; r < 3; ++r) {
        const float length = TVec3(m(r, 0), m(r, 1), m(r, 2)).Length();
        *lengths[r] = length;
        // Mends a flattened key turning into NaN rotations.
        if (length != 0) {
          for (int c = 0; c < 3; ++c) m(r, c) /= length;
        }
      }
      out.scales.push_back(scale);
      out.rotations.push_back(QuatFromMatrix(m).Normalize());
    }
    AlignSigns(out.rotations);
    channels.push_back(out);
  }
  return ok;
}

}  // namespace LS50
