#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

// Driving modal dialogs in tests without blocking: the action runs on the modal window as soon
// as the modal loop runs (null when none is open by then).
inline void WhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
}

// Presses the button with that caption (accelerator marks aside) on the next modal box.
inline void AnswerNextBox(const QString& Text)
{
    WhenModal([Text](QWidget* box) {
        ASSERT_NE(box, nullptr) << "a box asks";
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->text().remove('&') == Text) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << Text.toStdString();
    });
}

// A control of a dialog by its name; a missing control fails the test.
template <typename T>
T* Control(QWidget* dialog, const char* name)
{
    T* control = dialog->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}
