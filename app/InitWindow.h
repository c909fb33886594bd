#pragma once

namespace ZuvuroInterface {

// Readies the browser window for a new or opened document. Unless keep, the
// source folder and the document file are dropped and the picture list is
// emptied; the modified flag and mark become keep; with a source folder its
// special folders are resolved again; the work-step and picture-tool
// toolbar items are enabled or disabled by keep; the window is shown with
// the untitled title, the drawer and the preview refreshed, the progress bar
// cleared. Failures are reported with the place code "INIWDW".
void InitWindow(bool keep);

} // namespace ZuvuroInterface
