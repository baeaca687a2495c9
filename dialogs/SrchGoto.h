#pragma once

#include "host_runtime/Rt_forms.h"

#include <cstdint>
#include <memory>

namespace Ui {
class SearchgotoLineNumber;
}

// Asks for a line number: 1-based in the box, 0-based for the caller.
class TSearchgotoLineNumber : public rt::TServerDialog {
    Q_OBJECT

public:
    explicit TSearchgotoLineNumber(QObject* owner = nullptr);
    ~TSearchgotoLineNumber() override;

    // Shows a 0-based line in the box, selected.
    void SetLine(int32_t line);
    // The 0-based line of the box's number (the first line for 0 and below); false when the
    // box does not hold a number.
    bool GetLine(int32_t& line) const;

private:
    std::unique_ptr<Ui::SearchgotoLineNumber> ui;
};

// Runs the dialog for the 0-based line; true when closed with OK. The line changes only then,
// and only when the box holds a number.
bool RunGoToLineDialog(QObject* Owner, int32_t& Line);
