/*
 * Builds the dialogs that the caption tests look at and checks one of them for cut captions.
 * Entries lists factories rather than windows; calling Make gives a TShown, which owns the window
 * and the preferences it works on. A test keeps that TShown alive while it passes the window to
 * ShowAndExpectCaptionsWhole.
 */
#pragma once

#include "dialogs/PrintDialog.h"
#include "dialogs/ReplaceForm.h"
#include "dialogs/SearchForm.h"
#include "dialogs/SrchGoto.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "preferences/EditorPreferences.h"
#include "preferences/EditorPreferencesDialog.h"
#include "tests/support/CaptionFit.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Every dialog of the search, print and preferences folders and the message box, each in the
// state a user first sees it (a tab of its own for each page); owned together with what they
// edit.
namespace gallery {

// The order of the members matters: they are destroyed in reverse, so the window goes before the
// preferences that it refers to.
struct TShown {
    // A shared_ptr to void still deletes through the original type; it is null for windows that
    // edit no preferences.
    std::shared_ptr<void> Edited;
    std::unique_ptr<QWidget> Window;
};

// Each call of Make builds a new window, so no state passes from one use to another.
struct TEntry {
    const char* Name;
    std::function<TShown()> Make;
};

inline TShown Preferences(int page)
{
    auto edited = std::make_shared<preferences::TTextEditorPreferences>();
    auto dialog = std::make_unique<preferences::TPreferencesDialog>(nullptr, *edited);
    dialog->LoadControls();
    // The page is a zero-based tab index. Captions on a page that is not current would not be on
    // show, hence one entry for each page.
    dialog->findChild<QTabWidget*>()->setCurrentIndex(page);
    return {edited, std::move(dialog)};
}

inline TShown Message(const QString& text, rt::TMsgDlgType type, rt::TMsgDlgButtons buttons,
                      const QString& caption)
{
    std::unique_ptr<QWidget> box(rt::BuildMessageForm(text, type, buttons));
    box->setWindowTitle(caption);
    return {nullptr, std::move(box)};
}

inline const std::vector<TEntry>& Entries()
{
    // Built once, on the first call, and holding only functions, so no widget is created before a
    // test asks for one.
    static const std::vector<TEntry> entries = {
        {"GoToLine", [] {
             auto dialog = std::make_unique<TSearchgotoLineNumber>();
             dialog->SetLine(41);
             return TShown{nullptr, std::move(dialog)};
         }},
        {"Find", [] { return TShown{nullptr, std::make_unique<TSearchDialog>()}; }},
        {"Replace", [] { return TShown{nullptr, std::make_unique<TReplaceDialog>()}; }},
        {"PrintOptions", [] {
             auto edited = std::make_shared<preferences::TTextEditorPreferences>();
             auto dialog = std::make_unique<TPrintForm>(nullptr, *edited);
             dialog->LoadControls("/home/user/project/Unit1.cpp", false, false);
             return TShown{edited, std::move(dialog)};
         }},
        {"PreferencesOptions", [] { return Preferences(0); }},
        {"PreferencesGeneral", [] { return Preferences(1); }},
        {"ErrorMessage", [] {
             return Message("Please enter an integer margin greater than or equal to 2.",
                            rt::TMsgDlgType::mtError, rt::Buttons({rt::mbOK}), "Orvanta Error");
         }},
        {"Confirmation", [] {
             return Message("Remove the language \"Pascal\" and its files?",
                            rt::TMsgDlgType::mtConfirmation, rt::Buttons({rt::mbYes, rt::mbNo}),
                            "Confirm");
         }},
        {"EveryButton", [] {
             // The mask 0x7ff sets the eleven lowest button bits at once, which gives the most
             // crowded row of buttons in this list.
             return Message("Replace this occurrence?", rt::TMsgDlgType::mtCustom,
                            rt::TMsgDlgButtons(0x7ff), "Confirm");
         }},
    };
    return entries;
}

// Shows the window as the modal loop first shows it and expects every caption whole.
inline void ShowAndExpectCaptionsWhole(QWidget& window, const char* name)
{
    window.show();
    // Lets pending show and layout events run, so that the controls have their final sizes when
    // they are measured.
    QCoreApplication::processEvents();
    const QStringList faults = captionfit::CutShort(&window);
    // An expectation, not an assertion, so one faulty dialog does not hide those after it; the
    // name tells which it was.
    EXPECT_TRUE(faults.isEmpty()) << name << ":\n  " << faults.join("\n  ").toStdString();
}

} // namespace gallery
