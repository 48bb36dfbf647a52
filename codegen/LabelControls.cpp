/*
 * Writes the C++ statements that create labels, group boxes and tab controls from their designed
 * properties. A label's look is passed on as window properties: after the creation line come
 * SetPropW lines, which store numbers, colours and a path on the window handle. Because these
 * statements run in the order they are appended, a later line for the same property replaces an
 * earlier one, and the gradient code relies on that. Group boxes get a replacement window
 * procedure, and tab controls get their style flags and one call per tab. A last function gives
 * the offset at which tab pages start, depending on the side the tabs are on.
 */
#include "LabelControls.h"

#include "CodeText.h"
#include "DesignerValues.h"

#include <QStringList>

namespace {

using NQ::DesignComponent;

// The property name is placed inside a wide literal without escaping, so it has to be a plain
// fixed name. The value is any expression that can be cast to HANDLE, such as a number or an
// RGB(...) text.
QString propertyLine(const QString &handle, const QString &property, const QString &value)
{
    return QStringLiteral("    SetPropW(%1, L\"%2\", (HANDLE)%3);\n").arg(handle, property, value);
}

// Turns the number into decimal text and hands it to the overload above; a negative value such as
// -3 becomes (HANDLE)-3, which is still a valid cast.
QString propertyLine(const QString &handle, const QString &property, int value)
{
    return propertyLine(handle, property, QString::number(value));
}

// "RGB(r, g, b)" of a colour text in the runtime's colour grammar; empty when it is none.
QString colourValue(const QString &text)
{
    // Blank text is refused before the parser sees it, so an unset colour and an unreadable one
    // both come back as an empty string, which callers take as "write nothing".
    quint32 colorRef = 0;
    if (text.trimmed().isEmpty() || !parseColorText(text, &colorRef))
        return QString();
    return rgbText(colorRef);
}

// The flag and the colour, only for a usable colour.
QString colourPair(const QString &handle, const QString &flag, const QString &property, const QString &colour)
{
    // The separate flag is needed because GetPropW returns NULL for a missing property as well as
    // for a stored 0, and black, RGB(0, 0, 0), is 0. Without it a black colour could not be told
    // from no colour.
    const QString value = colourValue(colour);
    if (value.isEmpty())
        return QString();
    return propertyLine(handle, flag, 1) + propertyLine(handle, property, value);
}

// A named gradient: its display name as UTF-8, the start and end colours as text, and the
// direction, 0 for horizontal and 1 for vertical.
struct GradientPreset
{
    const char *name;
    const char *start;
    const char *end;
    int direction;
};

// The names are compared with the stored property value character for character, including the
// full-width brackets, so changing one here cuts off designs that were saved with it.
const GradientPreset kGradientPresets[] = {
    {"蓝白渐变（水平）", "#4169E1", "#FFFFFF", 0}, {"蓝白渐变（垂直）", "#4169E1", "#FFFFFF", 1},
    {"红橙渐变（水平）", "#FF4500", "#FFA500", 0}, {"红橙渐变（垂直）", "#FF4500", "#FFA500", 1},
    {"绿青渐变（水平）", "#32CD32", "#00CED1", 0}, {"绿青渐变（垂直）", "#32CD32", "#00CED1", 1},
    {"紫粉渐变（水平）", "#9370DB", "#FF69B4", 0}, {"紫粉渐变（垂直）", "#9370DB", "#FF69B4", 1},
    {"灰白渐变（水平）", "#808080", "#FFFFFF", 0}, {"灰白渐变（垂直）", "#808080", "#FFFFFF", 1},
};

// Either a preset or the component's own second colour decides the gradient, never both. A preset
// writes both colours and the direction; the custom way writes only the end colour and the
// direction, because labelLines has already written backColor as the start.
QString gradientLines(const DesignComponent &component, const QString &handle)
{
    const QString preset =
        component.properties.value(QStringLiteral("gradientPreset"), QStringLiteral("无")).toString();
    if (preset != QStringLiteral("无")) {
        for (const GradientPreset &entry : kGradientPresets) {
            if (preset != QString::fromUtf8(entry.name))
                continue;
            // These lines follow the backColor lines in the program, so the preset's start colour
            // overwrites NQ_BgColor.
            return colourPair(handle, QStringLiteral("NQ_HasBgColor"), QStringLiteral("NQ_BgColor"),
                              QLatin1String(entry.start)) +
                   colourPair(handle, QStringLiteral("NQ_HasBgColor2"), QStringLiteral("NQ_BgColor2"),
                              QLatin1String(entry.end)) +
                   propertyLine(handle, QStringLiteral("NQ_BgGradientDir"), entry.direction);
        }
        // A preset name that is not in the table gives no gradient at all; backColor2 is looked at
        // only when the preset is 无.
        return QString();
    }
    const QString second = colourPair(handle, QStringLiteral("NQ_HasBgColor2"), QStringLiteral("NQ_BgColor2"),
                                      textProperty(component, QStringLiteral("backColor2")));
    // Without a usable end colour there is no gradient, so the direction is left out too.
    if (second.isEmpty())
        return QString();
    // Any text other than 垂直, also an empty one, counts as horizontal.
    const bool vertical =
        textProperty(component, QStringLiteral("gradientDirection")) == QStringLiteral("垂直");
    return second + propertyLine(handle, QStringLiteral("NQ_BgGradientDir"), vertical ? 1 : 0);
}

// Each of the four effects has its own switch, and its details are written only when that switch
// is on. A colour that cannot be read is left out while the effect itself stays on; the numbers
// are passed on as they are, so a shadow offset may be negative.
QString effectLines(const DesignComponent &component, const QString &handle)
{
    QString text;
    if (boolProperty(component, QStringLiteral("textShadow"), false)) {
        text += propertyLine(handle, QStringLiteral("NQ_TextShadow"), 1);
        const QString colour = colourValue(textProperty(component, QStringLiteral("textShadowColor")));
        if (!colour.isEmpty())
            text += propertyLine(handle, QStringLiteral("NQ_TextShadowColor"), colour);
        text += propertyLine(handle, QStringLiteral("NQ_TextShadowOffsetX"),
                             intProperty(component, QStringLiteral("textShadowOffsetX"), 2));
        text += propertyLine(handle, QStringLiteral("NQ_TextShadowOffsetY"),
                             intProperty(component, QStringLiteral("textShadowOffsetY"), 2));
        text += propertyLine(handle, QStringLiteral("NQ_TextShadowBlur"),
                             intProperty(component, QStringLiteral("textShadowBlur"), 2));
    }
    if (boolProperty(component, QStringLiteral("textStroke"), false)) {
        text += propertyLine(handle, QStringLiteral("NQ_TextStroke"), 1);
        const QString colour = colourValue(textProperty(component, QStringLiteral("textStrokeColor")));
        if (!colour.isEmpty())
            text += propertyLine(handle, QStringLiteral("NQ_TextStrokeColor"), colour);
        text += propertyLine(handle, QStringLiteral("NQ_TextStrokeWidth"),
                             intProperty(component, QStringLiteral("textStrokeWidth"), 1));
    }
    if (boolProperty(component, QStringLiteral("text3D"), false)) {
        text += propertyLine(handle, QStringLiteral("NQ_Text3D"), 1);
        text += propertyLine(handle, QStringLiteral("NQ_Text3DDepth"),
                             intProperty(component, QStringLiteral("text3DDepth"), 2));
    }
    if (boolProperty(component, QStringLiteral("textGlow"), false)) {
        text += propertyLine(handle, QStringLiteral("NQ_TextGlow"), 1);
        const QString colour = colourValue(textProperty(component, QStringLiteral("textGlowColor")));
        if (!colour.isEmpty())
            text += propertyLine(handle, QStringLiteral("NQ_TextGlowColor"), colour);
        text += propertyLine(handle, QStringLiteral("NQ_TextGlowSize"),
                             intProperty(component, QStringLiteral("textGlowSize"), 3));
    }
    return text;
}

// Gives the label a font of its own. The generated line stands in braces so that hLblFont can be
// declared again for the next label in the same function.
QString labelFontLine(const DesignComponent &component, const QString &handle)
{
    QString name = textProperty(component, QStringLiteral("fontName")).trimmed();
    // The two Chinese words for "default" are no font names, so they are treated like an empty
    // name.
    if (name.isEmpty() || name == QStringLiteral("默认体") || name == QStringLiteral("默认"))
        name = QStringLiteral("Microsoft YaHei UI");
    // A size in points; zero and negative values fall back to 9.
    int size = intProperty(component, QStringLiteral("fontSize"), 9);
    if (size < 1)
        size = 9;
    const auto flag = [&](const char *key) {
        return boolProperty(component, QLatin1String(key), false) ? QStringLiteral("TRUE")
                                                                  : QStringLiteral("FALSE");
    };
    // The negative height asks CreateFontW for the character height instead of the cell height.
    // With 9 points at 96 DPI, MulDiv gives 9 * 96 / 72 = 12 and the height is -12. The calls to
    // arg() fill the lowest markers first: size is %1, weight is %2, and the last call inserts the
    // rest in one pass. The font name has to stay in that last call, or a percent sign in it could
    // be taken for a marker.
    return QStringLiteral(
               "    { HFONT hLblFont = CreateFontW(-MulDiv(%1, screenDpiY, 72), 0, 0, 0, %2, %3, %4, %5, "
               "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | "
               "FF_DONTCARE, %6); SendMessageW(%7, WM_SETFONT, (WPARAM)hLblFont, TRUE); }\n")
        .arg(size)
        .arg(boolProperty(component, QStringLiteral("fontBold"), false) ? 700 : 400)
        .arg(flag("fontItalic"), flag("fontUnderline"), flag("fontStrikeout"), toWideLiteral(name), handle);
}

} // namespace

