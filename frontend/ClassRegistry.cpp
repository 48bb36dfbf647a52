/*
 * Maps the class and member names a program writes to the C++ classes and functions behind them. A
 * flat table is folded once into a shared map of library classes; a registry starts from that map,
 * and user classes are added, replaced or removed on top of it. Lookups try the exact key first
 * and then the NFKC form, through indexes that are filled on first demand. Code that changes the
 * map must therefore also mark or drop the indexes it outdates, or lookups would go on answering
 * from the old keys.
 */
#include "ClassRegistry.h"

// The library classes every program can use. Their C++ classes live in the runtime source of the
// "classes", "http" and "javascript" modules; member names are kept exactly as programs write them.

namespace {

// Decides which of the two maps of a ClassInfo a row lands in. The maps are separate, so a method
// and a property of one class may bear the same name without overwriting each other.
enum MemberKind { Method, Property };

// One row describes one member and repeats its class, so the table needs no nesting. A class has
// no entry of its own: it exists because at least one row names it, and its rows need not stand
// together.
struct LibraryMember
{
    // The texts are read back with fromUtf8, so the literals must be compiled as UTF-8; in another
    // encoding the keys would not equal the names programs use.
    const char *className;
    // Has to be the same in all rows of a class, because the last row read sets it for the whole
    // class.
    const char *cppClass;
    // Best kept in composed form: memberKey composes the name it is asked for before comparing, so
    // a decomposed key would be found through its NFKC form only.
    const char *member;
    MemberKind kind;
    const char *cppName;
    // Where this is a registry class name, a further member can be looked up on the result: 取对象 of
    // 对象类 gives 对象类 again.
    const char *type;
};

// Setters of the HTTP, WebSocket and request-configuration classes give their own class, so that
// calls can be chained. "Cookie" and "Cookies" are two names for one getter.
const LibraryMember libraryMembers[] = {
    // HTTP类
    {"HTTP类", "NQ_HttpClass", "设置协议头", Method, "setHeader", "HTTP类"},
    {"HTTP类", "NQ_HttpClass", "设置代理", Method, "setProxy", "HTTP类"},
    {"HTTP类", "NQ_HttpClass", "设置超时", Method, "setTimeout", "HTTP类"},
    {"HTTP类", "NQ_HttpClass", "设置禁止重定向", Method, "setDisableRedirect", "HTTP类"},
    {"HTTP类", "NQ_HttpClass", "提交数据", Method, "setPostData", "HTTP类"},
    {"HTTP类", "NQ_HttpClass", "请求", Method, "request", "文本"},
    {"HTTP类", "NQ_HttpClass", "请求A", Method, "requestA", "整数"},
    {"HTTP类", "NQ_HttpClass", "GET", Method, "get", "文本"},
    {"HTTP类", "NQ_HttpClass", "POST", Method, "post", "文本"},
    {"HTTP类", "NQ_HttpClass", "取响应头", Method, "getHeader", "文本"},
    {"HTTP类", "NQ_HttpClass", "下载", Method, "download", "逻辑"},
    {"HTTP类", "NQ_HttpClass", "下载带进度", Method, "downloadWithProgress", "逻辑"},
    {"HTTP类", "NQ_HttpClass", "设置协议头数组", Method, "setHeaderArray", "HTTP类"},
    {"HTTP类", "NQ_HttpClass", "清空", Method, "clear", "无"},
    {"HTTP类", "NQ_HttpClass", "状态码", Property, "getStatusCode", "整数"},
    {"HTTP类", "NQ_HttpClass", "响应内容", Property, "getBody", "文本"},
    {"HTTP类", "NQ_HttpClass", "响应头", Property, "getHeaders", "文本"},
    {"HTTP类", "NQ_HttpClass", "Cookie", Property, "getCookies", "文本"},
    {"HTTP类", "NQ_HttpClass", "Cookies", Property, "getCookies", "文本"},
    {"HTTP类", "NQ_HttpClass", "错误信息", Property, "getError", "文本"},
    {"HTTP类", "NQ_HttpClass", "是否成功", Property, "isSuccess", "逻辑"},
    {"HTTP类", "NQ_HttpClass", "禁止重定向", Property, "getDisableRedirect", "逻辑"},
    {"HTTP类", "NQ_HttpClass", "下载速度", Property, "getDownloadSpeed", "小数"},

    // JSON类
    {"JSON类", "NQ_JsonClass", "解析", Method, "parse", "逻辑"},
    {"JSON类", "NQ_JsonClass", "取文本", Method, "getString", "文本"},
    {"JSON类", "NQ_JsonClass", "取整数", Method, "getInt", "整数"},
    {"JSON类", "NQ_JsonClass", "取小数", Method, "getDouble", "小数"},
    {"JSON类", "NQ_JsonClass", "取逻辑", Method, "getBool", "逻辑"},
    {"JSON类", "NQ_JsonClass", "取数量", Method, "getCount", "整数"},
    {"JSON类", "NQ_JsonClass", "设文本", Method, "setString", "JSON类"},
    {"JSON类", "NQ_JsonClass", "设整数", Method, "setInt", "JSON类"},
    {"JSON类", "NQ_JsonClass", "设小数", Method, "setDouble", "JSON类"},
    {"JSON类", "NQ_JsonClass", "设逻辑", Method, "setBool", "JSON类"},
    {"JSON类", "NQ_JsonClass", "存在", Method, "exists", "逻辑"},
    {"JSON类", "NQ_JsonClass", "删除", Method, "remove", "逻辑"},
    {"JSON类", "NQ_JsonClass", "到文本", Method, "toString", "文本"},
    {"JSON类", "NQ_JsonClass", "读文件", Method, "loadFile", "逻辑"},
    {"JSON类", "NQ_JsonClass", "写文件", Method, "saveFile", "逻辑"},
    {"JSON类", "NQ_JsonClass", "是否有效", Property, "isValid", "逻辑"},
    {"JSON类", "NQ_JsonClass", "错误信息", Property, "getError", "文本"},
    {"JSON类", "NQ_JsonClass", "数量", Property, "getCount", "整数"},

    // TCP类
    {"TCP类", "NQ_TcpClass", "连接", Method, "connect", "逻辑"},
    {"TCP类", "NQ_TcpClass", "启动", Method, "startListen", "逻辑"},
    {"TCP类", "NQ_TcpClass", "监听", Method, "listen", "逻辑"},
    {"TCP类", "NQ_TcpClass", "等待连接", Method, "accept", "TCP类"},
    {"TCP类", "NQ_TcpClass", "有待接受连接", Method, "hasPendingConnection", "逻辑"},
    {"TCP类", "NQ_TcpClass", "尝试接受连接", Method, "tryAccept", "TCP类"},
    {"TCP类", "NQ_TcpClass", "发送", Method, "send", "整数"},
    {"TCP类", "NQ_TcpClass", "发送字节集", Method, "sendBytes", "整数"},
    {"TCP类", "NQ_TcpClass", "接收", Method, "receive", "文本"},
    {"TCP类", "NQ_TcpClass", "接收字节集", Method, "receiveBytes", "字节集"},
    {"TCP类", "NQ_TcpClass", "关闭", Method, "close", "无"},
    {"TCP类", "NQ_TcpClass", "设置超时", Method, "setTimeout", "逻辑"},
    {"TCP类", "NQ_TcpClass", "是否已连接", Property, "isConnected", "逻辑"},
    {"TCP类", "NQ_TcpClass", "远程地址", Property, "getRemoteAddress", "文本"},
    {"TCP类", "NQ_TcpClass", "远程端口", Property, "getRemotePort", "整数"},
    {"TCP类", "NQ_TcpClass", "本地端口", Property, "getLocalPort", "整数"},
    {"TCP类", "NQ_TcpClass", "套接字句柄", Property, "getSocketHandle", "整数"},
    {"TCP类", "NQ_TcpClass", "错误信息", Property, "getError", "文本"},

    // UDP类
    {"UDP类", "NQ_UdpClass", "绑定", Method, "bind", "逻辑"},
    {"UDP类", "NQ_UdpClass", "发送到", Method, "sendTo", "整数"},
    {"UDP类", "NQ_UdpClass", "接收自", Method, "receiveFrom", "文本"},
    {"UDP类", "NQ_UdpClass", "关闭", Method, "close", "无"},
    {"UDP类", "NQ_UdpClass", "设置超时", Method, "setTimeout", "逻辑"},
    {"UDP类", "NQ_UdpClass", "启用广播", Method, "enableBroadcast", "逻辑"},
    {"UDP类", "NQ_UdpClass", "本地端口", Property, "getLocalPort", "整数"},
    {"UDP类", "NQ_UdpClass", "发送方地址", Property, "getSenderAddress", "文本"},
    {"UDP类", "NQ_UdpClass", "发送方端口", Property, "getSenderPort", "整数"},
    {"UDP类", "NQ_UdpClass", "错误信息", Property, "getError", "文本"},

    // WebSocket类
    {"WebSocket类", "NQ_WebSocketClass", "连接", Method, "connect", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "监听", Method, "listen", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "等待连接", Method, "acceptWebSocket", "WebSocket类"},
    {"WebSocket类", "NQ_WebSocketClass", "有待接受连接", Method, "hasPendingConnection", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "尝试接受连接", Method, "tryAcceptWebSocket", "WebSocket类"},
    {"WebSocket类", "NQ_WebSocketClass", "发送", Method, "send", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "发送字节集", Method, "sendBytes", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "接收", Method, "receive", "文本"},
    {"WebSocket类", "NQ_WebSocketClass", "接收字节集", Method, "receiveBytes", "字节集"},
    {"WebSocket类", "NQ_WebSocketClass", "关闭", Method, "close", "无"},
    {"WebSocket类", "NQ_WebSocketClass", "设置协议头", Method, "setHeader", "WebSocket类"},
    {"WebSocket类", "NQ_WebSocketClass", "设置超时", Method, "setTimeout", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "Ping", Method, "Ping", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "是否已连接", Property, "isConnected", "逻辑"},
    {"WebSocket类", "NQ_WebSocketClass", "状态", Property, "getState", "整数"},
    {"WebSocket类", "NQ_WebSocketClass", "套接字句柄", Property, "getSocketHandle", "整数"},
    {"WebSocket类", "NQ_WebSocketClass", "错误信息", Property, "getError", "文本"},

    // 对象类
    {"对象类", "NQ_ComObject", "创建", Method, "create", "逻辑"},
    {"对象类", "NQ_ComObject", "连接", Method, "connect", "逻辑"},
    {"对象类", "NQ_ComObject", "调用", Method, "invoke", "文本"},
    {"对象类", "NQ_ComObject", "取对象", Method, "getObject", "对象类"},
    {"对象类", "NQ_ComObject", "取属性", Method, "getProperty", "文本"},
    {"对象类", "NQ_ComObject", "设置属性", Method, "setProperty", "逻辑"},
    {"对象类", "NQ_ComObject", "释放", Method, "release", "无"},
    {"对象类", "NQ_ComObject", "是否有效", Property, "isValid", "逻辑"},
    {"对象类", "NQ_ComObject", "错误信息", Property, "getError", "文本"},

    // 定时器类
    {"定时器类", "NQ_TimerClass", "启动", Method, "start", "整数"},
    {"定时器类", "NQ_TimerClass", "停止", Method, "stop", "无"},
    {"定时器类", "NQ_TimerClass", "是否运行", Property, "isRunning", "逻辑"},

    // HTTP请求配置类
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置协议头", Method, "SetHeader", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置协议头数组", Method, "SetHeadersArray", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置代理", Method, "SetProxy", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置禁止重定向", Method, "SetNoRedirect", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置超时", Method, "SetTimeout", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置Cookie", Method, "SetCookie", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "设置Cookie字符串", Method, "SetCookieString", "HTTP请求配置类"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "取协议头", Method, "GetResponseHeader", "文本"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "取所有协议头名称", Method, "GetAllHeaderNames", "数组"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "取Cookie", Method, "GetResponseCookie", "文本"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "取所有Cookie名称", Method, "GetAllCookieNames", "数组"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "是否成功", Property, "isSuccess", "逻辑"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "状态码", Property, "getStatusCode", "整数"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "错误信息", Property, "getErrorMessage", "文本"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "禁止重定向", Property, "getNoRedirect", "逻辑"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "已下载字节", Property, "getDownloadedBytes", "整数"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "总字节", Property, "getTotalBytes", "整数"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "下载进度", Property, "getDownloadProgress", "整数"},
    {"HTTP请求配置类", "NQ_HttpRequestConfig", "下载速度", Property, "getDownloadSpeed", "整数"},

