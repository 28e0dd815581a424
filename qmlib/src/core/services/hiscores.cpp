/*
 * Keeps score tables and medal lists in memory and mirrors them in one enciphered XML file. The
 * constructor makes the cipher and loads the file; after that, changes go through SubmitScore and
 * AddMedal, which work on the player and mode last given to SetProperty and then call Save. Save
 * builds the whole text anew and Seal enciphers it and adds a check value, which Load compares
 * before it parses anything. A damaged or oversized file is moved aside, and the store goes on
 * empty.
 */
#include "core/services/hiscores.h"

#include <cstring>
#include <map>
#include <string>

#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/files/saved_file.h"
#include "core/files/xml_document.h"
#include "platform/machine_id.h"

namespace LS50 {

namespace {

const char kFileName[] = "user:hiscore.dat";

str Attribute(const TiXmlElement* element, const char* name) {
  // TinyXML returns null for a missing attribute; turning it into "" lets the parsers read
  // incomplete records without a test for each field.
  const char* value = element->Attribute(name);
  return str(value ? value : "");
}

int IntAttribute(const TiXmlElement* element, const char* name) { return Attribute(element, name).ToInt(); }

// Leaving an empty attribute out loses nothing, because Attribute reads a missing one as "".
void SetIfNotEmpty(TiXmlElement* element, const char* name, const str& value) {
  if (value.ByteLength() > 0) element->SetAttribute(name, value.c_str());
}

void Print(const TiXmlElement& element, std::string* out) {
  TiXmlPrinter printer;
  element.Accept(&printer);
  out->append(printer.CStr());
}

// Competition ranks: equal scores share the rank of the first of them.
void Rerank(std::vector<TQmHiscoreRow>* rows) {
  for (size_t i = 0; i < rows->size(); ++i) {
    TQmHiscoreRow& row = (*rows)[i];
    // Scores 90, 80, 80, 70 get ranks 1, 2, 2, 4: a tie copies the rank above it, and the next
    // lower score goes back to its position plus one. Equal scores must therefore be neighbours.
    row.rank = (i > 0 && row.score == (*rows)[i - 1].score) ? (*rows)[i - 1].rank : static_cast<int>(i) + 1;
  }
}

}  // namespace

struct TQmHiscoresData {
  TEncryptor* cipher = nullptr;  // owned
  str version;
  str player;
  str mode;
  std::map<str, TQmHiscoreTable> tables;
  std::map<str, TQmMedalsTable> medals;
  // Nothing here changes these; they are held so that Save can write them back, as it replaces the
  // whole file.
  std::map<str, TQmHiscoreUserInfo> users;  // kept as read
  bool saving = false;
};

TQmHiscores::TQmHiscores(bool saving) : mData(new TQmHiscoresData) {
  mData->version = TPlatform::GetSetting("version", str());
  mData->saving = saving;
  const str key = TPlatform::GetSetting("encryptionkey", str());
  if (key.ByteLength() == 0) Trace("ERROR: No encryption key set before TQmHiscores construction!");
  // Load deciphers with this object, so it must exist before the call below.
  mData->cipher = new TEncryptor(key);
  Load();
}

TQmHiscores::~TQmHiscores() {
  delete mData->cipher;
  delete mData;
}

uint32_t TQmHiscores::CheckValue(const unsigned char* bytes, int size) {
  unsigned char word[4] = {0, 0, 0, 0};
  // XORs the bytes into four lanes by position modulo 4: bytes 1, 2, 3, 4, 5 give 4, 2, 3, 4,
  // since 1 ^ 5 is 4. No bytes give 0.
  for (int i = 0; i < size; ++i) word[i % 4] ^= bytes[i];
  uint32_t value;
  // Copied in the machine's own byte order, as Seal does when storing the word and Load when
  // reading it back.
  std::memcpy(&value, word, 4);
  return value;
}

void TQmHiscores::Load() {
  std::string data;
  int64_t size = 0;
  const TWholeFile read = ReadWholeFile(str(kFileName), kMaxFileBytes, &data, &size);
  if (read == TWholeFile::kTooLarge) {
    Trace(str::Printf("HiScores: hiscore.dat holds %lld bytes, more than any score file (at most %d). Ignoring it.",
                      static_cast<long long>(size), kMaxFileBytes));
    SetAside();
    return;
  }
  // The last 8 bytes are the check block, so a file of 8 bytes or fewer has no body. It is treated
  // like a missing one: the store stays empty and nothing is moved aside.
  if (read != TWholeFile::kRead || data.size() <= 8) return;
  const int bodySize = static_cast<int>(data.size()) - 8;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Taken over the enciphered bytes, as in Seal, so it does not depend on whether the body
  // deciphers.
  const uint32_t computed = CheckValue(bytes, bodySize);
  // The extra zero byte ends the text for Parse even if the deciphered body fills the rest.
  std::vector<char> text(static_cast<size_t>(bodySize) + 1, '\0');
  TEncryptor& cipher = *mData->cipher;
  const bool bodyOk = cipher.Decrypt(bytes, bodySize, text.data(), bodySize, false) == 0;
  unsigned char check[8] = {0};
  // The block must yield at least the 4 bytes of the stored word; fewer would leave part of the
  // comparison to the zeros set above.
  const bool checkOk = cipher.Decrypt(bytes + bodySize, 8, check, 8, false) == 0 && cipher.GetLastLength() >= 4;
  uint32_t stored = 0;
  std::memcpy(&stored, check, 4);
  bool good = checkOk && stored == computed;
  if (!good) {
    Trace("HiScores: Checksum did not match! Ignoring saved score data.");
  } else if (!bodyOk || !Parse(text.data())) {
    // Text that does not parse is as damaged as a wrong check value: said once and set aside, not read in part.
    Trace("HiScores: the saved score data is not readable. Ignoring it.");
    good = false;
  }
  if (good) return;
  mData->tables.clear();
  mData->medals.clear();
  mData->users.clear();
  SetAside();
}

void TQmHiscores::SetAside() {
  // The next save would replace the file: keep it for the player first.
  const str aside = SetAsideDamagedFile(TFile::ResolvePath(str(kFileName), true));
  if (aside.ByteLength() > 0) Trace(str::Printf("HiScores: the unreadable file is kept as \"%s\".", aside.c_str()));
}

bool TQmHiscores::Parse(const char* text) {
  TiXmlDocument document;
  document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
  // Checked before any record is taken, so a text with an XML error adds nothing to the store.
  if (document.Error()) return false;
  ParseUsers(document);
  ParseScores(document);
  ParseMedals(document);
  return true;
}

void TQmHiscores::ParseUsers(const TiXmlDocument& document) {
  // The records are siblings at the top level with no common root, matching how Save prints them
  // one after another.
  for (const TiXmlElement* e = document.FirstChildElement("user"); e; e = e->NextSiblingElement("user")) {
    TQmHiscoreUserInfo user{Attribute(e, "player"), Attribute(e, "name"), Attribute(e, "pass")};
    mData->users[user.player] = user;
  }
}

void TQmHiscores::ParseScores(const TiXmlDocument& document) {
  for (const TiXmlElement* e = document.FirstChildElement("score"); e; e = e->NextSiblingElement("score")) {
    // A table without rows is not created, so the next score for that mode takes the first-score
    // path in SubmitScore.
    if (!e->FirstChildElement("row")) continue;
    TQmHiscoreTable table;
    table.name = Attribute(e, "name");
    for (const TiXmlElement* r = e->FirstChildElement("row"); r; r = r->NextSiblingElement("row")) {
      TQmHiscoreRow row;
      // Rank and order are taken as stored; ranks are computed again at the next insertion into
      // this table.
      row.rank = IntAttribute(r, "rank");
      row.score = IntAttribute(r, "score");
      row.submit = IntAttribute(r, "submit") >= 1;
      row.guid = Attribute(r, "guid");
      row.name = Attribute(r, "name");
      row.gameData = Attribute(r, "gameData");
      row.version = Attribute(r, "version");
      row.loaded = true;
      table.rows.push_back(row);
    }
    // If two elements carry the same name, the later one replaces the earlier.
    mData->tables[table.name] = table;
  }
}

void TQmHiscores::ParseMedals(const TiXmlDocument& document) {
  for (const TiXmlElement* e = document.FirstChildElement("medals"); e; e = e->NextSiblingElement("medals")) {
    if (Attribute(e, "user").ByteLength() == 0) continue;
    TQmMedalsTable& medals = mData->medals[Attribute(e, "user")];
    // A second element for the same user replaces the first list instead of adding to it.
    medals.clear();
    for (const TiXmlElement* m = e->FirstChildElement("medal"); m; m = m->NextSiblingElement("medal")) {
      TQmMedal medal;
      medal.medalname = Attribute(m, "medalname");
      medal.type = Attribute(m, "type");
      medal.mode = Attribute(m, "mode");
      medal.gameData = Attribute(m, "gameData");
      medal.submit = IntAttribute(m, "submit") >= 1;
      medals.push_back(medal);
    }
  }
}

std::string TQmHiscores::Seal(const std::string& text, TEncryptor& cipher) {
  const int plainSize = static_cast<int>(text.size()) + 1;  // with its NUL
  // Room for the body to grow by up to 8 bytes in the cipher, plus 8 for the check block. A text
  // of 20 characters gives a plain size of 21 and a buffer of 37, of which the body may use 29.
  std::vector<unsigned char> file(static_cast<size_t>(plainSize) + 16);
  if (cipher.Encrypt(text.c_str(), plainSize, file.data(), plainSize + 8, false) != 0) return std::string();
  // Must be fetched before the second Encrypt, which reports its own length. The check block goes
  // directly behind this many bytes, where Load expects it by counting back 8 from the end.
  const int bodySize = cipher.GetLastLength();
  const uint32_t check = CheckValue(file.data(), bodySize);
  unsigned char word[4];
  std::memcpy(word, &check, 4);
  if (cipher.Encrypt(word, 4, file.data() + bodySize, 8, false) != 0) return std::string();
  return std::string(reinterpret_cast<const char*>(file.data()), static_cast<size_t>(bodySize) + 8);
}

void TQmHiscores::Save() {
  if (!mData->saving) return;
  std::string text = "<?xml version=\"1.0\"?>\n";
  for (const auto& entry : mData->users) {
    TiXmlElement user("user");
    user.SetAttribute("player", entry.second.player.c_str());
    user.SetAttribute("name", entry.second.name.c_str());
    user.SetAttribute("pass", entry.second.pass.c_str());
    Print(user, &text);
  }
  for (const auto& entry : mData->tables) {
    TiXmlElement score("score");
    score.SetAttribute("name", entry.second.name.c_str());
    for (const TQmHiscoreRow& row : entry.second.rows) {
      TiXmlElement r("row");
      r.SetAttribute("rank", row.rank);
      r.SetAttribute("score", row.score);
      r.SetAttribute("submit", row.submit ? 1 : 0);
      SetIfNotEmpty(&r, "guid", row.guid);
      SetIfNotEmpty(&r, "name", row.name);
      SetIfNotEmpty(&r, "gameData", row.gameData);
      SetIfNotEmpty(&r, "version", row.version);
      score.InsertEndChild(r);
    }
    Print(score, &text);
  }
  for (const auto& entry : mData->medals) {
    // AddMedal and Load can leave a user with an empty list; no element is written for it.
    if (entry.second.empty()) continue;
    TiXmlElement medals("medals");
    medals.SetAttribute("user", entry.first.c_str());
    for (const TQmMedal& medal : entry.second) {
      TiXmlElement m("medal");
      m.SetAttribute("medalname", medal.medalname.c_str());
      m.SetAttribute("type", medal.type.c_str());
      m.SetAttribute("mode", medal.mode.c_str());
      m.SetAttribute("gameData", medal.gameData.c_str());
      m.SetAttribute("submit", medal.submit ? 1 : 0);
      medals.InsertEndChild(m);
    }
    Print(medals, &text);
  }
  const std::string file = Seal(text, *mData->cipher);
  // An empty result means the cipher failed; returning here leaves the existing file untouched.
  if (file.empty()) return;
  // Written aside and renamed: a full disk must not leave the old scores cut short; a failure is said once.
  if (!WriteFileReplacing(str(kFileName), file.data(), static_cast<int>(file.size())))
    Trace("HiScores: the scores could not be saved to hiscore.dat.");
}

void TQmHiscores::SetProperty(int property, str value) {
  if (property == kPlayerName) mData->player = value;
  else if (property == kGameMode) mData->mode = value;
}

void TQmHiscores::SubmitScore(int score, bool keepBest, str gameData) {
  // A fresh id for a new row; with keepBest it gives way to the id of the row being replaced.
  str guid = MakeUniqueId();
  auto found = mData->tables.find(mData->mode);
  if (found == mData->tables.end()) {
    TQmHiscoreTable& table = mData->tables[mData->mode];
    table.name = mData->mode;
    // The first score of a mode needs no sorting or ranking: it is rank 1 by itself. The flags at
    // the end are loaded and then submit.
    table.rows.push_back(TQmHiscoreRow{1, score, mData->player, gameData, mData->version, true, false, guid});
    Save();
    return;
  }
  std::vector<TQmHiscoreRow>& rows = found->second.rows;
  if (keepBest) {
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      // Rows run from high to low, so the first match is the player's best. Further rows of that
      // player, added without keepBest, stay in place.
      if (it->name != mData->player) continue;
      // An equal score does not replace the old row either, so its game data and id are kept.
      if (it->score >= score) {
        Save();
        return;
      }
      guid = it->guid;
      rows.erase(it);
      // The erase invalidates the iterator, so the loop must end here.
      break;
    }
  }
  // Rank 0 is a placeholder that Rerank fills in once the position is known.
  const TQmHiscoreRow entry{0, score, mData->player, gameData, mData->version, true, false, guid};
  std::vector<TQmHiscoreRow> next;
  // 3 rows make room for 4, but a full table of 500 stays at 500: either its last row drops out or
  // the new score is not added.
  const size_t capacity = std::min(rows.size() + 1, static_cast<size_t>(kMaxRows));
  next.reserve(capacity);
  bool placed = false;
  for (const TQmHiscoreRow& row : rows) {
    if (next.size() == capacity) break;
    // Strictly lower, so a tie goes behind the rows already there. Adding 80 to 90, 80, 70 gives
    // 90, 80, 80 (new), 70.
    if (!placed && row.score < score) {
      next.push_back(entry);
      placed = true;
      if (next.size() == capacity) break;
    }
    next.push_back(row);
  }
  // Reached when no row is lower, including when keepBest removed the only row.
  if (!placed && next.size() < capacity) next.push_back(entry);
  rows.swap(next);
  Rerank(&rows);
  Save();
}

