#pragma once
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Ostrel {

// A finite-state machine: states by key, the keys each state may change to,
// and a change that refuses transitions that are not listed. TState is a
// nullable handle (a pointer or shared pointer); TKey prints with <<.
template <class TKey, class TState>
class FSMProcessor {
public:
    // `owner` carries the delayed change (it dies with the owner).
    explicit FSMProcessor(engine::Component* owner = nullptr) : owner(owner) {}

    const TState& State() const { return state; }
    TKey CurrentStateKey() const { return currentStateKey; }

    // Throws when the key is already registered.
    void AddState(TKey key, TState value, std::vector<TKey> allowedTransitions) {
        if (FindState(key)) throw std::logic_error(engine::Format("State {0} is registered twice", key));
        states.emplace_back(key, std::move(value));
        AddTransition(key, std::move(allowedTransitions));
    }
    void AddTransition(TKey key, std::vector<TKey> allowedTransitions) {
        if (FindTransitions(key))
            throw std::logic_error(engine::Format("Transitions of state {0} are registered twice", key));
        allowedTransition.emplace_back(key, std::move(allowedTransitions));
    }
    const TState& GetState(TKey key) const {
        if (const TState* s = FindState(key)) return *s;
        throw std::out_of_range(engine::Format("No state {0} is registered", key));
    }
    std::vector<TState> GetAllStates() const {
        std::vector<TState> out;
        for (auto& [k, s] : states) out.push_back(s);
        return out;
    }
    // Only while no state is set; later it is refused with an error line.
    void SetState(TKey key) {
        if (state) {
            engine::Log::Error(engine::Format(
                "SetState({0}) was refused: the machine is already in state {1}; use ChangeState to move on", key,
                currentStateKey));
            return;
        }
        const TState& s = GetState(key);
        currentStateKey = key;
        state = s;
    }

    // Refuses (error line, nothing changes) a key the current state does not
    // list; a current key without a transition entry may change anywhere.
    void ChangeState(TKey key) {
        if (const std::vector<TKey>* allowed = FindTransitions(currentStateKey)) {
            bool listed = false;
            for (const TKey& k : *allowed) listed = listed || k == key;
            if (!listed) {
                engine::Log::Error(engine::Format("Not allowed transition from {0} to {1}!", currentStateKey, key));
                return;
            }
        }
        engine::Log::Info(engine::Format("State changed to {0}!", key));
        const TState& next = GetState(key);  // an unregistered key fails here, after the line
        state = next;
        currentStateKey = key;
    }
    // ChangeState(key) after `delay` seconds of real time, on the main loop.
    void ChangeState(TKey key, float delay) {
        engine::InvokeRealtime(owner.Get(), delay, [this, key] { ChangeState(key); });
    }

private:
    const TState* FindState(TKey key) const {
        for (auto& [k, s] : states)
            if (k == key) return &s;
        return nullptr;
    }
    const std::vector<TKey>* FindTransitions(TKey key) const {
        for (auto& [k, t] : allowedTransition)
            if (k == key) return &t;
        return nullptr;
    }

    TState state{};
    TKey currentStateKey{};
    std::vector<std::pair<TKey, TState>> states;
    std::vector<std::pair<TKey, std::vector<TKey>>> allowedTransition;
    engine::Ref<engine::Component> owner;
};

}  // namespace Ostrel
