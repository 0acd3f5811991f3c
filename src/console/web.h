// The web back end (built only for the browser): shows the virtual console in the page's 25 x 80
// grid, takes the page's key events as PC keys, copies the printer file into the page's printout
// and waits (key waits, the pace) by yielding to the browser. Reads the virtual screen; writes
// nothing of the shared state.
#pragma once

#include <string>

namespace waitline {

// Makes the page the console's back end and shows the blank screen.
void web_begin();

// The page's file buttons, for a file whose meaning the entry point knows. "Save" downloads the
// text `text()` makes at that moment, as the file `name`. "Open" starts the page afresh with the
// file the user chose, which web_opened_file then hands over (once; false when there is none).
void web_offer_file(const std::string& name, std::string (*text)());
bool web_opened_file(std::string* name, std::string* text);

// Shows a line of text in the page's bar under the screen (not on the console's screen).
void web_show_note(const std::string& note);

}  // namespace waitline
