// The native functions of the window language, registered in every window
// script state. Each reads its own arguments; wrong types read as 0, "" or
// false and a window that is not found makes the call do nothing.
#include <cstdlib>
#include <cstring>
#include <random>

#include <lua.hpp>

#include "audio/sound.h"
#include "audio/video_window_lua.h"
#include "core/script/lua_bind.h"
#include "core/script/lua_message.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "core/script/window_script.h"
#include "platform/flash_movie.h"
#include "render/texture.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"
#include "ui/window_renderer.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

// Upvalue 1 is the script pointer that RegisterNatives binds into each closure. It is light
// userdata, a bare pointer that Lua neither owns nor keeps alive, so the natives may run only
// while the TWindowScript exists.
TWindowScript* Self(lua_State* L) {
  return static_cast<TWindowScript*>(lua_touserdata(L, lua_upvalueindex(1)));
}

str Arg(lua_State* L, int index) { return LPCD::Get(LPCD::TypeWrapper<str>(), L, index); }
int IntArg(lua_State* L, int index) { return LPCD::Get(LPCD::TypeWrapper<int>(), L, index); }
bool BoolArg(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }

// Returns 1, the number of results Lua expects back from a native, so a native can end with
// "return PushStr(...)". A native with several results ignores this value and returns its own
// count, as StripKeyFromLabel does.
int PushStr(lua_State* L, const str& value) {
  LPCD::Push(L, value);
  return 1;
}
int PushBool(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}

TWindowManager* Manager() { return TWindowManager::GetInstance(); }
// Null stands both for no manager and for no open modal; callers that go through here need no
// separate check of the manager.
TModalWindow* TopModal() { return Manager() ? Manager()->GetTopModal() : nullptr; }

TWindow* FindUnderTop(const str& name) {
  TModalWindow* top = TopModal();
  return top ? top->FindChildWindow(name, -1) : nullptr;
}

// The first window of that name under the top modal, else under each of its
// ancestors in turn.
TWindow* FindUnderTopOrAncestors(const str& name) {
  // The walk starts at the top modal itself and goes up the parent chain, so the match nearest to
  // the top wins when several levels hold the same name.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TWindow* found = w->FindChildWindow(name, -1)) return found;
  }
  return nullptr;
}

// ---- random numbers, timer, settings ----

// Mends a crash when scripts run before the platform exists (tools,
// tests): a local generator stands in for the platform's.
std::mt19937& Fallback() {
  // The seed is fixed and the generator lives for the whole process, so without a platform each
  // run draws the same sequence. RandRange and RandFloat share it: a call to one shifts what the
  // other returns next.
  static std::mt19937 generator(5489u);
  return generator;
}

int RandRange(lua_State* L) {
  int a = IntArg(L, 1), b = IntArg(L, 2);
  int value;
  if (TPlatform* platform = TPlatform::GetInstance()) {
    value = platform->RandRange(a, b);
  } else {
    // Both ends are included. With a = 1 and b = 6, unit lies in [0, 1), the product in [0, 6),
    // the cut to int gives 0 to 5 and the result is 1 to 6. The width is computed in double
    // because b - a + 1 could overflow an int for far-apart bounds.
    double unit = std::generate_canonical<double, 32>(Fallback());
    value = a + static_cast<int>((static_cast<double>(b) - a + 1) * unit);
  }
  lua_pushnumber(L, static_cast<unsigned int>(value));
  return 1;
}

int RandFloat(lua_State* L) {
  TPlatform* platform = TPlatform::GetInstance();
  lua_pushnumber(L, platform ? platform->RandFloat()
                             : std::generate_canonical<float, 24>(Fallback()));
  return 1;
}

int GetTimer(lua_State* L) {
  lua_pushnumber(L, TPlatform::GetTimer());
  return 1;
}

int GetConfig(lua_State* L) { return PushStr(L, TPlatform::GetSetting(Arg(L, 1), Arg(L, 2))); }
int IsEnabled(lua_State* L) { return PushBool(L, TPlatform::GetSettingBool(Arg(L, 1))); }

// ---- building windows ----

