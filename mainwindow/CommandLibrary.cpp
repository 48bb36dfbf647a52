/*
 * Merges two sources of command records into one name-to-record map and one tree, then serves
 * browsing, searching and lookup from them. The constructor first takes the built-in records into
 * `commands`, then buildTree creates their items and adds the library modules' records and items.
 * A command item carries only its name, so clicks, tooltips and the description search go back to
 * `commands` for the record. `categoryItems` remembers which item lists a category path; module
 * groups use it to join an existing item, and the designer's jump to a component type uses it to
 * find its target. Searching never rebuilds the tree: it hides, expands and relabels items, and
 * keeps each original label on the item so that an empty query can put it back.
 */
#include "CommandLibrary.h"

#include "BuiltinCommandCatalogue.h"
#include "DarkStyle.h"
#include "PinyinIndex.h"
#include "StdlibLoader.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace {

// Set on command items only. A heading has no such data, so reading it gives an empty name, which
// is how the click handlers tell headings from commands.
const int CommandNameRole = Qt::UserRole;
// Holds the label an item had before its first search. It needs a role of its own because the
// search may overwrite the visible text.
const int SavedTextRole = Qt::UserRole + 1;

const QString builtinTopText = QStringLiteral("基础支持库");
const QString constantGroupText = QStringLiteral("系统常量");
const QString componentGroupText = QStringLiteral("组件类");
// The full path is compared with a record's category, while `encodingText` below is the label the
// same category gets in the tree once its prefix is cut.
const QString encodingCategory = QStringLiteral("系统常量/编码");
const QString encodingText = QStringLiteral("编码");

// The order in which the built-in categories stand under "基础支持库". Categories of the list
// that are missing here follow them, in name order.
const QStringList &fixedCategoryOrder()
{
    // A component must stand before its own subcategories: "组件类/列表视图" comes ahead of
    // "组件类/列表视图/事件". The subcategory looks for an existing component item, but the component
    // itself does not, so the reverse order would give two items with the same text.
    static const QStringList order = {
    QStringLiteral("基础命令"),
    QStringLiteral("变量"),
    QStringLiteral("数组操作"),
    QStringLiteral("多维数组"),
    QStringLiteral("内存操作"),
    QStringLiteral("流程控制"),
    QStringLiteral("函数定义"),
    QStringLiteral("数学函数"),
    QStringLiteral("位运算函数"),
    QStringLiteral("文本函数"),
    QStringLiteral("类型转换"),
    QStringLiteral("界面操作"),
    QStringLiteral("对话框"),
    QStringLiteral("时间日期"),
    QStringLiteral("文件操作"),
    QStringLiteral("系统操作"),
    QStringLiteral("进程操作"),
    QStringLiteral("文件对话框"),
    QStringLiteral("注册表操作"),
    QStringLiteral("字节集操作"),
    QStringLiteral("磁盘操作"),
    QStringLiteral("配置文件"),
    QStringLiteral("窗口操作"),
    QStringLiteral("网络操作"),
    QStringLiteral("鼠标键盘"),
    QStringLiteral("音频操作"),
    QStringLiteral("加密解密"),
    QStringLiteral("系统常量/数学"),
    QStringLiteral("系统常量/键盘键码"),
    QStringLiteral("系统常量/编码"),
    QStringLiteral("系统常量/文本"),
    QStringLiteral("系统常量/日期时间"),
    QStringLiteral("系统常量/信息框图标"),
    QStringLiteral("系统常量/信息框按钮"),
    QStringLiteral("系统常量/颜色"),
    QStringLiteral("系统常量/对齐"),
    QStringLiteral("系统常量/目录"),
    QStringLiteral("系统常量/鼠标"),
    QStringLiteral("系统常量/数据类型"),
    QStringLiteral("系统常量/排序"),
    QStringLiteral("系统常量/权限"),
    QStringLiteral("系统常量/进程访问"),
    QStringLiteral("组件类/窗口"),
    QStringLiteral("组件类/按钮"),
    QStringLiteral("组件类/标签"),
    QStringLiteral("组件类/文本框"),
    QStringLiteral("组件类/多行文本框"),
    QStringLiteral("组件类/富文本框"),
    QStringLiteral("组件类/超级文本框"),
    QStringLiteral("组件类/复选框"),
    QStringLiteral("组件类/单选框"),
    QStringLiteral("组件类/下拉框"),
    QStringLiteral("组件类/列表框"),
    QStringLiteral("组件类/进度条"),
    QStringLiteral("组件类/滑块"),
    QStringLiteral("组件类/选项卡"),
    QStringLiteral("组件类/列表视图"),
    QStringLiteral("组件类/列表视图/事件"),
    QStringLiteral("组件类/树形视图"),
    QStringLiteral("组件类/树形视图/事件"),
    };
    return order;
}

