/*
 * Runs the file and colour dialogs modally, or answers from a queue of scripted answers without
 * showing anything. Each run first records what it was asked for, then tries TakeScripted, and
 * only with an empty queue builds a Qt dialog. Cancelling gives a default answer, whose Accepted
 * is false.
 */
#include "host/core/CommonDialogs.h"

#include "platform/graphics/QtGraphics.h"

#include <QColorDialog>
#include <QFileDialog>

namespace host {

// Answers leave in the order they were scripted. Both kinds of dialog draw on the same queue, so a
// script must follow the order in which the dialogs open.
std::optional<TDialogAnswer> TCommonDialogs::TakeScripted()
{
    if (FScript.empty())
        return std::nullopt;
    TDialogAnswer answer = std::move(FScript.front());
    FScript.pop_front();
    return answer;
}

TDialogAnswer TCommonDialogs::RunFileDialog(const TFileDialogRequest& Request, QWidget* Parent)
{
    // Recorded before the script is consulted, so that LastFileRequest also covers dialogs that
    // are not shown.
    FLastFileRequest = Request;
    if (std::optional<TDialogAnswer> scripted = TakeScripted())
        return *scripted;

    QFileDialog dialog(Parent, Request.Title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening needs an existing one.
    dialog.setFileMode(Request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!Request.Filters.isEmpty())
        dialog.setNameFilters(Request.Filters);
    if (!Request.FileName.isEmpty())
        dialog.selectFile(Request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, dialog.selectedFiles().constFirst().toStdString(), 0};
}

TDialogAnswer TCommonDialogs::RunColorDialog(graphics::TColor Initial, QWidget* Parent)
{
    FLastInitialColor = Initial;
    if (std::optional<TDialogAnswer> scripted = TakeScripted())
        return *scripted;

    QColorDialog dialog(graphics::ToQColor(Initial), Parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, {}, graphics::FromQColor(dialog.selectedColor())};
}

} // namespace host
