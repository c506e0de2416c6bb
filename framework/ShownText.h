#pragma once

#include <QString>

struct Message;

// A French text as a window shows it. Qt breaks a line at any space and at the hyphen of a word,
// and French writes a space before ":", ";", "?", "!" and "»" and after "«": a box may then start
// a line with ":" or leave "«" at the end of one, and cut "Voulez-vous" in two. Those spaces become
// no-break spaces and such a hyphen is joined to the next letter by a word joiner (which shows
// nothing). For the screen only: what is stored, written to a file or printed by a tool keeps the
// text as the string table writes it.
QString ShownText(const QString& text);
// The message formatted from the string table, as a window shows it.
QString ShownText(const Message& message);
