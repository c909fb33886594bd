#pragma once
#include "framework/core/Ref.h"

#include <functional>

class QObject;
class Window;

// A modal window's call returns only when the window has closed, so a test
// gives its steps to the window's own loop: once show() has brought up the
// window that up() answers (nil while there is none), steps run inside its
// loop, and the window is closed afterwards unless the steps closed it.
// Answers whether the steps ran (false when the window never came up).
// context is an object that lives for the whole test.
namespace ModalSteps {

bool Run(QObject *context, const std::function<Ref<Window>()> &up,
         const std::function<void(Window &)> &steps, const std::function<void()> &show);

} // namespace ModalSteps
