#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace Ostrel {

// One object per class, keyed by the class named at the call (not the
// argument's run-time class).
template <class TBase>
class TypeRepository {
public:
    using Map = std::map<std::type_index, std::shared_ptr<TBase>>;

    TypeRepository() = default;
    explicit TypeRepository(Map map) : dataBase(std::move(map)) {}

    // Throws when nothing is stored under T.
    template <class T>
    std::shared_ptr<T> Get() const {
        auto it = dataBase.find(typeid(T));
        if (it == dataBase.end())
            throw std::out_of_range(std::string("TypeRepository holds nothing under ") + typeid(T).name());
        return std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    bool HasType() const {
        return dataBase.count(typeid(T)) > 0;
    }
    // Stores data only when nothing is stored under T yet.
    template <class T>
    void TryCreateData(std::shared_ptr<T> data) {
        dataBase.try_emplace(typeid(T), std::move(data));
    }
    // Replaces the object under T only when one is stored.
    template <class T>
    void OverrideData(std::shared_ptr<T> data) {
        auto it = dataBase.find(typeid(T));
        if (it != dataBase.end()) it->second = std::move(data);
    }
    // Removes whatever is stored under T; the argument is not consulted.
    template <class T>
    void Remove(const std::shared_ptr<T>&) {
        dataBase.erase(typeid(T));
    }
    const Map& DataBase() const { return dataBase; }

private:
    Map dataBase;
};

}  // namespace Ostrel
