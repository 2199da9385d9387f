// Puts the routines this build has into the routine table the dispatcher and the buttons call.
#pragma once

// Starts from the "not available" table and fills in every routine that is built, together with
// what those routines need from the control window (the quiz page's buttons).
void InstallRoutines();
