// Who may have written a file of a prepared set: the rule by user, owner, group and mode over a
// small made-up user database, and the rule read from files on disk (owners given away with
// chown, as the tests run as root).

#include "TestFiles.h"
#include "TrustedFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// ann (1000) and bob (1001), each with a private group of their own; both in "users" (100); root
// alone in group 0; nobody in group 50.
QVector<uint> groupUsers(uint group)
{
    // Handed to the rule functions as their lookup of a group's users, so no such accounts need to
    // exist on the machine. The empty default is a group without users, and the rules still refuse
    // write access for it.
    switch (group) {
    case 0:
        return {0};
    case 100:
        return {1000, 1001};
    case 1000:
        return {1000};
    case 1001:
        return {1001};
    default:
        return {};
    }
}

const uint ann = 1000;
const uint bob = 1001;
const uint nobodysGroup = 50;
const uint users = 100;

} // namespace

// rule() and aclRule() pass plain numbers and bytes to the rule functions and touch no file.
// filesOnDisk() and ways() then set up real owners, modes, ACLs and links, and expect the same
// refusal texts from the functions that take a path. An empty text means accepted throughout.
class TestTrustedFiles : public QObject
{
    Q_OBJECT

private slots:
    void rule()
    {
        // Group write is judged by who is in the group. With 0775 and group 0 the lookup gives
        // root alone, so ann accepts root's folder; with group 100 it gives ann and bob, and bob
        // could write. Trust in an owner goes one way: ann accepts root's files, root does not
        // accept ann's. The sticky bit does not excuse 01777 here, unlike for a folder on the way
        // to a set in ways().
        const struct
        {
            const char *set_up;
            uint user;
            uint owner;
            uint group;
            uint mode;
            const char *refusal;
        } rows[] = {
            {"root's set seen by root", 0, 0, 0, 0755, ""},
            {"root's file seen by root", 0, 0, 0, 0644, ""},
            {"root's set seen by a user", ann, 0, 0, 0755, ""},
            {"root's umask-002 set seen by a user", ann, 0, 0, 0775, ""},
            {"a user's own set", ann, ann, ann, 0755, ""},
            {"a user's own umask-002 folder", ann, ann, ann, 0775, ""},
            {"a user's own umask-002 file", ann, ann, ann, 0664, ""},
            {"a shared group that may only read", ann, ann, users, 0755, ""},
            {"set-user-id bits", 0, 0, 0, 04755, ""},
            {"another user's set", bob, ann, ann, 0755, "属于其他用户"},
            {"a user's set seen by root", 0, ann, ann, 0755, "属于其他用户"},
            {"writable by others", ann, 0, 0, 0757, "其他用户可写"},
            {"a user's own, writable by others", ann, ann, ann, 0666, "其他用户可写"},
            {"sticky and writable by others", 0, 0, 0, 01777, "其他用户可写"},
            {"a shared group that may write", ann, ann, users, 0775, "同组的其他用户可写"},
            {"root's file, a shared group that may write", ann, 0, users, 0664, "同组的其他用户可写"},
            {"a group of nobody that may write", ann, ann, nobodysGroup, 0775, "同组的其他用户可写"},
            {"another user's private group that may write", ann, ann, bob, 0775, "同组的其他用户可写"},
        };
        // The whole text is compared, so a row also fails when the file is refused for another
        // reason than the one expected.
        for (const auto &row : rows)
            QVERIFY2(TrustedFiles::refusal(row.user, row.owner, row.group, row.mode, groupUsers) == QString::fromUtf8(row.refusal),
                     row.set_up);
    }

