// The saved game of the gameplay window: one "Gamewindow" document with the
// children of the running game's objects, kept in the player's preferences
// under "save.<element>" (the source of every restore) and copied to
// "user:savedgame.xml". The copy is written aside, flushed and renamed, so
// a crash leaves the old copy or the new one.
#include <tinyxml.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "base/settings.h"
#include "base/unsaved_notice.h"
#include "core/files/file.h"
#include "core/files/saved_file.h"
#include "core/files/xml_document.h"
#include "core/services/prefs_db.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "scene/chapter.h"
#include "base/block_system.h"
#include "scene/fx_screen.h"
#include "play/gamewindow.h"
#include "scene/scripts_manager.h"
#include "puzzles/puzzle_launcher.h"
#include "tasks/task_manager.h"
#include "ui/window_manager.h"
#include "gui/gui.h"
#include "scene/game_screen.h"

using LS50::str;

namespace {

LS50::TPrefsDB* Prefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}

int CurrentUser(LS50::TPrefsDB* prefs) { return prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal); }

str PrintDocument(const TiXmlNode& node) {
  TiXmlPrinter printer;
  node.Accept(&printer);
  return str(printer.CStr());
}

// The copy as a document; false when it is missing, too large or damaged
// (told in the log, so a player's log shows it: the next save writes it
// whole).
bool ReadCopy(LS50::TiXmlDocument* document) {
  std::string text;
  if (!TSettings::ReadSavedGameCopy(&text)) return false;
  document->Parse(text.c_str());
  if (!document->Error()) return true;
  LS50::Trace(str::Printf("Gamewindow: the copy user:savedgame.xml is damaged (%s); the saved game of the preferences "
                          "is used and the copy is written whole at the next save.",
                          document->ErrorDesc()));
  return false;
}

// The text of a saved game that cannot be played, kept beside the player's
// files before the next save replaces it ("save.<element>.xml.damaged",
// numbered when one is there already); the player is told where.
void KeepUnreadableSave(const str& key, const str& text) {
  const str native = LS50::TFile::GetUserFolder() + "/" + key + ".xml";
  str aside;
  if (LS50::WriteNativeFileReplacing(native, text.c_str(), text.ByteLength())) aside = LS50::SetAsideDamagedFile(native);
  if (aside.ByteLength() == 0) {
    LS50::Trace(str::Printf("Gamewindow: the unreadable saved game %s could not be kept aside (%s).", key.c_str(),
                            std::strerror(errno)));
    return;
  }
  LS50::Trace(str::Printf("Gamewindow: the unreadable saved game %s is kept as \"%s\".", key.c_str(), aside.c_str()));
  TUnreadableSaveNotice::Report(aside);
}

}  // namespace

str TGamewindow::SaveKey() const { return str::Printf("save.%s", mElement ? mElement->mName.c_str() : ""); }

TiXmlElement* TGamewindow::CreateSaveDocument(TiXmlNode* parent) {
  auto* root = new TiXmlElement("Gamewindow");
  if (parent) parent->LinkEndChild(root);
  // An open puzzle keeps its state in global states: written before the
  // chapter saves them.
  if (mPuzzleLauncher) mPuzzleLauncher->SaveOpenPuzzle();
  // A window whose game was never built (or was taken down) still writes the
  // display's and blocks' children, so the readers find the seven in order.
  if (mTaskManager) mTaskManager->Save(root);
  if (mScriptsManager) mScriptsManager->Save(root);
  if (mChapter) mChapter->Save(root);
  if (mBlockSystem)
    mBlockSystem->Save(root);
  else
    root->LinkEndChild(new TiXmlElement("blocksystem"));
  if (mGui)
    mGui->Save(root);
  else
    root->LinkEndChild(new TiXmlElement("Gui"));
  TAmbientSystem::Instance()->Save(root);
  TSoundSystem::Instance()->Save(root);
  return root;
}

bool StoreSavedGame(const str& key, const str& text, bool writeCopy) {
  LS50::TPrefsDB* prefs = Prefs();
  // A value that was not stored is not saved, whatever the commit says.
  const bool stored = prefs && prefs->SetStr(key, text, CurrentUser(prefs), false);
  const bool saved = stored && TSettings::SaveAndSign();
  if (writeCopy && !LS50::WriteFileReplacing("user:savedgame.xml", text.c_str(), text.ByteLength()))
    LS50::Trace(str::Printf("Gamewindow: the copy user:savedgame.xml could not be written (%s); the saved game is kept.",
                            std::strerror(errno)));
  return saved;
}

str ReadStoredSavedGame(const str& key) {
  LS50::TPrefsDB* prefs = Prefs();
  return prefs ? prefs->GetStr(key, "no", CurrentUser(prefs)) : str();
}

bool TGamewindow::Save() {
  TiXmlDocument document;
  CreateSaveDocument(&document);
  const str text = PrintDocument(document);
  if (mElement) StoreSavedLevel(mElement->mName);
  if (!StoreSavedGame(SaveKey(), text, !bKeepCopy)) {
    // The preferences hold a value that did not reach their file until a
    // commit that works (any later save, or the one as the game ends).
    const bool held = ReadStoredSavedGame(SaveKey()) == text;
    LS50::Trace(str::Printf("Gamewindow: the game could not be saved (%s, %d bytes); %s", SaveKey().c_str(),
                            text.ByteLength(),
                            held ? "it is held and written at the next save that works, or when the game ends."
                                 : "it is not kept."));
    return false;
  }
  // Said like the failed save above: a log without this line holds no save that reached the player's file.
  LS50::Trace(str::Printf("Gamewindow: saved %s, %d bytes.", SaveKey().c_str(), text.ByteLength()));
  return true;
}

