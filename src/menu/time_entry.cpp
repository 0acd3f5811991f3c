// The entry of arrival times and service durations: one table row per kind of entry.
#include "menu/time_entry.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "menu/prompt_row.h"
#include "menu/session_file.h"
#include "sim/models.h"
#include "sim/record.h"

namespace waitline {

namespace {

// What differs between the three entries: the array typed into, its working copy (if any) and
// the texts.
struct TimeEntry {
    int16_t (RecordInputs::*entered)[MAX_POPULATION];
    int16_t (ParallelRecord::*working_copy)[MAX_POPULATION];  // nullptr: none
    const char* label;
    const char* label_at_end;
    const char* prompt;
    const char* confirmation;
};

// clang-format off
constexpr TimeEntry ARRIVAL_ENTRY = {
    &RecordInputs::arrival_time, nullptr,
    "input arrival times", "input arrival times   ",
    "arrival time #%d = ", "arrival time #%d = %d",
};
constexpr TimeEntry STATION1_ENTRY = {
    &RecordInputs::service_svr1, &ParallelRecord::delay_svr1,
    "input service times", "input service times   ",
    "station 1 service duration #%d = ", "service duration #%d = %d",
};
constexpr TimeEntry STATION2_ENTRY = {
    &RecordInputs::service_svr2, &ParallelRecord::delay_svr_2,
    "input service times", "input service times   ",
    "station 2 service duration #%d = ", "service duration #%d = %d",
};
// clang-format on

// After a text of `length` written over one of `shown` characters at (25, 12): blanks what is
// left of the longer one, so that no digit of an earlier confirmation stays beside the value.
void blank_rest_of_field(int shown, int length) {
    if (shown > length) con_printf("%*s", shown - length, "");
}

void run_time_entry(const TimeEntry& entry, SimulationRecord& record) {
    int16_t* entered = record.inputs.*entry.entered;
    int16_t* working_copy = entry.working_copy ? record.parallel.*entry.working_copy : nullptr;
    for (int i = 0; i < MAX_POPULATION; i++) {
        entered[i] = 0;
        if (working_copy) working_copy[i] = 0;
    }
    con_printf("\033[25;12f%s", entry.label);
    int shown = static_cast<int>(std::strlen(entry.label));  // the field's text from (25, 12)
    const int P = customers_taking_part(record);
    for (int i = 0; i < P; i++) {
        clear_prompt();
        show_prompt(0, "");
        con_printf(entry.prompt, i + 1);
        read_number(&entered[i]);
        show_prompt(0, "                   ");
        con_puts("\033[25;12f");
        char confirmation[64];
        const int length =
            std::snprintf(confirmation, sizeof confirmation, entry.confirmation, i + 1, entered[i]);
        con_puts(confirmation);
        blank_rest_of_field(shown, length);
        shown = length;
        data_set_entry_completed();
    }
    con_printf("\033[25;12f%s", entry.label_at_end);
    blank_rest_of_field(shown, static_cast<int>(std::strlen(entry.label_at_end)));
    if (working_copy) {
        for (int i = 0; i < P; i++) working_copy[i] = entered[i];
    }
}

}  // namespace

void enter_arrival_times(SimulationRecord& record) { run_time_entry(ARRIVAL_ENTRY, record); }

void enter_service_times(SimulationRecord& record) {
    run_time_entry(STATION1_ENTRY, record);
    if (model_computation(record.inputs.service_model).second_series) enter_station2_times(record);
}

void enter_station2_times(SimulationRecord& record) { run_time_entry(STATION2_ENTRY, record); }

}  // namespace waitline
