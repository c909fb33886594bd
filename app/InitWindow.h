#pragma once

namespace ZuvuroInterface {

// Readies the browser window for a new or opened document. Unless keep, the
// source folder and the document file are dropped and the picture list is
// emptied; the modified flag and mark become keep; with a source folder its
// special folders are resolved again; the work-step and picture-tool
// toolbar items are enabled or disabled by keep; the folder browser lists
// the volumes; the picture list is refilled from the image list and the
// window shown, titled after the document; the drawer and the preview are
// refreshed, the progress bar cleared. Failures are reported with the place code "INIWDW".
void InitWindow(bool keep);

} // namespace ZuvuroInterface
