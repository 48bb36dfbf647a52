#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The enciphered log of raw tool-chain output. Every record is a compact JSON object, enciphered
// with the log key and a fresh salt and appended as one "VER1:" line to "log/nqerror.log" in the
// user's data folder. The environment only writes it.
//
// The key is the setting "Compiler/errorLogKey" of the application's settings, by default
// kDefaultErrorLogKey, which readers of the log use when nothing else was set. The user's switch
// "General/logErrorsToFile" (default on) turns the log off. A log that reaches its size limit is
// moved to "nqerror.log.1" (replacing an older one) and a new file is begun.
//
// Line format: "VER1:" + Base64(salt S, 16 bytes + cipher C), C[i] = P[i] XOR K[i mod 32],
// K = SHA-256(S + SHA-256(key)), P the record's UTF-8 bytes.

// The key when the setting is empty: 29 ASCII characters.
constexpr char kDefaultErrorLogKey[] = "NarvodeskToolchainLogKey.2026";

void logToolchainLine(int line, const QString &raw);
void logToolchainSession(const QString &tool, const QString &raw);
// Adds "ts" (UTC, ISO 8601 with milliseconds) unless the record has one, and appends its line.
void appendErrorLogRecord(const QJsonObject &record);

QString errorLogPath();
// The line for a record's bytes, without the line feed.
QByteArray encipherLogRecord(const QByteArray &plain);
QByteArray errorLogKeyHash();

// Size at which the log is moved aside.
constexpr qint64 ErrorLogSizeLimit = 4 * 1024 * 1024;
