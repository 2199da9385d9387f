// Pet paradise ("宠物天堂", hero mode): open the stage panel, walk its grid of twelve stage slots
// (and the panel's second page when more than one stage was entered on the first), fight every
// stage that opens with the game's automatic fight and leave it once no monster is left; stop when
// the character dies or is thrown out of a stage.
#pragma once

// The panel's reference point is the hero-mode caption "英雄"; every panel click is an offset from it.
inline constexpr int PetParadiseRows = 3;
inline constexpr int PetParadiseColumns = 4;
inline constexpr int PetParadiseFirstSlotDx = -94;
inline constexpr int PetParadiseFirstSlotDy = 145;
inline constexpr int PetParadiseColumnStep = 130;
inline constexpr int PetParadiseRowStep = 110;

// Called by the dispatcher, which closes the panel afterwards.
void PetParadise();
