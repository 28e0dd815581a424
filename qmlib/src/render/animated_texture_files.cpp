// The description files of animated textures: the XML form and, with the
// setting "animreadoldscript", the older binary ".anm" form. Run by Load on
// the loader thread or on the thread that forces the load.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/file.h"
#include "core/files/file_data.h"
#include "core/files/xml_document.h"
#include "render/animated_texture.h"

namespace LS50 {

namespace {

// atoi of an attribute; a missing one reads as 0.
int IntAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? std::atoi(text) : 0;
}

// The attribute's text, "" when it is missing.
std::string TextAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? std::string(text) : std::string();
}

// Up to six numbers separated by single blanks; the rest keep their values.
void ParseTransform(const char* text, float transform[6]) {
  const char* p = text;
  for (int i = 0; i < 6; ++i) {
    transform[i] = float(std::atof(p));
    const char* blank = std::strchr(p, ' ');
    if (!blank) break;
    p = blank + 1;
  }
}

// Little-endian fields of a binary description. Past the end an integer
// reads as 0 and a tag keeps the previous tag; string lengths beyond the
// rest of the file are cut to it, so a damaged length cannot allocate
// without bound.
class TAnmReader {
 public:
  explicit TAnmReader(TFile* file) : mFile(file) {}
  int Int() {
    int value = 0;
    ReadBinary(mFile, &value);
    return value;
  }
  float Float() {
    float value = 0;
    ReadBinary(mFile, &value);
    return value;
  }
  const char* Tag() {
    char next[4];
    if (mFile->Read(next, 4) == 4) std::memcpy(mTag, next, 4);
    return mTag;
  }
  bool TagIs(const char* tag) const { return std::memcmp(mTag, tag, 4) == 0; }
  std::string String() {
    int count = Int();
    if (count <= 0) return std::string();
    const int rest = Remaining();
    if (count > rest) count = rest;
    std::string text(size_t(count), '\0');
    const int read = mFile->Read(&text[0], count);
    text.resize(size_t(read > 0 ? read : 0));
    return text;
  }
  int Remaining() {
    const int rest = mFile->Size() - mFile->Tell();
    return rest > 0 ? rest : 0;
  }

 private:
  TFile* mFile;
  char mTag[5] = {0, 0, 0, 0, 0};
};

}  // namespace

bool TAnimatedTexture::ReadXmlDescription(str fileName) {
  TiXmlDocument document;
  // A document that does not parse counts as one without a root, whatever
  // part of it the parser kept.
  const bool parsed = document.LoadFile(fileName);
  mData->animations.clear();
  const char* asset = mData->assetName.c_str();
  const TiXmlElement* root = parsed ? document.RootElement() : nullptr;
  if (!root) {
    Trace(str::Printf("Animation %s does not contain a sequence node", asset));
    return false;
  }
  const TiXmlElement* img = root->FirstChildElement("img");
  if (!img) {
    Trace(str::Printf("Animation %s does not contain an img node", asset));
    return false;
  }
  mData->imageName = str(TextAttribute(img, "name").c_str());
  mData->maskName = str(TextAttribute(img, "mask").c_str());
  const TiXmlElement* frameList = root->FirstChildElement("framelist");
  if (!frameList) {
    Trace(str::Printf("Animation %s does not contain a framelist node", asset));
    return false;
  }
  int count = 0;
  for (const TiXmlElement* f = frameList->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) ++count;
  if (count == 0) {
    Trace(str::Printf("Animation %s does not contain any frames!", asset));
    return false;
  }

  mData->frames.assign(size_t(count), TAnimatedTextureFrame());
  mData->frameCount = 0;
  mData->widestFrame = mData->tallestFrame = 0;
  for (const TiXmlElement* f = frameList->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) {
    const int i = mData->frameCount++;
    TAnimatedTextureFrame& frame = mData->frames[size_t(i)];
    const TAnimatedTextureFrame* previous = i > 0 ? &mData->frames[size_t(i - 1)] : nullptr;
    frame.x = IntAttribute(f, "x");
    frame.y = IntAttribute(f, "y");
    frame.w = IntAttribute(f, "w");
    frame.h = IntAttribute(f, "h");
    const std::string alpha = TextAttribute(f, "alpha");
    frame.alpha = alpha.empty() ? 1.0f : float(std::atof(alpha.c_str()));
    if (f->Attribute("regx")) {
      frame.regX = IntAttribute(f, "regx");
      frame.regY = IntAttribute(f, "regy");
    } else if (previous) {
      frame.regX = previous->regX;
      frame.regY = previous->regY;
    }
    if (const char* xform = f->Attribute("xform")) ParseTransform(xform, frame.transform);
    else if (previous) std::memcpy(frame.transform, previous->transform, sizeof frame.transform);
    if (frame.w > mData->widestFrame) mData->widestFrame = frame.w;
    if (frame.h > mData->tallestFrame) mData->tallestFrame = frame.h;
    // Anchors carry names and points that nothing uses.
  }

  bool anyTimeline = false;
  for (const TiXmlElement* t = root->FirstChildElement("timeline"); t; t = t->NextSiblingElement("timeline")) {
    StoreTimeline(ReadTimeline(t));
    anyTimeline = true;
  }
  if (!anyTimeline) BuildDefaultTimeline();
  // The old script element is read and dropped: nothing runs it.
  if (ReadOldScript()) (void)root->FirstChildElement("script");
  return true;
}