// The words in braces, such as {list}, are not Qt style sheet syntax. The text has to pass through
// DarkStyle::sheet before it is set on the widget, as the constructor does.
const char *const treeStyleSheet =
    "QTreeWidget { background-color: {list}; color: {white}; border: none; }"
    "QTreeWidget::item { padding: 4px 0px; min-height: 22px; }"
    "QTreeWidget::item:hover { background-color: {raised}; }"
    "QTreeWidget::item:selected { background-color: {accent}; }"
    "QHeaderView::section { background-color: {raised}; color: {white}; padding: 6px; font-weight: bold; }"
    "QTreeWidget::branch:has-siblings:!adjoins-item {    border-image: url(:/icons/vline.png) 0;}"
    "QTreeWidget::branch:has-siblings:adjoins-item {    border-image: url(:/icons/branch-more.png) 0;}"
    "QTreeWidget::branch:!has-children:!has-siblings:adjoins-item {    border-image: "
    "url(:/icons/branch-end.png) 0;}"
    "QTreeWidget::branch:has-children:!has-siblings:closed,"
    "QTreeWidget::branch:closed:has-children:has-siblings {    image: url(:/icons/branch-closed.png);}"
    "QTreeWidget::branch:open:has-children:!has-siblings,"
    "QTreeWidget::branch:open:has-children:has-siblings {    image: url(:/icons/branch-open.png);}";

// The item is created without a parent, so the caller must add it to the tree or to another item,
// which then owns it. A heading that is not selectable loses only that flag and stays enabled, so
// it can still be expanded.
QTreeWidgetItem *makeItem(const QString &text, bool selectable, bool bold)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    if (!selectable)
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    if (bold) {
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
    }
    return item;
}

// Looks at direct children only and compares the whole text; the first match wins. Callers take
// null to mean that the group has not been made yet.
QTreeWidgetItem *childWithText(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// Text without a line break, including empty text, is returned whole.
QString firstLine(const QString &text)
{
    const int end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end);
}

// A module record's group: its category after the first "/", else the whole category.
QString groupOf(const StdlibCommandInfo &record)
{
    // Only the first "/" splits: "系统常量/编码" gives "编码", and "a/b/c" gives "b/c".
    const int slash = record.category.indexOf(QLatin1Char('/'));
    return slash < 0 ? record.category : record.category.mid(slash + 1);
}

// The category is the path given by the caller, not the record's own, so that the stored record
// names the place where the panel shows the command.
CommandInfo toCommandInfo(const StdlibCommandInfo &record, const QString &category)
{
    CommandInfo info;
    info.name = record.name;
    info.category = category;
    info.description = record.description;
    info.syntax = record.syntax;
    info.example = record.example;
    info.note = record.note;
    info.returnType = record.returnType;
    info.parameters = record.parameters;
    return info;
}

} // namespace

