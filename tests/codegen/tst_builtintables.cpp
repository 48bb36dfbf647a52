/*
 * Compares the generator's name table, its default arguments and the method tables of the library
 * classes with fixed counts, sampled rows and the shipped command list. Qt Test runs each private
 * slot by itself; a slot ending in _data fills rows, and the slot of the same name runs once per
 * row and fetches them by column name. All slots read the tables through one generator member. A
 * deliberate change to a table therefore needs its counts changed here as well.
 */
#include "BuiltinCommandCatalogue.h"
#include "BuiltinTables.h"
#include "CodeGenerator.h"
#include "LibraryClassMethods.h"
#include "Parser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

// The two fixed tables are transcribed data: counts catch a lost or doubled row, the singled-out
// rows catch the traps of the transcription, and a sample across the groups catches shifted values.
class TestBuiltinTables : public QObject
{
    Q_OBJECT

private:
    CodeGenerator m_generator;

    // Works on UTF-16 units and stops at the first one from 0x80 upward. #PI passes, #橙 does not,
    // and an empty text counts as ASCII.
    static bool isAscii(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                return false;
        }
        return true;
    }

private slots:
    // A command the checks accept must be one the generator can write: every computing command
    // and every "#" constant of the shipped command list has a C++ name.
    void computingCommandsAndConstantsTranslate()
    {
        const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
        // An unreadable list must fail here, before its entries are used.
        QVERIFY(catalogue.isRead());
        // Must match the category texts of the command list exactly.
        const QStringList categories = {QStringLiteral("文本函数"), QStringLiteral("数学函数"), QStringLiteral("类型转换"),
                                        QStringLiteral("位运算函数")};
        QStringList missing;
        int checked = 0;
        for (const BuiltinCommandEntry &entry : catalogue.entries()) {
            // An entry is skipped only if both conditions fail, so a constant is checked whatever
            // its category.
            if (!categories.contains(entry.category) && !entry.name.startsWith(QLatin1Char('#')))
                continue;
            ++checked;
            // Names are collected rather than failing at once, so one run reports the complete
            // list.
            if (!m_generator.builtinNames().contains(entry.name))
                missing.append(entry.name);
        }
        // If the category texts changed and no constant matched, nothing would be missing either;
        // this stops such an empty run from passing.
        QVERIFY(checked > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void builtinNameCounts()
    {
        const QMap<QString, QString> &names = m_generator.builtinNames();
        // 921 names, 6 maths commands of the command list spelled as the list spells them, the 116
        // other commands of the list that the first table and the library modules lack, and the 44
        // constants of the command list the first table lacks. 761 values, 27 that only the 116
        // commands use, and 8 functions that take and give what the list says for commands of the
        // first table (数组连接, 取三维尺寸, 取窗口位置, 取窗口大小, 取剪贴板图片, 注册窗口, 取窗口 and
        // 单词首大写), 4 of whose old functions no name uses now.
        QCOMPARE(names.size(), 1087);
        // Many names share one C++ text, so the values are counted through a set: 761 + 27 + 8 - 4
        // = 792.
        const QList<QString> values = names.values();
        QCOMPARE(QSet<QString>(values.begin(), values.end()).size(), 792);
        int constants = 0;
        int latinConstants = 0;
        int latinCommands = 0;
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            const QString &key = it.key();
            // A blank at either end would make the key unreachable for an exact lookup.
            QCOMPARE(key.trimmed(), key);
            // NFKC folds full-width forms, so a key typed with a full-width # or letter would
            // differ from its normal form and fail.
            QCOMPARE(key.normalized(QString::NormalizationForm_KC), key);
            QVERIFY2(!it.value().isEmpty(), qPrintable(key));
            if (key.startsWith(QLatin1Char('#'))) {
                // Constants and commands are told apart by the leading # alone.
                ++constants;
                if (isAscii(key))
                    ++latinConstants;
            } else if (isAscii(key)) {
                // HMAC_SHA256 counts here, while HTTP请求Ex字节 does not because of its Chinese part.
                ++latinCommands;
            }
        }
        // Of the 1087 names, 334 are constants, which leaves 753 commands.
        QCOMPARE(constants, 334);
        QCOMPARE(latinConstants, 133);
        QCOMPARE(latinCommands, 9);
    }

    // The map is not derived from the command list, but the two share a known number of names.
    void builtinNamesInTheCommandList()
    {
        // The :/ prefix reads the list from the resources built into the program, without going
        // through the catalogue class.
        QFile file(QStringLiteral(":/commands/builtin_commands.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Malformed JSON ends up as an empty array here, which the count of shared names then
        // exposes.
        const QJsonArray commands = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("commands")).toArray();
        // A set keeps a name that is listed twice from counting twice.
        QSet<QString> listed;
        for (const QJsonValue &command : commands)
            listed.insert(command.toObject().value(QStringLiteral("name")).toString());
        // The expected sum is 416 + 6 + 116 + 44 = 582, so 505 of the 1087 names are not in the
        // list.
        int shared = 0;
        for (const QString &key : m_generator.builtinNames().keys())
            shared += listed.contains(key) ? 1 : 0;
        // 416, the six maths names spelled as the list spells them, 116 other commands, 44 constants
        QCOMPARE(shared, 582);
        // A value may be a whole C++ expression, not just an identifier.
        QCOMPARE(m_generator.builtinNames().value(QStringLiteral("#红色")), QStringLiteral("RGB(255, 0, 0)"));
    }

    void builtinNames_data()
    {
        // Column names and types must match the QFETCH calls in builtinNames().
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Keys assigned twice keep their later value.
        QTest::newRow("#E is e, not a key code") << "#E" << "NQ_E";
        QTest::newRow("#自然常数") << "#自然常数" << "NQ_E";
        // Letters and digits use their ASCII codes as virtual key codes: D is 0x44 and 9 is 0x39.
        QTest::newRow("#D") << "#D" << "0x44";
        QTest::newRow("#F") << "#F" << "0x46";
        QTest::newRow("#0") << "#0" << "0x30";
        QTest::newRow("#9") << "#9" << "0x39";
        QTest::newRow("#J") << "#J" << "0x4A";
        QTest::newRow("#Z") << "#Z" << "0x5A";
        QTest::newRow("取启动时间") << "取启动时间" << "NQ_GetBootTime";
        // The keypad key shares the code of the main Enter key, as do the next three rows.
        QTest::newRow("#小键盘回车") << "#小键盘回车" << "VK_RETURN";
        QTest::newRow("#回车") << "#回车" << "VK_RETURN";
        QTest::newRow("#回车键") << "#回车键" << "VK_RETURN";
        QTest::newRow("#Enter") << "#Enter" << "VK_RETURN";
        // The cast gives the enumerator as a plain int.
        QTest::newRow("#类型长整数") << "#类型长整数" << "(int)NQ_Any::TypeInt";
        QTest::newRow("#类型字节") << "#类型字节" << "(int)NQ_Any::TypeInt";
        QTest::newRow("#类型数组") << "#类型数组" << "5";
        // The parentheses belong to the value, so the constant is written as a call and evaluated
        // when the program runs.
        QTest::newRow("#桌面") << "#桌面" << "NQ_GetDesktopPath()";
        QTest::newRow("#透明") << "#透明" << "0x00000000";
        // Goes straight to the Windows function, without a runtime wrapper.
        QTest::newRow("延时") << "延时" << "Sleep";
        QTest::newRow("取进程窗口句柄") << "取进程窗口句柄" << "NQ_取进程窗口句柄";
        QTest::newRow("#蓣色") << "#蓣色" << "0xD8BFD8";
        QTest::newRow("#褒红") << "#褒红" << "0x355E8C";
        // Both this key and the next one must reach the same function, so neither spelling may be
        // dropped.
        QTest::newRow("取目龙列表") << "取目龙列表" << "NQ_GetDrives";
        QTest::newRow("取磁盘列表") << "取磁盘列表" << "NQ_GetDrives";
        QTest::newRow("到逻辑") << "到逻辑" << "NQ_ToBool";
        QTest::newRow("置最大高度") << "置最大高度" << "NQ_SetMaxHeight";
        // A sample across the groups, first and last rows included.
        QTest::newRow("输出") << "输出" << "NQ_Print";
        QTest::newRow("对话框") << "对话框" << "NQ_MessageBox";
        QTest::newRow("取字") << "取字" << "NQ_ToStr";
        QTest::newRow("N转整") << "N转整" << "NQ_BaseToInt";
        QTest::newRow("UTF16转编码") << "UTF16转编码" << "NQ_UTF16ToEncode";
        QTest::newRow("得文本") << "得文本" << "NQ_GetText";
        QTest::newRow("自然对数") << "自然对数" << "NQ_Log";
        QTest::newRow("右移位") << "右移位" << "NQ_BitShr";
        QTest::newRow("取运行时间") << "取运行时间" << "NQ_GetRuntime";
        QTest::newRow("格式化文件大小") << "格式化文件大小" << "NQ_FormatFileSize";
        QTest::newRow("编码_UTF8") << "编码_UTF8" << "NQ_ENCODING_UTF8";
        QTest::newRow("取输入框返回值") << "取输入框返回值" << "NQ_GetInputBoxCode";
        QTest::newRow("#是否取消") << "#是否取消" << "NQ_BTN_YESNOCANCEL";
        QTest::newRow("#点划线") << "#点划线" << "NQ_BORDER_DASHDOT";
        QTest::newRow("换行符") << "换行符" << "NQ_NEWLINE";
        QTest::newRow("#年") << "#年" << "NQ_UNIT_YEAR";
        QTest::newRow("#系统") << "#系统" << "NQ_GetSystemDir()";
        QTest::newRow("#数字锁") << "#数字锁" << "VK_NUMLOCK";
        QTest::newRow("#小键盘减") << "#小键盘减" << "VK_SUBTRACT";
        QTest::newRow("#MB_OK") << "#MB_OK" << "MB_OK";
        QTest::newRow("#WS_EX_CLIENTEDGE") << "#WS_EX_CLIENTEDGE" << "WS_EX_CLIENTEDGE";
        QTest::newRow("#SM_CYCAPTION") << "#SM_CYCAPTION" << "SM_CYCAPTION";
        QTest::newRow("#鼠标中键") << "#鼠标中键" << "VK_MBUTTON";
        QTest::newRow("#PI") << "#PI" << "NQ_PI";
        // Windows colour values hold blue, green, red from the high byte down: 0x00A5FF is red
        // 255, green 165, blue 0.
        QTest::newRow("#橙") << "#橙" << "0x00A5FF";
        QTest::newRow("#进程_完全访问") << "#进程_完全访问" << "0x1F0FFF";
        QTest::newRow("键是否存在") << "键是否存在" << "NQ_RegKeyExists";
        QTest::newRow("写屏文字") << "写屏文字" << "NQ_WriteScreenText";
        QTest::newRow("卸载") << "卸载" << "NQ_UnloadWindow";
        QTest::newRow("置弹性收缩") << "置弹性收缩" << "NQ_SetFlexShrink";
        QTest::newRow("取所有进程ID") << "取所有进程ID" << "NQ_GetAllProcessIDs";
        QTest::newRow("HTTP请求Ex字节") << "HTTP请求Ex字节" << "NQ_HTTP_RequestEx_Bytes";
        QTest::newRow("HMAC_SHA256") << "HMAC_SHA256" << "NQ_HMAC_SHA256";
        QTest::newRow("生成UUID") << "生成UUID" << "NQ_GenerateUUID";
        QTest::newRow("停止剪贴板监视") << "停止剪贴板监视" << "NQ_StopClipboardMonitor";
        QTest::newRow("写文件字节数组") << "写文件字节数组" << "NQ_WriteFileByteArray";
        QTest::newRow("随机字节数组") << "随机字节数组" << "NQ_RandomByteArray";
        QTest::newRow("蜂鸣") << "蜂鸣" << "NQ_Beep";
    }
    void builtinNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // value() returns an empty text for an absent key, so checking first gives a failure that
        // names the key.
        QVERIFY2(m_generator.builtinNames().contains(key), qPrintable(key));
        QCOMPARE(m_generator.builtinNames().value(key), value);
    }

    void builtinNamesThatAreNoKeys()
    {
        // The variants differ from real keys in case or by a trailing blank, for example #ENTER
        // against #Enter.
        const QMap<QString, QString> &names = m_generator.builtinNames();
        // Keys are exact: case, spacing and the whole name count.
        for (const char *absent : {"#ENTER", "#pi", "#绯红", "#E ", "取启动时间 "})
            QVERIFY2(!names.contains(QString::fromUtf8(absent)), absent);
        // 0x45 would be the key code between #D and #F; it must not appear, because #E means the
        // number e.
        const QList<QString> values = names.values();
        QVERIFY(!values.contains(QStringLiteral("NQ_GetStartupTime")));
        QVERIFY(!values.contains(QStringLiteral("0x45")));
    }

    void defaultArgumentCounts()
    {
        const QMap<QString, QStringList> &defaults = m_generator.defaultArguments();
        QCOMPARE(defaults.size(), 102);
        // Totals over all rows catch a lost or added argument even in functions that have no
        // sample row below.
        int entries = 0;
        int omitted = 0;
        for (const QStringList &row : defaults) {
            entries += row.size();
            omitted += row.count(kOmittedArgumentText);
        }
        // Written as a product because the sampled memory functions each end in ten omitted
        // arguments; 140 of the 411 entries are of this kind.
        QCOMPARE(omitted, 14 * 10);
        QCOMPARE(entries, 411);
    }

    void defaultArguments_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("row");
        // Marks a parameter without a default, which the call has to supply.
        const QString none;
        // Spelled out instead of using kOmittedArgumentText, so a change of the generated text
        // shows up in the rows below.
        const QString o = QStringLiteral("((std::intptr_t)INTPTR_MIN)");
        QTest::newRow("StrReplace") << "NQ_StrReplace" << QStringList{none, none, none, "true", "true"};
        // One entry per parameter, in order: the text has no default, and the separator defaults
        // to a comma.
        QTest::newRow("StrSplit") << "NQ_StrSplit" << QStringList{none, "L\",\"", "0", "false", "false"};
        // Defaults are C++ source text, hence the escaped quotes and backslashes. The message box
        // call in calls.cpp ends with this same literal.
        QTest::newRow("MessageBox") << "NQ_MessageBox" << QStringList{none, "L\"\\u63D0\\u793A\""};
        QTest::newRow("Random") << "NQ_Random" << QStringList{"0", "100"};
        QTest::newRow("Beep") << "NQ_Beep" << QStringList{"750", "300"};
        QTest::newRow("ContextMenu_Show") << "NQ_ContextMenu_Show" << QStringList{none, none, "-2147483646", "-2147483646"};
        QTest::newRow("ContextMenu_AddItem")
            << "NQ_ContextMenu_AddItem" << QStringList{none, none, none, "std::function<void(intptr_t,int)>()"};
        // Two required parameters plus ten omitted ones make 12 entries.
        QTest::newRow("内存_读整数") << "NQ_内存_读整数" << (QStringList{none, none} + QStringList(QVector<QString>(10, o).toList()));
        QTest::newRow("内存_写整数") << "NQ_内存_写整数" << (QStringList{none, none, none} + QStringList(QVector<QString>(10, o).toList()));
        // The length default 256 sits before the ten omitted entries, so this row has 13.
        QTest::newRow("内存_读文本") << "NQ_内存_读文本" << (QStringList{none, none, "256"} + QStringList(QVector<QString>(10, o).toList()));
        QTest::newRow("TimeCalc") << "NQ_TimeCalc" << QStringList{none, none, "L\"\\u65E5\""};
        QTest::newRow("GetUptime") << "NQ_GetUptime" << QStringList{"L\"\\u79D2\""};
        QTest::newRow("GetBootTime") << "NQ_GetBootTime" << QStringList{"L\"YYYY-MM-DD HH:mm:ss\""};
        QTest::newRow("HTTP_Request_Full")
            << "NQ_HTTP_Request_Full"
            << QStringList{none, "0", "L\"\"", "L\"\"", "L\"\"", "15000", "false", "L\"\"", "L\"\"", "L\"\"", "1"};
        QTest::newRow("HTTP_RequestEx_Bytes")
            << "NQ_HTTP_RequestEx_Bytes"
            << QStringList{"L\"GET\"", none, "0", "L\"\"", "L\"\"", "L\"\"", "false", "0", "0", "L\"\"", "L\"\"", "L\"\"", "1", "15000"};
        QTest::newRow("WriteFileByteArray") << "NQ_WriteFileByteArray" << QStringList{"0"};
        QTest::newRow("HTTP_Response_GetHeader") << "NQ_HTTP_Response_GetHeader" << QStringList{none, none};
        QTest::newRow("Network_Ping") << "NQ_Network_Ping" << QStringList{none, "3000"};
        // Matches the NULL that ends the modal call in windows.cpp.
        QTest::newRow("Window_ShowModal") << "NQ_Window_ShowModal" << QStringList{none, "NULL"};
    }
    void defaultArguments()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, row);
        // A missing function would otherwise show up only as an empty row.
        QVERIFY2(m_generator.defaultArguments().contains(function), qPrintable(function));
        QCOMPARE(m_generator.defaultArguments().value(function), row);
    }

    // The method tables of the library classes: the counts of each class, the rows that name
    // their runtime method in an unusual way, and agreement with the parser's class registry,
    // which names the runtime methods too.
    void libraryClassMethodTables()
    {
        const QMap<QString, QSet<QString>> &known = knownLibraryMethods();
        // QMap returns its keys sorted, so the expected list has to be in that order too.
        QCOMPARE(known.keys(), (QStringList{"HTTP类", "定时器类"}));
        QCOMPARE(known.value("HTTP类").size(), 14);
        QCOMPARE(known.value("定时器类"), (QSet<QString>{"启动", "停止"}));

        const QMap<QString, QMap<QString, QString>> &names = libraryMethodNames();
        // Written in any order, since QMap sorts both maps alike before their keys are compared.
        const QMap<QString, int> counts = {{"TCP类", 12}, {"UDP类", 8}, {"WebSocket类", 13}, {"HTTP类", 14},
                                           {"HTTP请求配置类", 11}, {"JSON类", 19}, {"对象类", 20}};
        int rows = 0;
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            // A class missing from counts gives 0 here, so an unexpected class with methods fails
            // at once.
            QCOMPARE(it->size(), counts.value(it.key()));
            rows += it->size();
        }
        // Catches the reverse case, a class that is expected but absent from the table.
        QCOMPARE(names.keys(), counts.keys());
        // 12 + 8 + 13 + 14 + 11 + 19 + 20 = 97.
        QCOMPARE(rows, 93 + 4);
        QCOMPARE(names.value("HTTP请求配置类").value("设置Cookie"), QStringLiteral("SetCookie"));
        // Runtime method names follow no single case rule, so they cannot be derived and must be
        // looked up.
        QCOMPARE(names.value("HTTP类").value("请求A"), QStringLiteral("requestA"));
        QCOMPARE(names.value("WebSocket类").value("Ping"), QStringLiteral("Ping"));
        QCOMPARE(names.value("对象类").value("查看"), QStringLiteral("showHelp"));
        QCOMPARE(names.value("TCP类").value("启动"), QStringLiteral("startListen"));
        for (const char *suffix : {"文本", "整数", "小数", "逻辑"}) {
            const QString tail = QString::fromUtf8(suffix);
            // Two missing entries would compare as equal, so the first must be shown to exist
            // before the pair is compared.
            QVERIFY(!names.value("JSON类").value(QStringLiteral("置") + tail).isEmpty());
            QCOMPARE(names.value("JSON类").value(QStringLiteral("置") + tail), names.value("JSON类").value(QStringLiteral("设") + tail));
        }

        const ClassRegistryMap &registry = ClassRegistry::libraryClasses();
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            // An unknown class gives an empty ClassInfo, so its rows pass the check below.
            const Parser::ClassInfo info = registry.value(it.key());
            for (auto row = it->constBegin(); row != it->constEnd(); ++row) {
                const QString member = it.key() + QLatin1Char('.') + row.key();
                const auto method = info.methods.constFind(row.key());
                // A method the registry lacks is accepted; only one that both sides name
                // differently fails.
                QVERIFY2(method == info.methods.constEnd() || method->cppName == row.value(), qPrintable(member));
            }
        }
        // Stricter than the loop above: here a method absent from the registry is a failure.
        for (auto it = known.constBegin(); it != known.constEnd(); ++it) {
            for (const QString &method : it.value())
                QVERIFY2(registry.value(it.key()).methods.contains(method), qPrintable(it.key() + QLatin1Char('.') + method));
        }
    }
};

// The tests need no window system, so this main creates only a core application. The moc include
// after it is required because the Q_OBJECT class lives in a source file.
QTEST_GUILESS_MAIN(TestBuiltinTables)
#include "tst_builtintables.moc"