int PostCreate(lua_State* L) {
  TWindow* current = Self(L)->GetCurrentWindow();
  if (!current) return 0;
  // TLuaTable is given the state but no index, so the description is first copied to the top of
  // the stack, as AddWindow does too.
  lua_pushvalue(L, 1);
  TLuaTable table(L);
  TWindowStyle style(&table);
  current->PostChildrenInit(style);
  return 0;
}

int GenericCreate(lua_State* L) {
  // Drops extra arguments, or pads a missing one with nil, so that argument 1 is on top of the
  // stack, where the member function looks for the description.
  lua_settop(L, 1);
  Self(L)->GenericCreate(L);
  return 0;
}

int SetWindowName(lua_State* L) {
  if (TWindow* current = Self(L)->GetCurrentWindow()) current->SetName(Arg(L, 1));
  return 0;
}

int PopWindowNative(lua_State* L) {
  // Each GenericCreate leaves exactly one entry on the context stack, even when it creates no
  // window, and this call takes it off again. The two must stay paired, or later windows are added
  // under the wrong parent. The bottom entry stays however often this is called.
  Self(L)->PopWindow();
  return 0;
}

int DoSelectLayer(lua_State* L) {
  if (TLayeredWindow* layered = WindowCast<TLayeredWindow>(Self(L)->GetCurrentWindow())) {
    layered->SelectLayer(IntArg(L, 1));
  }
  return 0;
}

int DoFitToChildren(lua_State* L) {
  if (TWindow* current = Self(L)->GetCurrentWindow()) current->FitToChildren();
  return 0;
}

int SetPosition(lua_State* L) {
  TWindow* w = FindUnderTop(Arg(L, 1));
  if (!w) return 0;
  int x = IntArg(L, 2), y = IntArg(L, 3);
  // Width and height are local copies that only serve to resolve the position. Nothing writes them
  // back, so this function sets a position and no size.
  int width = w->GetWidth(), height = w->GetHeight();
  TWindow* parent = w->GetParent();
  TWindow::ResolveAxis(x, width, false, false, parent != nullptr, parent ? parent->GetWidth() : 0);
  TWindow::ResolveAxis(y, height, false, false, parent != nullptr,
                       parent ? parent->GetHeight() : 0);
  w->SetPosition(x, y);
  return 0;
}

int DestroyWindow(lua_State* L) {
  TWindow* current = Self(L)->GetCurrentWindow();
  TWindow* w = current ? current->FindChildWindow(Arg(L, 1), -1) : nullptr;
  // All conditions are tested before anything changes. Without a manager the window would be taken
  // from its parent with nothing left to destroy it.
  if (!w || !w->GetParent() || !Manager()) return 0;
  // The window is detached from its parent before it is handed over for destruction, so the parent
  // no longer lists it as a child in the meantime.
  w->GetParent()->RemoveChild(w);
  Manager()->SafeDestroyWindow(w);
  return 0;
}

// ---- labels, hot keys, buttons ----

int GetLabel(lua_State* L) {
  str name = Arg(L, 1);
  // Having no modal at all gives an empty string, while an open modal without that window gives
  // the name plus "_is_not_found". FindUnderTop returns null for both, hence the separate test
  // here.
  if (!TopModal()) return PushStr(L, str());
  TWindow* w = FindUnderTop(name);
  if (!w) return PushStr(L, name + "_is_not_found");
  // The text is looked for before the button test, so a button with a label window answers with
  // its label, and only a button without one answers with an empty string.
  if (TText* text = FindLabelWindow(w)) return PushStr(L, text->GetText());
  if (WindowCast<TButton>(w)) return PushStr(L, str());
  return PushStr(L, name + "_is_not_a_TText_window_or_TButton");
}

int SetLabel(lua_State* L) {
  if (!TopModal()) return 0;
  if (TText* text = FindLabelWindow(FindUnderTop(Arg(L, 1)))) text->SetText(Arg(L, 2));
  return 0;
}

int RegisterHotkeyNative(lua_State* L) {
  str key = Arg(L, 1);
  if (key.ByteLength() > 0 && TopModal()) TopModal()->SetHotKey(key, Arg(L, 2));
  return 0;
}

