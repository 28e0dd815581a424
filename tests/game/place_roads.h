#pragma once
// The stretches of the story's road that open the hall's doors, put into
// the script of a run that walked into the hall its own way (the hall road:
// the cabinet's key in the bag, the study's gemstone left on the desk) at a
// moment the hall is shown; the script's entries from then on come as much
// later as the stretch lasts. Each stretch ends in the hall with the door
// open: the workshop's after the hall's puzzles; the storeroom's after the
// workshop's too, the photographs' button and butterfly added to the bag;
// the vault's after the storeroom's and the rune cellar too, the butterfly
// spent on the vault's door and the register's gear and ruby on the
// lantern, the bag as the hall road left it.

#include <string>

namespace game_run {

std::string WithTheWorkshopOpen(const std::string& script, unsigned at);
std::string WithTheStoreroomOpen(const std::string& script, unsigned at);
// For a run that solved the hall's puzzles itself.
std::string WithTheWorkshopSolved(const std::string& script, unsigned at);
std::string WithTheVaultOpen(const std::string& script, unsigned at);
// The same with the register's gear and ruby left in the bag, for a run
// with the given number of things of its own in the bag.
std::string WithTheVaultOpenKeepingParts(const std::string& script, unsigned at, int ahead);

}  // namespace game_run
