#include "export/ClassicLocaleScope.h"

namespace {

// Made once for the whole process: the "C" locale object is never changed after.
locale_t Classic() {
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return classic;
}

} // namespace

ClassicLocaleScope::ClassicLocaleScope() {
    if (const locale_t classic = Classic(); classic != nullptr)
        m_previous = ::uselocale(classic);
}

ClassicLocaleScope::~ClassicLocaleScope() {
    if (m_previous != nullptr)
        ::uselocale(m_previous);
}