    // JS引擎类
    {"JS引擎类", "NQ_JSEngine", "初始化", Method, "init", "逻辑"},
    {"JS引擎类", "NQ_JSEngine", "释放", Method, "dispose", "无"},
    {"JS引擎类", "NQ_JSEngine", "执行", Method, "execute", "文本"},
    {"JS引擎类", "NQ_JSEngine", "执行文件", Method, "executeFile", "文本"},
    {"JS引擎类", "NQ_JSEngine", "设置变量", Method, "setVariable", "逻辑"},
    {"JS引擎类", "NQ_JSEngine", "取变量", Method, "getVariable", "文本"},
    {"JS引擎类", "NQ_JSEngine", "调用函数", Method, "callFunction", "文本"},
    {"JS引擎类", "NQ_JSEngine", "垃圾回收", Method, "runGC", "无"},
    {"JS引擎类", "NQ_JSEngine", "设置内存限制", Method, "setMemoryLimit", "无"},
    {"JS引擎类", "NQ_JSEngine", "是否有效", Property, "isValid", "逻辑"},
    {"JS引擎类", "NQ_JSEngine", "错误信息", Property, "getError", "文本"},
    {"JS引擎类", "NQ_JSEngine", "版本", Property, "getVersion", "文本"},
    {"JS引擎类", "NQ_JSEngine", "内存使用", Property, "getMemoryUsage", "整数"},
};

} // namespace

