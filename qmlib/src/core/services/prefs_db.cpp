#include "core/services/prefs_db.h"

#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db_data.h"
#include "core/base/str_format.h"

namespace LS50 {

namespace {
// The current user id before "curuser" is read; GetCurrentUser never answers it.
const int kNotRead = -2;
}

TPrefsDB::TPrefsDB(bool writable, TPrefsCommitObserver* observer)
    : TEncryptor(TPlatform::GetSetting("encryptionkey", str())),
      mKeyText(TPlatform::GetSetting("encryptionkey", str())),
      mWritable(writable),
      mData(nullptr),
      mCurUserKey("curuser"),
      mCurrentUser(kNotRead) {
  if (mKeyText.ByteLength() == 0) Trace("ERROR: No encryption key set before TPrefsDB construction!");
  mData = new TPrefsDBData(TFile::ResolvePath(str("user:prefsdb.dat"), false), writable, this, observer);
}

TPrefsDB::~TPrefsDB() { delete mData; }

int TPrefsDB::GetCurrentUser() {
  if (mCurrentUser == kNotRead) {
    const int user = GetInt(mCurUserKey, -1, kGlobal);
    // An index past the existing users names nobody; writing through it
    // would make every user up to it.
    mCurrentUser = user < 0 || user >= GetUserCount() ? -1 : user;
    mCache.clear();
  }
  return mCurrentUser;
}

bool TPrefsDB::GetCached(const str& key, str* value) const {
  auto it = mCache.find(key);
  if (it == mCache.end() || it->second.ByteLength() == 0) return false;
  *value = it->second;
  return true;
}

str TPrefsDB::GetStr(str key, str defaultValue, int user) {
  if (user < kCurrentUser) return defaultValue;
  // The global "curuser" is read through user -1, so it never asks itself.
  const bool current = user == kCurrentUser || (user >= 0 && user == GetCurrentUser());
  const int c = current ? GetCurrentUser() : -1;
  str value;
  if (current && key != mCurUserKey && GetCached(key, &value)) return value;
  if (user >= 0 && !current) return mData->GetUserValue(user, key, defaultValue);
  if (current && c >= 0) {
    value = mData->GetUserValue(c, key, defaultValue);
    mCache[key] = value;
    return value;
  }
  return GetGlobal(key, defaultValue);
}

// Globals are deciphered from storage once; writes through SetStr keep the
// copy current. Kept because SQLite answers each read with a statement and
// a decipher, where the view store it stands in for was searched in memory.
str TPrefsDB::GetGlobal(const str& key, const str& defaultValue) {
  auto it = mGlobalCache.find(key);
  if (it == mGlobalCache.end()) {
    TGlobal entry;
    // A value no key can hold tells a missing key from a stored one.
    static const str kMissing("\x01missing\x01");
    entry.value = mData->GetGlobal(key, kMissing);
    entry.present = entry.value != kMissing;
    it = mGlobalCache.emplace(key, entry).first;
  }
  return it->second.present ? it->second.value : defaultValue;
}

int TPrefsDB::GetInt(str key, int defaultValue, int user) {
  return GetStr(key, qmStrFormat::Format("%d", defaultValue), user).ToInt();
}

int TPrefsDB::GetIntWithin(str key, int defaultValue, int lowest, int highest, int user) {
  const int value = GetInt(key, defaultValue, user);
  if (value >= lowest && value <= highest) return value;
  Trace(str::Printf("TPrefsDB: the stored \"%s\" %d is out of range (%d to %d); %d is used.", key.c_str(), value,
                    lowest, highest, defaultValue));
  return defaultValue;
}

bool TPrefsDB::SetStr(str key, str value, int user, bool commit) {
  if (user < kCurrentUser) return false;
  const bool current = user == kCurrentUser || (user >= 0 && user == GetCurrentUser());
  const int c = current ? GetCurrentUser() : -1;
  bool stored = false;
  if (user >= 0 && !current) {
    stored = mData->SetUserValue(user, key, value);
  } else if (current && c >= 0) {
    stored = mData->SetUserValue(c, key, value);
    if (stored) mCache[key] = value;
    else mCache.erase(key);
  } else {
    // Any global write may have changed "curuser": read it again next time.
    mCurrentUser = kNotRead;
    stored = mData->SetGlobal(key, value);
    mGlobalCache.erase(key);
  }
  if (commit && mWritable) return mData->Commit() && stored;
  return stored;
}

bool TPrefsDB::SetInt(str key, int value, int user, bool commit) {
  return SetStr(key, qmStrFormat::Format("%d", value), user, commit);
}

bool TPrefsDB::Save() { return !mWritable || mData->Commit(); }

bool TPrefsDB::WasSetAside() const { return mData->WasSetAside(); }
const str& TPrefsDB::GetSetAsidePath() const { return mData->GetSetAsidePath(); }

const str& TPrefsDB::GetFailure() const { return mData->GetFailure(); }

void TPrefsDB::RecoverFile() { TPrefsDBData::Recover(TFile::ResolvePath(str("user:prefsdb.dat"), false)); }

int TPrefsDB::GetUserCount() { return mData->GetUserCount(); }

int TPrefsDB::AddUser(bool commit) {
  const int user = mData->AddUser();
  // The new user may be the one "curuser" names.
  mCurrentUser = kNotRead;
  if (commit && mWritable) mData->Commit();
  return user;
}

void TPrefsDB::DeleteUser(int n, bool commit) {
  if (n < GetUserCount()) mData->DeleteUser(n);
  // The ids after n moved down: values cached under the old id would be
  // another player's.
  mCurrentUser = kNotRead;
  if (commit && mWritable) mData->Commit();
}

}  // namespace LS50
