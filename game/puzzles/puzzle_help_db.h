#pragma once
// The puzzle help of "puzzles.xml". Stand-in until the puzzle framework
// exists.

class TPuzzleHelpDB {
 public:
  static TPuzzleHelpDB* Instance() {
    static TPuzzleHelpDB instance;
    return &instance;
  }
  static void Destroy() {}
};
