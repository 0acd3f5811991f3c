// Three small runs whose timetables were worked out by hand from their data sets, one per
// service model, shared by the tests of the figures and of the forms that print them.
#pragma once

#include "figures/run_figures.h"

namespace waitline {

// Model 1, arrivals 1, 2, 6, 7 and durations 3, 2, 1, 4: only customer 2 waits (from 2 to 4);
// customers 3 and 4 arrive at the very tick their predecessor leaves. T = 11.
inline const Timetable HAND_MODEL_1 = {
    Model::single, {{1, 1, 1, 1, 4}, {2, 1, 2, 4, 6}, {3, 1, 6, 6, 7}, {4, 1, 7, 7, 11}}};

// Model 2, arrivals 0, 1, 2, station-1 durations 2, 2, 1, station-2 durations 1, 3, 1. T = 8.
inline const Timetable HAND_MODEL_2 = {Model::series,
                                       {{1, 1, 0, 0, 2},
                                        {1, 2, 2, 2, 3},
                                        {2, 1, 1, 2, 4},
                                        {2, 2, 4, 4, 7},
                                        {3, 1, 2, 4, 5},
                                        {3, 2, 5, 7, 8}}};

// Model 3, arrivals 0, 0, 1, 3, server-1 durations 4, 2, server-2 durations 3, 5: customer 3
// waits for server 2 (from 1 to 3), customer 4 for server 1 (from 3 to 4). T = 8.
inline const Timetable HAND_MODEL_3 = {
    Model::parallel, {{1, 1, 0, 0, 4}, {2, 2, 0, 0, 3}, {3, 2, 1, 3, 8}, {4, 1, 3, 4, 6}}};

}  // namespace waitline