    // An access ACL counts as the mode does: write granted to a named user or group, as far as the
    // mask lets it, is write by others unless only the owner or root has it.
    void aclRule()
    {
        // Builds the bytes in which Linux keeps an access ACL in an extended attribute: a 32-bit
        // version, 2, then eight bytes for each entry with a 16-bit tag, 16-bit permissions and a
        // 32-bit id, all little-endian. {User, 6, bob} becomes 02 00 06 00 e9 03 00 00, as 1001 is
        // 0x3e9.
        const auto acl = [](std::initializer_list<std::array<quint32, 3>> entries) {
            QByteArray bytes(4, '\0');
            qToLittleEndian(quint32(2), bytes.data());
            for (const auto &entry : entries) {
                QByteArray one(8, '\0');
                qToLittleEndian(quint16(entry[0]), one.data());
                qToLittleEndian(quint16(entry[1]), one.data() + 2);
                qToLittleEndian(entry[2], one.data() + 4);
                bytes += one;
            }
            return bytes;
        };
        // The id of entries that name no one: owner, owning group, mask and others. Permissions
        // are the usual bits, 4 for read and 2 for write, so 6 is both.
        constexpr quint32 none = 0xffffffff;
        // The values are the tags of the stored format, so they must not be renumbered.
        enum : quint32 { Owner = 0x01, User = 0x02, Group = 0x04, NamedGroup = 0x08, Mask = 0x10, Others = 0x20 };
        // Says the same as mode 0644: without named entries there is no need for a mask.
        const QByteArray plain = acl({{Owner, 6, none}, {Group, 4, none}, {Others, 4, none}});
        // ann runs the build, except where the row names another.
        const struct
        {
            const char *set_up;
            uint owner;
            QByteArray acl;
            // What an entry grants is its permissions cut by the mask. Bob's 6 under mask 6 keeps
            // the write bit and is refused; under mask 4 it leaves 4, read only, and passes. Write
            // for root, for the file's owner or for the user running the build passes as well.
            bool refused;
            // Last and with a default, so that rows may leave it out. Only the final row sets it,
            // to 0: the ACL that ann accepts because it names her is refused when root looks.
            uint user = ann;
        } rows[] = {
            {"no ACL", ann, QByteArray(), false},
            {"an ACL of the mode alone", ann, plain, false},
            {"another user may write", 0, acl({{Owner, 6, none}, {User, 6, bob}, {Group, 4, none}, {Mask, 6, none}, {Others, 4, none}}), true},
            {"another user may write, the mask says no", 0,
             acl({{Owner, 6, none}, {User, 6, bob}, {Group, 4, none}, {Mask, 4, none}, {Others, 4, none}}), false},
            {"another user may read", 0, acl({{Owner, 6, none}, {User, 4, bob}, {Group, 4, none}, {Mask, 4, none}, {Others, 4, none}}), false},
            {"root may write a user's file", ann, acl({{Owner, 6, none}, {User, 6, 0}, {Group, 4, none}, {Mask, 6, none}, {Others, 4, none}}), false},
            {"the owner named", ann, acl({{Owner, 6, none}, {User, 6, ann}, {Group, 4, none}, {Mask, 6, none}, {Others, 4, none}}), false},
            {"a shared group may write", ann,
             acl({{Owner, 6, none}, {Group, 4, none}, {NamedGroup, 6, users}, {Mask, 6, none}, {Others, 4, none}}), true},
            {"a group of nobody may write", ann,
             acl({{Owner, 6, none}, {Group, 4, none}, {NamedGroup, 6, nobodysGroup}, {Mask, 6, none}, {Others, 4, none}}), true},
            {"the owner's own group may write", ann,
             acl({{Owner, 6, none}, {Group, 4, none}, {NamedGroup, 6, ann}, {Mask, 6, none}, {Others, 4, none}}), false},
            {"root's file the running user alone may write", 0,
             acl({{Owner, 6, none}, {User, 6, ann}, {Group, 4, none}, {Mask, 6, none}, {Others, 4, none}}), false},
            {"root's file the running user's group may write", 0,
             acl({{Owner, 6, none}, {Group, 4, none}, {NamedGroup, 6, ann}, {Mask, 6, none}, {Others, 4, none}}), false},
            {"root's file another may write, seen by root", 0,
             acl({{Owner, 6, none}, {User, 6, ann}, {Group, 4, none}, {Mask, 6, none}, {Others, 4, none}}), true, 0},
        };
        for (const auto &row : rows) {
            // Every refused row expects the same text, so the table holds only yes or no. The null
            // QString of an accepted row compares equal to an empty one.
            QVERIFY2(TrustedFiles::aclRefusal(row.user, row.owner, row.acl, groupUsers)
                         == (row.refused ? QStringLiteral("访问控制列表（ACL）允许其他用户写入") : QString()),
                     row.set_up);
        }

        // With a mask the mode's group bits are the mask's: the owning group may what its own entry
        // says within the mask.
        const struct
        {
            const char *set_up;
            uint mode;
            QByteArray acl;
            // The mode with its group bits replaced by the owning group's entry cut by the mask.
            // For 0664 with group 4 and mask 6, 4 & 6 is 4, which gives 0644; group 6 under mask 4
            // gives 0644 too. Without an ACL or a mask the mode comes back as it was.
            uint groupMode;
        } modes[] = {
            {"no ACL", 0664, QByteArray(), 0664},
            {"an ACL of the mode alone", 0644, plain, 0644},
            {"the mask lets write, the group may only read", 0664,
             acl({{Owner, 6, none}, {User, 6, 0}, {Group, 4, none}, {Mask, 6, none}, {Others, 4, none}}), 0644},
            {"the group may write within the mask", 0664,
             acl({{Owner, 6, none}, {User, 6, 0}, {Group, 6, none}, {Mask, 6, none}, {Others, 4, none}}), 0664},
            {"the group may write, the mask says no", 0644,
             acl({{Owner, 6, none}, {User, 4, 0}, {Group, 6, none}, {Mask, 4, none}, {Others, 4, none}}), 0644},
        };
        for (const auto &row : modes)
            QVERIFY2(TrustedFiles::modeWithAclGroup(row.mode, row.acl) == row.groupMode, row.set_up);
    }

