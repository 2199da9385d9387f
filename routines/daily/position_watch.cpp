/*
 * Packs the two position read-outs into one code and counts repeated readings, ignoring zeros, to
 * tell when the character stops.
 */
#include "routines/daily/position_watch.h"

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"

int32_t ReadPositionCode() { return ReadNumber(PositionXRect(), 4) * 1000 + ReadNumber(PositionYRect(), 4); }

bool StillnessCount::Add(int32_t code) {
    if (code == 0) return false;
    if (code == remembered) {
        ++count;
        return false;
    }
    remembered = code;
    count = 0;
    return true;
}