// Writes the creation line first, since every later line needs the handle, then the properties and
// finally the font. `text` goes in unchanged, so it must already be a C++ expression and not the
// raw caption.
QString labelLines(const DesignComponent &component, const QString &handle, const QString &text,
                   const QString &style, const QString &geometry, const QString &parent, const QString &menu)
{
    // The border becomes a code from 1 to 6. Codes 1 to 3 also add a window style, while the
    // dashed and dotted kinds, 4 to 6, exist only as the property. The value 无 and unknown names
    // leave the code at 0, and then no property is written.
    const QString border =
        component.properties.value(QStringLiteral("borderStyle"), QStringLiteral("无")).toString();
    QString borderSuffix;
    int borderCode = 0;
    if (border == QStringLiteral("单线")) {
        borderSuffix = QStringLiteral(" | WS_BORDER");
        borderCode = 1;
    } else if (border == QStringLiteral("3D凹陷")) {
        borderSuffix = QStringLiteral(" | SS_SUNKEN");
        borderCode = 2;
    } else if (border == QStringLiteral("3D凸起")) {
        borderSuffix = QStringLiteral(" | SS_ETCHEDFRAME");
        borderCode = 3;
    } else if (border == QStringLiteral("虚线")) {
        borderCode = 4;
    } else if (border == QStringLiteral("点线")) {
        borderCode = 5;
    } else if (border == QStringLiteral("点虚线")) {
        borderCode = 6;
    }
    // textAlign takes precedence; alignment is read only when it is empty.
    QString align = textProperty(component, QStringLiteral("textAlign"));
    if (align.isEmpty())
        align = component.properties.value(QStringLiteral("alignment"), QStringLiteral("左对齐")).toString();
    // Both the long and the short spelling are accepted, and anything unknown is aligned left.
    const QString alignStyle =
        align == QStringLiteral("居中") || align == QStringLiteral("中")     ? QStringLiteral("SS_CENTER")
        : align == QStringLiteral("右对齐") || align == QStringLiteral("右") ? QStringLiteral("SS_RIGHT")
                                                                             : QStringLiteral("SS_LEFT");

    // borderSuffix brings its own " | ", which is why %4 and %5 touch: with no border the style
    // expression simply ends after the alignment.
    QString lines = QStringLiteral("    %1 = CreateWindowW(g_ownerDrawLabelClassName, %2, %3 | %4%5, %6, %7, "
                                   "%8, g_hInstance, NULL);\n")
                        .arg(handle, text, style, alignStyle, borderSuffix, geometry, parent, menu);
    if (borderCode != 0)
        lines += propertyLine(handle, QStringLiteral("NQ_BorderStyle"), borderCode);
    if (boolProperty(component, QStringLiteral("wordWrap"), false))
        lines += propertyLine(handle, QStringLiteral("NQ_WordWrap"), 1);
    // This has to come before gradientLines, which may overwrite NQ_BgColor with the start colour
    // of a preset.
    lines += colourPair(handle, QStringLiteral("NQ_HasBgColor"), QStringLiteral("NQ_BgColor"),
                        textProperty(component, QStringLiteral("backColor")));
    lines += colourPair(handle, QStringLiteral("NQ_HasTextColor"), QStringLiteral("NQ_TextColor"),
                        textProperty(component, QStringLiteral("foreColor")));
    lines += colourPair(handle, QStringLiteral("NQ_HasBorderColor"), QStringLiteral("NQ_BorderColor"),
                        textProperty(component, QStringLiteral("borderColor")));
    // Zero and negative numbers are treated as not set, here and for the radius and the padding
    // below.
    const int borderWidth = intProperty(component, QStringLiteral("borderWidth"), 0);
    if (borderWidth > 0)
        lines += propertyLine(handle, QStringLiteral("NQ_BorderWidth"), borderWidth);
    const int borderRadius = intProperty(component, QStringLiteral("borderRadius"), 0);
    if (borderRadius > 0)
        lines += propertyLine(handle, QStringLiteral("NQ_BorderRadius"), borderRadius);
    // The sides form a bit mask: top 1, bottom 2, left 4, right 8. The pairs are sums, so 上下 is 1
    // + 2 = 3 and 左右 is 4 + 8 = 12. A text that is not listed writes no property.
    static const QList<QPair<QString, int>> sides = {
        {QStringLiteral("上"), 1}, {QStringLiteral("下"), 2},   {QStringLiteral("左"), 4},
        {QStringLiteral("右"), 8}, {QStringLiteral("上下"), 3}, {QStringLiteral("左右"), 12}};
    const QString side = textProperty(component, QStringLiteral("borderSides"));
    for (const auto &entry : sides) {
        if (entry.first == side)
            lines += propertyLine(handle, QStringLiteral("NQ_BorderSides"), entry.second);
    }
    lines += gradientLines(component, handle);
    // The buffer length counts the characters of the path itself plus the terminator, not those of
    // the escaped literal: a.png has 5, so the buffer gets 6. The length is inserted first and the
    // path in the last arg() call, so a percent sign in the path is not replaced. The braces keep
    // bgImgPath local, so several labels can use the name.
    const QString image = textProperty(component, QStringLiteral("backImage"));
    if (!image.isEmpty()) {
        // The copy lives as long as the program: the paint routine reads it on every paint.
        lines += QStringLiteral("    {\n"
                                "        wchar_t* bgImgPath = new wchar_t[%1];\n"
                                "        wcscpy_s(bgImgPath, %1, %2);\n"
                                "        SetPropW(%3, L\"NQ_BgImage\", (HANDLE)bgImgPath);\n"
                                "    }\n")
                     .arg(image.size() + 1)
                     .arg(toWideLiteral(image), handle);
    }
    // Written for every label: 0 is top, 2 is bottom, and 1 is the centre, which also stands for
    // unknown values.
    const QString vertical =
        component.properties.value(QStringLiteral("verticalAlign"), QStringLiteral("居中")).toString();
    lines += propertyLine(handle, QStringLiteral("NQ_VerticalAlign"),
                          vertical == QStringLiteral("上")   ? 0
                          : vertical == QStringLiteral("下") ? 2
                                                             : 1);
    if (boolProperty(component, QStringLiteral("ellipsis"), false))
        lines += propertyLine(handle, QStringLiteral("NQ_Ellipsis"), 1);
    const int padding = intProperty(component, QStringLiteral("padding"), 0);
    if (padding > 0)
        lines += propertyLine(handle, QStringLiteral("NQ_Padding"), padding);
    lines += effectLines(component, handle);
    // Comes last because WM_SETFONT is sent with the redraw flag on; by then the properties of the
    // label are in place.
    lines += labelFontLine(component, handle);
    return lines;
}

