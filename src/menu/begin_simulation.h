// The computation of BEGIN SIMULATION as the user meets it: the check of the run, its refusal
// or its caution about durations of 0 on row 24, then the timetable. Reads the record's inputs;
// writes the timetable of the model's run and row 24.
#pragma once

#include <string>

#include "sim/models.h"
#include "sim/run_check.h"

namespace waitline {

// Checks a run of `model` on the record's inputs. A refusal goes on row 24 and waits for any
// key; the caution waits for one key, and the run goes on only with Enter (its text then stays
// on row 24). Computes the timetable of a run that goes ahead, and returns whether it did.
bool simulate_run(Model model, SimulationRecord& record);

// Row 24's text for a finding of the check: the refusals marked "* " as the menu's other
// messages, the missing arrival times unmarked, the caution with its question.
std::string refusal_row(const RunVerdict& verdict);

}  // namespace waitline
