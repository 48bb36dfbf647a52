#pragma once

#include "CommandInfo.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class BuiltinCommandTable;
struct LanguageVocabulary;

// One entry of a built-in command list as the document writes it: nothing trimmed, cut or
// dropped. A field that is missing or not a string is empty; an empty name is no command.
struct BuiltinCommandEntry : CommandInfo
{
    QString type;  // "constant" marks a constant
};

// A built-in command list, read once and seen three ways. The views keep different name rules,
// because each serves a different reader:
//  - the command-library panel cuts a name at its first "(" ("窗口.居中()" is "窗口.居中");
//  - the checks take a name as written, and a constant by type "constant" or a "系统常量/" category;
//  - the vocabulary trims a name and sorts it by a leading "#".
// In every view an empty name is no command, and a later entry of a name replaces an earlier one.
class BuiltinCommandCatalogue
{
public:
    enum class ReadStatus { Read, CannotOpen, NotJson };

    // The list that ships with the program.
    static QString shippedPath();
    // The checks' table of the shipped list, which the build writes (BuiltinCommandTable::toData)
    // so that a program need not read the list; programs that link nqbuiltinchecktable carry it.
    static QString shippedCheckTablePath();
    // Reads that table; false when the program carries none or it is no table.
    static bool readShippedCheckTable(BuiltinCommandTable *table);

    // A document that is JSON but no object with a "commands" array reads as a list without
    // entries.
    static BuiltinCommandCatalogue fromDocument(const QByteArray &document);
    static BuiltinCommandCatalogue fromFile(const QString &path);

    ReadStatus status() const { return m_status; }
    bool isRead() const { return m_status == ReadStatus::Read; }
    // The file's or the JSON parser's error text when reading failed; otherwise empty.
    QString errorString() const { return m_errorString; }
    // The file read; empty for a document given as bytes.
    QString path() const { return m_path; }
    // Every element of the "commands" array, in document order.
    const QList<BuiltinCommandEntry> &entries() const { return m_entries; }

    // The panel's records, by name.
    QMap<QString, CommandInfo> panelCommands() const;
    // The checks' table.
    BuiltinCommandTable checkTable() const;
    // The editor's word lists: the fixed lists, then what the entries add.
    LanguageVocabulary vocabulary() const;

private:
    ReadStatus m_status = ReadStatus::Read;
    QString m_errorString;
    QString m_path;
    QList<BuiltinCommandEntry> m_entries;
};
