// FX layers: entries by name, the saved "fx_scene" element read back the
// way it was written, and particle variables that are data, never code.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "scene/fx_sprite.h"
#include "core/files/file.h"
#include "core/script/script.h"
#include "scene/fx_particle_task.h"
#include "scene/fx_scene.h"
#include "scene/fx_screen.h"
#include "render/sprite.h"
#include "ui/text_sprite.h"

using namespace LS50;

namespace {

// A quiet effect description, a file of the assets as every effect is.
const char kQuietText[] = "rate = 1; colour = 'none'; function Update(s) end";
// Its name, registered again at each use: other tests of the program may
// build the resource map anew.
const char* Quiet() {
  CheckMutexes();
  // The length leaves out the literal's closing zero byte, so the file holds the Lua text and
  // nothing after it.
  TFile::RegisterMemoryFile("fx/quiet.lua", kQuietText, sizeof kQuietText - 1);
  return "fx/quiet.lua";
}

// Runs the expression in the effect's own Lua state, asks for one result and pops it as a number.
// The expression must therefore yield a number, which is why truth tests in this file end in "and
// 1 or 0".
double Eval(TFxSprite& sprite, const char* expression) {
  TScript* script = sprite.GetSystem().GetScript();
  script->DoLuaString(str("return ") + expression, -1, 1);
  return script->PopNumber();
}

// The lookup result is dereferenced unchecked, so the name must belong to an existing particle.
// The static cast holds because a scene's particle entries are effect sprites.
TFxSprite& Effect(TFXScene& fx, const char* name) { return static_cast<TFxSprite&>(*fx.GetParticle(name)); }

}  // namespace

// Names are checked on creation, and each kind answers a repeated name differently: sprites and
// texts refuse it, particles hand back the entry they have, shines add another one.
TEST(FxScene, NamesAreUniquePerListAndClearEmptiesTheParent) {
  TSpritePtr parent = TSprite::Create(0, TTexturePtr());
  TFXScene fx(nullptr, parent);
  EXPECT_NE(nullptr, fx.CreateSprite("a", "", 1, 2, 1.0f, 0, false, true));
  EXPECT_EQ(nullptr, fx.CreateSprite("a", "", 5, 5, 1.0f, 0, false, true));
  EXPECT_EQ(nullptr, fx.CreateText("a", "x", "", 8, 0, 0, 1.0f, 0, false, TColor(1, 1, 1, 1)));
  // A repeated particle name is not an error: the second call returns the same entry, unlike the
  // sprite and the text above, which return null.
  FX_Wrapper* first = fx.CreateParticle("p", Quiet(), 3, 4, 0, true);
  EXPECT_EQ(first, fx.CreateParticle("p", Quiet(), 9, 9, 0, true));
  // The two entries are "a" and "p"; the refused sprite, the refused text and the repeated
  // particle added nothing.
  EXPECT_EQ(2u, fx.GetCount());
  // Shines are not seen by the sprite lookup, so a second one is made.
  EXPECT_NE(nullptr, fx.CreateShine("s", 0, 0));
  EXPECT_NE(nullptr, fx.CreateShine("s", 0, 0));
  EXPECT_FALSE(fx.GetSprite("s"));
  // One removal takes one of the two shines, so the animated lookup below still finds the other.
  EXPECT_TRUE(fx.RemoveShine("s"));
  EXPECT_TRUE(fx.GetAnimatedSprite("s"));
  EXPECT_TRUE(fx.RemoveSprite("a"));
  EXPECT_FALSE(fx.RemoveSprite("a"));
  fx.Clear();
  EXPECT_EQ(0u, fx.GetCount());
  // Clearing has to unhook the sprites from the parent as well as drop the entries, or the parent
  // would go on drawing them.
  EXPECT_TRUE(parent->GetChildren().IsEmpty());
}

