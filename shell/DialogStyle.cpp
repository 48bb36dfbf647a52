#include "DialogStyle.h"

#include "CustomGroupBox.h"

#include <QLayout>

void darkenGroupBoxes(QWidget *root)
{
    for (CustomGroupBox *group : root->findChildren<CustomGroupBox *>()) {
        group->setBackgroundColor(QColor(45, 45, 45));
        group->setBorderColor(QColor(68, 68, 68));
        group->setTitleColor(QColor(224, 224, 224));
        group->setTitleFont(QFont(QStringLiteral("Microsoft YaHei UI"), 9));
    }
}

void fitGroupBoxesToContents(QWidget *root)
{
    root->ensurePolished();
    for (CustomGroupBox *group : root->findChildren<CustomGroupBox *>()) {
        if (group->layout())
            group->setMinimumHeight(group->minimumSizeHint().height());
    }
}
