#pragma once
// The puzzle help pages of "puzzles.xml": one record per puzzle with the
// pictures and text boxes the display lays out beside an open puzzle.
// Read once at start-up; records do not change until Destroy. Main thread.

#include <vector>

#include "core/base/str.h"

struct sHelpImage {
  LS50::str name;
  float x = 0;
  float y = 0;
};

struct sHelpText {
  LS50::str name;
  LS50::str font;
  int size = 0;
  float x = 0;
  float y = 0;
  int width = 0;
  int height = 0;
  LS50::str color;
};

struct sHelp {
  LS50::str name;
  std::vector<sHelpImage> images;
  std::vector<sHelpText> texts;
};

class TPuzzleHelpDB {
 public:
  // Made and loaded from "puzzles.xml" on the first call.
  static TPuzzleHelpDB* Instance();
  static void Destroy();

  // Clears the records and reads the file; a missing file or one without
  // "puzzles" leaves no record.
  void Load(const LS50::str& fileName);
  // The first record of exactly that name, or null.
  const sHelp* Find(const LS50::str& name) const;
  const std::vector<sHelp>& GetRecords() const { return mRecords; }

 private:
  std::vector<sHelp> mRecords;
  static TPuzzleHelpDB* sInstance;
};