// Gives a sprite, a text and a particle distinctive state, saves them, and loads the element into
// a second scene under another parent. What comes back can therefore have come from the saved
// element alone.
TEST(FxScene, SaveAndLoadKeepDrawStateFlagsAndBlendMode) {
  TSpritePtr parent = TSprite::Create(0, TTexturePtr());
  TFXScene fx(nullptr, parent);
  TSpritePtr sprite = fx.CreateSprite("a", "tex", 12.345f, 67.891f, 0.5f, 3, false, true)->sprite;
  // Two separate bits, so that the saved text shows how flags are written: 1 | 8 is 9, stored as
  // the binary digits "1001".
  sprite->mSpec.flags = 1 | 8;
  sprite->mSpec.blendMode = 4;
  sprite->mSpec.centre = TVec2(1.5f, 2.25f);
  sprite->mSpec.matrix.row[0] = TVec3(0.707f, 0.7071f, 0);
  fx.CreateText("t", "Hello", "", 12, 5, 6, 1.0f, 2, true, TColor(1, 1, 1, 1));
  // The last argument is false, which keeps this sprite out of the saved element; the loaded scene
  // then counts three entries instead of four.
  fx.CreateSprite("unsaved", "tex", 0, 0, 1.0f, 0, false, false);
  // Hidden before saving, since a new particle is visible and a lost flag would otherwise go
  // unnoticed.
  fx.CreateParticle("p", Quiet(), 40, 50, 1, true)->effect->SetVisible(false);
  std::unique_ptr<TiXmlElement> saved(fx.Save(nullptr));

  const TiXmlElement* spec = saved->FirstChildElement("spritelist")->FirstChildElement("sprite")
                                 ->FirstChildElement("tsprite")->FirstChildElement("drawspec");
  // Flags are saved as binary digits but the blend mode as a decimal number, so a reader must not
  // parse both the same way.
  EXPECT_STREQ("1001", spec->Attribute("flags"));
  EXPECT_STREQ("4", spec->Attribute("blendmode"));

  TSpritePtr other = TSprite::Create(0, TTexturePtr());
  TFXScene loaded(nullptr, other);
  loaded.Load(saved.get());
  EXPECT_EQ(3u, loaded.GetCount());
  EXPECT_FALSE(loaded.GetSprite("unsaved"));
  TSpritePtr back = loaded.GetSprite("a");
  ASSERT_TRUE(back);
  EXPECT_EQ(1 | 8, back->mSpec.flags);
  EXPECT_EQ(4, back->mSpec.blendMode);
  EXPECT_EQ(3, back->GetLayer());
  // Matrix values are saved with two decimals. The float nearest 12.345 lies slightly above it and
  // so becomes 12.35, 67.891 becomes 67.89, and 0.7071 in the first row becomes 0.71.
  EXPECT_FLOAT_EQ(12.35f, back->mSpec.matrix.row[2].x);
  EXPECT_FLOAT_EQ(67.89f, back->mSpec.matrix.row[2].y);
  EXPECT_FLOAT_EQ(0.71f, back->mSpec.matrix.row[0].y);
  EXPECT_FLOAT_EQ(2.25f, back->mSpec.centre.y);
  EXPECT_FLOAT_EQ(0.5f, back->mSpec.alpha);
  ASSERT_TRUE(loaded.GetSprite("t"));
  // The text was created with its use-centre argument true, and that must return as exactly this
  // one flag.
  EXPECT_EQ(TDrawSpec::kUseCentre, loaded.GetSprite("t")->mSpec.flags);
  ASSERT_TRUE(loaded.GetParticle("p"));
  EXPECT_FALSE(loaded.GetParticle("p")->IsVisible());
  EXPECT_FLOAT_EQ(50.0f, loaded.GetParticle("p")->mSpec.matrix.row[2].y);
}

// A variable change is accepted when the name is a plain identifier and the value a plain number
// or string. Accepted changes are kept on the entry, written out as statements, and applied again
// to the effect made on loading.
TEST(FxScene, ParticleVariablesAreDataAndSurviveASavedGame) {
  TFXScene fx(nullptr, TSprite::Create(0, TTexturePtr()));
  fx.CreateParticle("p", Quiet(), 0, 0, 0, true);
  // The refused rows try a call, a second statement hidden in the name, a string joined to a call,
  // a string with an escaped quote, an empty value and a name starting with a digit.
  struct {
    const char* name;
    const char* value;
    bool accepted;
  } const cases[] = {
      {"rate", "25", true},           {"colour", "'red'", true},         {"rate", "2.5e1", true},
      {"rate", "os.exit()", false},   {"rate = 1; x", "2", false},        {"rate", "'a' .. os.exit()", false},
      {"rate", "\"q\\\" x\"", false}, {"rate", "", false},               {"1x", "3", false},
  };
  // The refusals are expected here, so whatever they log is captured and dropped; the return
  // values carry the test.
  testing::internal::CaptureStderr();
  for (const auto& c : cases) EXPECT_EQ(c.accepted, fx.SetParticleVar("p", c.name, c.value)) << c.name << c.value;
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fx.SetParticleVar("nobody", "rate", "1"));
  EXPECT_EQ(25, Eval(Effect(fx, "p"), "rate"));
  // Each accepted change is kept in order, not merged by name: "rate" twice and "colour" once make
  // three.
  EXPECT_EQ(3u, fx.FindParticleEntry("p")->vars.size());

  std::unique_ptr<TiXmlElement> saved(fx.Save(nullptr));
  const TiXmlElement* change = saved->FirstChildElement("particlelist")->FirstChildElement("particle")
                                   ->FirstChildElement("lua_changes")->FirstChildElement("lua_change");
  ASSERT_TRUE(change);
  // The first change is saved as a whole statement, with the value as it was given.
  EXPECT_STREQ("rate = 25;", change->Attribute("lua_string"));
  TFXScene loaded(nullptr, TSprite::Create(0, TTexturePtr()));
  loaded.Load(saved.get());
  // The description sets rate to 1, so 25 shows that loading replayed the saved changes after the
  // effect ran its own text.
  EXPECT_EQ(25, Eval(Effect(loaded, "p"), "rate"));
  EXPECT_EQ(1, Eval(Effect(loaded, "p"), "colour == 'red' and 1 or 0"));
  std::unique_ptr<TiXmlElement> again(loaded.Save(nullptr));
  // Still three after a load and another save: the round trip must not add the changes a second
  // time.
  EXPECT_EQ(3u, loaded.FindParticleEntry("p")->vars.size());
}