// Creates a BUTTON with the group box style and puts GroupBoxSubclassProc in front of its window
// procedure. There is no menu argument, so the control gets no identifier.
QString groupBoxLines(const DesignComponent &component, const QString &handle, const QString &text,
                      const QString &style, const QString &geometry, const QString &parent)
{
    quint32 colorRef = 0x00F0F0F0;
    const QString colour = textProperty(component, QStringLiteral("backColor"));
    // The colour is set again after a failed parse, so the result does not depend on what the
    // parser left in the variable. The fallback 0x00F0F0F0 is RGB(240, 240, 240).
    if (colour.trimmed().isEmpty() || !parseColorText(colour, &colorRef))
        colorRef = 0x00F0F0F0;
    // The old procedure is stored before the new one is installed, since the new one may receive
    // messages from that moment on and finds its predecessor in NQ_OldGroupBoxProc. The background
    // needs no flag property here because a colour is written in every case.
    return QStringLiteral(
               "    %1 = CreateWindowW(L\"BUTTON\", %2, %3 | BS_GROUPBOX, %4, %5, NULL, g_hInstance, NULL);\n"
               "    {\n"
               "        WNDPROC oldProc = (WNDPROC)GetWindowLongPtrW(%1, GWLP_WNDPROC);\n"
               "        SetPropW(%1, L\"NQ_OldGroupBoxProc\", (HANDLE)oldProc);\n"
               "        SetWindowLongPtrW(%1, GWLP_WNDPROC, (LONG_PTR)GroupBoxSubclassProc);\n"
               "        SetPropW(%1, L\"NQ_BgColor\", (HANDLE)%6);\n"
               "    }\n")
        .arg(handle, text, style, geometry, parent, rgbText(colorRef));
}

