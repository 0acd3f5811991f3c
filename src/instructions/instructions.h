// The three instruction pages of the INSTRUCTIONS item: running the demonstrations, the steps
// of modelling, the demonstration data. Reads and writes nothing of the simulation record.
#pragma once

namespace waitline {

// Shows the three pages in order, each on a cleared screen until a key is pressed.
void show_instructions();

}  // namespace waitline