// A scene that makes its effect before the saved game is read gets the
// saved state and variables on that effect.
TEST(FxScene, SavedParticleStateReachesAParticleOfTheSameName) {
  TFXScene fx(nullptr, TSprite::Create(0, TTexturePtr()));
  fx.CreateParticle("p", Quiet(), 40, 50, 0, true)->effect->SetVisible(false);
  fx.SetParticleVar("p", "rate", "9");
  std::unique_ptr<TiXmlElement> saved(fx.Save(nullptr));
  TFXScene loaded(nullptr, TSprite::Create(0, TTexturePtr()));
  // Made at the origin, visible and with a rate of 1, so each value checked after the load differs
  // from what the effect started with.
  TSpritePtr made = loaded.CreateParticle("p", Quiet(), 0, 0, 0, true)->effect;
  loaded.Load(saved.get());
  EXPECT_EQ(1u, loaded.GetCount());
  // The saved entry is matched by name and applied to the existing sprite. Replacing the sprite
  // would leave the scene's own pointer to it on an effect that is no longer shown.
  EXPECT_EQ(made, loaded.GetParticle("p"));
  EXPECT_FALSE(made->IsVisible());
  EXPECT_FLOAT_EQ(50.0f, made->mSpec.matrix.row[2].y);
  EXPECT_EQ(9, Eval(Effect(loaded, "p"), "rate"));
}

// Saved changes are taken apart into a name and a value, then held to the rules for plain values,
// and are not run as Lua text. Of the three statements the first qualifies; the second assigns
// nothing and the third assigns the result of a call.
TEST(FxScene, OlderSavedStatementsGiveOnlyANameAndAValue) {
  TiXmlElement fxScene("fx_scene");
  auto* list = new TiXmlElement("particlelist");
  auto* particle = new TiXmlElement("particle");
  particle->SetAttribute("name", "p");
  particle->SetAttribute("texture", Quiet());
  auto* changes = new TiXmlElement("lua_changes");
  for (const char* statement : {"rate = 7;", "os.execute('rm -rf /')", "rate = io.open('x')"}) {
    auto* change = new TiXmlElement("lua_change");
    change->SetAttribute("lua_string", statement);
    // LinkEndChild hands ownership to the parent, so the whole tree is freed with fxScene and
    // needs no delete.
    changes->LinkEndChild(change);
  }
  particle->LinkEndChild(changes);
  list->LinkEndChild(particle);
  fxScene.LinkEndChild(list);
  TFXScene fx(nullptr, TSprite::Create(0, TTexturePtr()));
  testing::internal::CaptureStderr();
  fx.Load(&fxScene);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(7, Eval(Effect(fx, "p"), "rate"));
  EXPECT_EQ(1u, fx.FindParticleEntry("p")->vars.size());
}

