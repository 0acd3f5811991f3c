// The observer of the animation's elements, for tests.
#include "anim/element_observer.h"

namespace waitline {

namespace {

ElementObserver element_observer = nullptr;

}  // namespace

void observe_elements(ElementObserver observer) { element_observer = observer; }

void note_element(const char* element, int value, int column) {
    if (element_observer != nullptr) element_observer(element, value, column);
}

}  // namespace waitline
