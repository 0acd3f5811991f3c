// Key scripts for the screen tests, in the in-memory console's notation.
#pragma once

#include <string>

// The Down key typed `count` times.
inline std::string downs(int count) {
    std::string keys;
    for (int i = 0; i < count; i++) keys += "{Down}";
    return keys;
}
