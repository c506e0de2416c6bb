#pragma once

namespace qesbuild {

// What a writer of a questionnaire does with a file already at its target's name: the command
// replaces one only when told to (--replace) and keeps it otherwise, so that a questionnaire the
// analyst has worked on is never lost to a rebuild; tests make their fixtures again in place.
enum class ExistingFile { Replace, Keep };

} // namespace qesbuild
