/*
 * Keeps two constant row tables of library class methods and turns each into a map, keyed first by
 * class name, for lookup by the rest of the generator. One answers whether a method counts as
 * existing, the other which C++ name a call to it gets. Both accessors work alike: the first call
 * builds the map from its rows, and later calls return the same object. The tables are
 * independent, so adding a method to one does not add it to the other.
 */
#include "LibraryClassMethods.h"

namespace {

struct KnownMethodRow
{
    // The bytes must be UTF-8, since the accessors decode them with fromUtf8; in another execution
    // character set the Chinese names would match no lookup.
    const char *className;
    const char *method;
};

// The HTTP类 rows all have a counterpart in kMethodNames, but 定时器类 occurs only here: its methods
// count as known while libraryMethodNames() has no entry for the class.
const KnownMethodRow kKnownMethods[] = {
    {"HTTP类", "设置协议头"}, {"HTTP类", "设置协议头数组"}, {"HTTP类", "设置代理"}, {"HTTP类", "设置超时"},
    {"HTTP类", "设置禁止重定向"}, {"HTTP类", "提交数据"}, {"HTTP类", "请求"}, {"HTTP类", "请求A"},
    {"HTTP类", "GET"}, {"HTTP类", "POST"}, {"HTTP类", "取响应头"}, {"HTTP类", "下载"},
    {"HTTP类", "下载带进度"}, {"HTTP类", "清空"},
    {"定时器类", "启动"}, {"定时器类", "停止"},
};

// The C++ name depends on class and method together: 等待连接 gives accept for TCP类 but
// acceptWebSocket for WebSocket类.
struct MethodNameRow
{
    const char *className;
    const char *method;
    const char *cppMethod;
};

// Keep each pair of class and method to one row: QMap::insert overwrites, so of two rows for the
// same pair the later would win unnoticed.
const MethodNameRow kMethodNames[] = {
    {"TCP类", "连接", "connect"},
    {"TCP类", "启动", "startListen"},
    {"TCP类", "监听", "listen"},
    {"TCP类", "等待连接", "accept"},
    {"TCP类", "有待接受连接", "hasPendingConnection"},
    {"TCP类", "尝试接受连接", "tryAccept"},
    {"TCP类", "发送", "send"},
    {"TCP类", "发送字节集", "sendBytes"},
    {"TCP类", "接收", "receive"},
    {"TCP类", "接收字节集", "receiveBytes"},
    {"TCP类", "关闭", "close"},
    {"TCP类", "设置超时", "setTimeout"},

    {"UDP类", "绑定", "bind"},
    {"UDP类", "发送到", "sendTo"},
    {"UDP类", "发送字节集到", "sendBytesTo"},
    {"UDP类", "接收自", "receiveFrom"},
    {"UDP类", "接收字节集自", "receiveBytesFrom"},
    {"UDP类", "关闭", "close"},
    {"UDP类", "设置超时", "setTimeout"},
    {"UDP类", "设置广播", "setBroadcast"},

    {"WebSocket类", "连接", "connect"},
    {"WebSocket类", "监听", "listen"},
    {"WebSocket类", "等待连接", "acceptWebSocket"},
    {"WebSocket类", "有待接受连接", "hasPendingConnection"},
    {"WebSocket类", "尝试接受连接", "tryAcceptWebSocket"},
    {"WebSocket类", "发送", "send"},
    {"WebSocket类", "发送字节集", "sendBytes"},
    {"WebSocket类", "接收", "receive"},
    {"WebSocket类", "接收字节集", "receiveBytes"},
    {"WebSocket类", "关闭", "close"},
    {"WebSocket类", "设置协议头", "setHeader"},
    {"WebSocket类", "设置超时", "setTimeout"},
    {"WebSocket类", "Ping", "Ping"},

    {"HTTP类", "设置协议头", "setHeader"},
    {"HTTP类", "设置协议头数组", "setHeaderArray"},
    {"HTTP类", "设置代理", "setProxy"},
    {"HTTP类", "设置超时", "setTimeout"},
    {"HTTP类", "设置禁止重定向", "setDisableRedirect"},
    {"HTTP类", "提交数据", "setPostData"},
    {"HTTP类", "请求", "request"},
    {"HTTP类", "请求A", "requestA"},
    {"HTTP类", "GET", "get"},
    {"HTTP类", "POST", "post"},
    {"HTTP类", "取响应头", "getHeader"},
    {"HTTP类", "下载", "download"},
    {"HTTP类", "下载带进度", "downloadWithProgress"},
    {"HTTP类", "清空", "clear"},

    {"HTTP请求配置类", "设置协议头", "SetHeader"},
    {"HTTP请求配置类", "设置协议头数组", "SetHeadersArray"},
    {"HTTP请求配置类", "设置代理", "SetProxy"},
    {"HTTP请求配置类", "设置禁止重定向", "SetNoRedirect"},
    {"HTTP请求配置类", "设置超时", "SetTimeout"},
    {"HTTP请求配置类", "设置Cookie", "SetCookie"},
    {"HTTP请求配置类", "设置Cookie字符串", "SetCookieString"},
    {"HTTP请求配置类", "取协议头", "GetResponseHeader"},
    {"HTTP请求配置类", "取所有协议头名称", "GetAllHeaderNames"},
    {"HTTP请求配置类", "取Cookie", "GetResponseCookie"},
    {"HTTP请求配置类", "取所有Cookie名称", "GetAllCookieNames"},

    {"JSON类", "解析", "parse"},
    {"JSON类", "取文本", "getString"},
    {"JSON类", "取整数", "getInt"},
    {"JSON类", "取小数", "getDouble"},
    {"JSON类", "取逻辑", "getBool"},
    {"JSON类", "取数量", "getCount"},
    {"JSON类", "设文本", "setString"},
    {"JSON类", "设整数", "setInt"},
    {"JSON类", "设小数", "setDouble"},
    {"JSON类", "设逻辑", "setBool"},
    {"JSON类", "置文本", "setString"},
    {"JSON类", "置整数", "setInt"},
    {"JSON类", "置小数", "setDouble"},
    {"JSON类", "置逻辑", "setBool"},
    {"JSON类", "存在", "exists"},
    {"JSON类", "删除", "remove"},
    {"JSON类", "到文本", "toString"},
    {"JSON类", "读文件", "loadFile"},
    {"JSON类", "写文件", "saveFile"},

    {"对象类", "创建", "create"},
    {"对象类", "连接", "connect"},
    {"对象类", "调用", "invoke"},
    {"对象类", "调用整数", "invokeInt"},
    {"对象类", "调用逻辑", "invokeBool"},
    {"对象类", "取对象", "getObject"},
    {"对象类", "取属性", "getProperty"},
    {"对象类", "设置属性", "setProperty"},
    {"对象类", "释放", "release"},
    {"对象类", "设置显示警告", "setDisplayAlerts"},
    {"对象类", "设置可见", "setVisible"},
    {"对象类", "保存", "save"},
    {"对象类", "另存为", "saveAs"},
    {"对象类", "智能保存", "smartSave"},
    {"对象类", "关闭文档", "closeDocument"},
    {"对象类", "退出", "quit"},
    {"对象类", "取当前文件路径", "getCurrentFilePath"},
    {"对象类", "取数量", "getCount"},
    {"对象类", "取项目", "getItem"},
    {"对象类", "查看", "showHelp"},
};

} // namespace

const QMap<QString, QSet<QString>> &knownLibraryMethods()
{
    // The lambda runs once, at the first call. C++ guards the initialisation of a local static, so
    // threads that arrive together wait for the finished table.
    static const QMap<QString, QSet<QString>> table = [] {
        QMap<QString, QSet<QString>> methods;
        // operator[] creates the empty set at a class's first row, so the rows of a class need not
        // stand together. A repeated row changes nothing.
        for (const KnownMethodRow &row : kKnownMethods)
            methods[QString::fromUtf8(row.className)].insert(QString::fromUtf8(row.method));
        return methods;
    }();
    return table;
}

const QMap<QString, QMap<QString, QString>> &libraryMethodNames()
{
    static const QMap<QString, QMap<QString, QString>> table = [] {
        QMap<QString, QMap<QString, QString>> names;
        for (const MethodNameRow &row : kMethodNames)
            names[QString::fromUtf8(row.className)].insert(QString::fromUtf8(row.method), QString::fromUtf8(row.cppMethod));
        return names;
    }();
    // The caller gets a reference to the static itself, without a copy, and it stays valid until
    // static destruction.
    return table;
}
