/*
 * Stands in for the real hint world: a test fills openZoom, zooms, shown and quest, the code under
 * test queries them through the THintWorld overrides, and the scripts it posts pile up in posts
 * for Names and Last to inspect.
 */
#pragma once
// A hint world for tests: zoom views and clue answers set by hand, posted
// scripts recorded.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/hint_world.h"
#include "base/lua_table_wrapper.h"

struct THintTestWorld : THintWorld {
  LS50::str GetOpenZoomName() override { return openZoom; }
  THintZoomInfo FindZoom(const LS50::str& name) override {
    auto it = zooms.find(name.c_str());
    return it == zooms.end() ? THintZoomInfo() : it->second;
  }
  bool ClueInList(const LS50::str& card, const LS50::str& object) override {
    return shown.count(std::string(card.c_str()) + "/" + object.c_str()) > 0;
  }
  LS50::str GetShownQuestText() override { return quest; }
  // Takes ownership of the raw table, which then lives as long as its entry in posts.
  void PostScript(const LS50::str& name, TLuaTableWrapper* parameters) override {
    posts.emplace_back(name.c_str(), std::unique_ptr<TLuaTableWrapper>(parameters));
  }
  // Counts a slide when puzzleFrame is set; otherwise slides stays put.
  bool SlideUpPuzzleFrame() override {
    if (puzzleFrame) ++slides;
    return puzzleFrame;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& post : posts) names.push_back(post.first);
    return names;
  }
  // Needs at least one earlier post, made with a non-null table.
  TLuaTableWrapper& Last() { return *posts.back().second; }

  LS50::str openZoom;
  std::map<std::string, THintZoomInfo> zooms;
  std::set<std::string> shown;  // "card/object" pairs a card still shows
  LS50::str quest;
  bool puzzleFrame = false;
  int slides = 0;
  std::vector<std::pair<std::string, std::unique_ptr<TLuaTableWrapper>>> posts;
};
