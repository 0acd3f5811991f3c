// For tests only: lets a test follow the order of the animation's elements. The program never
// sets an observer; the elements tell it, when one is set, that they start. Its one state is
// that observer.
#pragma once

namespace waitline {

// The observer, when set, is told the name of every element of anim/ as it starts, with its
// tick (show_queue: the size; show_in_service: the busy flag) and, for the queue column and
// the in-service mark, their column (else 0). Null: no observer.
using ElementObserver = void (*)(const char* element, int value, int column);
void observe_elements(ElementObserver observer);

// Tells the observer, if any, that an element starts.
void note_element(const char* element, int value, int column = 0);

}  // namespace waitline
