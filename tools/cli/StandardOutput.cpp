#include "tools/cli/StandardOutput.h"

#include <cerrno>
#include <unistd.h>

namespace cli {
namespace {

// Large enough that a table of thousands of lines goes out in a few system calls.
constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

StandardOutput::StandardOutput(int descriptor)
    : m_descriptor(descriptor), m_buffer(kBufferSize), m_stream(this) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

StandardOutput::~StandardOutput() { Drain(); }

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StandardOutput::sync() { return Drain() ? 0 : -1; }

bool StandardOutput::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    while (m_error == 0 && next < end) {
        const ssize_t written = ::write(m_descriptor, next, static_cast<std::size_t>(end - next));
        if (written > 0)
            next += written;
        else if (written == 0)
            m_error = EIO; // a device that takes nothing and says nothing: never wait on it
        else if (errno != EINTR)
            m_error = errno;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_error == 0;
}

} // namespace cli
