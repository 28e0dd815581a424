/*
 * Turns the movie list in XML into records held in one list and answers look-ups on them by movie
 * name or by file. The first call for the instance does all the parsing, translating and
 * defaulting, so the getters only search. Name look-ups share one search, and a getter that finds
 * nothing gives a neutral value: null, an empty string, 1.0 or false.
 */
#include "media/movie_catalogue.h"

#include <algorithm>

#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "core/files/xml_document.h"

using LS50::str;

namespace {

TMovieCatalogue* sCatalogue = nullptr;

// A missing attribute becomes an empty string, so callers can convert or compare the result
// without a null test.
str Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return str(value ? value : "");
}

// Subtitles are translated once, at load: with no string table yet, "#####" stays as their text
// until the catalogue is destroyed and read again.
str Localised(const str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label, str(), str(), str(), str(), str()) : str("#####");
}

}  // namespace

TMovieCatalogue* TMovieCatalogue::Instance() {
  if (!sCatalogue) {
    sCatalogue = new TMovieCatalogue;
    sCatalogue->Load("movies.xml");
  }
  return sCatalogue;
}

// Leaves every pointer to a movie or its lists dangling; the next Instance() reads the document
// afresh.
void TMovieCatalogue::Destroy() {
  delete sCatalogue;
  sCatalogue = nullptr;
}

void TMovieCatalogue::Load(const str& fileName) {
  LS50::TiXmlDocument document;
  document.LoadFile(fileName);
  TiXmlElement* root = document.FirstChildElement("movies");
  if (!root) return;
  for (TiXmlElement* e = root->FirstChildElement("movie"); e; e = e->NextSiblingElement("movie")) {
    CMovie movie;
    movie.name = Attribute(e, "name");
    movie.file = Attribute(e, "file");
    movie.blendMode = Attribute(e, "blendmode").ToInt();
    movie.coefficient = Attribute(e, "coeff").ToFloat();
    // A coefficient of 0 counts as not given and becomes 1, which GetCoefficient also returns for
    // an unknown name.
    if (movie.coefficient == 0.0f) movie.coefficient = 1.0f;
    // Only the exact text "1" forbids skipping; a missing attribute or "true" leaves the movie
    // skippable.
    movie.skippable = Attribute(e, "noskip") != "1";
    if (TiXmlElement* subs = e->FirstChildElement("subs")) {
      for (TiXmlElement* s = subs->FirstChildElement("sub"); s; s = s->NextSiblingElement("sub")) {
        CSub sub;
        sub.text = Localised(Attribute(s, "text"));
        sub.start = Attribute(s, "start").ToFloat();
        sub.end = Attribute(s, "end").ToFloat();
        sub.size = static_cast<int>(Attribute(s, "size").ToULong());
        if (sub.size == 0) sub.size = 22;
        sub.color = ParseColor(Attribute(s, "color"));
        movie.subtitles.push_back(sub);
      }
    }
    if (TiXmlElement* voices = e->FirstChildElement("voices")) {
      for (TiXmlElement* v = voices->FirstChildElement("voice"); v; v = v->NextSiblingElement("voice"))
        movie.voices.push_back(CVoice{Attribute(v, "name"), Attribute(v, "start").ToFloat(), false});
    }
    if (TiXmlElement* breaks = e->FirstChildElement("breaks")) {
      for (TiXmlElement* b = breaks->FirstChildElement("break"); b; b = b->NextSiblingElement("break"))
        movie.breaks.push_back(sBreak{Attribute(b, "name"), Attribute(b, "time").ToFloat(), false});
    }
    mMovies.push_back(movie);
  }
}

// With duplicate names the first one read wins. The pointer survives later loads, because
// appending to a std::list moves no element.
const CMovie* TMovieCatalogue::Find(const str& name) const {
  for (const CMovie& movie : mMovies)
    if (movie.name == name) return &movie;
  return nullptr;
}

// The static_cast selects the const overload; without it this method would call itself without
// end.
CMovie* TMovieCatalogue::Find(const str& name) {
  return const_cast<CMovie*>(static_cast<const TMovieCatalogue*>(this)->Find(name));
}

str TMovieCatalogue::GetFile(const str& name) const {
  const CMovie* movie = Find(name);
  return movie ? movie->file : str();
}

// Hands out the stored list, not a copy, so marks set on its entries last beyond one showing.
std::list<CSub>* TMovieCatalogue::GetSubtitles(const str& name) {
  CMovie* movie = Find(name);
  return movie ? &movie->subtitles : nullptr;
}

std::list<CVoice>* TMovieCatalogue::GetVoices(const str& name) {
  CMovie* movie = Find(name);
  return movie ? &movie->voices : nullptr;
}

std::list<sBreak>* TMovieCatalogue::GetBreaks(const str& name) {
  CMovie* movie = Find(name);
  return movie ? &movie->breaks : nullptr;
}

float TMovieCatalogue::GetCoefficient(const str& name) const {
  const CMovie* movie = Find(name);
  return movie ? movie->coefficient : 1.0f;
}

// Searches by file, not name: movies sharing a file get the first one's answer, and an unknown
// file counts as not skippable.
bool TMovieCatalogue::IsSkippableFile(const str& file) const {
  for (const CMovie& movie : mMovies)
    if (movie.file == file) return movie.skippable;
  return false;
}

// "r;g;b;": each part up to its ";", clamped to 0..255. Parts the text does
// not end keep 255.
TMovieColor TMovieCatalogue::ParseColor(const str& text) {
  TMovieColor color;
  if (text.ByteLength() == 0) return color;
  int parts[3] = {255, 255, 255};
  const char* s = text.c_str();
  int found = 0;
  const char* begin = s;
  // "300;128;0" gives red 300 clamped to 255 (1.0) and green 128 (about 0.5); the last 0 has no
  // ";" after it, so blue stays 1.0.
  for (const char* p = s; *p && found < 3; ++p) {
    if (*p != ';') continue;
    parts[found++] = std::clamp(str(begin, static_cast<int>(p - begin)).ToInt(), 0, 255);
    begin = p + 1;
  }
  color.r = parts[0] / 255.0f;
  color.g = parts[1] / 255.0f;
  color.b = parts[2] / 255.0f;
  return color;
}
