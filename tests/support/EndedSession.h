#pragma once

#include "platform/os/RecoveryJournal.h"

#include <sys/wait.h>
#include <unistd.h>

// The session of a process that has ended: what a journal left by a crash names.
inline os::TJournalSession EndedSession()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    os::TJournalSession session = os::CurrentSession();
    session.Pid = uint32_t(child);
    ::waitpid(child, nullptr, 0);
    return session;
}
