#pragma once

namespace NQ {

// What a save step did. A step that had nothing to write and one that failed to write are
// different answers: a build goes on after the first and stops after the second.
enum class SaveOutcome
{
    NothingToDo,
    Saved,
    // Handed to a zero timer; the caller learns nothing more of it.
    Scheduled,
    Failed,
};

} // namespace NQ
