// Program entry of the web edition: the page becomes the console's back end; a data set the user
// opened on the page (which starts the page afresh) is read first, as `waitline FILE` reads one;
// the page's save button downloads the record's data set; then the main menu runs until its Quit
// item is chosen, and the program ends (the page then says so).
#include <string>

#include "console/console.h"
#include "console/web.h"
#include "dataset/data_set.h"
#include "menu/main_menu.h"

using namespace waitline;

namespace {

constexpr const char* DEFAULT_FILE_NAME = "waitline.toml";

std::string data_set_text() { return data_set_to_toml(); }

}  // namespace

int main() {
    web_begin();
    std::string name = DEFAULT_FILE_NAME;
    std::string text;
    if (web_opened_file(&name, &text)) {
        std::string error;
        if (data_set_from_toml(text, name, &error))
            web_show_note("Opened the data set " + name + ".");
        else
            web_show_note(error + " (the demonstration data is kept)");
    }
    web_offer_file(name, data_set_text);
    con_exit(main_menu());
}
