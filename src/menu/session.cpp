// The interactive program's session.
#include "menu/session.h"

namespace waitline {

namespace {

Session session;

}  // namespace

Session& program_session() { return session; }

void reset_session() { session = Session{}; }

}  // namespace waitline
