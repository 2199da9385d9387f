// Placeholder entries for the dungeon runner until the chain climb and the pirate trials are
// built: each logs that it is not available in this build.
#include "routines/events/special_runs.h"

#include "engine/activity_log.h"

void ChainClimbFromDungeon() { AppendLog("冰寒绝境爬链子：此版本暂未提供该功能"); }
void RunPirateTrials() { AppendLog("海贼闯关：此版本暂未提供该功能"); }
