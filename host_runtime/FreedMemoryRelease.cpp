#include "host_runtime/FreedMemoryRelease.h"

#include "platform/os/FreedMemory.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace rt {

namespace {

constinit bool ReleaseAsked = false;

// A widget that grabs a gesture and is sent an event that no gesture recognizer takes makes
// Qt delete the gesture states of deleted widgets; its own state waits for the next time.
void DeleteGesturesOfDeletedWidgets()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QCoreApplication::closingDown())
        return;
    static const auto nothing = QEvent::Type(QEvent::registerEventType());
    QWidget receiver;
    receiver.grabGesture(Qt::PanGesture);
    QEvent event(nothing);
    QCoreApplication::sendEvent(&receiver, &event);
}

} // namespace

void ReleaseFreedMemoryAtIdle() { ReleaseAsked = true; }

void ReleaseFreedMemory()
{
    if (!std::exchange(ReleaseAsked, false))
        return;
    DeleteGesturesOfDeletedWidgets();
    os::ReturnFreedMemory();
}

} // namespace rt
