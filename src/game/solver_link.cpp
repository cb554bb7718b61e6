#include "game/solver_link.h"

// Stand-in until the solver is wired: nothing is known.
SolverLink::State SolverLink::Status() {
    return State::Thinking;
}
std::vector<SolverLink::Step> SolverLink::Solution() {
    return {};
}
void SolverLink::Update() {}
bool SolverLink::Waiting() {
    return false;
}
void SolverLink::ResetState() {}
