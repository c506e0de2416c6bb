#pragma once

#include <filesystem>

// Moves the file `from` to the name `to` only where nothing stands at `to`, a link included:
// what is there is never replaced. False, with errno (EEXIST when something stands there), when
// it was not moved; `from` then stays where it was. On a file system without the exclusive rename
// a second link is made, which also succeeds only where nothing stands.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
