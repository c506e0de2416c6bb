/*
 * Silences standard error while an object lives, pointing descriptor 2 at /dev/null and restoring
 * a saved duplicate later. A process-wide mutex, held from constructor to destructor, allows one
 * silence at a time.
 */
#include "export/StandardErrorSilence.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex& Silencing() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

StandardErrorSilence::StandardErrorSilence() {
    Silencing().lock();
    std::fflush(stderr);
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved copy the stream could not be restored, so it is left unchanged.
    if (m_saved >= 0 && nowhere >= 0)
        ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0)
        ::close(nowhere);
}

StandardErrorSilence::~StandardErrorSilence() {
    std::fflush(stderr);
    if (m_saved >= 0) {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    Silencing().unlock();
}
