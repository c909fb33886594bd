#pragma once
#include <functional>

// What the document commands ask of the browser window about the picture
// with unsaved edits (ZuvuroStrings::Dirty). The browser window registers
// its saver when it is built; until then nothing can hold edits.
namespace ZuvuroInterface {

// Saves the edited picture over its file and clears the edited state
// (DialogPrev.SavePreviewImage). Without a registered saver only the edited
// state is cleared: no window exists that could hold the edits.
void SavePreviewImage();

using PreviewImageSaver = std::function<void()>;
void SetPreviewImageSaver(PreviewImageSaver saver);

} // namespace ZuvuroInterface
