#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Working lists a function needs for the length of one call, kept from call
// to call so a steady frame allocates nothing for them. Calls may nest (a
// hook run from inside the walk starts another walk): each open Lease holds
// its own list, so nested calls never share one.
template <class T>
class ScratchVectors {
public:
    class Lease {
    public:
        explicit Lease(ScratchVectors& owner) : owner(owner), list(owner.Take()) {}
        ~Lease() {
            list.clear();
            --owner.open;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return list; }
        std::vector<T>* operator->() { return &list; }

    private:
        ScratchVectors& owner;
        std::vector<T>& list;
    };

    Lease Borrow() { return Lease(*this); }

private:
    std::vector<T>& Take() {
        if (open == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        return *lists[open++];
    }
    std::vector<std::unique_ptr<std::vector<T>>> lists;  // boxed: a list never moves while leased
    size_t open = 0;
};

}  // namespace engine
