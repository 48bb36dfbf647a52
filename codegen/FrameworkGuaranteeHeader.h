#pragma once

#include <QString>
#include <QStringList>

// The guarantee header of the split build and the passes that complete the declaration header
// with what the main unit uses. Plain text transforms; they report nothing.
//   W: the whole program text, F: its framework part (before wWinMain), M: the main part,
//   E: the framework unit (F without the control-creation block), X: the module runtimes,
//   D: the declaration header body being completed.

// The control identifiers and window-handle externs every unit may rely on.
QString buildControlsGuaranteeHeader(const QString &w);
// The block of fallback declarations at the top of the main unit: those of its names that headers
// (the guarantee and declaration header bodies) do not declare.
QString mainExternFallbackBlock(const QString &headers);

void appendControlHandleDeclarations(QString &d, const QString &e, const QString &f);
void appendReferencedHwndExterns(QString &d, const QString &w, const QString &m);
void appendUserDeclarations(QString &d, const QString &e);
void appendUserFunctionPrototypes(QString &d, const QString &m);
void ensureRuntimeDeclarations(QString &d, const QString &m, const QString &e, const QString &x);
// Each line of the user function prototypes that is not empty, no comment and not yet in D.
void appendPrototypeLines(QString &d, const QString &prototypes);
void stripControlIdDefines(QString &text);
void dedupeExternHwndLines(QString &text);

bool hasGlobalHwndDefinition(const QString &w, const QString &name);
// The declarations source makes of the function name (a template's whole definition, with its
// head: a unit that calls it instantiates it).
QStringList collectDeclarationsOf(const QString &source, const QString &name);

// The whole declaration header body, in the order the passes run: D from E, completed for M,
// then the prototypes Pr that D lacks, the control defines and duplicate handle externs gone.
QString completeFrameworkDeclHeader(const QString &w, const QString &f, const QString &m, const QString &e,
                                    const QString &x, const QString &prototypes);
