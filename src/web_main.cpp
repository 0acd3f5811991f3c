// Program entry of the web edition: the page becomes the console's back end, then the main menu
// runs until its Quit item ends the program (the page then says so).
#include "console/web.h"
#include "menu/main_menu.h"

int main() {
    waitline::web_begin();
    waitline::main_menu();
}