// The order of the steps matters: buildTree needs the tree widget to exist and `commands` to hold
// the built-in records already, because it sorts those into categories before it adds any module.
CommandLibrary::CommandLibrary(StdlibLoader &loader, const BuiltinCommandCatalogue &builtinCommands)
{
    boxLayout = new QVBoxLayout(this);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(2);

    searchEdit = new QLineEdit(this);
    searchEdit->setFixedHeight(26);
    searchEdit->setPlaceholderText(QStringLiteral("搜索命令..."));
    searchEdit->setClearButtonEnabled(true);
    connect(searchEdit, &QLineEdit::textChanged, this, &CommandLibrary::onSearchTextChanged);
    boxLayout->addWidget(searchEdit);

    treeWidget = new QTreeWidget(this);
    treeWidget->setHeaderLabel(QStringLiteral("命令支持库"));
    treeWidget->setRootIsDecorated(true);
    treeWidget->setAnimated(true);
    treeWidget->setIndentation(20);
    treeWidget->header()->hide();
    treeWidget->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(treeStyleSheet)));
    boxLayout->addWidget(treeWidget);
    connect(treeWidget, &QTreeWidget::itemClicked, this, &CommandLibrary::onItemClicked);
    connect(treeWidget, &QTreeWidget::itemDoubleClicked, this, &CommandLibrary::onItemDoubleClicked);

    // A failed read is only logged. Construction goes on, so the modules of the standard library
    // still get their items.
    switch (builtinCommands.status()) {
    case BuiltinCommandCatalogue::ReadStatus::Read:
        break;
    case BuiltinCommandCatalogue::ReadStatus::CannotOpen:
        qWarning().noquote() << "CommandLibrary: Cannot open file:" << builtinCommands.path();
        break;
    case BuiltinCommandCatalogue::ReadStatus::NotJson:
        qWarning().noquote() << "CommandLibrary: JSON parse error:" << builtinCommands.errorString();
        break;
    }
    commands = builtinCommands.panelCommands();
    if (commands.isEmpty())
        qWarning().noquote() << "CommandLibrary: Failed to load builtin commands from JSON";
    buildTree(loader);
    treeWidget->collapseAll();
}

// The child widgets were created with this panel as parent, so Qt deletes them, and the tree
// widget deletes its items. The pointers in `categoryItems` own nothing.
CommandLibrary::~CommandLibrary() = default;

// The record must already be in `commands` under commandName, because the tooltip is made here,
// once; a missing record would give a tooltip with an empty name. The shown text may differ from
// the name, as it does for class members.
QTreeWidgetItem *CommandLibrary::addCommandItem(QTreeWidgetItem *parent, const QString &text,
                                                const QString &commandName, const QIcon &icon)
{
    auto *item = new QTreeWidgetItem(parent, QStringList{text});
    item->setData(0, CommandNameRole, commandName);
    item->setIcon(0, icon);
    item->setToolTip(0, makeToolTip(commands.value(commandName)));
    return item;
}