// Builds the tab style from the properties, creates the control, then adds its tabs. Style and
// position are accepted in Chinese and in English; unknown values give ordinary tabs at the top.
QString tabWidgetLines(const DesignComponent &component, const QString &handle, const QString &style,
                       const QString &geometry, const QString &parent, const QString &menu)
{
    const QString tabStyle = textProperty(component, QStringLiteral("tabStyle"));
    QString flags = tabStyle == QStringLiteral("按钮") || tabStyle == QLatin1String("buttons")
                        ? QStringLiteral("TCS_BUTTONS")
                    : tabStyle == QStringLiteral("平面按钮") || tabStyle == QLatin1String("flatButtons")
                        ? QStringLiteral("TCS_BUTTONS | TCS_FLATBUTTONS")
                        : QStringLiteral("TCS_TABS");
    // Tabs on the left or right need TCS_VERTICAL, which Windows supports only together with
    // TCS_MULTILINE. TCS_RIGHT has the same value as TCS_BOTTOM and means the right side only in
    // combination with TCS_VERTICAL.
    const QString position = textProperty(component, QStringLiteral("tabPosition"));
    if (position == QStringLiteral("下方") || position == QLatin1String("bottom"))
        flags += QStringLiteral(" | TCS_BOTTOM");
    else if (position == QStringLiteral("左侧") || position == QLatin1String("left"))
        flags += QStringLiteral(" | TCS_VERTICAL | TCS_MULTILINE");
    else if (position == QStringLiteral("右侧") || position == QLatin1String("right"))
        flags += QStringLiteral(" | TCS_VERTICAL | TCS_MULTILINE | TCS_RIGHT");
    const bool multiLine = boolProperty(component, QStringLiteral("multiLine"), false);
    if (boolProperty(component, QStringLiteral("hotTrack"), false))
        flags += QStringLiteral(" | TCS_HOTTRACK");
    // For vertical tabs the flag may now appear twice in the expression, which changes nothing in
    // an OR.
    if (multiLine)
        flags += QStringLiteral(" | TCS_MULTILINE");
    if (boolProperty(component, QStringLiteral("fixedWidth"), false))
        flags += QStringLiteral(" | TCS_FIXEDWIDTH");
    // Right justification applies to multi-line tab controls, so it is tied to the multiLine
    // property.
    if (multiLine && boolProperty(component, QStringLiteral("rightJustify"), false))
        flags += QStringLiteral(" | TCS_RIGHTJUSTIFY");
    if (boolProperty(component, QStringLiteral("showTooltips"), false))
        flags += QStringLiteral(" | TCS_TOOLTIPS");

    // The generated lines use hFont and g_hInstance, so both must be visible where they are
    // inserted.
    QString lines =
        QStringLiteral(
            "    %1 = CreateWindowW(WC_TABCONTROLW, L\"\", %2 | %3, %4, %5, %6, g_hInstance, NULL);\n"
            "    ShowWindow(%1, SW_SHOW);\n"
            "    UpdateWindow(%1);\n"
            "    SendMessageW(%1, WM_SETFONT, (WPARAM)hFont, TRUE);\n")
            .arg(handle, style, flags, geometry, parent, menu);
    QString titleText = textProperty(component, QStringLiteral("tabTitles"));
    if (titleText.isEmpty())
        titleText = textProperty(component, QStringLiteral("tabTitlesStr"));
    QStringList titles;
    // A semicolon takes precedence over a comma, so "A,1;B" gives the titles "A,1" and "B".
    if (titleText.contains(QLatin1Char(';')))
        titles = titleText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    else if (titleText.contains(QLatin1Char(',')))
        titles = titleText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // tabCount, not the list of titles, decides how many tabs there are, with at least one. For a
    // count of 3 and "A;B" the tabs are A, B and 页面3; for a count of 1, B is not used.
    const int count = qMax(1, intProperty(component, QStringLiteral("tabCount"), 2));
    for (int k = 0; k < count; ++k) {
        QString title = k < titles.size() ? titles.at(k).trimmed() : QString();
        if (title.isEmpty())
            title = QStringLiteral("页面%1").arg(k + 1);
        lines += QStringLiteral("    NQ_Tab_AddTab(%1, %2);\n").arg(handle, toWideLiteral(title));
    }
    return lines;
}

// Gives the distance from the tab control's corner to the page area; both pointers are written in
// every case. The position names must be the same as in tabWidgetLines, or pages and tabs would
// disagree about the side. Tabs at the top push the page down to 27 and tabs on the left push it
// right to 62, while tabs at the bottom or right leave just the margin of 2.
void tabPageOffset(const DesignComponent &tabWidget, int *dx, int *dy)
{
    const QString position = textProperty(tabWidget, QStringLiteral("tabPosition"));
    *dx = 2;
    *dy = 27;
    if (position == QStringLiteral("下方") || position == QLatin1String("bottom") ||
        position == QStringLiteral("右侧") || position == QLatin1String("right")) {
        *dy = 2;
    } else if (position == QStringLiteral("左侧") || position == QLatin1String("left")) {
        *dx = 62;
        *dy = 2;
    }
}
