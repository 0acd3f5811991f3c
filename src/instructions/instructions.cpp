// The texts of the three instruction pages, and the page turning.
#include "instructions/instructions.h"

#include "console/console.h"

namespace waitline {

namespace {

// Each page is written from (1, 1) of a cleared screen as these texts one after another; the
// console's rules place them (a text that fills all 80 columns leaves the next row blank).
constexpr const char* PAGE_1[] = {
    "Demonstrations of each of the three service models, which Waitline simulates\n",
    "and animates, are pre-programmed and ready to run. Highlight \"BEGIN SIMULATION\"\n",
    "and press the \"ENTER\" key to watch the Single Stage/Single Server demonstration.\n",
    "To view the other demonstrations, highlight \"PICK SERVICE MODEL\" press\n",
    "the \"ENTER\" key and type the number corresponding to the model that you would\n",
    "like demonstrated. Then highlight \"BEGIN SIMULATION\" and press the \"ENTER\"\n",
    "key to run the demonstration.\n\n",
    "Waitline is, also, equipped with an equation solver designed to rapidly solve\n",
    "standard queueing problems. It speeds through word problems because you input\n",
    "what is \"given\" and the equation solver calculates what it can based on that\n",
    "information. The equation solver will also perform economic optimization.\n",
    "\n\n\n\n\n\n\n\n\n\t\t   Press the space bar to continue.",
};

// Uses all 25 rows: its prompt stands on row 25 with no new line after it, so nothing scrolls.
constexpr const char* PAGE_2[] = {
    "  The series of steps required for modeling, in the Waitline computer program,\n",
    "  are to:\n\n",
    "\x10 Select the service model to be modeled.\n",
    "\t(1) single stage \\ single server\n",
    "\t(2) two stage \\ two server\n",
    "\t(3) single stage \\ two server\n",
    "  Based upon your input the server's stations will be displayed.\n\n",
    "\x10 Enter the size of the population. The valid population size will be less\n",
    "  than or equal to 30.\n\n",
    "\x10 Arrival and service random numbers are accepted up to the size of the\n",
    "  population. Arrival random numbers must be sequential. A valid entry for a\n",
    "  population of 5 would be 0 7 15 22 31 or 0 5 10 15 20 or 15 30 60 90 100 etc.\n\n",
    "\x10 Service random numbers are the actual durations of each service. Service\n",
    "  durations may range from zero to 32,767.  Service durations higher than\n",
    "  thirty thousand will take more than one week of computer time to animate.\n\n",
    "\x10 Enter an animation speed close to zero for fast animation.\n\n",
    "\x10 All numbers entered must be positive integers.\n\n",
    "\t\t   Press the space bar to continue.",
};

// The demonstration data; the record starts with speed 5 and model 2 whatever this page says.
constexpr const char* PAGE_3[] = {
    "Default settings, for the single server / single stage model, are as follows:\n",
    "1 Server\n",
    "Population of 30\n",
    "Arrivals at: 10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180\n",
    "             190,200,210,220,230,240,250,260,270,280,290,300\n",
    "Service durations of: 3,12,3,43,12,18,3,22,3,3,12,12,3,3,3,8,9,9,9,9,9,11,9,\n",
    "                      11,9,11,9,11,9,11 (for the first server)\n",
    "Speed = 6 (all models)\n\n",
    "Default settings, for the single server / two stage model, are as follows:\n",
    "2 Servers\n",
    "Population of 30\n",
    "Arrivals - same as above\n",
    "Service durations - same as above (for the first server)\n",
    "Service durations of: 4,32,10,6,6,6,8,10,8,9,9,11,9,11,9,11,9,11,9,11,9,11,9,\n",
    "                      11,9,11,9,11,9,32 (for second server)\n",
    "Default settings, for the two server / single stage model, are as follows:\n",
    "2 Servers\n",
    "Population of 30\n",
    "Arrivals - same as above.\n",
    "Service durations - same as above (for the first and second server)\n\n",
    "\t\t   Press the space bar to continue.",
};

// Lets one loop show pages of different lengths. An array passed as a pointer loses its length, so
// the count travels beside it; the struct owns nothing and points at the constant arrays above.
struct Page {
    // Both the characters and the pointers to them are const, because the page arrays are
    // constexpr; without the second const their addresses would not convert to this type.
    const char* const* texts;
    // Counts the array's texts, not screen rows: the last text of PAGE_1 alone holds several new
    // lines.
    int count;
};

// The order here is the order of showing. Each count is the array's size in bytes over the size of
// one pointer, which gives 12 for PAGE_1, so it follows when a text is added or removed. This
// works only on the arrays themselves; on a pointer the same division would give 1.
constexpr Page PAGES[] = {
    {PAGE_1, sizeof PAGE_1 / sizeof PAGE_1[0]},
    {PAGE_2, sizeof PAGE_2 / sizeof PAGE_2[0]},
    {PAGE_3, sizeof PAGE_3 / sizeof PAGE_3[0]},
};

}  // namespace

// Keeps no state between calls, so each call starts again at the first page. It returns after the
// key for the last page and does not clear that page itself.
void show_instructions() {
    // Runs over the whole table, so a further page needs only its array and an entry in PAGES.
    for (const Page& page : PAGES) {
        // No cursor move follows the clear, so the page's start at (1, 1) relies on the console
        // putting the cursor there when it clears.
        con_puts("\033[2J");
        // The texts bring their own new lines and each goes on where the one before it ended, so a
        // missing new line would join two rows and shift the rest of the page.
        for (int i = 0; i < page.count; i++) con_puts(page.texts[i]);
        // Has to stay inside the loop: the next pass clears the screen at once, and without the
        // wait the page would vanish before it could be read.
        wait_any_key();
    }
}

}  // namespace waitline