// Works in three passes: built-in categories in the fixed order, the remaining built-in
// categories, then the modules. The modules come last because they may add to groups that the
// first pass made.
void CommandLibrary::buildTree(StdlibLoader &loader)
{
    // Clearing the tree deletes its items, so the pointers kept by path have to go with them.
    treeWidget->clear();
    categoryItems.clear();

    // Every item of a kind has the same picture: paint each kind once.
    const QIcon functionIcon = makeCommandIcon(QString());
    const QIcon classIcon = makeCommandIcon(QStringLiteral("class"));
    const QIcon methodIcon = makeCommandIcon(QStringLiteral("method"));
    const QIcon propertyIcon = makeCommandIcon(QStringLiteral("property"));

    // Filled before any module record enters `commands`, so it holds built-in commands only. The
    // map is walked in name order, which leaves each category's list in name order too.
    QMap<QString, QList<CommandInfo>> byCategory;
    for (const CommandInfo &info : qAsConst(commands))
        byCategory[info.category].append(info);

    auto *top = makeItem(builtinTopText, false, true);
    treeWidget->addTopLevelItem(top);

    QTreeWidgetItem *constantGroup = nullptr;
    QTreeWidgetItem *componentGroup = nullptr;
    const QString constantPrefix = constantGroupText + QLatin1Char('/');
    const QString componentPrefix = componentGroupText + QLatin1Char('/');

    // Registers the path as well as adding the commands, so that later passes and
    // showComponentCategory can find the item.
    auto addCategory = [&](QTreeWidgetItem *categoryItem, const QString &path) {
        for (const CommandInfo &info : byCategory.value(path))
            addCommandItem(categoryItem, info.name, info.name, functionIcon);
        categoryItems.insert(path, categoryItem);
    };

    for (const QString &path : fixedCategoryOrder()) {
        if (!byCategory.contains(path))
            continue;
        QTreeWidgetItem *categoryItem = nullptr;
        // The group heading is made when its first category turns up, so a list without constants
        // shows no empty heading. The component group below works the same way.
        if (path.startsWith(constantPrefix)) {
            if (!constantGroup) {
                constantGroup = makeItem(constantGroupText, false, true);
                top->addChild(constantGroup);
            }
            categoryItem = makeItem(path.mid(constantPrefix.size()), true, false);
            constantGroup->addChild(categoryItem);
        } else if (path.startsWith(componentPrefix)) {
            if (!componentGroup) {
                componentGroup = makeItem(componentGroupText, false, true);
                top->addChild(componentGroup);
            }
            // For "组件类/列表视图/事件" the rest is "列表视图/事件": an item "事件" goes under the component item
            // "列表视图". For "组件类/按钮" there is one part, and the item goes straight under the
            // component group.
            const QString rest = path.mid(componentPrefix.size());
            const QStringList parts = rest.split(QLatin1Char('/'));
            if (parts.size() == 1) {
                categoryItem = makeItem(rest, true, false);
                componentGroup->addChild(categoryItem);
            } else {
                QTreeWidgetItem *component = childWithText(componentGroup, parts.at(0));
                // Reached when the component has a subcategory with commands but none listed
                // directly under itself. The item made here is not registered in `categoryItems`;
                // only the subcategory's path is.
                if (!component) {
                    component = makeItem(parts.at(0), true, false);
                    componentGroup->addChild(component);
                }
                categoryItem = makeItem(parts.at(1), true, false);
                component->addChild(categoryItem);
            }
        } else {
            categoryItem = makeItem(path, true, false);
            top->addChild(categoryItem);
        }
        addCategory(categoryItem, path);
    }

    // Categories outside the fixed order go directly under the top item with their whole path as
    // text, even if the path has a "/" in it.
    for (auto it = byCategory.constBegin(); it != byCategory.constEnd(); ++it) {
        if (fixedCategoryOrder().contains(it.key()) || categoryItems.contains(it.key()))
            continue;
        auto *categoryItem = makeItem(it.key(), true, false);
        top->addChild(categoryItem);
        addCategory(categoryItem, it.key());
    }

    // The standard library. The panel may be the first user of the loader.
    loader.ensureLoaded();
    const QList<StdlibCommandInfo> records = loader.allCommands();
    const QMap<QString, ModuleInfo> &modules = loader.modules();

    // Records are matched by the module's `name`, while headings and paths use its `displayName`.
    // A module that is hidden or has no records gets no heading.
    for (const ModuleInfo &module : modules) {
        if (module.hidden)
            continue;
        QList<StdlibCommandInfo> moduleRecords;
        for (const StdlibCommandInfo &record : records) {
            if (record.module == module.name)
                moduleRecords.append(record);
        }
        if (moduleRecords.isEmpty())
            continue;

        auto *moduleItem = makeItem(module.displayName, false, true);
        treeWidget->addTopLevelItem(moduleItem);
        const QString modulePrefix = module.displayName + QLatin1Char('/');

        // Sorted maps, so classes and groups appear in name order whatever order the loader gives.
        // Two class records with one name leave only the later one.
        QMap<QString, StdlibCommandInfo> classes;
        QMap<QString, QList<StdlibCommandInfo>> members;
        QMap<QString, QList<StdlibCommandInfo>> groups;
        // The type is tested first, so a class record counts as a class even if it also names an
        // owner.
        for (const StdlibCommandInfo &record : qAsConst(moduleRecords)) {
            if (record.type == QLatin1String("class"))
                classes.insert(record.name, record);
            else if (!record.memberOf.isEmpty())
                members[record.memberOf].append(record);
            else
                groups[groupOf(record)].append(record);
        }

        // The heading shows the class's group, not its name. The class item is the first child
        // under it, and the members follow as its siblings, methods before properties, rather than
        // as children of the class item.
        for (const StdlibCommandInfo &classRecord : qAsConst(classes)) {
            const QString group = groupOf(classRecord);
            const QString modulePath = modulePrefix + group;
            auto *groupItem = makeItem(group, false, false);
            moduleItem->addChild(groupItem);
            // Has to come before addCommandItem, which reads the record for its tooltip. Names
            // share one map across all sources, so a record inserted here replaces an earlier one
            // with the same name.
            commands.insert(classRecord.name, toCommandInfo(classRecord, modulePath));
            addCommandItem(groupItem, classRecord.name, classRecord.name, classIcon);

            QList<StdlibCommandInfo> methods;
            QList<StdlibCommandInfo> properties;
            // Any type other than "property" counts as a method.
            for (const StdlibCommandInfo &member : members.value(classRecord.name)) {
                if (member.type == QLatin1String("property"))
                    properties.append(member);
                else
                    methods.append(member);
            }
            const QString memberPrefix = classRecord.name + QLatin1Char('.');
            auto addMember = [&](const StdlibCommandInfo &member, const QIcon &icon) {
                // Member "列表.添加" of class "列表" is shown as "添加", but its record and its item data
                // keep the full name. A member whose name lacks the prefix is shown as it stands.
                const QString text = member.name.startsWith(memberPrefix) ? member.name.mid(memberPrefix.size())
                                                                          : member.name;
                commands.insert(member.name, toCommandInfo(member, modulePath));
                addCommandItem(groupItem, text, member.name, icon);
            };
            for (const StdlibCommandInfo &method : qAsConst(methods))
                addMember(method, methodIcon);
            for (const StdlibCommandInfo &property : qAsConst(properties))
                addMember(property, propertyIcon);
            // Registered so that plain commands of the same group, handled below, join this item
            // instead of getting a second heading.
            categoryItems.insert(modulePath, groupItem);
        }

        for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
            const QString &group = it.key();
            const QList<StdlibCommandInfo> &groupRecords = it.value();
            // The raw category is compared because the group alone is ambiguous: "系统常量/编码" and
            // "其他/编码" both give the group "编码". One matching record is enough to move the whole
            // group.
            const bool isEncoding = std::any_of(groupRecords.begin(), groupRecords.end(),
                                                [](const StdlibCommandInfo &record) {
                                                    return record.category == encodingCategory;
                                                });
            QTreeWidgetItem *parent = nullptr;
            QString category = modulePrefix + group;
            if (isEncoding) {
                // Encoding constants of a module join the built-in ones.
                QTreeWidgetItem *constants = nullptr;
                // Without the recursive flag findItems searches top-level items only, so a deeper
                // item with the same text cannot be taken for the built-in heading.
                const auto tops = treeWidget->findItems(builtinTopText, Qt::MatchExactly);
                if (!tops.isEmpty())
                    constants = childWithText(tops.first(), constantGroupText);
                if (!constants)
                    continue;
                parent = childWithText(constants, encodingText);
                if (!parent) {
                    parent = makeItem(encodingText, true, false);
                    constants->addChild(parent);
                }
                // The stored records get the built-in path as their category, to agree with where
                // their items now stand.
                category = encodingCategory;
            } else if (categoryItems.contains(category)) {
                parent = categoryItems.value(category);
            } else {
                parent = makeItem(group, false, false);
                moduleItem->addChild(parent);
                categoryItems.insert(category, parent);
            }
            for (const StdlibCommandInfo &record : groupRecords) {
                commands.insert(record.name, toCommandInfo(record, category));
                addCommandItem(parent, record.name, record.name, functionIcon);
            }
        }

        // The module's heading is registered under its bare display name, which lets the partial
        // match in showComponentCategory land on a module as well.
        categoryItems.insert(module.displayName, moduleItem);
    }
}

