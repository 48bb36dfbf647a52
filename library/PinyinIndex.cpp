#include "PinyinIndex.h"

#include "PinyinReadingTable.h"

#include <QByteArray>

#include <vector>

namespace PinyinIndex {

namespace {

struct InitialRow
{
    char initial;
    const char16_t *characters; // in code-point order
};

// The characters whose initial is known by name. Search results depend on exactly these
// readings, so they stay as they are even where a dictionary would say otherwise.
const InitialRow initialRows[] = {
    {'a', u"安按暗爱"}, // 4
    {'b', u"不保八别包变备布帮并拨摆播本板柄柱标比版白百绑编背薄表被败边遍部闭鼻"}, // 34
    {'c', u"丑串从传侧储充册出创初参吃唇垂存寸尺差常床成戳抽拆插撤操查橙次此测磁称程穿窗肠草菜藏裁触超迟重错长除"}, // 50
    {'d', u"但低倒到动单叠地多大定对带底度当待得打挡敌断档段淡灯点电登的短端第等读调迭递道都顶"}, // 41
    {'e', u"二而耳额"}, // 4
    {'f', u"份分反发否复富封愤房放方服法浮符粉肤肺范蜂覆访返防非风飞"}, // 28
    {'g', u"个光关割功勾告固工干归怪感挂改攻更果根格滚狗盖给肝观规贵跟过隔高"}, // 32
    {'h', u"会函化厚号合后含和哈喝回坏好弧很忽恢恨或户换核横欢毁河活海湖滑火灰环红缓花获话还黄黑"}, // 42
    {'j', u"九交今件价假具兼决几击剪加即卷及句均基境季将就局居建径截据接旧景机检激焦界监矩禁级经结绝继聚脚节见觉角解警计记贱较辑进酒金键镜间际鸡"}, // 66
    {'k', u"卡口可哭块客宽库开快扩括控框看空"}, // 16
    {'l', u"临乐乱了亮令例六冷凉列历录拉拦料栏流滤率略离类络绿老联蓝论路轮连逻量链零龄"}, // 37
    {'m', u"么们名命密幂幕慢明末模每没满猫目眉码秒美门面马鸣"}, // 24
    {'n', u"你内哪女年怒拟拿牛男能脑那钮鸟"}, // 15
    {'p', u"偏判匹品屏平怕拼排派片牌皮盘评跑配频"}, // 18
    {'q', u"七全其切前区千去取启器嵌强期权求浅清琢确穷签请起轻青驱"}, // 27
    {'r', u"人任入如容弱扔日热然认让软闰"}, // 14
    {'s', u"三上事什使删刷十升双商四声失始实少尚属山式所手搜收散数时是束树水深湿生睡示筛算素索缩舌舍色视设识试说谁身输送适速释锁随首鼠"}, // 61
    {'t', u"他体停台听图填天太头她它帖弹态拖挑推提替条添特统脱贴跳踢躺退透通题"}, // 33
    {'w', u"万为五位务围外完尾屋忘我文无晚未温物维网胃误问"}, // 23
    {'x', u"下些享信修写协向响喜型小希序弦形循心性息想效斜新旋星显晰析消渲现笑箱系线绪续血行询象选醒销限雪项"}, // 48
    {'y', u"一与义也于云亿以余元印压原友右圆域已应延异引月有样椅源牙用眼硬移羊要言议语运远邮钥银阳隐雨音页颜验鱼鸭"}, // 51
    {'z', u"中主作值做准则制助只周嘴在址坐增子字展左帐志怎总执找抓折择指挣整早昨暂最桌棕止正注状猪真知种窄站章粘紫纵组终缀置者自证账资赞走踪转载这追钟阻驻"}, // 71
};

struct PolyphoneRow
{
    char16_t character;
    const char *initials; // one initial per reading, in the order they are tried
};

// Single-reading rows add no alternative, but they still take precedence over the initial
// table in initialsOfChar.
const PolyphoneRow polyphoneRows[] = {
    {u'行', "hx"}, {u'长', "cz"}, {u'重', "cz"}, {u'数', "s"},  {u'度', "d"},
    {u'中', "z"},  {u'调', "dt"}, {u'间', "j"},  {u'乐', "ly"}, {u'还', "h"},
    {u'种', "z"},  {u'率', "ls"}, {u'差', "c"},  {u'空', "k"},  {u'处', "c"},
    {u'为', "w"},  {u'作', "z"},  {u'贴', "tj"}, {u'弹', "dt"},
};

const ushort firstCjk = 0x4E00;
const ushort lastCjk = 0x9FFF;

bool isCjk(ushort code) { return code >= firstCjk && code <= lastCjk; }
bool isAsciiLetter(ushort code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }
bool isAsciiDigit(ushort code) { return code >= '0' && code <= '9'; }

} // namespace

const QMap<ushort, QStringList> &polyphoneTable()
{
    static const QMap<ushort, QStringList> table = [] {
        QMap<ushort, QStringList> rows;
        for (const PolyphoneRow &row : polyphoneRows) {
            QStringList initials;
            for (const char *letter = row.initials; *letter; ++letter)
                initials.append(QString(QLatin1Char(*letter)));
            rows.insert(row.character, initials);
        }
        return rows;
    }();
    return table;
}

const QMap<ushort, QChar> &initialTable()
{
    static const QMap<ushort, QChar> table = [] {
        QMap<ushort, QChar> initials;
        for (const InitialRow &row : initialRows) {
            for (const char16_t *character = row.characters; *character; ++character)
                initials.insert(*character, QLatin1Char(row.initial));
        }
        return initials;
    }();
    return table;
}

namespace {

// initialOf runs for every character of every word scored on a keystroke: one array holds the
// answer for the whole block, the named table's letters over the readings'.
const char *blockInitials()
{
    static const QByteArray letters = [] {
        QByteArray block(readingInitials, readingInitialCount);
        const QMap<ushort, QChar> &table = initialTable();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            block[it.key() - firstCjk] = it.value().toLatin1();
        return block;
    }();
    return letters.constData();
}

// The letters of a character's readings by code point of the block, null for a character of one
// reading: the match of a query against a word asks for them for each character of every word
// scored on a keystroke, so no list is made for them.
const char *const *polyphoneLetters()
{
    static const std::vector<const char *> letters = [] {
        std::vector<const char *> block(lastCjk - firstCjk + 1, nullptr);
        for (const PolyphoneRow &row : polyphoneRows) {
            if (isCjk(row.character))
                block[row.character - firstCjk] = row.initials;
        }
        return block;
    }();
    return letters.data();
}

} // namespace

QChar initialOf(QChar character)
{
    const ushort code = character.unicode();
    if (!isCjk(code))
        return QChar();
    // Past the names the table fixes, the most common reading Unihan gives the character.
    const char initial = blockInitials()[code - firstCjk];
    return initial == ' ' ? QChar() : QChar(QLatin1Char(initial));
}

QStringList initialsOfChar(QChar character)
{
    const ushort code = character.unicode();
    if (isAsciiLetter(code))
        return {QString(character.toLower())};
    if (isAsciiDigit(code))
        return {QString(character)};
    const QMap<ushort, QStringList> &polyphones = polyphoneTable();
    const auto polyphone = polyphones.constFind(code);
    if (polyphone != polyphones.constEnd())
        return polyphone.value();
    const QChar initial = initialOf(character);
    if (!initial.isNull())
        return {QString(initial)};
    return {};
}

QString initialsOf(const QString &text)
{
    QString initials;
    if (text.isEmpty())
        return initials;
    initials.reserve(text.size());
    for (const QChar character : text) {
        const ushort code = character.unicode();
        if (isAsciiLetter(code))
            initials.append(character.toLower());
        else if (isAsciiDigit(code))
            initials.append(character);
        else if (isCjk(code)) {
            const QChar initial = initialOf(character);
            if (!initial.isNull())
                initials.append(initial);
        }
    }
    return initials;
}

// The readings of one character are distinct letters, so at most one of them can equal the query
// character and the match never has a second choice to go back to: a loop finds what a
// backtracking search would, without a stack that grows with the text.
bool matchesPolyphones(const QString &query, const QString &text, int queryPosition, int textPosition)
{
    int q = qMax(queryPosition, 0);
    int t = qMax(textPosition, 0);
    for (;;) {
        if (q >= query.size())
            return true;
        if (t >= text.size())
            return false;
        const QChar wanted = query.at(q).toLower();
        const QChar character = text.at(t);
        const ushort code = character.unicode();
        bool read = true;
        bool fits = false;
        const char *letters = isCjk(code) ? polyphoneLetters()[code - firstCjk] : nullptr;
        if (letters) {
            read = *letters != 0;
            for (; *letters && !fits; ++letters)
                fits = QChar(QLatin1Char(*letters)).toLower() == wanted;
        } else if (isCjk(code)) {
            const QChar initial = initialOf(character);
            read = !initial.isNull();
            fits = initial.toLower() == wanted;
        } else {
            const QStringList readings = initialsOfChar(character);
            read = !readings.isEmpty();
            for (const QString &reading : readings)
                fits = fits || (!reading.isEmpty() && reading.at(0).toLower() == wanted);
        }
        if (!read) {
            ++t;
            continue;
        }
        if (!fits)
            return false;
        ++q;
        ++t;
    }
}

bool matches(const QString &query, const QString &text)
{
    if (query.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    const QString lowered = query.toLower();
    if (initialsOf(text).startsWith(lowered))
        return true;
    return matchesPolyphones(lowered, text, 0, 0);
}

bool isInitialsQuery(const QString &query)
{
    if (query.isEmpty())
        return false;
    for (const QChar character : query) {
        const QChar lowered = character.toLower();
        if (lowered < QLatin1Char('a') || lowered > QLatin1Char('z'))
            return false;
    }
    return true;
}

int score(const QString &query, const QString &text)
{
    if (query.isEmpty())
        return 1;
    if (text.isEmpty())
        return 0;
    const QString q = query.toLower();
    const QString t = text.toLower();
    const QString initials = initialsOf(text);
    if (initials == q)
        return 100;
    if (initials.startsWith(q))
        return 90 + q.size() - initials.size();
    if (matchesPolyphones(q, text, 0, 0))
        return 88 + q.size() - text.size();
    const int position = initials.indexOf(q);
    if (position >= 1)
        return 70 - position;
    if (t.startsWith(q))
        return 60;
    if (t.contains(q))
        return 40;

    // In-order hits: each query character searched after the last one found.
    int last = -1;
    int hits = 0;
    for (const QChar character : q) {
        const int found = initials.indexOf(character, last + 1);
        if (found >= 0) {
            ++hits;
            last = found;
        }
    }
    return hits >= 1 ? 5 * hits + 20 : 0;
}

} // namespace PinyinIndex