int TagHotKey(lua_State* L) {
  str key = Arg(L, 1);
  str label = Arg(L, 2);
  if (key.ByteLength() == 0 || lua_isnil(L, 2)) return PushStr(L, label);
  // Only the last character of the key counts, so the "@S" form that StripKeyFromLabel produces
  // works as well as a plain "S".
  unsigned int last = key.GetChar(-1);
  str needle(last);
  int at = label.Find(needle, str::TFlags(str::kNoCase));
  if (at < 0) return PushStr(L, label);
  // The marked letter is copied from the label, not from the key, so its case survives the
  // caseless search: key "@s" with label "Save" gives "<u>S</u>ave".
  str result = label.Substr(0, at) + "<u>" + label.Substr(at, 1) + "</u>" + label.Substr(at + 1);
  return PushStr(L, result);
}

int StripKeyFromLabel(lua_State* L) {
  str label = Arg(L, 1);
  int amp = label.FindChar('&');
  str key;
  if (amp >= 0) {
    // The character must be read before the ampersand is erased, because the erase shifts the
    // positions. "&Save" gives the label "Save" and the key "@S".
    unsigned int c = label.GetChar(amp + 1);
    label.Erase(amp, 1);
    // Only ASCII characters become a key. For others the ampersand is still removed, but the key
    // stays empty, which RegisterHotkeyNative and TagHotKey take as no key.
    if (c > 0 && c < 128) key = str("@") + str(c);
  }
  PushStr(L, label);
  PushStr(L, key);
  return 2;
}

int SetCommand(lua_State* L) {
  TButton* button = WindowCast<TButton>(FindUnderTop(Arg(L, 1)));
  // A command that is neither a function nor nil would end the waiting script with an error on the click.
  if (!button || !(lua_isfunction(L, 2) || lua_isnoneornil(L, 2))) return 0;
  // TLuaFunction gets no index either, so the command is copied to the top. Nil takes the same
  // path, so it reaches SetAction too instead of leaving the button untouched.
  lua_pushvalue(L, 2);
  button->SetAction(new TButton::LuaAction(new TLuaFunction(L)));
  return 0;
}

int SetWindowVisible(lua_State* L) {
  TWindow* w = FindUnderTopOrAncestors(Arg(L, 1));
  // The result tells whether the window was found, not whether it is now visible: hiding a window
  // that exists returns true.
  if (!w) return PushBool(L, false);
  if (BoolArg(L, 2)) {
    w->AddFlags(kWindowVisible);
  } else {
    w->ClearFlags(kWindowVisible);
    // A button that is being hidden gets its mouse-leave call from here, wherever the pointer is.
    if (WindowCast<TButton>(w)) w->OnMouseLeave();
  }
  if (Manager()) Manager()->Invalidate();
  return PushBool(L, true);
}

int GetButtonToggleState(lua_State* L) {
  TButton* button = WindowCast<TButton>(FindUnderTopOrAncestors(Arg(L, 1)));
  return PushBool(L, button && button->GetToggleState());
}

int SetButtonToggleState(lua_State* L) {
  str name = Arg(L, 1);
  bool on = BoolArg(L, 2);
  // Unlike GetButtonToggleState, which looks only at the first window of that name, this goes on
  // through all ancestors and sets the matching button found at each level. A window of that name
  // that is no button is passed over.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TButton* button = WindowCast<TButton>(w->FindChildWindow(name, -1))) {
      button->SetToggleState(on);
    }
  }
  return 0;
}

int RealSetFocus(lua_State* L) {
  TWindow* current = Self(L)->GetCurrentWindow();
  TWindow* w = current ? current->FindChildWindow(Arg(L, 1), -1) : nullptr;
  if (w && Manager()) Manager()->SetFocus(w);
  return 0;
}

// ---- drawing ----

