#pragma once

#include "platform/graphics/Graphics.h"

#include <QStringList>
#include <QWidget>

#include <deque>
#include <optional>
#include <string>

// The host's common dialogs: open and save a file, choose a colour. A test scripts the
// answers instead of a person; a scripted dialog is not shown.
namespace host {

struct TFileDialogRequest {
    bool Save = false;       // Mode 1; Mode 0 opens
    QString Title;           // Prompt
    QStringList Filters;     // FileType1, FileType2, ...: "Text File (*.txt)"
    QString FileName;        // the name the dialog starts with, if any
};

struct TDialogAnswer {
    bool Accepted = false;
    std::string Path;                 // of a file dialog
    graphics::TColor Color = 0;       // of a colour dialog
};

class TCommonDialogs {
public:
    // The answer of the next dialog, which is then not shown.
    void ScriptAnswer(TDialogAnswer Answer) { FScript.push_back(std::move(Answer)); }
    bool HasScriptedAnswers() const { return !FScript.empty(); }

    TDialogAnswer RunFileDialog(const TFileDialogRequest& Request, QWidget* Parent);
    TDialogAnswer RunColorDialog(graphics::TColor Initial, QWidget* Parent);

    // What the last dialog was asked for.
    const std::optional<TFileDialogRequest>& LastFileRequest() const { return FLastFileRequest; }
    std::optional<graphics::TColor> LastInitialColor() const { return FLastInitialColor; }

private:
    std::optional<TDialogAnswer> TakeScripted();

    std::deque<TDialogAnswer> FScript;
    std::optional<TFileDialogRequest> FLastFileRequest;
    std::optional<graphics::TColor> FLastInitialColor;
};

} // namespace host