TEST(FxScene, ParticleStatesHaveNoSystemAccessAndARunawayStepStops) {
  TFXScene fx(nullptr, TSprite::Create(0, TTexturePtr()));
  fx.CreateParticle("p", "function Update(s) while true do end end", 0, 0, 0, true);
  TFxSprite& effect = Effect(fx, "p");
  EXPECT_EQ(1, Eval(effect, "(io == nil and os == nil and package == nil and load == nil and loadstring == nil) "
                            "and 1 or 0"));
  // An effect that has not been drawn since its load takes no steps, so the draw must come before
  // the update or the endless loop would never be entered. The 12 ms passed below are one step.
  const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
  effect.Draw(identity, -1);
  testing::internal::CaptureStderr();
  effect.Update(12);  // returns: the budget ends the endless loop
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("budget")) << log;
}

// A saved game is data: a particle entry whose name is not an effect file of
// the assets (Lua text, precompiled code, a loop, a file outside the
// assets) is left out with one line, runs nothing and is not saved again.
TEST(FxScene, SavedParticlesNameOnlyEffectFilesOfTheAssets) {
  const std::string bytecode = std::string("\x1bLJ\x02\x00", 5) + "garbage";
  const std::string names[] = {
      "error('ran from the saved game')",
      bytecode,
      "while true do end",
      "x = 1 -- fx/quiet.lua",
      "::/etc/passwd.lua",
      "user:evil.lua",
      "../assets/fx/quiet.lua",
      "fx/none.lua",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TiXmlElement fxScene("fx_scene");
    auto* list = new TiXmlElement("particlelist");
    // The bad entry comes first, so finding the good one also shows that loading goes on after a
    // refused entry.
    for (const char* file : {name.c_str(), Quiet()}) {
      auto* particle = new TiXmlElement("particle");
      // This compares pointers, not text: the string is not changed inside the loop, so c_str()
      // gives the same address each time.
      particle->SetAttribute("name", file == name.c_str() ? "bad" : "good");
      particle->SetAttribute("texture", file);
      list->LinkEndChild(particle);
    }
    fxScene.LinkEndChild(list);
    for (bool screen : {false, true}) {
      testing::internal::CaptureStderr();
      // Filled for the scene alone; it stays null on the screen pass, which skips the check of the
      // saved text below.
      std::unique_ptr<TiXmlElement> again;
      if (screen) {
        TFX_Screen layer;
        layer.Load(&fxScene);
        EXPECT_FALSE(layer.GetParticle("bad"));
        EXPECT_TRUE(layer.GetParticle("good"));
      } else {
        TFXScene layer(nullptr, TSprite::Create(0, TTexturePtr()));
        layer.Load(&fxScene);
        EXPECT_FALSE(layer.GetParticle("bad"));
        EXPECT_TRUE(layer.GetParticle("good"));
        again.reset(layer.Save(nullptr));
      }
      const std::string log = testing::internal::GetCapturedStderr();
      const size_t at = log.find("FX: the saved effect \"bad\" names no effect file of the assets; it is left out.");
      EXPECT_NE(std::string::npos, at) << log;
      // In the message, "saved effect" takes up characters 8 to 19, so a search from 20 on finds
      // it again only if a second such line was logged.
      EXPECT_EQ(std::string::npos, log.find("saved effect", at + 20)) << log;  // one line
      EXPECT_EQ(std::string::npos, log.find("ran from the saved game")) << log;
      if (again) {
        // Printing the whole element as text lets one search cover the name wherever it might have
        // been written.
        TiXmlPrinter printer;
        again->Accept(&printer);
        EXPECT_EQ(std::string::npos, std::string(printer.CStr()).find("\"bad\"")) << printer.CStr();
      }
    }
  }
}

// A scene's texts wrap in an 800 by 600 box, the FX screen's across the
// whole screen: centring a text puts its anchor in the middle of its box.
TEST(FxLayers, TextsAreLaidOutInTheirLayersBox) {
  // The expected anchors are half the box widths: 400 of the scene's 800, and 512 of a screen 1024
  // wide.
  TSpritePtr parent = TSprite::Create(0, TTexturePtr());
  TFXScene scene(nullptr, parent);
  TFX_Screen screen;
  const struct {
    const char* layer;
    TSpritePtr text;
    float middle;
  } cases[] = {
      {"scene", scene.CreateText("t", "x", "", 10, 0, 0, 1.0f, 0, false, TColor(1, 1, 1, 1))->sprite, 400},
      {"screen", screen.CreateText("t", "x", "", 10, 0, 0, 1.0f, 0, false, TColor(1, 1, 1, 1))->sprite, 512},
  };
  for (const auto& c : cases) {
    auto text = boost::static_pointer_cast<TTextSprite>(c.text);
    text->SetAlignment(1);
    EXPECT_EQ(c.middle, text->GetAnchor().x) << c.layer;
  }
}

