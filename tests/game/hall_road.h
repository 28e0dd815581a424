#pragma once
// The synthetic input of the demo chapter's walk from the title screen into
// the lantern hall (New Game, the desk's key, the door, the shelf's finds,
// the journal and the spoon last: they complete the names and the silhouettes card, whose
// pick-up window comes up as the cards lead back to the study and is
// dismissed there page by page, the journal's first; then into the hall),
// for runs of the real program that start there.
// The hall is shown from about 21 s of game time.

namespace game_run {

inline const char* HallRoad() {
  return "4000:down:512,288;4020:up:512,288;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;"
         "9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;"
         "10100:down:246,704;10200:move:300,600;10300:move:435,400;10400:up:435,400;11500:down:900,340;"
         "11520:up:900,340;14500:down:235,190;14520:up:235,190;14700:down:335,195;14720:up:335,195;"
         "14900:down:455,195;14920:up:455,195;15300:down:845,185;"
         "15320:up:845,185;15500:down:260,390;15520:up:260,390;15800:down:925,519;15820:up:925,519;"
         "15900:down:400,405;15920:up:400,405;"
         "16100:down:610,405;16120:up:610,405;16930:down:645,190;16940:up:645,190;"
         "16950:down:815,415;16970:up:815,415;18300:down:580,459;18320:up:580,459;18800:down:580,459;18820:up:580,459;"
         "19500:down:435,400;19520:up:435,400;";
}

}  // namespace game_run
