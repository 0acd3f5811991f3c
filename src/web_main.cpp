// Program entry of the web edition: the page becomes the console's back end. The data set is the
// one the user opened on the page (which starts the page afresh), else the one the page kept from
// the last visit, else the demonstration data. The session is bound to a file, as `waitline FILE`
// binds it, so that every completed entry writes the data set whole; the back end keeps that file
// in the page, which stores it and offers it to "Save data set". Then the main menu runs until its
// Quit item is chosen, and the program ends (the page then says so).
#include <string>

#include "console/console.h"
#include "console/web.h"
#include "dataset/data_set.h"
#include "dataset/printable.h"
#include "menu/main_menu.h"
#include "menu/session_file.h"

using namespace waitline;

namespace {

constexpr const char* DEFAULT_FILE_NAME = "waitline.toml";
// The session's file, in the program's own file system (it lasts as long as the page).
constexpr const char* SESSION_FILE = "waitline.toml";

// The data set the page hands over, read into the record; its name, or empty when the record
// is as it was.
std::string read_page_data_set() {
    std::string name;
    std::string text;
    std::string error;
    if (web_opened_file(&name, &text)) {
        if (data_set_from_toml(text, name, &error)) {
            web_show_note("Opened the data set " + printable(name) + ".");
            return name;
        }
        web_show_note(error + " (the data set is as it was)");
    }
    if (web_kept_file(&name, &text)) {
        if (data_set_from_toml(text, name, &error)) return name;
        web_show_note("The data set kept in this browser cannot be read (" + error +
                      "): the demonstration data is used.");
    }
    return {};
}

}  // namespace

int main() {
    web_begin();
    std::string name = read_page_data_set();
    if (name.empty()) name = DEFAULT_FILE_NAME;
    std::string error;
    if (!data_set_save(SESSION_FILE, &error) || !session_file_open(SESSION_FILE, &error))
        web_show_note(error);
    web_keep_file(SESSION_FILE, name);
    con_exit(main_menu());
}
