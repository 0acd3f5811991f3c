// The walking paths of the animation as (column, row) screen points in walking order.
// Pure data: no state, nothing of the record.
#pragma once

namespace waitline {

struct PathPoint {
    int column;
    int row;
};

// A path and its number of points.
struct WalkPath {
    const PathPoint* points;
    int count;
};

// From the last figure of the population down, left along row 8, through the bend at
// columns 10 to 11, right along row 12 and along row 14 up to the side of station 1.
constexpr PathPoint ARRIVAL_PATH[] = {
    {35, 6},  {35, 7},  {34, 8},  {33, 8},  {32, 8},  {31, 8},  {30, 8},  {29, 8},  {28, 8},
    {27, 8},  {26, 8},  {25, 8},  {24, 8},  {23, 8},  {22, 8},  {21, 8},  {20, 8},  {19, 8},
    {18, 8},  {17, 8},  {16, 8},  {15, 8},  {14, 8},  {13, 8},  {12, 8},  {11, 9},  {10, 10},
    {11, 11}, {12, 12}, {13, 12}, {14, 12}, {15, 12}, {16, 12}, {17, 12}, {18, 12}, {19, 12},
    {20, 12}, {21, 13}, {22, 14}, {23, 14}, {24, 14}, {25, 14}, {26, 14}, {27, 14}, {28, 14},
    {29, 14}, {30, 14}, {31, 14}, {32, 14}, {33, 14}, {34, 14}, {35, 14}};

// From the right of station 1 along row 14, down the right-hand bend and left along row 19
// into the door of the exit box. Column 72 of row 14 is skipped and (62, 19), (61, 19) come
// twice in a row: both are intended, the path has 52 points.
constexpr PathPoint RELEASE_PATH[] = {
    {43, 14}, {44, 14}, {45, 14}, {46, 14}, {47, 14}, {48, 14}, {49, 14}, {50, 14}, {51, 14},
    {52, 14}, {53, 14}, {54, 14}, {55, 14}, {56, 14}, {57, 14}, {58, 14}, {59, 14}, {60, 14},
    {61, 14}, {62, 14}, {63, 14}, {64, 14}, {65, 14}, {66, 14}, {67, 14}, {68, 14}, {69, 14},
    {70, 14}, {71, 14}, {73, 15}, {74, 16}, {75, 17}, {74, 18}, {73, 19}, {72, 19}, {71, 19},
    {70, 19}, {69, 19}, {68, 19}, {67, 19}, {66, 19}, {65, 19}, {64, 19}, {63, 19}, {62, 19},
    {61, 19}, {62, 19}, {61, 19}, {60, 19}, {59, 19}, {58, 19}, {57, 20}};

// Series model: from the right of station 1 along row 14 to the queue column of station 2.
constexpr PathPoint TRANSFER_PATH[] = {{43, 14}, {44, 14}, {45, 14}, {46, 14}, {47, 14}, {48, 14},
                                       {49, 14}, {50, 14}, {51, 14}, {52, 14}, {53, 14}, {54, 14},
                                       {55, 14}, {56, 14}, {57, 14}, {58, 14}};

// Series model: from the right of station 2 to the exit box door (the release path's tail).
constexpr PathPoint STATION2_RELEASE_PATH[] = {
    {66, 14}, {67, 14}, {68, 14}, {69, 14}, {70, 14}, {71, 14}, {73, 15}, {74, 16},
    {75, 17}, {74, 18}, {73, 19}, {72, 19}, {71, 19}, {70, 19}, {69, 19}, {68, 19},
    {67, 19}, {66, 19}, {65, 19}, {64, 19}, {63, 19}, {62, 19}, {61, 19}, {62, 19},
    {61, 19}, {60, 19}, {59, 19}, {58, 19}, {57, 20}};

template <int N> constexpr WalkPath walk_path_of(const PathPoint (&points)[N]) {
    return {points, N};
}

constexpr WalkPath ARRIVAL_WALK = walk_path_of(ARRIVAL_PATH);
constexpr WalkPath RELEASE_WALK = walk_path_of(RELEASE_PATH);
constexpr WalkPath TRANSFER_WALK = walk_path_of(TRANSFER_PATH);
constexpr WalkPath STATION2_RELEASE_WALK = walk_path_of(STATION2_RELEASE_PATH);

static_assert(ARRIVAL_WALK.count == 52);
static_assert(RELEASE_WALK.count == 52);
static_assert(TRANSFER_WALK.count == 16);
static_assert(STATION2_RELEASE_WALK.count == 29);

}  // namespace waitline