// Like a picture, a text without the use-centre flag stands centred on its
// position; with the flag its top-left corner is there. So on a screen and
// in a scene.
TEST(FxLayers, ATextWithoutTheCentreFlagIsCentredOnItsPosition) {
  TFX_Screen screen;
  TFXScene scene(nullptr, LS50::TSprite::Create(0, LS50::TTexturePtr()));
  const struct {
    bool inScene;
    bool useCentre;
    bool centred;
  } cases[] = {{false, false, true}, {false, true, false}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    // The name tells the four cases apart in failure messages, and it must differ within a layer
    // because a scene refuses a text whose name is taken.
    const std::string name = std::string(c.inScene ? "scene " : "screen ") + (c.useCentre ? "flagged" : "plain");
    const LS50::TSpritePtr sprite =
        c.inScene ? scene.CreateText(name.c_str(), "Hello there", "", 20, 500, 300, 1.0f, 0, c.useCentre, TColor(1, 1, 1, 1))->sprite
                  : screen.CreateText(name.c_str(), "Hello there", "", 20, 500, 300, 1.0f, 0, c.useCentre, TColor(1, 1, 1, 1))->sprite;
    auto text = boost::static_pointer_cast<TTextSprite>(sprite);
    const TRect box = text->GetGraphic()->GetTextRect(1);
    // An empty box would make the centred and the flagged position equal, since 500 - 0 / 2 is
    // 500, and the checks below would prove nothing.
    ASSERT_GT(box.right, 0) << name;
    ASSERT_GT(box.bottom, 0) << name;
    // The box's top-left corner on screen, where the text sprite draws it.
    const float left = 500 - text->GetAnchor().x, top = 300 - text->GetAnchor().y;
    // For a box 100 wide, the centred text starts at 500 - 50 = 450 and the flagged one at 500.
    EXPECT_FLOAT_EQ(c.centred ? 500 - box.right / 2.0f : 500, left) << name;
    EXPECT_FLOAT_EQ(c.centred ? 300 - box.bottom / 2.0f : 300, top) << name;
  }
}

// The screen's rules for repeated names differ from the scene's: a second particle of one name
// gives null instead of the existing entry, while texts may share a name.
TEST(FxScreen, EntriesHangUnderTheHolderAndTextsOfOneNameCoexist) {
  TFX_Screen screen;
  EXPECT_NE(nullptr, screen.CreateSprite("a", "", 1, 2, 1.0f, true));
  EXPECT_EQ(nullptr, screen.CreateSprite("a", "", 1, 2, 1.0f, false));
  EXPECT_EQ(TDrawSpec::kUseCentre, screen.GetSprite("a")->mSpec.flags);
  EXPECT_NE(nullptr, screen.CreateText("t", "one", "", 10, 0, 0, 1.0f, 0, false, TColor(1, 1, 1, 1)));
  EXPECT_NE(nullptr, screen.CreateText("t", "two", "", 10, 0, 0, 1.0f, 0, false, TColor(1, 1, 1, 1)));
  EXPECT_NE(nullptr, screen.CreateParticle("p", Quiet(), 0, 0));
  EXPECT_EQ(nullptr, screen.CreateParticle("p", Quiet(), 0, 0));
  // The sprite, both texts and the particle; the two refused calls left no child behind.
  EXPECT_EQ(4, screen.GetHolder()->GetChildren().Size());
  screen.SetParticleVar("p", "rate", "9");
  EXPECT_EQ(9, Eval(*screen.GetParticle("p"), "rate"));
  // Removes one of the two texts named "t", so after "a" and "p" have gone too, one entry remains.
  screen.Remove("t");
  screen.Remove("a");
  screen.RemoveParticle("p");
  EXPECT_EQ(1u, screen.GetCount());
  EXPECT_EQ(0.0f, screen.GetFader()->mSpec.alpha);
  EXPECT_EQ(str("FX_Screen"), screen.GetName());
}

TEST(FxLayers, SplitsOnlyPlainAssignments) {
  str name, value;
  // The spaces around both parts and the closing semicolon are cut off, so neither reaches the
  // name or the value.
  EXPECT_TRUE(SplitParticleStatement("  speed = 3.5 ;", &name, &value));
  EXPECT_EQ(str("speed"), name);
  EXPECT_EQ(str("3.5"), value);
  // A dotted target is refused although it is an assignment: the name must be a single identifier.
  EXPECT_FALSE(SplitParticleStatement("a.b = 1", &name, &value));
  EXPECT_FALSE(SplitParticleStatement("f()", &name, &value));
}

