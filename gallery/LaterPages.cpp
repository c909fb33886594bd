// Writers of the site that are still to come: the inline layout of the
// index pages and the frames. Until they land a run writes none of those.
#include "gallery/MakeAllHTML.h"

void MakeAllHTML::WriteInlineThumbnails(IndexPage &page) {
    (void)page;
}

void MakeAllHTML::WriteFramedCell(IndexPage &page, int itemIndex) {
    WriteThumbnailCell(page, itemIndex);
}