// Any kind other than the three tested, the empty one included, gives the "F" picture for plain
// commands.
QIcon CommandLibrary::makeCommandIcon(const QString &kind)
{
    QColor fill = DarkStyle::colour("commandIcon");
    QString letter = QStringLiteral("F");
    if (kind == QLatin1String("class")) {
        fill = DarkStyle::colour("classIcon");
        letter = QStringLiteral("C");
    } else if (kind == QLatin1String("method")) {
        fill = DarkStyle::colour("methodIcon");
        letter = QStringLiteral("M");
    } else if (kind == QLatin1String("property")) {
        fill = DarkStyle::colour("propertyIcon");
        letter = QStringLiteral("P");
    }

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    // Painting has to be finished before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

// Every value comes from a data file (module folders on disk are outside input) and is escaped;
// only the template is markup.
QString CommandLibrary::makeToolTip(const CommandInfo &info)
{
    // Each value is put into its own small template and then appended. Calling arg() on the
    // growing text instead would let a "%1" inside a data value be taken for a placeholder.
    QString tip = QStringLiteral("<b>%1</b>").arg(info.name.toHtmlEscaped());
    if (!info.returnType.isEmpty())
        tip += QStringLiteral("<br><font color='#888'>返回: %1</font>").arg(info.returnType.toHtmlEscaped());
    if (!info.syntax.isEmpty())
        tip += QStringLiteral("<br><font color='#aaa'>语法: %1</font>").arg(firstLine(info.syntax).toHtmlEscaped());
    if (!info.description.isEmpty()) {
        QString description = info.description;
        // Shortened before escaping, so the limit counts characters of the real text and the cut
        // cannot fall inside an entity such as "&lt;".
        if (description.size() > 100)
            description = description.left(100) + QStringLiteral("...");
        tip += QStringLiteral("<br>%1").arg(description.toHtmlEscaped());
    }
    if (!info.parameters.isEmpty()) {
        tip += QStringLiteral("<br><font color='#6af'>参数:</font>");
        for (const QString &parameter : info.parameters)
            tip += QStringLiteral("<br>&nbsp;&nbsp;• %1").arg(parameter.toHtmlEscaped());
    }
    return tip;
}

void CommandLibrary::onItemClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    const QString name = item->data(0, CommandNameRole).toString();
    if (!name.isEmpty() && commands.contains(name))
        emit commandSelected(commands.value(name));
}

