#pragma once

#include "host_runtime/InterfacedObject.h"

#include <QPointer>
#include <QWidget>

// A host window into which a view's form is placed; owned by the host, never by references.
namespace host {

class TFormHolder : public rt::TImplements<rt::TInterfacedObjectNoRef, IExternalFormHolder> {
public:
    explicit TFormHolder(QWidget* Window) : FWindow(Window) {}

    // The window's native handle, created on first use; 0 once the window is gone.
    uintptr_t GetParentWindowHandle() override
    {
        return FWindow ? uintptr_t(FWindow->winId()) : 0;
    }

private:
    QPointer<QWidget> FWindow;
};

} // namespace host
