-- The bonus chapter's opening comic: the keeper's drive into the valley on
-- the stormy night after the story, in two pages played one after the
-- other: the car on the hills seen from afar, then the drive from the
-- driver's seat until the engine dies on the road.
Comics_StartScenes()
Comics_PushScene("scripts/comics/bonus_ride_valley.lua")
Comics_PushScene("scripts/comics/bonus_ride_car.lua")
Comics_Finish()