// Sends text to insert rather than the record. A command with an empty syntax sends an empty
// string.
void CommandLibrary::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    const QString name = item->data(0, CommandNameRole).toString();
    if (!name.isEmpty() && commands.contains(name))
        emit commandDoubleClicked(firstLine(commands.value(name).syntax));
}

// A query of blanks counts as empty and restores the tree. Restoring also collapses it, including
// branches the user had opened by hand.
void CommandLibrary::onSearchTextChanged(const QString &text)
{
    const QString query = text.trimmed();
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        if (query.isEmpty())
            restoreItem(treeWidget->topLevelItem(i));
        else
            filterItem(treeWidget->topLevelItem(i), query);
    }
}

// Returns the number of matching leaves at or below the item. A heading is judged only by its
// leaves: its own text is not searched, so typing a category's name does not by itself bring up
// that category.
int CommandLibrary::filterItem(QTreeWidgetItem *item, const QString &query)
{
    if (item->childCount() > 0) {
        int found = 0;
        // The sum visits every child even after a match, because each visit also sets that child's
        // visibility and label.
        for (int i = 0; i < item->childCount(); ++i)
            found += filterItem(item->child(i), query);
        item->setHidden(found == 0);
        if (found > 0)
            item->setExpanded(true);
        return found;
    }

    const QString text = item->text(0);
    const QString name = item->data(0, CommandNameRole).toString();
    // Whether a text was saved is told by the data being there, not by it being non-empty: a
    // member named exactly "类名." shows an empty text, and taking that for "nothing saved" would
    // save the decorated text on the next search and stack one class name on another.
    const QVariant savedData = item->data(0, SavedTextRole);
    const QString saved = savedData.isValid() ? savedData.toString() : text;
    if (!savedData.isValid())
        item->setData(0, SavedTextRole, saved);

    // The tests run from strict to loose, each only if the ones before it failed: part of the text
    // or name, pinyin initials, part of the description, and last the scattered characters.
    bool found = text.contains(query, Qt::CaseInsensitive) || name.contains(query, Qt::CaseInsensitive);
    if (!found && PinyinIndex::isInitialsQuery(query))
        found = PinyinIndex::matches(query, text) || PinyinIndex::matches(query, name);
    if (!found) {
        const auto record = commands.constFind(name);
        found = record != commands.constEnd() && record.value().description.contains(query, Qt::CaseInsensitive);
    }
    // Accepts the query's characters in any order and with gaps, so "取边" finds "取左边". This
    // comparison is case-sensitive. A single character is left out because the substring test
    // above has already settled it.
    if (!found && query.size() >= 2) {
        found = std::all_of(query.begin(), query.end(), [&](QChar character) {
            return text.contains(character) || name.contains(character);
        });
    }

    // Shortened members of different classes can look alike, so a match shows its class: "列表.添加"
    // displayed as "添加" becomes "添加 (列表)". The label is built from the saved text, so a second
    // search gives the same result. An item already showing its full name is left alone.
    if (found && text != name && name.contains(QLatin1Char('.')))
        item->setText(0, QStringLiteral("%1 (%2)").arg(saved, name.left(name.indexOf(QLatin1Char('.')))));
    item->setHidden(!found);
    return found ? 1 : 0;
}

