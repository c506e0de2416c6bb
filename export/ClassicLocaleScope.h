#pragma once

#include <locale.h>

// For the life of the object the calling thread writes and reads numbers as the "C" locale does,
// "." as the decimal point, whatever the process locale (Qt sets it from the environment); the
// thread's own locale comes back after. Other threads are not touched. For a library that prints
// numbers with printf and offers no other way, around the calls that print them.
class ClassicLocaleScope {
public:
    ClassicLocaleScope();
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t m_previous = nullptr;
};