str TQmHiscores::MedalTypeName(bool modeBound) { return str(modeBound ? "type" : "game"); }

void TQmHiscores::AddMedal(str medalName, bool modeBound, str gameData) {
  TQmMedalsTable& medals = mData->medals[mData->player];
  const str type = MedalTypeName(modeBound);
  for (const TQmMedal& medal : medals) {
    // A mode-bound medal can be earned again in another mode, while a whole-game one matches
    // whatever mode it was earned in. A repeat changes nothing and is not saved.
    if (medal.medalname == medalName && medal.type == type && (!modeBound || medal.mode == mData->mode)) return;
  }
  medals.push_back(TQmMedal{medalName, type, mData->mode, gameData, false});
  Save();
}

const TQmMedalsTable* TQmHiscores::CurrentMedals() const {
  // Uses find rather than the index operator, so that asking about a player without medals does
  // not add an empty list.
  auto it = mData->medals.find(mData->player);
  return it == mData->medals.end() ? nullptr : &it->second;
}

int TQmHiscores::GetMedalCount() const {
  const TQmMedalsTable* medals = CurrentMedals();
  return medals ? static_cast<int>(medals->size()) : 0;
}

int TQmHiscores::GetUnsubmittedMedalCount() const {
  const TQmMedalsTable* medals = CurrentMedals();
  int n = 0;
  if (medals) {
    // New medals start with submit false, so each counts until a file is read that marks it as
    // submitted.
    for (const TQmMedal& medal : *medals) n += medal.submit ? 0 : 1;
  }
  return n;
}

bool TQmHiscores::GetMedal(int i, str* medalName, int* modeBound, str* mode, str* gameData) const {
  const TQmMedalsTable* medals = CurrentMedals();
  if (!medals || i < 0 || i >= static_cast<int>(medals->size())) return false;
  const TQmMedal& medal = (*medals)[static_cast<size_t>(i)];
  if (medalName) *medalName = medal.medalname;
  // Any type other than "game" counts as mode-bound, including an empty one from a file that lacks
  // the attribute.
  if (modeBound) *modeBound = medal.type != str("game") ? 1 : 0;
  if (mode) *mode = medal.mode;
  if (gameData) *gameData = medal.gameData;
  return true;
}

const TQmHiscoreTable* TQmHiscores::FindTable(const str& name) const {
  auto it = mData->tables.find(name);
  // The pointer leads into the store itself, so a later SubmitScore for this mode changes the rows
  // behind it.
  return it == mData->tables.end() ? nullptr : &it->second;
}

}  // namespace LS50