TKeyFramedAnimationPtr TAnimatedTexture::ReadTimeline(const ::TiXmlElement* element) {
  std::string name = TextAttribute(element, "name");
  if (name.empty()) name = "main";
  TKeyFramedAnimationPtr timeline(new TKeyFramedAnimation(str(name.c_str()), IntAttribute(element, "frametime")));
  for (const TiXmlElement* k = element->FirstChildElement("keyframe"); k; k = k->NextSiblingElement("keyframe")) {
    T2dKeyFrame key;
    const std::string frame = TextAttribute(k, "frame");
    if (!frame.empty()) {
      key.type = T2dKeyFrame::kFrame;
      key.frame = std::atoi(frame.c_str()) - 1;
    } else {
      key.type = T2dKeyFrame::kPlain;
      key.frame = 0;
    }
    key.name = str(TextAttribute(k, "name").c_str());
    static const struct {
      const char* attribute;
      int type;
      bool frameZero;
    } kCommands[] = {{"jumpto", T2dKeyFrame::kJumpTo, true},
                     {"switchtotimeline", T2dKeyFrame::kSwitchToTimeline, true},
                     {"lua", T2dKeyFrame::kLua, false},
                     {"comment", T2dKeyFrame::kComment, false}};
    for (const auto& command : kCommands) {
      const std::string text = TextAttribute(k, command.attribute);
      if (text.empty()) continue;
      key.type = command.type;
      if (command.frameZero) key.frame = 0;
      key.parameter = str(text.c_str());
      break;
    }
    const std::string time = TextAttribute(k, "time");
    if (time.empty()) key.time = T2dKeyFrame::kDefaultTime;
    else if (time == "pause") key.time = T2dKeyFrame::kPause;
    else key.time = std::atoi(time.c_str());
    timeline->GetKeyFrames().PushBack(key);
  }
  timeline->ResolveJumpTargets();
  return timeline;
}

void TAnimatedTexture::BuildDefaultTimeline() {
  TKeyFramedAnimationPtr timeline(new TKeyFramedAnimation(str("main"), 50));
  for (int i = 0; i < mData->frameCount; ++i) {
    T2dKeyFrame key;
    key.time = T2dKeyFrame::kDefaultTime;
    key.frame = i;
    key.type = T2dKeyFrame::kFrame;
    timeline->GetKeyFrames().PushBack(key);
  }
  timeline->ComputeLength();
  StoreTimeline(timeline);
}

bool TAnimatedTexture::ReadAnmDescription(str fileName) {
  TFile file;
  if (!file.Open(fileName, kFileRead)) return false;
  TAnmReader in(&file);
  if (std::memcmp(in.Tag(), "ANIM", 4) != 0) return false;
  in.Int();
  const int version = in.Int();
  in.String();  // sequence name
  in.String();  // source
  in.Tag();
  if (!in.TagIs("IMGN")) return false;
  for (int i = 0; i < 4; ++i) in.Int();  // registration point and size
  if (version == 1)
    for (int i = 0; i < 4; ++i) in.Float();
  mData->imageName = str(in.String().c_str());
  mData->maskName = str(in.String().c_str());
  in.Tag();
  if (!in.TagIs("FRMS")) return false;

  int count = in.Int();
  // A negative count means no frames; a count that the rest of the file
  // cannot hold (a frame record takes at least 56 bytes) is cut to what it
  // can, so a damaged header does not allocate without bound.
  if (count < 0) count = 0;
  if (count > in.Remaining() / 56) count = in.Remaining() / 56;
  mData->frames.assign(size_t(count), TAnimatedTextureFrame());
  mData->frameCount = count;
  mData->widestFrame = mData->tallestFrame = 0;
  for (int i = 0; i < count; ++i) {
    TAnimatedTextureFrame& frame = mData->frames[size_t(i)];
    frame.regX = in.Int();
    frame.regY = in.Int();
    frame.x = in.Int();
    frame.y = in.Int();
    frame.w = in.Int();
    frame.h = in.Int();
    frame.alpha = version >= 2 ? in.Float() : 1.0f;
    for (float& value : frame.transform) value = in.Float();
    in.String();  // name
    const int anchors = in.Int();
    // A damaged anchor count would spin through reads that all come back
    // empty once the file is used up.
    for (int a = 0; a < anchors && in.Remaining() > 0; ++a) {
      in.Int();
      in.Int();
      in.String();
    }
    if (frame.w > mData->widestFrame) mData->widestFrame = frame.w;
    if (frame.h > mData->tallestFrame) mData->tallestFrame = frame.h;
  }
  // Timelines of an earlier reading would outlive a file that no longer
  // defines them.
  mData->animations.clear();
  in.Tag();
  if (in.TagIs("SCRP")) in.String();  // an old script; nothing runs it
  // A file with a script defines no timeline either: it gets "main" too,
  // else no sprite could play it (GetAnimation would find nothing).
  BuildDefaultTimeline();
  return true;
}

}  // namespace LS50
