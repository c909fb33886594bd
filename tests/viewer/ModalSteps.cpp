/*
 * Queues the steps on the event loop before calling the blocking show(), so that the window's own
 * loop picks them up, and learns through a shared state whether they ran.
 */
#include "ModalSteps.h"

#include "GuiHarness.h"
#include "framework/ui/Window.h"

#include <QTimer>
#include <memory>

namespace ModalSteps {

bool Run(QObject *context, const std::function<Ref<Window>()> &up,
         const std::function<void(Window &)> &steps, const std::function<void()> &show) {
    // Shared with the queued steps, which run after this call has returned
    // when the window never comes up.
    struct State {
        bool done = false;
        bool ran = false;
        std::function<Ref<Window>()> up;
        std::function<void(Window &)> steps;
    };
    auto state = std::make_shared<State>();
    state->up = up;
    state->steps = steps;
    QTimer::singleShot(0, context, [state] {
        Ref<Window> window;
        // The done flag is tested before up(), so a queued call that fires after show() has
        // returned calls neither up() nor steps, whose captured references may be gone by then.
        TestSupport::WaitUntil([&] {
            window = state->done ? Ref<Window>() : state->up();
            return state->done || (!window.IsNil() && window->IsModal());
        });
        if (state->done || window.IsNil() || !window->IsModal())
            return;
        state->ran = true;
        state->steps(*window);
        if (!window->IsClosed())
            window->Close();
    });
    show();
    state->done = true;
    return state->ran;
}

} // namespace ModalSteps
