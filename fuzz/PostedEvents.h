#pragma once

#include <QCoreApplication>
#include <QEvent>

// What an input left queued (signals over queued connections, deferred deletes) is
// delivered before the next input, as the event loop would: nothing piles up over a run.
inline void FlushPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