// The map is built on the first call and lives until the program ends, so the reference can be
// kept. It is const and shared by the registries; a change goes to a registry's own m_classes
// instead.
const ClassRegistry::Map &ClassRegistry::libraryClasses()
{
    // Initialising a local static runs the lambda once, even when several threads make the first
    // call together.
    static const Map registry = [] {
        Map classes;
        for (const LibraryMember &row : libraryMembers) {
            const QString className = QString::fromUtf8(row.className);
            // operator[] creates the class at its first row and finds it again at later ones. For
            // HTTP类 the first row makes the entry, and the rest fill the same two maps while
            // setting name and cppClass to equal values.
            ClassInfo &info = classes[className];
            info.name = className;
            info.cppClass = QString::fromUtf8(row.cppClass);
            // The key is the member's own name, so a second row of the same class, kind and name
            // would replace the first without notice.
            const MemberInfo member{QString::fromUtf8(row.member), QString::fromUtf8(row.cppName),
                                    QString::fromUtf8(row.type)};
            (row.kind == Method ? info.methods : info.properties).insert(member.name, member);
        }
        return classes;
    }();
    return registry;
}

// Builds a complete index to answer one question. For repeated lookups, keep an index and pass it
// in, or use memberKeyOf, which keeps one for each class asked about.
QString ClassRegistry::memberKey(const ClassInfo &info, const QString &name)
{
    return memberKey(info, memberIndex(info), name);
}

