/*
 * Holds the built-in colour schemes as rows of text and turns a row into SyntaxColors when one is
 * asked for. Both the full list and the look-up by name go through colorsOf, which splits a row
 * and hands each piece to parseColor, so the position of a piece alone decides which colour it
 * sets. Nothing is kept between calls; each one parses its rows again.
 */
#include "SyntaxColors.h"

#include <QStringList>

#include <iterator>

namespace {

struct PresetRow
{
    // UTF-16, because some names contain Chinese; the colours are plain ASCII and are read as
    // Latin-1.
    const char16_t *name;
    // The 17 colours in field order: "#RRGGBB", or "#RRGGBB/A" with a decimal alpha.
    const char *colors;
};

// The first row must match the defaults of SyntaxColors (a test holds them together).
const PresetRow presetRows[] = {
    {u"VS Code 暗色", "#569CD6 #4EC9B0 #DCDCAA #CE9178 #B5CEA8 #6A9955 #BD93F9 #9CDCFE #9CDCFE #D4D4D4 "
                      "#FFD700 #FFD700/80 #1E1E1E #282828 #D4D4D4 #858585 #1E1E1E"},
    {u"Visual Studio 2017 暗色", "#569CD6 #4EC9B0 #DCDCAA #D69D85 #B5CEA8 #57A64A #BD63C5 #4EC9B0 #9CDCFE "
                                 "#B4B4B4 #FFD700 #0E4583 #1E1E1E #0F0F0F #DCDCDC #2B91AF #1E1E1E"},
    {u"Visual Studio 2017 亮色", "#0000FF #2B91AF #74531F #A31515 #000000 #008000 #6F008A #2B91AF #000000 "
                                 "#000000 #000000 #DBE0CC #FFFFFF #FFFFCC #000000 #2B91AF #FFFFFF"},
    {u"Visual Studio 2019 暗色", "#569CD6 #4EC9B0 #DCDCAA #CE9178 #B5CEA8 #6A9955 #BD93F9 #9CDCFE #9CDCFE "
                                 "#D4D4D4 #FFD700 #006400/100 #1E1E1E #282828 #D4D4D4 #858585 #1E1E1E"},
    {u"Visual Studio 2019 亮色", "#0000FF #2B91AF #74531F #A31515 #098658 #008000 #6F008A #2B91AF #1F377F "
                                 "#000000 #000000 #ADD6FF #FFFFFF #FFFFE0 #000000 #2B91AF #FFFFFF"},
    {u"Visual Studio 2022 暗色", "#569CD6 #4EC9B0 #DCDCAA #CE9178 #B5CEA8 #57A64A #BD93F9 #9CDCFE #9CDCFE "
                                 "#B4B4B4 #FFD700 #006400/100 #1F1F1F #262626 #DCDCDC #6A9955 #1F1F1F"},
    {u"Monokai", "#F92672 #66D9EF #A6E22E #E6DB74 #AE81FF #75715E #AE81FF #66D9EF #F8F8F2 #F92672 #F8F8F2 "
                 "#49483E #272822 #3E3D32 #F8F8F2 #90908A #272822"},
    {u"Monokai Pro", "#FF6188 #78DCE8 #A9DC76 #FFD866 #AB9DF2 #727062 #AB9DF2 #78DCE8 #FCFCFA #FF6188 "
                     "#FCFCFA #515048 #2D2A2E #39353A #FCFCFA #727062 #2D2A2E"},
    {u"Dracula", "#FF79C6 #8BE9FD #50FA7B #F1FA8C #BD93F9 #6272A4 #BD93F9 #8BE9FD #F8F8F2 #FF79C6 #F8F8F2 "
                 "#44475A #282A36 #44475A #F8F8F2 #6272A4 #282A36"},
    {u"One Dark", "#C678DD #E06C75 #61AFEF #98C379 #D19A66 #5C6370 #D19A66 #56B6C2 #E06C75 #ABB2BF #ABB2BF "
                  "#3E4451 #282C34 #2C313A #ABB2BF #4C5263 #282C34"},
    {u"One Light", "#A626A4 #C18401 #4078F2 #50A14F #986801 #A0A1A7 #986801 #0184BC #E45649 #383A42 #383A42 "
                   "#E9EAED #FAFAFA #F1F1F1 #383A42 #A0A1A7 #FAFAFA"},
    {u"GitHub 亮色", "#D73A49 #005CC5 #6F42C1 #032F62 #005CC5 #6A737D #005CC5 #E36209 #24292E #D73A49 "
                     "#24292E #FFDF5D #FFFFFF #FFFBDD #24292E #959DA5 #FFFFFF"},
    {u"GitHub 暗色", "#FF7B72 #79C0FF #D2A8FF #A5D6FF #79C0FF #8B949E #79C0FF #FFA657 #C9D1D9 #FF7B72 "
                     "#C9D1D9 #3A3F46 #0D1117 #161B22 #C9D1D9 #6E7681 #0D1117"},
    {u"Solarized 暗色", "#859900 #B58900 #268BD2 #2AA198 #D33682 #586E75 #CB4B16 #6C71C4 #93A1A1 #859900 "
                        "#93A1A1 #073642 #002B36 #073642 #839496 #586E75 #002B36"},
    {u"Solarized 亮色", "#859900 #B58900 #268BD2 #2AA198 #D33682 #93A1A1 #CB4B16 #6C71C4 #657B83 #859900 "
                        "#657B83 #EEE8D5 #FDF6E3 #EEE8D5 #657B83 #93A1A1 #FDF6E3"},
    {u"Nord", "#81A1C1 #8FBCBB #88C0D0 #A3BE8C #B48EAD #4C566A #B48EAD #8FBCBB #D8DEE9 #81A1C1 #D8DEE9 "
              "#434C5E #2E3440 #3B4252 #D8DEE9 #4C566A #2E3440"},
    {u"Gruvbox 暗色", "#FB4934 #FABD2F #B8BB26 #B8BB26 #D3869B #928374 #D3869B #83A598 #EBDBB2 #FB4934 "
                      "#EBDBB2 #504945 #282828 #32302F #EBDBB2 #928374 #282828"},
    {u"Gruvbox 亮色", "#9D0006 #B57614 #79740E #79740E #8F3F71 #928374 #8F3F71 #076678 #3C3836 #9D0006 "
                      "#3C3836 #D5C4A1 #FBF1C7 #F2E5BC #3C3836 #928374 #FBF1C7"},
    {u"Tokyo Night", "#BB9AF7 #2AC3DE #7DCFFF #9ECE6A #FF9E64 #565F89 #FF9E64 #2AC3DE #C0CAF5 #89DDFF "
                     "#C0CAF5 #292E42 #1A1B26 #292E42 #C0CAF5 #3B4261 #1A1B26"},
    {u"Catppuccin Mocha", "#CBA6F7 #F5E0DC #89B4FA #A6E3A1 #FAB387 #6C7086 #FAB387 #94E2D5 #CDD6F4 #89DCEB "
                          "#CDD6F4 #45475A #1E1E2E #313244 #CDD6F4 #6C7086 #1E1E2E"},
    {u"Material 暗色", "#C792EA #FFCB6B #82AAFF #C3E88D #F78C6C #546E7A #F78C6C #89DDFF #EEFFFF #89DDFF "
                       "#EEFFFF #37474F #263238 #000000/25 #EEFFFF #546E7A #263238"},
    {u"Sublime Text", "#F92672 #66D9EF #A6E22E #E6DB74 #AE81FF #75715E #AE81FF #66D9EF #FD971F #F92672 "
                      "#F8F8F2 #49483E #272822 #3E3D32 #F8F8F2 #90908A #272822"},
    {u"Ayu 暗色", "#FFA759 #59C7FF #FFB454 #AAD94C #D7A37F #ABB2BF #D7A37F #39BAE6 #CBCCC6 #FFA759 #CBCCC6 "
                  "#394B5C #0A0E14 #0E141B #CBCCC6 #3F4352 #0A0E14"},
    {u"Palenight", "#C792EA #FFCB6B #82AAFF #C3E88D #F78C6C #676E95 #F78C6C #89DDFF #A6ACCD #89DDFF #A6ACCD "
                   "#373C55 #292D3E #303446 #A6ACCD #676E95 #292D3E"},
};

// "#FFD700/80" has its slash at index 7: the part before it gives the colour and the 80 an alpha
// of 80 out of 255, in decimal, not a percentage. Without a slash the colour stays opaque.
QColor parseColor(const QString &text)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    QColor color(slash < 0 ? text : text.left(slash));
    if (slash >= 0)
        color.setAlpha(text.mid(slash + 1).toInt());
    return color;
}