void CommandLibrary::restoreItem(QTreeWidgetItem *item)
{
    item->setHidden(false);
    item->setExpanded(false);
    // Only leaves that have been through a search carry a saved text. It stays on the item after
    // restoring, and later searches use it again.
    const QVariant saved = item->data(0, SavedTextRole);
    if (saved.isValid())
        item->setText(0, saved.toString());
    for (int i = 0; i < item->childCount(); ++i)
        restoreItem(item->child(i));
}

// Opens the ancestors first, since an item inside a collapsed branch has no visible place to
// scroll to.
void CommandLibrary::revealItem(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *ancestor = item->parent(); ancestor; ancestor = ancestor->parent())
        ancestor->setExpanded(true);
    item->setExpanded(true);
    treeWidget->setCurrentItem(item);
    treeWidget->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void CommandLibrary::showComponentCategory(const QString &typeName)
{
    treeWidget->collapseAll();
    // The exact path is tried first because type names can contain one another: "文本框" is also part
    // of "多行文本框", and a partial match alone could stop at the wrong component.
    const QString key = componentGroupText + QLatin1Char('/') + typeName;
    if (categoryItems.contains(key)) {
        revealItem(categoryItems.value(key));
        return;
    }
    // Falls back to the first path, in key order, that contains the type name anywhere. With no
    // match the tree simply stays collapsed.
    for (auto it = categoryItems.constBegin(); it != categoryItems.constEnd(); ++it) {
        if (it.key().contains(typeName)) {
            revealItem(it.value());
            return;
        }
    }
}

CommandInfo CommandLibrary::commandInfo(const QString &name) const
{
    // The full name goes first because class members are stored with their dot, as in "列表.添加".
    // Cutting at once would miss them or find an unrelated command with the short name.
    const auto found = commands.constFind(name);
    if (found != commands.constEnd())
        return found.value();
    // The last dot counts, so "a.b.c" is looked up as "c". If that is unknown too, value() returns
    // an empty record.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        return commands.value(name.mid(dot + 1));
    return CommandInfo();
}

QList<CommandInfo> CommandLibrary::allCommands() const
{
    return commands.values();
}
