#pragma once

#include <span>

// The start-up and shut-down work of the module library's units.
//
// One ordered list in the module runs every unit's start-up once when the library is
// loaded, and the shut-down work in reverse order when it is unloaded. No other static
// initialiser has side effects. The order in which the library's static objects are built
// and destroyed around the list is the link order, so the state that a start-up sets lives
// in variables that are constant-initialised (constinit: no later initialiser overwrites
// them) and trivially destructible (plain pointers: no static destructor frees them before
// the shut-down does).
namespace rt {

struct TUnitLifecycle {
    const char* Name;
    void (*StartUp)();
    void (*ShutDown)();
};

// Runs the start-ups in order at construction and the shut-downs in reverse at destruction.
class TUnitSequence {
public:
    explicit TUnitSequence(std::span<const TUnitLifecycle> Units) : FUnits(Units)
    {
        for (const TUnitLifecycle& unit : FUnits)
            if (unit.StartUp)
                unit.StartUp();
    }
    ~TUnitSequence()
    {
        for (auto unit = FUnits.rbegin(); unit != FUnits.rend(); ++unit)
            if (unit->ShutDown)
                unit->ShutDown();
    }
    TUnitSequence(const TUnitSequence&) = delete;
    TUnitSequence& operator=(const TUnitSequence&) = delete;

private:
    std::span<const TUnitLifecycle> FUnits;
};

} // namespace rt
