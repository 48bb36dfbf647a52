/*
 * Restyles the CustomGroupBox children below a widget and sets their minimum heights from their
 * contents; darken first, because the title font can change the height measured afterwards.
 */
#include "DialogStyle.h"

#include "CustomGroupBox.h"
#include "DarkStyle.h"

#include <QLayout>

void darkenGroupBoxes(QWidget *root)
{
    const DarkStyle::GroupBoxColours colours = DarkStyle::pageGroupBox();
    for (CustomGroupBox *group : root->findChildren<CustomGroupBox *>()) {
        group->setBackgroundColor(colours.background);
        group->setBorderColor(colours.border);
        group->setTitleColor(colours.title);
        group->setTitleFont(QFont(QStringLiteral("Microsoft YaHei UI"), 9));
    }
}

void fitGroupBoxesToContents(QWidget *root)
{
    root->ensurePolished();
    for (CustomGroupBox *group : root->findChildren<CustomGroupBox *>()) {
        // A box without a layout has no contents to measure and keeps its own minimum.
        if (group->layout())
            group->setMinimumHeight(group->minimumSizeHint().height());
    }
}
