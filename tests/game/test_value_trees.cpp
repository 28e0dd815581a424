// Value trees: Lua text, XML round trips, copies and the copy from Lua.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "core/script/lua_value.h"
#include "base/lua_table_wrapper.h"

namespace {

using Tree = std::unique_ptr<TLuaTableWrapper>;

TEST(ValueTreeTest, LuaTextKeysValuesAndOrder) {
  TLuaTableWrapper root;
  // The raw node is handed to its parent, which also gives it the name that its text starts with.
  root.SetChild("_params", new TLuaTableWrapper);
  TLuaTableWrapper* params = root.GetChild("_params");
  params->SetReal("y", 3.5);
  params->SetInt("x", 12);
  params->SetStr("name", "box");
  // Children come out sorted by name, not in the order they were set (y, x, name), and a real gets
  // six decimals.
  EXPECT_EQ("_params = {name = 'box',x = 12,y = 3.500000}", params->ToLuaText());
  // A name that starts with a number other than zero is written without a key, so "12abc" counts
  // as 12. 4294967296 is 2 to the 32nd: cut to 32 bits it would become 0 and wrongly get a key
  // like "0".
  const struct {
    const char* name;
    const char* text;
  } kCases[] = {
      {"t", "t = {}"},            // empty table
      {"0", "['0'] = {}"},        // zero keeps its key
      {"1", "{}"},                // positional
      {"-3", "{}"},
      {"12abc", "{}"},
      {"4294967296", "{}"},  // past int's range, still no zero
      {"a b", "['a b'] = {}"},    // no identifier
  };
  for (const auto& c : kCases) {
    TLuaTableWrapper node;
    TLuaTableWrapper holder;
    holder.SetChild(c.name, new TLuaTableWrapper);
    EXPECT_EQ(c.text, holder.GetChild(c.name)->ToLuaText()) << c.name;
  }
}

// A leaf made by its constructor is the same as one a setter attaches.
TEST(ValueTreeTest, LeafConstructorsGiveKindAndValue) {
  TLuaTableWrapper root;
  // The constructors take no name, so the leaf gets "i" from SetChild; the argument's type alone
  // picks the kind.
  root.SetChild("i", new TLuaTableWrapper(7));
  root.SetChild("r", new TLuaTableWrapper(2.5f));
  root.SetChild("s", new TLuaTableWrapper(LS50::str("box")));
  EXPECT_EQ(TLuaTableWrapper::kInt, root.FindChild("i")->GetKind());
  EXPECT_EQ(TLuaTableWrapper::kReal, root.FindChild("r")->GetKind());
  EXPECT_EQ(TLuaTableWrapper::kStr, root.FindChild("s")->GetKind());
  EXPECT_EQ("i", root.FindChild("i")->GetName());
  EXPECT_EQ(7, root.GetInt("i", 0));
  // 2.5 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(2.5f, root.GetReal("r", 0));
  EXPECT_EQ("box", root.GetStr("s"));
  // The root has no parent to name it, and the text below begins with the node's own name.
  root.SetName("t");
  EXPECT_EQ("t = {i = 7,r = 2.500000,s = 'box'}", root.ToLuaText());
  EXPECT_EQ(TLuaTableWrapper::kTable, TLuaTableWrapper().GetKind());
}

TEST(ValueTreeTest, StringsCannotBreakOutOfTheirLiteral) {
  TLuaTableWrapper root;
  root.SetChild("p", new TLuaTableWrapper);
  // The value holds a quote, a backslash and a line break. Left as it is, the quote after "it"
  // would end the literal and the rest would run as code.
  root.GetChild("p")->SetStr("s", "it's\\'); os.exit() --\n");
  lua_State* L = luaL_newstate();
  // Running the text is the real check: a literal that ended early would fail to compile or leave
  // another value in p.
  ASSERT_EQ(0, luaL_dostring(L, root.GetChild("p")->ToLuaText().c_str()));
  lua_getglobal(L, "p");
  lua_getfield(L, -1, "s");
  // The string belongs to the Lua state, so it is compared before the state is closed.
  EXPECT_STREQ("it's\\'); os.exit() --\n", lua_tostring(L, -1));
  lua_close(L);
}

TEST(ValueTreeTest, XmlRoundTripSortedAndLaterDuplicatesWin) {
  TLuaTableWrapper tree;
  tree.SetReal("r", 0.1);
  tree.SetInt("b", 5);
  tree.SetStr("a", "x");
  // Asking for a missing child creates it, which leaves an empty table in the tree.
  tree.GetChild("empty");
  tree.GetChild("sub")->SetInt("n", -2);
  TiXmlElement parent("Task");
  tree.SaveXml(&parent);
  const TiXmlElement* table = parent.FirstChildElement("table");
  ASSERT_NE(nullptr, table);
  // "a" was set third, yet it is written first: the order follows the names.
  const TiXmlElement* first = table->FirstChildElement();
  EXPECT_STREQ("a", first->Attribute("name"));
  const TiXmlElement* real = table->FirstChildElement("real");
  EXPECT_STREQ("0.100000", real->Attribute("value"));
  // A leaf writes its value, then its name.
  for (const TiXmlElement* leaf = table->FirstChildElement(); leaf; leaf = leaf->NextSiblingElement()) {
    if (std::string(leaf->Value()) == "table") continue;
    ASSERT_NE(nullptr, leaf->FirstAttribute());
    EXPECT_STREQ("value", leaf->FirstAttribute()->Name()) << leaf->Value();
    ASSERT_NE(nullptr, leaf->FirstAttribute()->Next());
    EXPECT_STREQ("name", leaf->FirstAttribute()->Next()->Name()) << leaf->Value();
  }
  // A tree without children adds nothing to the parent, not even an empty table element.
  TLuaTableWrapper empty;
  TiXmlElement none("x");
  empty.SaveXml(&none);
  EXPECT_EQ(nullptr, none.FirstChildElement());

  TLuaTableWrapper back;
  EXPECT_TRUE(back.LoadXml(table));
  EXPECT_EQ("x", back.GetStr("a"));
  EXPECT_EQ(5, back.GetInt("b", 0));
  EXPECT_EQ(-2, back.GetChild("sub")->GetInt("n", 0));
  EXPECT_FALSE(back.LoadXml(nullptr));

  // Two items share the name "a", as a damaged or hand-edited file might have; the second replaces
  // the first, leaving one child with 4.
  TiXmlElement dup("table");
  for (const char* value : {"3", "4"}) {
    auto* item = new TiXmlElement("int");
    item->SetAttribute("name", "a");
    item->SetAttribute("value", value);
    // TinyXML takes ownership of a linked child, so the item is not deleted here.
    dup.LinkEndChild(item);
  }
  TLuaTableWrapper loaded;
  loaded.LoadXml(&dup);
  EXPECT_EQ(1u, loaded.Children().size());
  EXPECT_EQ(4, loaded.GetInt("a", 0));
}

// A saved tree's numbers are anything a file holds: ints past their range
// read as the nearest end, reals that are not finite as 0.
TEST(ValueTreeTest, SavedNumbersOutOfRangeAreBounded) {
  const struct {
    const char* tag;
    const char* value;
    // A double holds every 32-bit int exactly, so one column serves both kinds.
    double read;
  } cases[] = {{"int", "99999999999", 2147483647.0}, {"int", "-99999999999", -2147483648.0}, {"real", "nan", 0},
               {"real", "-inf", 0}, {"real", "1e999", 0}, {"real", "2.5", 2.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TiXmlElement table("table");
    auto* item = new TiXmlElement(c.tag);
    item->SetAttribute("name", "n");
    item->SetAttribute("value", c.value);
    table.LinkEndChild(item);
    TLuaTableWrapper loaded;
    loaded.LoadXml(&table);
    // The fallback 1 differs from every expected value, so an item that was dropped instead of
    // bounded would fail the check.
    if (std::string(c.tag) == "int") EXPECT_EQ(c.read, double(loaded.GetInt("n", 1)));
    else EXPECT_EQ(c.read, double(loaded.GetReal("n", 1)));
  }
}

TEST(ValueTreeTest, CloneAndCopyChildrenAreDeep) {
  TLuaTableWrapper tree;
  tree.GetChild("p")->SetStr("s", "v");
  Tree copy(tree.Clone());
  // Changed after the clone was made: a copy sharing its child "p" would now read "changed".
  tree.GetChild("p")->SetStr("s", "changed");
  EXPECT_EQ("v", copy->GetChild("p")->GetStr("s"));
  TLuaTableWrapper other;
  other.SetInt("old", 1);
  other.CopyChildrenFrom(*copy);
  // The copy replaces the old children instead of merging with them.
  EXPECT_FALSE(other.Has("old"));
  EXPECT_EQ("v", other.GetChild("p")->GetStr("s"));
}

TEST(ValueTreeTest, FromLuaNumbersAndNumericStringsAsRealsBooleansLeftOut) {
  lua_State* L = luaL_newstate();
  // The chunk leaves its table on the Lua stack, where the wrapper below picks it up.
  ASSERT_EQ(0, luaL_dostring(L, "return {a = '12', b = true, c = 'x', n = 5, [1] = 'first', t = {2, 3}, [1234567.5] = 1, [1e15] = 2}"));
  Tree tree;
  {
    LS50::TLuaTable table(L);  // released before the state closes
    tree.reset(TLuaTableWrapper::CreateFromLuaTable(&table));
  }
  // '12' is a string in Lua, but it reads as a number and so becomes a real, while 'x' stays text.
  EXPECT_EQ(TLuaTableWrapper::kReal, tree->FindChild("a")->GetKind());
  EXPECT_FALSE(tree->Has("b"));
  EXPECT_EQ("x", tree->GetStr("c"));
  EXPECT_EQ("first", tree->GetStr("1"));
  // List items are stored under their index as text, so {2, 3} keeps 3 under "2"; GetInt also
  // reads a real.
  EXPECT_EQ(3, tree->GetChild("t")->GetInt("2", 0));
  // Number keys become the text Lua gives them.
  EXPECT_EQ(1, tree->GetInt("1234567.5", 0));
  EXPECT_EQ(2, tree->GetInt("1e+15", 0));
  TLuaTableWrapper holder;
  // A clone, because the original still belongs to the tree and two parents must not own one node.
  holder.SetChild("r", tree->GetChild("t")->Clone());
  EXPECT_EQ("r = {2.000000,3.000000}", holder.GetChild("r")->ToLuaText());
  // A null table gives an empty tree, not a null pointer.
  Tree none(TLuaTableWrapper::CreateFromLuaTable(nullptr));
  EXPECT_TRUE(none->IsEmpty());
  lua_close(L);
}

}  // namespace
