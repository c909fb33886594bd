#pragma once

// The five named file types of the program, declared once at start before
// the application object exists; everywhere else a type is named by its name
// ("preference", "document", "any", "special/folder", "settings").
namespace FileTypes {
void Initialize();
} // namespace FileTypes

// The start-up's step that declares the file types.
void InitFileTypes();
