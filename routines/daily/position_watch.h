// The character's map position, read from the read-outs at the top right, and the count of
// unchanged readings that tells when a walk across the map has ended.
#pragma once

#include <cstdint>

// x * 1000 + y, each read with up to 4 digits; 0 when nothing can be read.
int32_t ReadPositionCode();

// Readings equal to the remembered one, counted; a reading of 0 (unreadable: a loading screen,
// something in front of the read-out) neither counts nor resets the count.
struct StillnessCount {
    int32_t remembered = 0;
    int count = 0;

    // True when the code is a new position: it becomes the remembered one and the count restarts.
    bool Add(int32_t code);
};
