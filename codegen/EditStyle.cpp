/*
 * Builds the style text in two steps: the scroll bar wording is reduced to a few fixed words, then
 * those and two switches, both on by default, choose the flags. With no properties set, the result
 * is " | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL".
 */
#include "EditStyle.h"

#include "DesignerValues.h"

namespace {

// The property editor's own words for the scroll bars; older files also hold the synonyms.
QString normalizedScrollBars(const QString &text)
{
    const QString automatic = QStringLiteral("默认（需要时自动显示）");
    if (text.isEmpty() || text == QStringLiteral("自动") || text == QStringLiteral("无"))
        return automatic;
    if (text == QStringLiteral("垂直"))
        return QStringLiteral("纵向");
    if (text == QStringLiteral("水平"))
        return QStringLiteral("横向");
    // Unknown words pass through and match no case in editStyleFlags, so they give no scroll bar.
    return text;
}

} // namespace

QString editStyleFlags(const NQ::DesignComponent &component)
{
    const QString scrollBars =
        normalizedScrollBars(component.properties.value(QStringLiteral("scrollBars")).toString().trimmed());
    const bool wordWrap = boolProperty(component, QStringLiteral("wordWrap"), true);
    const bool acceptReturn = boolProperty(component, QStringLiteral("acceptReturn"), true);

    // The words compared here must stay identical to those normalizedScrollBars returns.
    const bool vertical = scrollBars == QStringLiteral("默认（需要时自动显示）")
                          || scrollBars == QStringLiteral("纵向") || scrollBars == QStringLiteral("两者");
    const bool horizontal = scrollBars == QStringLiteral("横向") || scrollBars == QStringLiteral("两者");

    QString flags = QStringLiteral(" | ES_MULTILINE | ES_AUTOVSCROLL");
    if (acceptReturn)
        flags += QStringLiteral(" | ES_WANTRETURN");
    // A multi-line edit control with ES_AUTOHSCROLL does not wrap, so a horizontal bar overrides
    // wordWrap.
    if (horizontal || !wordWrap)
        flags += QStringLiteral(" | ES_AUTOHSCROLL");
    if (vertical)
        flags += QStringLiteral(" | WS_VSCROLL");
    if (horizontal)
        flags += QStringLiteral(" | WS_HSCROLL");
    return flags;
}