int FillRect(lua_State* L) {
  TWindowManager* manager = Manager();
  TWindow* screen = manager ? reinterpret_cast<TWindow*>(manager->GetScreen()) : nullptr;
  if (!screen) return 0;
  // An argument that is not a table leaves its four values at 0, and a missing entry reads as 0 as
  // well. A colour given with three entries therefore has 0 as its fourth component.
  int r[4] = {0, 0, 0, 0};
  float c[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    if (lua_istable(L, 1)) {
      // Lua arrays start at 1, so entry i + 1 fills slot i. The value is popped after each read to
      // keep the stack level.
      lua_rawgeti(L, 1, i + 1);
      r[i] = static_cast<int>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    if (lua_istable(L, 2)) {
      lua_rawgeti(L, 2, i + 1);
      c[i] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
  }
  TWindowRenderer* renderer = TWindowRenderer::Get();
  TRect rect(r[0], r[1], r[2], r[3]);
  // Drawing is limited to the part of the rectangle that lies on the screen. Each pushed clip
  // needs its pop, or whatever is drawn next would stay clipped to this rectangle.
  renderer->PushClipRect(rect.Intersect(screen->GetScreenRect()));
  renderer->FillRect(rect, TColor(c[0], c[1], c[2], c[3]));
  renderer->PopClipRect();
  return 0;
}

int UpdateWindow(lua_State*) {
  if (Manager()) Manager()->Invalidate();
  return 0;
}

int StringToClipboard(lua_State* L) {
  TPlatform* platform = TPlatform::GetInstance();
  return PushBool(L, platform && platform->SetClipboardText(Arg(L, 1)));
}

// ---- modal windows ----

int PushModalNative(lua_State* L) {
  // An empty id tells the script that no modal was pushed.
  if (!Manager()) return PushStr(L, str());
  TModalWindow* modal = new TModalWindow;
  modal->SetName(Arg(L, 1));
  Manager()->PushModal(modal);
  return PushStr(L, modal->GetHexId());
}

int ClearModalChildren(lua_State*) {
  if (TModalWindow* top = TopModal()) {
    // The modal itself stays open. It loses its tasks first, then its children, and is left with
    // size 0 by 0 at position 0, 0.
    top->ClearTasks();
    top->DeleteChildren();
    top->SetSize(0, 0);
    top->SetPosition(0, 0);
  }
  return 0;
}

int GetWindowDepth(lua_State* L) {
  int depth = 0;
  // The top modal counts as well: with two ancestors above it the depth is 3, and without a modal
  // it is 0.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
  lua_pushnumber(L, depth);
  return 1;
}

int DoPopModalNative(lua_State* L) {
  if (Manager()) Manager()->DoPopModal(Arg(L, 1));
  return 0;
}

// ---- messages ----

int HandleGetMessage(lua_State* L) { return Self(L)->HandleGetMessage(L); }

int CreateNamedMessage(lua_State* L) {
  TMessage::PushToLua(L, new TMessage(IntArg(L, 1), Arg(L, 2), nullptr));
  return 1;
}

int CreateCloseMessage(lua_State* L) {
  TWindow* current = Self(L)->GetCurrentWindow();
  // The id is taken when the message is made, so the message keeps naming this window even if the
  // context stack has moved on by the time it is posted.
  str id = current ? current->GetHexId() : str();
  TMessage::PushToLua(L, new TMessage(TMessage::kCloseWindow, id, nullptr));
  return 1;
}

// Both mend a crash: a value that is no userdata was read as a message.
int PostMessageNative(lua_State* L) {
  if (!Manager() || !lua_isuserdata(L, 1)) return 0;
  // The wrapper is built from the state alone, so the message must be the top value. When the
  // wrapper reaches PushMessage, that function pushes the held Lua value for the script and
  // deletes the wrapper.
  lua_settop(L, 1);
  Manager()->PostMessage(new TLuaMessageWrapper(L));
  return 0;
}

int PostMessageToParent(lua_State* L) {
  if (!Manager() || !lua_isuserdata(L, 1)) return 0;
  lua_settop(L, 1);
  TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L);
  TModalWindow* top = TopModal();
  // Must be set before the wrapper is posted, since the manager has it from then on. It is null
  // when there is no top modal or the modal has no parent.
  wrapper->mData = top ? top->GetParent() : nullptr;
  Manager()->PostMessage(wrapper);
  return 0;
}

int GetStringNative(lua_State* L) {
  str id = Arg(L, 1);
  // A leading '#' marks literal text: "#Hello" gives "Hello" without a lookup. The test comes
  // before the platform is needed, so literals also work without a string table.
  if (id.GetChar(0) == '#') return PushStr(L, id.Substr(1));
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  if (!strings) return PushStr(L, id);  // mends a crash before the string table exists
  return PushStr(L, strings->GetString(id, Arg(L, 2), Arg(L, 3), Arg(L, 4), Arg(L, 5), Arg(L, 6)));
}

int PlaySound(lua_State* L) {
  // Played once and let go: the instance plays on by itself.
  if (boost::shared_ptr<TSound> sound = TSound::Get(Arg(L, 1), true)) sound->Play(false, 0);
  return 0;
}

// ---- asset descriptions ----

int LoaderReset(lua_State* L) {
  Self(L)->ResetLoaders();
  return 0;
}
int LoadNative(lua_State* L) {
  Self(L)->LoadAssets(Arg(L, 1), Arg(L, 2));
  return 0;
}
int UnloadNative(lua_State* L) {
  Self(L)->UnloadAssets(Arg(L, 1), Arg(L, 2));
  return 0;
}

// ---- movies ----

int StartMovieNative(lua_State* L) {
  // An empty file name returns false and leaves a running movie alone. Any other name closes the
  // running movie first, so if the new one fails to start, none is left.
  return PushBool(L, Self(L)->StartMovie(Arg(L, 1), BoolArg(L, 2), BoolArg(L, 3)));
}
int IsMoviePlaying(lua_State* L) {
  TFlashMovie* movie = Self(L)->GetMovie();
  return PushBool(L, movie && movie->IsPlaying());
}
int IsMovieReady(lua_State* L) {
  TFlashMovie* movie = Self(L)->GetMovie();
  return PushBool(L, movie && movie->IsReady());
}
int StopMovie(lua_State* L) {
  Self(L)->CloseMovie();
  return 0;
}
int GetMovieVariable(lua_State* L) {
  TFlashMovie* movie = Self(L)->GetMovie();
  // Argument 2 is the default: the script gets it back unchanged when no movie is playing, and
  // otherwise it goes along with the query.
  if (!movie || !movie->IsPlaying()) return PushStr(L, Arg(L, 2));
  return PushStr(L, movie->GetVariable(Arg(L, 1), Arg(L, 2)));
}
int SetMovieVariable(lua_State* L) {
  TFlashMovie* movie = Self(L)->GetMovie();
  if (!movie || !movie->IsPlaying()) return PushBool(L, false);
  movie->SetVariable(Arg(L, 1), Arg(L, 2));
  // True means that a movie was playing and was given the value, not that the movie knows a
  // variable of that name.
  return PushBool(L, true);
}

int SetBitmap(lua_State* L) {
  TImage* image = WindowCast<TImage>(FindUnderTop(Arg(L, 1)));
  if (!image) return 0;
  const str name = Arg(L, 2);
  // Mends an image drawn at scale 0 (unseen) when a direct call leaves the scale out.
  const double scale = lua_isnumber(L, 3) ? lua_tonumber(L, 3) : 1.0;
  // No name clears the image: a texture asked for by an empty name would only fail to load.
  boost::shared_ptr<TTexture> texture = name.ByteLength() > 0 ? TTexture::Get(name) : boost::shared_ptr<TTexture>();
  // A missing picture is named: the image would otherwise just stay blank without a word.
  if (name.ByteLength() > 0 && !texture) Trace(str::Printf("SetBitmap: no texture %s", name.c_str()));
  // Also reached with a null texture, after an empty name as well as after a failed load, so the
  // image does not keep its former picture in either case.
  image->SetTexture(texture, static_cast<float>(scale));
  return 0;
}

int ImageLoaded(lua_State* L) {
  TImage* image = WindowCast<TImage>(FindUnderTop(Arg(L, 1)));
  // False covers three cases: no window of that name, a window that is no image, and an image
  // without a texture.
  return PushBool(L, image && image->GetTexture());
}

// Pairs the global name that scripts call with its C++ function. The two may differ, as with
// "PopWindow" and PopWindowNative; scripts depend on the name in the table.
struct TNative {
  const char* name;
  lua_CFunction function;
};

// Plain natives over the window script rather than the typed glue: some must
// tell a missing argument from 0 (SetBitmap's scale), which the glue cannot
// (mends an image drawn at scale 0, unseen).
const TNative kNatives[] = {
    {"RandRange", RandRange},
    {"RandFloat", RandFloat},
    {"LoaderReset", LoaderReset},
    {"_Load", LoadNative},
    {"_Unload", UnloadNative},
    {"PostCreate", PostCreate},
    {"GetLabel", GetLabel},
    {"_RegisterHotkey", RegisterHotkeyNative},
    {"SetLabel", SetLabel},
    {"TagHotKey", TagHotKey},
    {"_SetBitmap", SetBitmap},
    {"SetPosition", SetPosition},
    {"PlaySound", PlaySound},
    {"SetCommand", SetCommand},
    {"StripKeyFromLabel", StripKeyFromLabel},
    {"SetWindowName", SetWindowName},
    {"FillRect", FillRect},
    {"GetTimer", GetTimer},
    {"GetConfig", GetConfig},
    {"IsEnabled", IsEnabled},
    {"DoSelectLayer", DoSelectLayer},
    {"SetWindowVisible", SetWindowVisible},
    {"GetButtonToggleState", GetButtonToggleState},
    {"SetButtonToggleState", SetButtonToggleState},
    {"PopWindow", PopWindowNative},
    {"RealSetFocus", RealSetFocus},
    {"StringToClipboard", StringToClipboard},
    {"UpdateWindow", UpdateWindow},
    {"PushModal", PushModalNative},
    {"ClearModalChildren", ClearModalChildren},
    {"GetWindowDepth", GetWindowDepth},
    {"DoPopModal", DoPopModalNative},
    {"HandleGetMessage", HandleGetMessage},
    {"GenericCreate", GenericCreate},
    {"CreateNamedMessage", CreateNamedMessage},
    {"CreateCloseMessage", CreateCloseMessage},
    {"PostMessage", PostMessageNative},
    {"PostMessageToParent", PostMessageToParent},
    {"_GetString", GetStringNative},
    {"_StartMovie", StartMovieNative},
    {"_IsMoviePlaying", IsMoviePlaying},
    {"IsMovieReady", IsMovieReady},
    {"StopMovie", StopMovie},
    {"_GetMovieVariable", GetMovieVariable},
    {"_SetMovieVariable", SetMovieVariable},
    {"ImageLoaded", ImageLoaded},
    {"DestroyWindow", DestroyWindow},
    {"DoFitToChildren", DoFitToChildren},
};

// SetTopModalOnly(bool) on the manager in upvalue 1.
int SetTopModalOnly(lua_State* L) {
  // Upvalue 1 is the manager here, not the script, so Self must not be used in this function. The
  // pointer is used unchecked: BindWindowManager needs a real manager that lives as long as
  // scripts can call this.
  static_cast<TWindowManager*>(lua_touserdata(L, lua_upvalueindex(1)))
      ->SetTopModalOnly(BoolArg(L, 1));
  return 0;
}

}  // namespace

// The constructor runs this before RunWindowLanguage, so the window language chunk can already
// call the natives while it loads.
void TWindowScript::RegisterNatives() {
  lua_State* L = mLuaState;
  for (const TNative& native : kNatives) {
    // Each closure carries its own script pointer, so several window scripts can share these
    // functions without mixing their windows. The closure takes the pointer off the stack and
    // lua_setglobal takes the closure, so every round leaves the stack level.
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, native.function, 1);
    lua_setglobal(L, native.name);
  }
  RegisterMovieNatives(L);
}

// The constructor does not call this, so the native SetTopModalOnly is absent from the state until
// a manager is bound. Binding again replaces the global with one for the new manager.
void TWindowScript::BindWindowManager(TWindowManager* manager) {
  lua_State* L = mLuaState;
  lua_pushlightuserdata(L, manager);
  lua_pushcclosure(L, &SetTopModalOnly, 1);
  lua_setglobal(L, "SetTopModalOnly");
}

}  // namespace LS50
