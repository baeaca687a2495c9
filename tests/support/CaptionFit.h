#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

// What a shown window cannot show whole: every layout held below its minimum size, and every
// visible label, push button, check box, radio button and group box whose caption needs more
// room than the style gives it. Each entry names the widget and both sizes; an empty list
// means that everything shows.
namespace captionfit {

inline QString Describe(const QWidget* widget, const char* what, QSize needed, QSize given)
{
    return QStringLiteral("%1 \"%2\": %3 needs %4x%5, has %6x%7")
        .arg(widget->objectName(), QString::fromLatin1(what))
        .arg(widget->metaObject()->className())
        .arg(needed.width()).arg(needed.height()).arg(given.width()).arg(given.height());
}

inline bool Fits(QSize needed, QSize given)
{
    return needed.width() <= given.width() && needed.height() <= given.height();
}

// The room a label gives its text: the contents less its margin and indent.
inline QSize LabelRoom(const QLabel* label)
{
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m).size() - QSize(std::max(indent, 0), 0);
}

inline QSize LabelNeeds(const QLabel* label, QSize room)
{
    const int flags = Qt::TextShowMnemonic | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 0xffff, 0xffff), flags,
                      label->text())
        .size();
}

// The style's contents rectangle of a button, where its caption is drawn.
inline QRect ButtonContents(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

// Where a group box's style draws its title.
inline QRect GroupTitle(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

inline void CheckCaption(QWidget* widget, QStringList& faults)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return;
        const QSize room = LabelRoom(label);
        const QSize needed = LabelNeeds(label, room);
        if (!Fits(needed, room))
            faults << Describe(label, label->text().toUtf8(), needed, room);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return;
        const QSize room = ButtonContents(button).size();
        QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            needed.rwidth() += button->iconSize().width() + 4;
        if (!Fits(needed, room))
            faults << Describe(button, button->text().toUtf8(), needed, room);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().isEmpty())
            return;
        const QRect title = GroupTitle(box);
        if (!box->rect().contains(title))
            faults << Describe(box, box->title().toUtf8(), title.size() + QSize(title.x(), 0),
                               box->size());
    }
}

inline QStringList CutShort(QWidget* window)
{
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        if (QLayout* layout = widget->layout(); layout && layout->isEnabled()) {
            const QSize minimum = layout->totalMinimumSize();
            if (!Fits(minimum, widget->size()))
                faults << Describe(widget, "layout", minimum, widget->size());
        }
        CheckCaption(widget, faults);
    }
    return faults;
}

} // namespace captionfit
