#pragma once
// The cut-scene movies of "movies.xml": each movie's file and its timed
// subtitles, voice lines and breaks. One process-wide instance, read once;
// the video task keeps pointers into its lists and sets their run-time marks
// (shown, played, passed), so the records stay put until Destroy. Main
// thread only.

#include <list>

#include "core/base/str.h"

struct TMovieColor {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct CSub {
  float start = 0.0f;
  float end = 0.0f;
  LS50::str text;
  bool shown = false;
  int size = 22;
  TMovieColor color;
};

struct CVoice {
  LS50::str name;  // the sound's catalogue id and the name it plays under
  float start = 0.0f;
  bool played = false;
};

struct sBreak {
  LS50::str name;
  float time = 0.0f;
  bool passed = false;
};

struct CMovie {
  LS50::str name;
  LS50::str file;
  float coefficient = 1.0f;
  bool skippable = true;
  int blendMode = 0;
  std::list<CSub> subtitles;
  std::list<CVoice> voices;
  std::list<sBreak> breaks;
};

class TMovieCatalogue {
 public:
  static TMovieCatalogue* Instance();
  static void Destroy();

  // Appends the movies of the document; a missing file or root adds none.
  void Load(const LS50::str& fileName);

  LS50::str GetFile(const LS50::str& name) const;
  std::list<CSub>* GetSubtitles(const LS50::str& name);
  std::list<CVoice>* GetVoices(const LS50::str& name);
  std::list<sBreak>* GetBreaks(const LS50::str& name);
  float GetCoefficient(const LS50::str& name) const;
  bool IsSkippableFile(const LS50::str& file) const;
  static TMovieColor ParseColor(const LS50::str& text);

  const std::list<CMovie>& GetMovies() const { return mMovies; }

 private:
  const CMovie* Find(const LS50::str& name) const;
  CMovie* Find(const LS50::str& name);

  std::list<CMovie> mMovies;
};
