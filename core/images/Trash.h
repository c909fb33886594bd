#pragma once
#include "framework/core/Ref.h"

class FolderItem;

namespace ZuvuroFichiers {

// Moves file to the Trash. When the Trash already holds an item of its name,
// the file is first renamed in its own folder to body + a number from 0 to
// 1000 + "." + extension (never over an existing file), so its old name is
// free in its folder afterwards. Answers whether the file really went to the
// Trash; a nil file raises NilObjectException.
bool MoveFileToTrash(const Ref<FolderItem> &file);

} // namespace ZuvuroFichiers
