#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/str.h"

namespace LS50 {

class TEncryptor;
class TiXmlDocument;
struct TQmHiscoresData;

struct TQmHiscoreRow {
  int rank = 0;
  int score = 0;
  str name;  // the player
  str gameData;
  str version;
  bool loaded = false;  // not stored
  bool submit = false;
  str guid;  // 32 lower-case hexadecimal digits
};

struct TQmHiscoreTable {
  str name;                          // the game mode
  std::vector<TQmHiscoreRow> rows;   // descending scores, competition ranks
};

struct TQmMedal {
  str medalname;
  str type;  // "game" for the whole game, "type" for one game mode
  str mode;  // the game mode when it was earned
  str gameData;
  bool submit = false;
};

typedef std::vector<TQmMedal> TQmMedalsTable;  // in the order earned

struct TQmHiscoreUserInfo {
  str player;
  str name;
  str pass;
};

// The local hiscore tables (one per game mode, at most 500 rows) and the
// medals per player, in the enciphered file "user:hiscore.dat", which is
// rewritten whole after every change. A file that fails its check value is
// set aside (kept for the player) and the store starts empty.
// Main thread only.
class TQmHiscores {
 public:
  enum { kPlayerName = 1, kGameMode = 2 };
  static const int kMaxRows = 500;
  // No file the store writes comes near this (every table full, with long
  // names): a larger one is not read, as read whole it cost gigabytes of
  // memory and a minute at every start.
  static const int kMaxFileBytes = 4 << 20;

  // Loads the file; with saving off nothing is ever written.
  explicit TQmHiscores(bool saving);
  ~TQmHiscores();
  TQmHiscores(const TQmHiscores&) = delete;
  TQmHiscores& operator=(const TQmHiscores&) = delete;

  // kPlayerName or kGameMode; other numbers change nothing.
  void SetProperty(int property, str value);
  // Adds the current player's score to the current mode's table; with
  // keepBest a player keeps one row, replaced only by a better score.
  void SubmitScore(int score, bool keepBest, str gameData);
  // Once per medal (and per mode for a mode-bound one).
  void AddMedal(str medalName, bool modeBound, str gameData);
  int GetMedalCount() const;
  int GetUnsubmittedMedalCount() const;
  // Any output may be null; false (outputs untouched) when i is out of range.
  bool GetMedal(int i, str* medalName, int* modeBound, str* mode, str* gameData) const;

  // The table of a game mode, or null.
  const TQmHiscoreTable* FindTable(const str& name) const;

  // The bytes of the score file for the text: enciphered, then the check
  // value; empty when the cipher fails.
  static std::string Seal(const std::string& text, TEncryptor& cipher);

 private:
  // Moves the file aside, for the player to keep, with a line.
  void SetAside();
  void Load();
  void Save();
  // Reads the deciphered text once; each kind of record is taken in turn.
  bool Parse(const char* text);
  void ParseUsers(const TiXmlDocument& document);
  void ParseScores(const TiXmlDocument& document);
  void ParseMedals(const TiXmlDocument& document);
  static uint32_t CheckValue(const unsigned char* bytes, int size);
  static str MedalTypeName(bool modeBound);
  const TQmMedalsTable* CurrentMedals() const;

  TQmHiscoresData* mData;  // owned
};

}  // namespace LS50