void TGamewindow::StoreSavedLevel(const str& name) { SetUserKey(bBonus ? "savedbonuslevel" : "savedlevel", name); }

TiXmlDocument* TGamewindow::ReadSaveDocument() {
  if (!Prefs()) return nullptr;
  const str text = ReadStoredSavedGame(SaveKey());
  if (text.ByteLength() == 0) return nullptr;
  // The engine's document: its parse is safe on a text cut inside a
  // multi-byte sequence, which a damaged profile can hold.
  auto* document = new LS50::TiXmlDocument;
  document->Parse(text.c_str());
  // Told in the log: a damaged save would otherwise vanish behind a new game unexplained.
  if (document->Error() && text != "no")
    LS50::Trace(str::Printf("Gamewindow: the saved game %s cannot be read (%s).", SaveKey().c_str(),
                            document->ErrorDesc()));
  return document;
}

void TGamewindow::ClearSave() {
  LS50::TPrefsDB* prefs = Prefs();
  if (!prefs) return;
  const int user = CurrentUser(prefs);
  prefs->SetStr(SaveKey(), "no", user, false);
  TSettings::SaveAndSign();
  prefs->SetInt("gamemode_is_chosen", 0, user, false);
  TSettings::SaveAndSign();
}

void TGamewindow::RestoreSavedParts(TiXmlElement* saved) {
  if (!saved) return;
  // After the chapter: the display's clue cards and levels belong to its
  // scenes.
  if (mGui) mGui->Load(saved->FirstChildElement("Gui"));
  // No save writes these two; a document that has them is restored.
  if (mFxGameScreen) mFxGameScreen->Load(saved->FirstChildElement("fxgs"));
  if (mFxGui) mFxGui->Load(saved->FirstChildElement("fxgui"));
  if (mTaskManager) mTaskManager->Load(saved->FirstChildElement("TaskManager"));
  if (mScriptsManager) mScriptsManager->Load(saved->FirstChildElement("ScriptManager"));
  TAmbientSystem::Instance()->Load(saved->FirstChildElement("AmbientSystem"));
  TSoundSystem::Instance()->Load(saved->FirstChildElement("SoundSystem"));
  // After the tasks: a restored task that takes a block again does not
  // count it twice.
  if (mBlockSystem) mBlockSystem->Load(saved->FirstChildElement("blocksystem"));
}

bool TGamewindow::RestorePlayable(TiXmlElement* saved, const char* from) {
  LoadGame(mElement, saved);
  // A save that names a scene the chapter no longer has cannot be played.
  if (mChapter && mChapter->GetCurrentSceneName().ByteLength() > 0) return true;
  LS50::Trace(str::Printf("Gamewindow: the saved game %s of %s names no scene of the chapter.", SaveKey().c_str(),
                          from));
  // Everything the load built goes before another game builds it again.
  TearDownGame();
  return false;
}

bool TGamewindow::RestoreOrStartNew() {
  LS50::TiXmlDocument copy;
  const bool copyRead = ReadCopy(&copy);
  std::unique_ptr<TiXmlDocument> document(ReadSaveDocument());
  const str stored = document ? ReadStoredSavedGame(SaveKey()) : str();
  // No saved game ("no" after a new game or a finished chapter): a new one.
  if (!document || stored == "no") return false;
  TiXmlElement* saved = document->Error() ? nullptr : document->FirstChildElement("Gamewindow");
  if (saved && RestorePlayable(saved, "the preferences")) {
    // Where the game came from (preferences, copy or a fresh start) is told: a recovery is no secret.
    LS50::Trace(str::Printf("Gamewindow: restored %s in scene %s.", SaveKey().c_str(),
                            mChapter->GetCurrentSceneName().c_str()));
    return true;
  }
  // Mends: the chapter started afresh and its first save replaced the
  // intact copy, which was never read. The copy of this chapter's game is
  // played when it can be.
  TiXmlElement* copied = copyRead ? copy.FirstChildElement("Gamewindow") : nullptr;
  const TiXmlElement* chapter = copied ? copied->FirstChildElement("Chapter") : nullptr;
  const char* name = chapter ? chapter->Attribute("name") : nullptr;
  if (name && mElement && mElement->mName == name && RestorePlayable(copied, "the copy user:savedgame.xml")) {
    LS50::Trace(str::Printf("Gamewindow: restored %s in scene %s from the copy user:savedgame.xml.",
                            SaveKey().c_str(), mChapter->GetCurrentSceneName().c_str()));
    TUnreadableSaveNotice::ReportRecovered();
    return true;
  }
  LS50::Trace(str::Printf("Gamewindow: the saved game %s cannot be played; the chapter starts afresh.",
                          SaveKey().c_str()));
  KeepUnreadableSave(SaveKey(), stored);
  // Another chapter's whole saved game in the copy outlives the fresh start.
  if (name && mElement && mElement->mName != name) {
    bKeepCopy = true;
    LS50::Trace(str::Printf("Gamewindow: the copy user:savedgame.xml holds the saved game of %s; the fresh start "
                            "leaves it as it is.", name));
  }
  return false;
}
