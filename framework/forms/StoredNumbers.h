#pragma once

// Numbers as the designed forms store them, which count differently from
// the framework's own.
namespace Forms {

// A static text's alignment: 0 left, 1 centred, 2 right; the answer is the
// StaticText alignment (AlignLeft, AlignCenter, AlignRight). Any other number
// keeps the default alignment.
int StaticTextAlignment(int stored);

// A control's page in its panel: the stored panel index is the page plus 1,
// 0 for a control that lies on no page. The answer is the page counted from
// 0, as SetParent takes it, or -1 for none.
int PageOfPanelIndex(int stored);

} // namespace Forms
