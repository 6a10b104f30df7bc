// One measurement at a time on a machine: two at once would share its
// processors, and each would report figures skewed by the other. A second
// measurement waits for the first, saying for which process, rather than
// refusing: a script that starts several gets them all, one after another.
// An fcntl lock, which the system drops however its holder ends, on
// rotavex-measure.lock in ROTAVEX_LOCK_DIR, or else /tmp.
#pragma once

#include <string>

// Takes the lock, waiting for it as long as it takes; progress gets the line
// that says who holds it. An empty string once held, else why it could not
// be taken (an interrupt during the wait among them).
std::string take_machine_lock(void (*progress)(const std::string& line));
