#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The environment's dark look in one place: a palette of named colours, and the pieces of style
// sheet that dialogs and widgets are dressed in, built from it. A colour of the dark style is
// written only in the palette; a sheet names it in braces ("{field}"), so two widgets that should
// look alike cannot drift apart.
namespace DarkStyle {

// The colour of a palette name; invalid for a name the palette does not hold.
QColor colour(const QString &name);
// Every name of the palette, in its table order.
QStringList colourNames();

// A style sheet written with palette names in braces in place of colours: "{field}" becomes
// "#2d2d2d". Braces of the sheet's own rules ("QLabel { ... }") are left as they are.
QString sheet(const QString &text);

// A palette colour by name, for code that paints or formats rather than writing a sheet.
inline QColor colour(const char *name)
{
    return colour(QString::fromLatin1(name));
}

// The pieces.
// The application's widgets; dialogs and the main window add their own rules on top.
QString application();
// The settings-like dialogs: background, fields, buttons, combo and spin boxes, check boxes, labels.
QString dialog();
// The project settings dialog: a plainer dialog with edit fields.
QString plainDialog();
// A settings page's category list on the left.
QString categoryList();
// A colour swatch button.
QString swatch(const QColor &colour);
// A small grey note under a control, in the given pixel size (0: the font's own size).
QString note(int pixelSize);
// A choice tile of the new-project dialog (checkable push button).
QString choiceTile();
// The image preview of the skin dialog.
QString imagePreview();

// The colours of a self-painted group box.
struct GroupBoxColours
{
    QColor background;
    QColor border;
    QColor title;
};
// Group boxes of the build and project settings dialogs.
GroupBoxColours groupBox();
// Group boxes of the settings and skin dialogs' pages.
GroupBoxColours pageGroupBox();

} // namespace DarkStyle
