// At the start of Setup: an install run of this product that can be rolled
// back and never finished (a power cut, a killed process) is put back before
// anything else happens.
#pragma once

// Looks for the journal of ~o and ~n once the start-up pass has set them: a
// proven one is rolled back and the report and the window say so; one that
// is not proven is left alone, and the report says why. Nothing while the run
// that writes it still holds it.
void RepairUnfinishedRun();