SyntaxColors colorsOf(const PresetRow &row)
{
    // Empty pieces are kept, so exactly one blank must stand between two colours. Where a row is
    // broken over source lines, the blank at the end of the first literal does this; without it
    // two colours would run together, and a doubled blank would shift all that follow.
    const QStringList texts = QString::fromLatin1(row.colors).split(QLatin1Char(' '));
    SyntaxColors colors;
    // This order is the format of the rows, and changing it means changing every row. In the first
    // row the 12th piece, "#FFD700/80", becomes bracketMatchColor and the 13th, "#1E1E1E",
    // backgroundColor.
    QColor *order[] = {
        &colors.keywordColor,
        &colors.typeColor,
        &colors.functionColor,
        &colors.stringColor,
        &colors.numberColor,
        &colors.commentColor,
        &colors.constantColor,
        &colors.componentColor,
        &colors.variableColor,
        &colors.operatorColor,
        &colors.spareColor,
        &colors.bracketMatchColor,
        &colors.backgroundColor,
        &colors.currentLineColor,
        &colors.textColor,
        &colors.lineNumberColor,
        &colors.spareBackgroundColor,
    };
    // The shorter of the two lists sets the end: colours missing from a row keep their defaults,
    // and surplus pieces are ignored.
    for (int i = 0; i < texts.size() && i < int(std::size(order)); ++i)
        *order[i] = parseColor(texts.at(i));
    return colors;
}

} // namespace