    // Read from the file itself, never through a link; a kind not asked for is refused by its kind.
    void filesOnDisk()
    {
        // Without root the test fails here with a clear reason instead of at the first chown.
        QVERIFY2(::getuid() == 0, "giving a file away needs root");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString other = dir.filePath(QStringLiteral("other.o"));
        // Opening creates the empty file, and the temporary QFile closes it again at the end of
        // the statement.
        QFile(other).open(QIODevice::WriteOnly);
        // chown takes bare numbers, so 65533 needs no account; it stands for a user and a group
        // other than root's.
        QCOMPARE(::chown(QFile::encodeName(other).constData(), 65533, 65533), 0);
        const QString own = dir.filePath(QStringLiteral("own.o"));
        QFile(own).open(QIODevice::WriteOnly);
        // Set outright, as the mode of a new file depends on the umask of whoever runs the tests.
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0644), 0);
        QVERIFY(QFile::link(other, dir.filePath(QStringLiteral("link.o"))));
        // A FIFO is neither file, folder nor link, so its row is refused although it asks for all
        // three kinds.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.o"))).constData(), 0600), 0);
        const QString open = dir.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        const QString rootGroup = dir.filePath(QStringLiteral("root-group"));
        QVERIFY(QDir().mkdir(rootGroup));
        // Group write is set here as on nobodys-group below. The two folders differ only in their
        // group, and that decides between accepted and refused.
        QCOMPARE(::chmod(QFile::encodeName(rootGroup).constData(), 0775), 0);
        const QString granted = dir.filePath(QStringLiteral("granted.o"));
        QFile(granted).open(QIODevice::WriteOnly);
        QCOMPARE(::chmod(QFile::encodeName(granted).constData(), 0644), 0);
        // The grant has to follow the chmod: on a file with an ACL, chmod writes the group bits
        // into the mask, so a later 0644 would cut the granted write down to read.
        QVERIFY(TestFiles::grantWriteByAcl(granted, 65533));
        // Root's own write granted by an ACL shows as group write in the mode, though the group,
        // of nobody, has no write entry.
        const QString masked = dir.filePath(QStringLiteral("masked.o"));
        QFile(masked).open(QIODevice::WriteOnly);
        QCOMPARE(::chown(QFile::encodeName(masked).constData(), 0, 65533), 0);
        QCOMPARE(::chmod(QFile::encodeName(masked).constData(), 0644), 0);
        // The mode now reads 0664, which taken alone would be refused for group 65533. The file
        // passes only because the group's own entry, still read only, is what counts.
        QVERIFY(TestFiles::grantWriteByAcl(masked, 0));
        const QString nobodysFolder = dir.filePath(QStringLiteral("nobodys-group"));
        QVERIFY(QDir().mkdir(nobodysFolder));
        QCOMPARE(::chown(QFile::encodeName(nobodysFolder).constData(), 0, 65533), 0);
        QCOMPARE(::chmod(QFile::encodeName(nobodysFolder).constData(), 0775), 0);

        using namespace TrustedFiles;
        const struct
        {
            const char *name;
            // Flags joined by |. link.o passes once Link is among them, even though its target
            // other.o belongs to someone else: the link itself is judged, not what it points to.
            int kinds;
            const char *refusal;
        } rows[] = {
            {"own.o", RegularFile, ""},
            {"other.o", RegularFile, "属于其他用户"},
            {"granted.o", RegularFile, "访问控制列表（ACL）允许其他用户写入"},
            {"masked.o", RegularFile, ""},
            {"link.o", RegularFile, "是一个链接"},
            {"link.o", RegularFile | Link, ""},
            {"fifo.o", RegularFile | Folder | Link, "不是普通文件"},
            {"open", Folder, "其他用户可写"},
            {"open", RegularFile, "是一个文件夹"},
            {"root-group", Folder, ""},
            {"nobodys-group", Folder, "同组的其他用户可写"},
            {"missing", RegularFile, "无法读取"},
        };
        for (const auto &row : rows)
            QVERIFY2(trustedRefusal(dir.filePath(QLatin1String(row.name)), row.kinds) == QString::fromUtf8(row.refusal),
                     row.name);
    }

    // The way to a prepared set: nobody else may re-point a folder or link on it, the links
    // followed as the system follows them; the temporary folder, writable by all but sticky, is
    // fine.
    void ways()
    {
        QVERIFY2(::getuid() == 0, "giving a file away needs root");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Makes the folder with a "set" folder inside, then gives owner and mode to the outer one
        // only. The inner one stays root's, so a refusal in the rows comes from the way to the set
        // and not from the set.
        const auto made = [&](const char *name, uint owner, uint mode) {
            const QString folder = dir.filePath(QLatin1String(name));
            const QByteArray native = QFile::encodeName(folder);
            return QDir().mkpath(folder + QStringLiteral("/set")) && ::chown(native.constData(), owner, owner) == 0
                   && ::chmod(native.constData(), mode) == 0;
        };
        QVERIFY(made("plain", 0, 0755) && made("sticky", 0, 01777) && made("open", 0, 0777) && made("others", 65533, 0755));
        QVERIFY(made("granted", 0, 0755) && TestFiles::grantWriteByAcl(dir.filePath(QStringLiteral("granted")), 65533));
        // lchown changes the link itself; chown would follow it and give away the target, here the
        // folder "plain" that other rows need to stay root's.
        const auto link = [&](const QString &target, const char *name, uint owner) {
            const QByteArray native = QFile::encodeName(dir.filePath(QLatin1String(name)));
            return QFile::link(target, QFile::decodeName(native)) && ::lchown(native.constData(), owner, owner) == 0;
        };
        QVERIFY(link(QStringLiteral("plain"), "root-link", 0) && link(QStringLiteral("plain"), "others-link", 65533));
        // Relative targets are resolved from the folder the link lies in: "../.." in plain/set
        // leads back to the temporary folder, so plain/set/up/plain/set is plain/set again.
        QVERIFY(link(QStringLiteral("others/set"), "root-link-to-others", 0) && link(QStringLiteral("../.."), "plain/set/up", 0));
        // Links are followed before ".." is applied. others-link/../plain/set is refused at the
        // link, though shortening the text to plain/set would hide it. For root-link-to-others the
        // link is root's, but the way then passes through "others", and that folder is reported. A
        // sticky folder passes because only an entry's owner, the folder's owner or root can
        // rename or remove what lies in it.
        const struct
        {
            const char *path;
            const char *where;  // the folder or link refused, empty when none
            const char *refusal;
        } rows[] = {
            {"plain/set", "", ""},
            {"sticky/set", "", ""},
            {"root-link/set", "", ""},
            {"plain/set/up/plain/set", "", ""},
            {"open/set", "open", "其他用户可写"},
            {"others/set", "others", "属于其他用户"},
            {"granted/set", "granted", "访问控制列表（ACL）允许其他用户写入"},
            {"others-link/set", "others-link", "属于其他用户"},
            {"others-link/../plain/set", "others-link", "属于其他用户"},
            {"root-link/../plain/set", "", ""},
            {"root-link-to-others", "others", "属于其他用户"},
            {"plain/missing", "plain/missing", "无法读取"},
        };
        for (const auto &row : rows) {
            QString where;
            const QString refusal = TrustedFiles::pathRefusal(dir.filePath(QLatin1String(row.path)), &where);
            // An accepted path must leave the place empty; filePath on an empty name would give
            // the temporary folder instead.
            const QString expectedWhere = *row.where ? dir.filePath(QLatin1String(row.where)) : QString();
            // The message holds the place and refusal actually returned, since the row's path
            // alone would not tell which of the two was wrong.
            QVERIFY2(refusal == QString::fromUtf8(row.refusal) && where == expectedWhere, qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(row.path), where, refusal)));
        }
    }
};

QTEST_GUILESS_MAIN(TestTrustedFiles)
#include "tst_trustedfiles.moc"
