// The parallel model's own walking paths as (column, row) screen points in walking order: to
// and from server 2 below server 1, into the common line and from its head to either server.
// Pure data: no state, nothing of the record.
#pragma once

#include "anim/paths.h"

namespace waitline {

// From the last figure of the population along the arrival path to row 12, then down the
// diagonal and along row 20 up to the side of server 2.
constexpr PathPoint SERVER2_ARRIVAL_PATH[] = {
    {35, 6},  {35, 7},  {34, 8},  {33, 8},  {32, 8},  {31, 8},  {30, 8},  {29, 8},  {28, 8},
    {27, 8},  {26, 8},  {25, 8},  {24, 8},  {23, 8},  {22, 8},  {21, 8},  {20, 8},  {19, 8},
    {18, 8},  {17, 8},  {16, 8},  {15, 8},  {14, 8},  {13, 8},  {12, 8},  {11, 9},  {10, 10},
    {11, 11}, {12, 12}, {13, 12}, {14, 12}, {15, 12}, {16, 12}, {17, 12}, {18, 12}, {19, 12},
    {20, 12}, {21, 13}, {22, 14}, {23, 15}, {24, 16}, {25, 17}, {26, 18}, {27, 19}, {28, 20},
    {29, 20}, {30, 20}, {31, 20}, {32, 20}, {33, 20}, {34, 20}, {35, 20}};

// From the right of server 2 along row 20, up the diagonal to row 14, round the right-hand
// bend and left along row 19 into the door of the exit box. (62, 19), (61, 19) come twice in a
// row, as on the release path of server 1: intended.
constexpr PathPoint SERVER2_RELEASE_PATH[] = {
    {43, 20}, {44, 20}, {45, 20}, {46, 20}, {47, 20}, {48, 20}, {49, 20}, {50, 20}, {51, 20},
    {52, 20}, {53, 19}, {54, 18}, {55, 17}, {56, 16}, {57, 15}, {58, 14}, {59, 14}, {60, 14},
    {61, 14}, {62, 14}, {63, 14}, {64, 14}, {65, 14}, {66, 14}, {67, 14}, {68, 14}, {69, 14},
    {70, 14}, {71, 14}, {73, 15}, {74, 16}, {75, 17}, {74, 18}, {73, 19}, {72, 19}, {71, 19},
    {70, 19}, {69, 19}, {68, 19}, {67, 19}, {66, 19}, {65, 19}, {64, 19}, {63, 19}, {62, 19},
    {61, 19}, {62, 19}, {61, 19}, {60, 19}, {59, 19}, {58, 19}, {57, 20}};

// The first 37 points of the server-2 arrival path, then a loop down to row 22 and back up
// the diagonal to the foot of the queue column at (35, 12).
constexpr PathPoint QUEUE_ARRIVAL_PATH[] = {
    {35, 6},  {35, 7},  {34, 8},  {33, 8},  {32, 8},  {31, 8},  {30, 8},  {29, 8},  {28, 8},
    {27, 8},  {26, 8},  {25, 8},  {24, 8},  {23, 8},  {22, 8},  {21, 8},  {20, 8},  {19, 8},
    {18, 8},  {17, 8},  {16, 8},  {15, 8},  {14, 8},  {13, 8},  {12, 8},  {11, 9},  {10, 10},
    {11, 11}, {12, 12}, {13, 12}, {14, 12}, {15, 12}, {16, 12}, {17, 12}, {18, 12}, {19, 12},
    {20, 12}, {21, 13}, {22, 14}, {21, 15}, {21, 16}, {21, 17}, {21, 18}, {21, 19}, {22, 20},
    {21, 21}, {21, 22}, {22, 21}, {23, 20}, {24, 19}, {25, 18}, {26, 17}, {27, 16}, {28, 15},
    {29, 14}, {30, 13}, {31, 12}, {32, 12}, {33, 12}, {34, 12}, {35, 12}};

// From the head of the line left along row 12, down to row 14 and along it to server 1.
constexpr PathPoint QUEUE_TO_SERVER1_PATH[] = {{35, 12}, {34, 12}, {33, 12}, {32, 12}, {31, 12},
                                               {30, 13}, {29, 14}, {30, 14}, {31, 14}, {32, 14},
                                               {33, 14}, {34, 14}, {35, 14}};

// From the head of the line left along row 12, down to row 14 and down the diagonal to
// server 2.
constexpr PathPoint QUEUE_TO_SERVER2_PATH[] = {{35, 12}, {34, 12}, {33, 12}, {32, 12}, {31, 12},
                                               {30, 13}, {29, 14}, {30, 15}, {31, 16}, {32, 17},
                                               {33, 18}, {34, 19}, {35, 20}};

constexpr WalkPath SERVER2_ARRIVAL_WALK = walk_path_of(SERVER2_ARRIVAL_PATH);
constexpr WalkPath SERVER2_RELEASE_WALK = walk_path_of(SERVER2_RELEASE_PATH);
constexpr WalkPath QUEUE_ARRIVAL_WALK = walk_path_of(QUEUE_ARRIVAL_PATH);
constexpr WalkPath QUEUE_TO_SERVER1_WALK = walk_path_of(QUEUE_TO_SERVER1_PATH);
constexpr WalkPath QUEUE_TO_SERVER2_WALK = walk_path_of(QUEUE_TO_SERVER2_PATH);

static_assert(SERVER2_ARRIVAL_WALK.count == 52);
static_assert(SERVER2_RELEASE_WALK.count == 52);
static_assert(QUEUE_ARRIVAL_WALK.count == 61);
static_assert(QUEUE_TO_SERVER1_WALK.count == 13);
static_assert(QUEUE_TO_SERVER2_WALK.count == 13);

}  // namespace waitline
