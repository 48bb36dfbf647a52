/*
 * Produces the starting texts of source files and window files as strings, from the arguments
 * alone; nothing is written to disk here. Source texts are literals with the names filled in, and
 * the greeting function is shared by the console project and the single-file program. For a window
 * file, the back end's designer selects one of three builders: JSON laid out by hand, JSON from
 * the writer, or XML. Each builder quotes or escapes the title in the way its own format needs.
 */
#include "ProjectTemplates.h"

#include "WindowKind.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>

namespace NQ {

namespace {

// The text as a JSON string literal, quotes included, as the JSON writer forms it.
QString jsonString(const QString &text)
{
    // A JSON document needs an array or object at its root, so the text travels as the only entry
    // of an array and the outer brackets are cut off. A title a"b becomes ["a\"b"] and then
    // "a\"b", with its quotes and escapes in place.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Shared by the form and self-drawn builders; the DuiLib text carries its own fixed size.
QSize windowSize(const WindowTemplate &window)
{
    return window.isMainWindow ? QSize(640, 480) : QSize(400, 300);
}

// The form designer's file. Its members keep the designer's own order, which the JSON writer
// would sort, so the layout is written here and only the strings go through the writer.
QString formWindowTemplate(const WindowTemplate &window)
{
    const QString id = jsonString(window.id);
    const QSize size = windowSize(window);
    const QString isMain = window.isMainWindow ? QStringLiteral("true") : QStringLiteral("false");
    // %1 is the id, used three times, %2 the title, %3 and %4 the size, %5 the main window flag.
    // The first two arrive with their quotes from jsonString, so the literal must not add any; the
    // others stay bare to be read as numbers and a boolean. All five go in through one arg call,
    // which replaces them in a single pass: a title containing "%3" keeps it, where chained calls
    // would fill it with the width.
    return QStringLiteral("{\n"
                          "    \"canvas_width\": 800,\n"
                          "    \"canvas_height\": 600,\n"
                          "    \"components\": [\n"
                          "        {\n"
                          "            \"id\": %1,\n"
                          "            \"originalName\": %1,\n"
                          "            \"type\": 0,\n"
                          "            \"x\": 10,\n"
                          "            \"y\": 10,\n"
                          "            \"width\": %3,\n"
                          "            \"height\": %4,\n"
                          "            \"locked\": false,\n"
                          "            \"properties\": {\n"
                          "                \"name\": %1,\n"
                          "                \"text\": %2,\n"
                          "                \"isMainWindow\": %5,\n"
                          "                \"visible\": true,\n"
                          "                \"enabled\": true,\n"
                          "                \"resizable\": true,\n"
                          "                \"minimizeBox\": true,\n"
                          "                \"maximizeBox\": true,\n"
                          "                \"showInTaskbar\": true,\n"
                          "                \"topMost\": false,\n"
                          "                \"opacity\": 100,\n"
                          "                \"startPosition\": \"居中\",\n"
                          "                \"windowState\": \"正常\"\n"
                          "            },\n"
                          "            \"eventHandlers\": {}\n"
                          "        }\n"
                          "    ]\n"
                          "}\n")
        .arg(id, jsonString(window.title), QString::number(size.width()), QString::number(size.height()), isMain);
}

QString selfDrawnWindowTemplate(const WindowTemplate &window)
{
    const QSize size = windowSize(window);
    QJsonObject properties;
    properties.insert(QStringLiteral("text"), window.title);
    // The size is stored here and again on the component below, both from the same value, so the
    // two agree in a new file.
    properties.insert(QStringLiteral("width"), size.width());
    properties.insert(QStringLiteral("height"), size.height());
    properties.insert(QStringLiteral("backColor"), QStringLiteral("#202020"));
    properties.insert(QStringLiteral("titleBarColor"), QStringLiteral("#2d2d30"));
    properties.insert(QStringLiteral("borderless"), true);
    properties.insert(QStringLiteral("borderResizable"), true);
    QJsonObject component;
    component.insert(QStringLiteral("id"), window.id);
    component.insert(QStringLiteral("originalName"), window.id);
    component.insert(QStringLiteral("_nqwin_type"), 0);
    component.insert(QStringLiteral("x"), 10);
    component.insert(QStringLiteral("y"), 10);
    component.insert(QStringLiteral("width"), size.width());
    component.insert(QStringLiteral("height"), size.height());
    // Inserting stores a copy, so the objects are completed from the inside out: properties, then
    // component, then root. A member added to properties after this line would not reach the file.
    component.insert(QStringLiteral("properties"), properties);
    QJsonObject root;
    root.insert(QStringLiteral("format"), NQ::selfDrawnWindowFormat());
    root.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    root.insert(QStringLiteral("components"), QJsonArray{component});
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString duiLibWindowTemplate(const WindowTemplate &window)
{
    // Only the title is used; the id and the main window flag have no place in this format. The
    // title stands inside a double-quoted attribute, so it is escaped first: A&B is written as
    // A&amp;B, and a quote in it cannot end the attribute early.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<Window size=\"960,640\" caption=\"0,0,0,36\">\n"
               "  <VerticalLayout bkcolor=\"#FF2D2D30\">\n"
               "    <!-- 标题栏 -->\n"
               "    <HorizontalLayout height=\"38\" bkcolor=\"#FF1E1E1E\" inset=\"8,0,0,0\">\n"
               "      <Label text=\"%1\" font=\"1\" textcolor=\"#FFCCCCCC\" width=\"200\" padding=\"8,0,0,0\" />\n"
               "      <Control />\n"
               "      <Button name=\"minbtn\"   width=\"52\" height=\"38\" text=\"\u2500\" textcolor=\"#FFAAAAAA\" "
               "hottextcolor=\"#FFFFFFFF\" hotbkcolor=\"#FF3A3A3A\" font=\"2\" />\n"
               "      <Button name=\"maxbtn\"   width=\"52\" height=\"38\" text=\"\u25A1\" textcolor=\"#FFAAAAAA\" "
               "hottextcolor=\"#FFFFFFFF\" hotbkcolor=\"#FF3A3A3A\" font=\"2\" />\n"
               "      <Button name=\"restorebtn\" width=\"52\" height=\"38\" text=\"\u2750\" textcolor=\"#FFAAAAAA\" "
               "hottextcolor=\"#FFFFFFFF\" hotbkcolor=\"#FF3A3A3A\" font=\"2\" visible=\"false\" />\n"
               "      <Button name=\"closebtn\" width=\"52\" height=\"38\" text=\"\u2715\" textcolor=\"#FFAAAAAA\" "
               "hottextcolor=\"#FFFFFFFF\" hotbkcolor=\"#FFE81123\" font=\"2\" />\n"
               "    </HorizontalLayout>\n"
               "    <!-- 客户区 height=\"-1\" 使 Duilib 分配剩余空间，避免客户区空白 -->\n"
               "    <VerticalLayout height=\"-1\" bkcolor=\"#FF2D2D30\" inset=\"8,8,8,8\">\n"
               "    </VerticalLayout>\n"
               "  </VerticalLayout>\n"
               "</Window>\n")
        .arg(window.title.toHtmlEscaped());
}

} // namespace

QString globalsTemplate()
{
    // Every line is a comment or blank, so scanProjectSymbols finds no global in a new file. With
    // its comment signs and label removed, the example would give 全局计数.
    return QStringLiteral("// ============================================\n"
                          "// 全局变量文件 - 自动引用，无需手动导入\n"
                          "// 在此文件中定义的变量可在所有源文件中使用\n"
                          "// ============================================\n"
                          "\n"
                          "// 示例: 整数 全局计数 = 0\n"
                          "\n");
}

QString constantsTemplate()
{
    // The example starts with the type word 文本 rather than 常量; scanProjectSymbols accepts either
    // and lists both kinds among the globals.
    return QStringLiteral("// ============================================\n"
                          "// 全局常量文件 - 自动引用，无需手动导入\n"
                          "// 在此文件中定义的常量可在所有源文件中使用\n"
                          "// ============================================\n"
                          "\n"
                          "// 示例: 文本 版本号 = \"1.0.0\"\n"
                          "\n");
}

QString mainSourceTemplate(const QString &projectName, const QDateTime &created, bool withMainFunction)
{
    // Name and time go in through one arg call, so a project named "A%2" keeps its "%2" instead of
    // having the time put there. The hours run from 00 to 23, as the format has no AM/PM part.
    const QString header = QStringLiteral("// %1 - 主程序\n"
                                          "// 创建时间: %2\n"
                                          "\n")
                               .arg(projectName, created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return withMainFunction ? header + mainFunctionTemplate() : header;
}

QString windowCodeTemplate(const QString &windowName)
{
    // One arg call fills every %1, in the comments as well as in the handler. Both 函数 headers, the
    // live one and the commented example, have a dot in their names, so scanProjectSymbols adds
    // neither to the functions.
    return QStringLiteral("// 窗口 \"%1\" 的代码文件\n"
                          "// 此文件在编译时会与主代码文件合并\n"
                          "\n"
                          "// 窗口创建完毕事件\n"
                          "函数 %1.创建完毕() {\n"
                          "    // 在这里编写窗口加载后的初始化代码\n"
                          "}\n"
                          "\n"
                          "// 在这里添加窗口 \"%1\" 的其他事件和函数\n"
                          "// 例如:\n"
                          "// 函数 %1.按钮1.单击() {\n"
                          "//     弹窗(\"点击了按钮\")\n"
                          "// }\n")
        .arg(windowName);
}

QString windowFileTemplate(const QString &uiBackend, const WindowTemplate &window)
{
    switch (windowKindTraits(uiBackend).designer) {
    case WindowDesigner::DuiLib:
        return duiLibWindowTemplate(window);
    case WindowDesigner::SelfDrawn:
        return selfDrawnWindowTemplate(window);
    // Leaves the switch for the return below it, so a value outside the three cases also gets the
    // form window. Without a default label, a compiler can warn when a new designer has no case
    // here.
    case WindowDesigner::Form:
        break;
    }
    return formWindowTemplate(window);
}

QString mainFunctionTemplate()
{
    // Ends with a line break, so the callers can put their comment lines in front and have a
    // complete file.
    return QStringLiteral("函数 主函数() 整数 {\n    输出(\"你好，世界！\")\n    返回(0)\n}\n");
}

QString singleFileTemplate()
{
    return QStringLiteral("// 新建 Narvo 文件\n\n") + mainFunctionTemplate();
}

} // namespace NQ
