// The web back end (built only for the browser): shows the virtual console in the page's 25 x 80
// grid, takes the page's key events as PC keys, copies the printer file into the page's printout
// and waits (key waits, the pace) by yielding to the browser. Reads the virtual screen; writes
// nothing of the shared state.
#pragma once

namespace waitline {

// Makes the page the console's back end and shows the blank screen.
void web_begin();

}  // namespace waitline
