#pragma once

// The game's version: the one text that the log, the engine setting
// "version", the About box and the options window show.
constexpr const char* kGameVersion = "2.0.0.0";
