#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/str.h"

namespace LS50 {

// The localised texts of the game by label (case-sensitive). Filled at
// start-up from "strings.xml" and the "string*.xml" files of the user and
// common folders; main thread only, no lock.
class TStringTable {
 public:
  TStringTable() {}
  ~TStringTable() {}

  // Empties the table, then reads the file; false leaves it empty.
  bool Load(str fileName);
  // Merges one string file (plain or ZXML); false when it cannot be opened
  // or its container is damaged.
  bool AddFile(str fileName);
  // The start-up order: "strings.xml", then the string files directly in the
  // user folder, then those of the common folder. The result is Load's.
  bool LoadStartupFiles();

  // The label's text with its escapes filled: %1% to %5% the parameters,
  // %name% another label's raw text, %% a percent sign. "#####" (and a log
  // line) for a missing label or an escape that cannot be filled.
  str GetString(str label, str p1 = str(), str p2 = str(), str p3 = str(), str p4 = str(),
                str p5 = str());
  str Lookup(str label, unsigned count, const str* params);

  // The labels whose texts go to Flash movies.
  void GetFlashLabels(std::vector<str>* labels) const;

  bool Has(str label) const { return mTable.count(label) != 0; }
  size_t Count() const { return mTable.size(); }

  // Reads one "<Data" cell from start, not at or past limit (null: none).
  // Returns the position after the cell's closing "<", or null when there
  // is no cell.
  static const char* ReadCell(const char* start, const char* limit, std::string* text);

  // The test mode ("stringtest") is read once, at the first filled lookup;
  // tests may set it.
  static void SetTestMode(bool on);

 private:
  void AddText(const std::string& text);
  bool Fill(std::string_view text, unsigned count, const str* params, std::string* out);

  std::map<str, str> mTable;
};

}  // namespace LS50
