/*
 * Holds one unsynchronised code for the whole program, kActivityRunning until first set.
 */
#include "ui/framework/activity_code.h"

namespace tactivo {

namespace {
int activityCode = kActivityRunning;
}

void SetActivityCode(int code) { activityCode = code; }
int ActivityCode() { return activityCode; }

}  // namespace tactivo
