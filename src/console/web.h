// The web back end (built only for the browser): shows the virtual console in the page's 25 x 80
// grid, takes the page's key events as PC keys, copies the printer file into the page's printout,
// keeps a file of the session in the page's storage, and waits (key waits, the pace) by yielding
// to the browser. Reads the virtual screen and the console's pause and echo switches; writes
// nothing of the shared state.
#pragma once

#include <string>

namespace waitline {

// Makes the page the console's back end and shows the blank screen.
void web_begin();

// The files the page hands over at the start, each once (false when there is none): the one the
// user opened with "Open data set" (which starts the page afresh), and the one the page kept in
// the browser's storage from the last visit.
bool web_opened_file(std::string* name, std::string* text);
bool web_kept_file(std::string* name, std::string* text);

// Keeps the file at `path` in the page under the name `name`: the page stores it whenever it has
// changed (looked at before every key wait and screen shown), offers it to "Save data set", and
// hands it back through web_kept_file after a reload.
void web_keep_file(const std::string& path, const std::string& name);

// Shows a line of text in the page's status bar under the screen (not on the console's screen).
void web_show_note(const std::string& note);

}  // namespace waitline