// Alpha counts as well, so "#FFD700" and "#FFD700/80" differ. A field added to SyntaxColors must
// be added here too, or two sets that differ only in it would compare equal.
bool SyntaxColors::operator==(const SyntaxColors &other) const
{
    return keywordColor == other.keywordColor && typeColor == other.typeColor &&
           functionColor == other.functionColor && stringColor == other.stringColor &&
           numberColor == other.numberColor && commentColor == other.commentColor &&
           constantColor == other.constantColor && componentColor == other.componentColor &&
           variableColor == other.variableColor && operatorColor == other.operatorColor &&
           spareColor == other.spareColor && bracketMatchColor == other.bracketMatchColor &&
           backgroundColor == other.backgroundColor && currentLineColor == other.currentLineColor &&
           textColor == other.textColor && lineNumberColor == other.lineNumberColor &&
           spareBackgroundColor == other.spareBackgroundColor;
}

// The schemes come in the order of the table.
QList<ColorScheme> builtinColorSchemes()
{
    QList<ColorScheme> schemes;
    for (const PresetRow &row : presetRows)
        schemes.append(ColorScheme{QString::fromUtf16(row.name), colorsOf(row)});
    return schemes;
}

SyntaxColors colorSchemeByName(const QString &name)
{
    for (const PresetRow &row : presetRows) {
        // The match is exact, letter case included: "nord" does not find "Nord". Only the row that
        // matches is parsed.
        if (name == QString::fromUtf16(row.name))
            return colorsOf(row);
    }
    // Reached for any name without a row, "自定义" among them; the result is the default colours,
    // with no sign to the caller that the name was unknown.
    return SyntaxColors();
}
