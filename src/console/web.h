// The web back end (built only for the browser): shows the virtual console in the page's 25 x 80
// grid, takes the page's key events as PC keys, hands the menu's item zones to the page (which
// clicks by them), the printer's text to the page's printout and each text of the session's file
// to the page's storage, and waits (key waits, the pace) by yielding to the browser. Reads the
// virtual screen and the console's pause and echo switches; writes nothing of the shared state.
#pragma once

#include <string>
#include <string_view>

namespace waitline {

// Makes the page the console's back end and shows the blank screen.
void web_begin();

// The files the page hands over at the start, each once (false when there is none): the one the
// user opened with "Open data set" (which starts the page afresh), and the one the page kept in
// the browser's storage from the last visit.
bool web_opened_file(std::string* name, std::string* text);
bool web_kept_file(std::string* name, std::string* text);

// Keeps the session's file in the page under the name `name`, its text now `text` and then each
// text the session writes (con_saved): the page stores it, offers it to "Save data set", and
// hands it back through web_kept_file after a reload.
void web_keep_file(const std::string& name, std::string_view text);

// Whether animations and scrolling reports keep their pace (the page's "Animations" switch);
// without it they run at once to their last screen.
void web_set_paced(bool paced);

// Shows a line of text in the page's status bar under the screen (not on the console's screen).
void web_show_note(const std::string& note);

}  // namespace waitline
