#pragma once

// The shipped command library and built-in command list, read once per test program and shared
// by every editor it makes.

#include "BuiltinCommandCatalogue.h"
#include "CodeEditor.h"
#include "StdlibLoader.h"

#include <memory>

struct EditorServices
{
    StdlibLoader library;
    BuiltinCommandCatalogue commands =
        BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
};

inline EditorServices &editorServices()
{
    static EditorServices services;
    return services;
}

inline std::unique_ptr<CodeEditor> makeEditor(const QString &text = QString())
{
    auto editor = std::make_unique<CodeEditor>(editorServices().library, editorServices().commands);
    editor->setPlainText(text);
    return editor;
}
