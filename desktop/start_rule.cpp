/*
 * Maps the guard's state to the start's outcome; Failed, like any unlisted value, ends in
 * FailToStart.
 */
#include "start_rule.h"

namespace quillmar {

StartOutcome startOutcome(InstanceGuard::State guard) {
  switch (guard) {
    case InstanceGuard::State::Acquired: return StartOutcome::ShowWindow;
    case InstanceGuard::State::HeldElsewhere: return StartOutcome::LeaveToRunningCopy;
    case InstanceGuard::State::Failed: break;
  }
  return StartOutcome::FailToStart;
}

}  // namespace quillmar
