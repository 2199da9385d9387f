// The story dungeon of the main quest line, the side task of period 2.
#pragma once

// Enters the story dungeon by its entry marker or its "点击进入" prompt and stays inside until it
// is finished or left; nothing when neither shows.
void StoryDungeonStep();
