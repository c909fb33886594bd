#pragma once
#include <memory>

// What belongs to one run of a command and must be found by code far below
// it, wherever that code runs: the file layer finds there the folders the
// run holds open (Files::RunPlaces). Each fiber has its own, which the
// scheduler puts back whenever it resumes the fiber; a fiber starts with
// the context of the code that started it, and pixel work that a fiber
// hands to the pool runs with the fiber's. Several runs may be alive at
// once; the main context usually has none.
class RunContext {
  public:
    virtual ~RunContext() = default;

    // The context of the code running now; nullptr for none.
    static std::shared_ptr<RunContext> Current();
    // Puts context in place for the code that runs here from now on and
    // answers the one it takes the place of: the scheduler's swap at each
    // switch between fibers.
    static std::shared_ptr<RunContext> Exchange(std::shared_ptr<RunContext> context);

    // context is current until the scope ends; then the former one is back.
    class Scope {
      public:
        explicit Scope(std::shared_ptr<RunContext> context)
            : former_(Exchange(std::move(context))) {}
        ~Scope() { Exchange(std::move(former_)); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

      private:
        std::shared_ptr<RunContext> former_;
    };
};
