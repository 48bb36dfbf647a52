/*
 * Turns a command table into a byte block and back. Both directions go through the same stream
 * settings and field order: magic, version, then three counted lists holding commands with syntax,
 * constants, and result types. A change to that order or to the fields must be made in both
 * methods together with a new version number.
 */
#include "BuiltinCommandTable.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace {

// "NQCT" and the layout's version: bytes of another kind or layout are refused.
constexpr quint32 dataMagic = 0x4E514354;
constexpr quint32 dataVersion = 2;

void prepare(QDataStream *stream)
{
    // Without a fixed version the string encoding would follow the default of the Qt that happens
    // to run.
    stream->setVersion(QDataStream::Qt_5_15);
    stream->setByteOrder(QDataStream::LittleEndian);
}

} // namespace

QByteArray BuiltinCommandTable::toData() const
{
    // Hash iteration order can differ between equal tables, so each list is sorted before writing.
    QStringList names = m_commands.keys();
    std::sort(names.begin(), names.end());
    QStringList constants = m_constantNames.values();
    std::sort(constants.begin(), constants.end());
    QStringList typed = m_resultTypes.keys();
    std::sort(typed.begin(), typed.end());

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    prepare(&out);
    out << dataMagic << dataVersion << quint32(names.size());
    for (const QString &name : qAsConst(names))
        out << name << m_commands.value(name).syntax;
    out << quint32(constants.size());
    for (const QString &name : qAsConst(constants))
        out << name;
    out << quint32(typed.size());
    for (const QString &name : qAsConst(typed))
        out << name << m_resultTypes.value(name);
    return data;
}

bool BuiltinCommandTable::fromData(const QByteArray &data, BuiltinCommandTable *table)
{
    QDataStream in(data);
    prepare(&in);
    quint32 magic = 0;
    quint32 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != dataMagic || version != dataVersion)
        return false;
    // Filled separately and moved out only after the last check, so every early return leaves the
    // caller's table as it was.
    BuiltinCommandTable result;
    // Every entry takes at least eight bytes, so a count beyond that is no table.
    if (count > quint32(data.size()) / 8)
        return false;
    // The bound above also limits this reservation: 80 bytes of data allow at most 10 entries.
    result.m_commands.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        QString syntax;
        in >> name >> syntax;
        result.insert(name, syntax);
    }
    in >> count;
    // This count has no size check; the status test ends the loop after the first failed read.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        in >> name;
        result.addConstant(name);
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QString type;
        in >> name >> type;
        result.setResultType(name, type);
    }
    // A read error stays set in the stream, so one test here covers all three lists; leftover
    // bytes are refused too.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *table = std::move(result);
    return true;
}