// The values are the keys as stored, not their normalized forms, so a result can be looked up
// directly in methods or properties.
ClassRegistry::MemberIndex ClassRegistry::memberIndex(const ClassInfo &info)
{
    MemberIndex index;
    // Methods are walked first, so a method keeps a form that a property shares with it. Swapping
    // the two would change which member such a name finds.
    for (const QMap<QString, MemberInfo> *members : {&info.methods, &info.properties}) {
        for (auto it = members->constBegin(); it != members->constEnd(); ++it) {
            const QString form = it.key().normalized(QString::NormalizationForm_KC);
            if (!index.contains(form)) // the first method, then property, in key order wins
                index.insert(form, it.key());
        }
    }
    return index;
}

// The index must come from memberIndex for this same info, with its present members; otherwise the
// fallback may return a key that info does not have. The result does not tell whether the key is a
// method or a property, so the caller has to look in both maps.
QString ClassRegistry::memberKey(const ClassInfo &info, const MemberIndex &index, const QString &name)
{
    // Composing joins a letter and its combining mark into one character but leaves full-width
    // letters as they are. Names that differ just in width thus stay distinct in the exact test
    // below.
    const QString composed = name.normalized(QString::NormalizationForm_C);
    if (info.methods.contains(composed) || info.properties.contains(composed))
        return composed;
    // For example, the full-width Ｐｉｎｇ is no key of WebSocket类, but its NFKC form is Ping, which
    // the index maps to the key Ping. A form not in the index gives an empty text.
    return index.value(name.normalized(QString::NormalizationForm_KC));
}

// The class name is taken as an exact key; a name as typed should go through resolve first. Though
// const, this may write to m_memberIndexes, so threads sharing one registry need a lock around it.
QString ClassRegistry::memberKeyOf(const QString &className, const QString &name) const
{
    const ClassInfo *info = find(className);
    if (!info)
        return QString();
    // An index is built when a class is first asked about and then reused. add, remove and
    // resetUserClasses drop it, which is what keeps it in step with the class's members.
    auto it = m_memberIndexes.find(className);
    if (it == m_memberIndexes.end())
        it = m_memberIndexes.insert(className, memberIndex(*info));
    return memberKey(*info, *it, name);
}

// Each 类 is taken out wherever it stands, not just at the end: 订单类 becomes NQ_User_订单_t.
QString ClassRegistry::userCppClass(const QString &name)
{
    // remove edits in place, hence the copy of name. Trimming comes after it, so that a space left
    // at an edge by the removed character goes too.
    return QStringLiteral("NQ_User_") + QString(name).remove(QStringLiteral("类")).trimmed() + QStringLiteral("_t");
}

ClassRegistry::ClassRegistry()
    : m_classes(libraryClasses())
{
}

// The pointer leads into m_classes. Do not keep it across add, remove or resetUserClasses, which
// can replace or destroy the entry.
const ClassRegistry::ClassInfo *ClassRegistry::find(const QString &name) const
{
    const auto it = m_classes.constFind(name);
    return it == m_classes.constEnd() ? nullptr : &it.value();
}

void ClassRegistry::add(const ClassInfo &info)
{
    // Has to be asked before the insert, after which the name is always present. Replacing a class
    // leaves the set of keys as it was, so the normalized keys remain right and need no rebuild.
    if (!m_classes.contains(info.name))
        m_normalizedKeysStale = true;
    m_classes.insert(info.name, info);
    // Dropped even when the key is not new, since the replacement may have other members than the
    // class the index was built from.
    m_memberIndexes.remove(info.name);
}

// A class already stored keeps its members, so announcing a name again does no harm. Only the
// exact key counts as taken: a name that equals a stored one merely in NFKC form is added as a
// class of its own.
bool ClassRegistry::addUserClassName(const QString &name)
{
    if (m_classes.contains(name))
        return false;
    ClassInfo info;
    info.name = name;
    info.cppClass = userCppClass(name);
    add(info);
    return true;
}

// Takes out whichever class has exactly this key, library classes included; resetUserClasses
// brings those back. An unknown name changes nothing and leaves the normalized keys valid.
void ClassRegistry::remove(const QString &name)
{
    if (m_classes.remove(name) > 0)
        m_normalizedKeysStale = true;
    m_memberIndexes.remove(name);
}

// Also restores a library class that add had replaced or remove had taken out, because the whole
// map is exchanged.
void ClassRegistry::resetUserClasses()
{
    // Copies of the library map share it until written.
    m_classes = libraryClasses();
    m_normalizedKeysStale = true;
    // Library classes lose their indexes as well: one built while a class was replaced would
    // describe the wrong members.
    m_memberIndexes.clear();
}

// The result is a key of m_classes, fit for find and memberKeyOf. For example, ＨＴＴＰ类 gives HTTP类,
// while http类 gives an empty text unless a class of that name was added. Being const does not stop
// it from rebuilding the index, so threads sharing a registry need a lock here too.
QString ClassRegistry::resolve(const QString &name) const
{
    if (name.isEmpty())
        return QString();
    // Comes before the index so that a stored spelling always means itself, even when another key
    // has the same NFKC form. It also spares exact names the normalization.
    if (m_classes.contains(name))
        return name;
    // Every identifier that starts a statement is asked about, so the keys' normal forms are
    // indexed once for each set of keys rather than recomputed for every question.
    if (m_normalizedKeysStale) {
        m_normalizedKeys.clear();
        for (auto it = m_classes.constBegin(); it != m_classes.constEnd(); ++it) {
            // With keys A1 and Ａ１ both stored, the form A1 belongs to the first, as plain letters
            // sort before full-width ones; a third spelling such as Ａ1 then resolves to A1.
            const QString form = it.key().normalized(QString::NormalizationForm_KC);
            if (!m_normalizedKeys.contains(form)) // the first key in key order wins
                m_normalizedKeys.insert(form, it.key());
        }
        m_normalizedKeysStale = false;
    }
    return m_normalizedKeys.value(name.normalized(QString::NormalizationForm_KC));
}
